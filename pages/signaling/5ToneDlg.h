// The 5-Tone tab: Signaling Operation, Selcall Action and the timers, bound to
// the catalogue's "five_tone" settings, 16 TX and 24 RX codes, the Editable Digit column of the TX codes and the "User Tone
// Setting" button. The controls are the working copy and the image changes in
// SaveToImage, except for the editable-digit masks, which the Editable Digit
// Setting dialog and Delete write at once.
#pragma once

#include "image/FiveToneCodes.h"
#include "SignalingPage.h"

class QComboBox;
class QPushButton;

namespace k900 {

class CCodeListGrid;
class CSelcallActionGroup;

class C5ToneDlg : public CSignalingPage {
    Q_OBJECT
public:
    static constexpr int kEditableDigitColumn = 3;
    // Control numbers of the settings' lists.
    enum {
        IDC_SIGNALING_OPERATION = 1001, IDC_FIRST_TONE_TIME, IDC_FIRST_TONE_DELAY, IDC_AUTO_RESET, IDC_REMIND,
        IDC_DISPLAY_TYPE, IDC_AUTO_OPEN
    };

    explicit C5ToneDlg(CPageHost& host, QWidget* parent = nullptr);

    void SetDefaults() override;
    void LoadFromImage() override;
    void SaveToImage() override;

    // The rows as their cells show them (TX 1..16, RX 1..24).
    FiveToneCode TxRow(int row) const;
    FiveToneCode RxRow(int row) const;

    QComboBox* SignalingOperation() const { return m_operation; }
    CSelcallActionGroup& SelcallActions() const { return *m_actions; }
    QComboBox* FirstToneTime() const { return m_firstToneTime; }
    QComboBox* FirstToneDelay() const { return m_firstToneDelay; }
    QComboBox* AutoReset() const { return m_autoReset; }
    QComboBox* Remind() const { return m_remind; }
    QComboBox* DisplayType() const { return m_displayType; }
    QComboBox* AutoOpen() const { return m_autoOpen; }
    QPushButton* UserToneButton() const { return m_userTone; }
    CCodeListGrid& TxList() const { return *m_tx; }
    CCodeListGrid& RxList() const { return *m_rx; }

private:
    // A loaded "ANI" disables the Selcall Action lists just as choosing it does.
    void FollowSignalingOperation();
    FiveToneCode Row(const CCodeListGrid& list, int row) const;
    void ShowRow(CCodeListGrid& list, int row, const FiveToneCode& code);
    void EditDigits(int row);
    void OpenUserToneSetting();

    QComboBox* m_operation = nullptr;
    CSelcallActionGroup* m_actions = nullptr;
    QComboBox* m_firstToneTime = nullptr;
    QComboBox* m_firstToneDelay = nullptr;
    QComboBox* m_autoReset = nullptr;
    QComboBox* m_remind = nullptr;
    QComboBox* m_displayType = nullptr;
    QComboBox* m_autoOpen = nullptr;
    QPushButton* m_userTone = nullptr;
    CCodeListGrid* m_tx = nullptr;
    CCodeListGrid* m_rx = nullptr;
};

}  // namespace k900
