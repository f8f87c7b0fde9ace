// The Signaling Option dialog: which signaling one channel uses, the 2-tone
// call types it answers, its 5-tone format and its channel ID.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace k900 {

class CChannelDlg;

class CAdditionalOption : public QDialog {
    Q_OBJECT
public:
    CAdditionalOption(CChannelDlg& page, QWidget* parent = nullptr);

    // Reads the channel of the page's current row; run before showing.
    void Prepare();
    void OnConfirm();

    // Controls, for tests.
    QLineEdit* GroupEdit() const { return m_groupEdit; }
    QLineEdit* ChannelEdit() const { return m_channelEdit; }
    QComboBox* TypeCombo() const { return m_type; }
    QComboBox* FormatCombo() const { return m_format; }
    QCheckBox* TwoToneBox(int bit) const { return m_twoTone[bit]; }  // 2 Super Group, 1 Group, 0 Individual
    QLineEdit* ChannelIdEdit() const { return m_channelId; }
    QPushButton* ConfirmButton() const { return m_confirm; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyType();
    void CheckChannelId();

    CChannelDlg& m_page;
    QLineEdit* m_groupEdit = nullptr;
    QLineEdit* m_channelEdit = nullptr;
    QComboBox* m_type = nullptr;
    QCheckBox* m_twoTone[3] = {};
    QComboBox* m_format = nullptr;
    QLineEdit* m_channelId = nullptr;
    QPushButton* m_confirm = nullptr;
    int m_group = 1;
    int m_row = 1;
};

}  // namespace k900
