// The Program Window (dialog 150): Write, Read and Alignment sessions with the
// radio, their log and progress bar. Opened modally by the main frame.
#pragma once

#include "image/RadioImage.h"
#include "link/RadioSession.h"

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace k900 {

class CMainFrame;
class CQtSession;

class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 150;

    explicit CProgressDlg(CMainFrame& frame, QWidget* parent = nullptr);
    ~CProgressDlg() override;

    void OnWrite();
    void OnRead();
    void OnAlignment();

    // The log as the session wrote it ("\r\n" between lines).
    QString LogText() const { return m_log; }
    QPushButton* WriteButton() const { return m_write; }
    QPushButton* ReadButton() const { return m_read; }
    QPushButton* CloseButton() const { return m_close; }
    QPushButton* AlignmentButton() const { return m_alignment; }
    QPushButton* SaveLogButton() const { return m_saveLog; }
    QCheckBox* VerifyBox() const { return m_verify; }
    CRadioSession& Session();
    CQtSession& QtSession() { return *m_session; }

public slots:
    // Escape, the close button of the window frame and Close: a session that
    // runs is ended first.
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void AppendLog(const QString& text, bool replace);
    void EnableButtons(bool enabled);
    void OnFinished(SessionOutcome outcome);
    void OpenAlignmentWindow();
    void OnSaveLog();
    void FinishVerify(SessionOutcome outcome);

    CMainFrame& m_frame;
    std::unique_ptr<CQtSession> m_session;
    QString m_log;
    QPlainTextEdit* m_logEdit = nullptr;
    QPushButton* m_write = nullptr;
    QPushButton* m_read = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_alignment = nullptr;
    QPushButton* m_saveLog = nullptr;
    QCheckBox* m_verify = nullptr;
    bool m_verifying = false;   // the read after a write is running
    CRadioImage m_sent;         // what the write sent
    CRadioImage m_readBack;     // what the radio holds
};

}  // namespace k900
