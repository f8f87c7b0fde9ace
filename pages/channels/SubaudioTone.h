// The Sub-audio Tone Setting dialog: chooses the tone code of one side of the
// channel grid's current row, and edits the user CTCSS and DCS tones on the
// models that have them.
#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;

namespace k900 {

class CChannelDlg;
class CGridEditor;
class CMSFlexGrid;
class CNumericEdit;

class CSubaudioTone : public QDialog {
    Q_OBJECT
public:
    enum Mode : int { kModeOff = 0, kModeCtcss, kModeDcs, kModeIdcs };

    CSubaudioTone(CChannelDlg& page, QWidget* parent = nullptr);

    // Reads the current row and side of the channel page; run before showing.
    void Prepare();
    int CurrentMode() const;
    void SetMode(int mode);
    // Confirm: writes the chosen code and closes; stays open on the blank cell.
    void OnConfirm();

    // Controls, for tests.
    CMSFlexGrid& CtcssGrid() const { return *m_ctcss; }
    CMSFlexGrid& DcsGrid() const { return *m_dcs; }
    CMSFlexGrid& UserCtcssGrid() const { return *m_userCtcss; }
    CMSFlexGrid& UserDcsGrid() const { return *m_userDcs; }
    QCheckBox* UserCtcssBox() const { return m_userCtcssBox; }
    QCheckBox* UserDcsBox() const { return m_userDcsBox; }
    CNumericEdit* UserCtcssEdit() const { return m_userCtcssEdit; }
    CNumericEdit* UserDcsEdit() const { return m_userDcsEdit; }
    QRadioButton* ModeButton(int mode) const;
    QPushButton* ConfirmButton() const { return m_confirm; }

private:
    void ApplyMode(int mode);
    void OnUserCommit(int row, int col, const QString& text, bool dcs);
    void StoreUserTones();
    int Model() const;

    CChannelDlg& m_page;
    QButtonGroup* m_modes = nullptr;
    CMSFlexGrid* m_ctcss = nullptr;
    CMSFlexGrid* m_dcs = nullptr;
    CMSFlexGrid* m_userCtcss = nullptr;
    CMSFlexGrid* m_userDcs = nullptr;
    QCheckBox* m_userCtcssBox = nullptr;
    QCheckBox* m_userDcsBox = nullptr;
    CNumericEdit* m_userCtcssEdit = nullptr;
    CNumericEdit* m_userDcsEdit = nullptr;
    CGridEditor* m_userCtcssEditor = nullptr;
    CGridEditor* m_userDcsEditor = nullptr;
    QPushButton* m_confirm = nullptr;
    int m_row = 0;
    int m_col = 0;
    bool m_rx = true;
};

}  // namespace k900
