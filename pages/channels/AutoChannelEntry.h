// Auto Channel Entry: fills a range of the channel page's current group with
// frequencies at a fixed interval, through the page's own delete and commit,
// so that every channel gets the same checks and defaults as a typed one.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace k900 {

class CChannelDlg;
class CNumericEdit;

class CAutoChannelEntry : public QDialog {
    Q_OBJECT
public:
    CAutoChannelEntry(CChannelDlg& page, QWidget* parent = nullptr);

    // Fills the fields for the page's current group and the model; run before showing.
    void Prepare();
    void OnOk();

    // Controls, for tests.
    QLineEdit* FirstEdit() const { return m_first; }
    QLineEdit* LastEdit() const { return m_last; }
    QLineEdit* AllowedEdit() const { return m_allowed; }
    CNumericEdit* StartEdit() const { return m_start; }
    QLineEdit* BandEdit() const { return m_band; }
    CNumericEdit* IntervalEdit() const { return m_interval; }
    QComboBox* SpacingCombo() const { return m_spacing; }
    QComboBox* PowerCombo() const { return m_power; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CheckStart();
    void CheckInterval();
    QString DefaultStart() const;

    CChannelDlg& m_page;
    QLineEdit* m_first = nullptr;
    QLineEdit* m_last = nullptr;
    QLineEdit* m_allowed = nullptr;
    CNumericEdit* m_start = nullptr;
    QLineEdit* m_band = nullptr;
    CNumericEdit* m_interval = nullptr;
    QComboBox* m_spacing = nullptr;
    QComboBox* m_power = nullptr;
    QPushButton* m_ok = nullptr;
};

}  // namespace k900
