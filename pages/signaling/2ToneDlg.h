// The 2-Tone tab: code squelch and the three timers, bound to the catalogue's
// "two_tone" settings, eight TX codes and the RX codes "S", "G" and "I". A frequency cell opens an edit, the durations, gap
// and tolerance a chooser list, the RX flags toggle. The controls are the
// working copy; the image changes only in SaveToImage.
#pragma once

#include "SignalingPage.h"
#include "image/TwoToneCodes.h"

class QComboBox;
class QLineEdit;

namespace k900 {

class CGridEditor;
class CMSFlexGrid;

class C2ToneDlg : public CSignalingPage {
    Q_OBJECT
public:
    // Control numbers of the settings' lists.
    enum { IDC_CODE_SQUELCH = 1001, IDC_FIRST_TONE_DELAY, IDC_AUTO_RESET, IDC_REMIND };

    explicit C2ToneDlg(CPageHost& host, QWidget* parent = nullptr);

    void SetDefaults() override;
    void LoadFromImage() override;
    void SaveToImage() override;

    // The rows as their cells show them (TX row 1..8, RX row 1..3 for "S",
    // "G", "I").
    TwoToneCode TxRow(int row) const;
    TwoToneCode RxRow(int row) const;

    QComboBox* CodeSquelch() const { return m_squelch; }
    QComboBox* FirstToneDelay() const { return m_firstToneDelay; }
    QComboBox* AutoReset() const { return m_autoReset; }
    QComboBox* Remind() const { return m_remind; }

    // One code list with its in-place edit and chooser.
    struct CodeList {
        bool rx = false;
        int rows = 0;
        CMSFlexGrid* grid = nullptr;
        CGridEditor* editor = nullptr;
        QLineEdit* edit = nullptr;
        QComboBox* chooser = nullptr;
    };
    const CodeList& TxList() const { return m_tx; }
    const CodeList& RxList() const { return m_rx; }

private:
    void BuildList(CodeList& list, bool rx);
    void ResetList(CodeList& list);
    TwoToneCode Row(const CodeList& list, int row) const;
    void ShowRow(CodeList& list, int row, const TwoToneCode& code);
    void OnCellAction(CodeList& list, int row, int col);
    void OnCommit(CodeList& list, int row, int col, const QString& text);

    QComboBox* m_squelch = nullptr;
    QComboBox* m_firstToneDelay = nullptr;
    QComboBox* m_autoReset = nullptr;
    QComboBox* m_remind = nullptr;
    CodeList m_tx;
    CodeList m_rx;
};

}  // namespace k900
