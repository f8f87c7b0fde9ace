// The DTMF tab: Signaling Operation, Selcall Action, tone timing, Side Tone
// and Transponder, bound to the catalogue's "dtmf" settings, and the TX and
// RX code lists. The controls are the working copy; the image changes only in
// SaveToImage.
#pragma once

#include "image/DtmfCodes.h"
#include "SignalingPage.h"

class QCheckBox;
class QComboBox;

namespace k900 {

class CCodeListGrid;
class CSelcallActionGroup;

class CDTMFDlg : public CSignalingPage {
    Q_OBJECT
public:
    // The timing lists, in the order of their bytes 6713..6719.
    enum Time { kFirstToneDelay, kFirstToneTime, kTxHold, kMark, kSpace, kAutoReset, kRemind, kTimeCount };
    // Control numbers of the settings' controls; the timing lists' follow
    // IDC_FIRST_TIME in the order of Time.
    enum { IDC_SIGNALING_OPERATION = 1001, IDC_SIDE_TONE, IDC_TRANSPONDER, IDC_FIRST_TIME };

    explicit CDTMFDlg(CPageHost& host, QWidget* parent = nullptr);

    void SetDefaults() override;
    void LoadFromImage() override;
    // Byte 6711 takes the Channel Scan No that the Option1 page's save stored.
    void SaveToImage() override;

    // The rows as the grids hold them.
    DtmfCode TxRow(int row) const;  // row 1..8
    DtmfCode RxRow(int row) const;

    QComboBox* SignalingOperation() const { return m_operation; }
    CSelcallActionGroup& SelcallActions() const { return *m_actions; }
    QComboBox* TimeList(Time time) const { return m_times[time]; }
    QCheckBox* SideTone() const { return m_sideTone; }
    QCheckBox* Transponder() const { return m_transponder; }
    CCodeListGrid& TxList() const { return *m_tx; }
    CCodeListGrid& RxList() const { return *m_rx; }

private:
    // A loaded "ANI" disables the Selcall Action lists just as choosing it does.
    void FollowSignalingOperation();
    DtmfCode Row(const CCodeListGrid& list, int row) const;
    void ShowRow(CCodeListGrid& list, int row, const DtmfCode& code);

    QComboBox* m_operation = nullptr;
    CSelcallActionGroup* m_actions = nullptr;
    QComboBox* m_times[kTimeCount] = {};
    QCheckBox* m_sideTone = nullptr;
    QCheckBox* m_transponder = nullptr;
    CCodeListGrid* m_tx = nullptr;
    CCodeListGrid* m_rx = nullptr;
};

}  // namespace k900
