// The Fleet window's page on the workshop store (when one is set): the
// references, the fleet's radios with their last configuration (a page at a
// time, or those a search on unit values finds), the chosen radio's history,
// the jobs (paged alike), and a restore of any configuration a radio
// held. What the store says comes from a worker thread; its failures show
// as a line on the page.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QThread;

namespace k900 {

class CListPager;
class CStoreWorker;
struct StoreReply;

class CFleetStoreView : public QWidget {
    Q_OBJECT
public:
    CFleetStoreView(const QString& address, QWidget* parent = nullptr);
    ~CFleetStoreView() override;

    void Refresh();
    // A restore job for the configuration of the chosen history row, asked first.
    void OnRestore();

    // Requests sent and not yet answered.
    bool Busy() const { return m_waiting > 0; }
    QLabel* Status() const { return m_status; }
    QTableWidget* References() const { return m_references; }
    QTableWidget* Radios() const { return m_radios; }
    QTableWidget* History() const { return m_history; }
    QTableWidget* Jobs() const { return m_jobs; }
    QPushButton* RefreshButton() const { return m_refresh; }
    QPushButton* RestoreButton() const { return m_restore; }
    // The bench a restore is for: "any", a bench of the radio's history, or one typed.
    QComboBox* RestoreBench() const { return m_restoreBench; }
    CListPager* RadioPager() const { return m_radioPager; }
    CListPager* JobPager() const { return m_jobPager; }

signals:
    // An answer of the store is on the page.
    void answered();

private:
    template <typename Call> void Ask(Call call);
    void LoadLists();
    void OnReply(const std::shared_ptr<const StoreReply>& reply);
    void ShowLists(const StoreReply& reply);
    void ShowHistory(const StoreReply& reply);
    void OnRadioChosen();
    void EnableControls();
    std::int64_t ChosenRadio() const;
    int ChosenVersion() const;

    QThread* m_thread = nullptr;
    CStoreWorker* m_worker = nullptr;
    int m_waiting = 0;
    QString m_storeName;
    QString m_note;   // what the last restore added, kept under the next lists
    QLabel* m_status = nullptr;
    QLabel* m_historyTitle = nullptr;
    QTableWidget* m_references = nullptr;
    QTableWidget* m_radios = nullptr;
    QTableWidget* m_history = nullptr;
    QTableWidget* m_jobs = nullptr;
    CListPager* m_radioPager = nullptr;
    CListPager* m_jobPager = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_restore = nullptr;
    QComboBox* m_restoreBench = nullptr;
};

}  // namespace k900
