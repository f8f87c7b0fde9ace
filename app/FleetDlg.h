// The Fleet window (Program > Fleet Programming...): the open configuration
// into many radios with the fleet job of k900 write --port ... : the ports as
// a checked list, each port's progress and status, an optional units file,
// verify, radio after radio on one port, Start and Stop, and the results
// table, which can be saved as CSV. Each radio's session runs on a thread of
// the job; what it tells comes to this window through the event loop.
// When a workshop store is set (K900_STORE, else Store/Address in the
// program's settings), a second tab shows it.
#pragma once

#include "fleet/FleetJob.h"
#include "fleet/UnitTable.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QLabel;
class QTableWidget;

namespace k900 {

class CMainFrame;

class CFleetDlg : public QDialog {
    Q_OBJECT
public:
    CFleetDlg(CMainFrame& frame, QWidget* parent = nullptr);
    ~CFleetDlg() override;

    void OnStart();
    void OnStop();
    void OnBrowseUnits();
    void OnSaveResults();
    // The COM Port menu's ports, as the checked list offers them.
    void RefreshPorts();

    bool Running() const { return m_job != nullptr; }
    QListWidget* Ports() const { return m_ports; }
    QLineEdit* UnitsFile() const { return m_unitsFile; }
    QCheckBox* Verify() const { return m_verify; }
    QCheckBox* Repeat() const { return m_repeat; }
    QTableWidget* Progress() const { return m_progress; }
    QTableWidget* Results() const { return m_results; }
    QPushButton* StartButton() const { return m_start; }
    QPushButton* StopButton() const { return m_stop; }
    QPushButton* SaveButton() const { return m_save; }
    // The workshop store's page; null when no store is set.
    QWidget* StorePage() const { return m_storePage; }
    // What the workshop store the job records in had to say; hidden until then.
    QLabel* StoreNews() const { return m_storeNews; }
    // The results table as CSV, a header line first.
    QString ResultsCsv() const;

public slots:
    // Close and Escape: a running job is stopped first (the radios being
    // written get their end frame).
    void reject() override;

signals:
    // The job has ended and its threads are gone.
    void jobFinished();

private:
    QStringList CheckedPorts() const;
    void ShowStatus(std::size_t slot, const PortStatus& status);
    void AddResult(const RadioResult& result);
    void OnJobDone();
    void EnableControls();

    CMainFrame& m_frame;
    QListWidget* m_ports = nullptr;
    QLineEdit* m_unitsFile = nullptr;
    QCheckBox* m_verify = nullptr;
    QCheckBox* m_repeat = nullptr;
    QTableWidget* m_progress = nullptr;
    QTableWidget* m_results = nullptr;
    QLabel* m_storeNews = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_refresh = nullptr;
    QWidget* m_storePage = nullptr;

    CUnitTable m_units;
    std::unique_ptr<CFleetJob> m_job;
    std::size_t m_portsRunning = 0;
};

// The store's page for the Fleet window, or where this program was built
// without PostgreSQL's client, a line that says so.
QWidget* MakeFleetStoreView(const QString& address, QWidget* parent);

}  // namespace k900
