/*
 * Builds the Fleet window's store page: tables of references, radios, the chosen radio's history
 * and jobs, two pagers and a restore control. Every request goes through Ask to a CStoreWorker
 * living on its own thread, and each answer comes back through the queued replied signal to
 * OnReply, which sends it to ShowLists, ShowHistory or the restore note by its kind. m_waiting
 * counts requests in flight; while it is above zero, Refresh does nothing and both buttons stay
 * disabled. Refilling the radio list reselects the chosen radio and asks for its history again.
 */
#include "FleetStoreView.h"

#include "FleetDlg.h"
#include "ListPager.h"
#include "ListTable.h"
#include "StoreWorker.h"
#include "ui/UiServices.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

namespace k900 {

namespace {

// The first entry of the bench box; OnRestore reads it, in any letter case, as no bench and sends
// an empty name.
const QString kAnyBench = QStringLiteral("any");
// Fill sets this role only on column 0, so ChosenRadio and ChosenVersion read it from the first
// column of the selected row, and 0 there means nothing chosen.
constexpr int kIdRole = Qt::UserRole;   // a radio's id on its row, a configuration number on a history row

// The order must match the header lists the constructor gives MakeListTable, because rows are
// filled by position.
enum RadioColumn { kRadioId, kRadioModel, kRadioUnit, kRadioLast, kRadioOperation, kRadioResult, kRadioColumns };
enum HistoryColumn { kHistoryVersion, kHistoryTime, kHistoryBench, kHistoryPort, kHistoryOperator,
                     kHistoryOperation, kHistoryResult, kHistoryJob, kHistoryColumns };

// An empty store text shows as none: "-" by default, while the jobs table passes "any" for a job
// with no bench.
QString Text(const std::string& text, const char* none = "-")
{
    return text.empty() ? QLatin1String(none) : QString::fromStdString(text);
}

// Joins the pairs as name=value with spaces, e.g. {("a","1"),("b","2")} gives "a=1 b=2"; no pairs
// give "-".
QString UnitCell(const UnitPairs& unit)
{
    QStringList parts;
    for (const auto& [name, value] : unit) parts << QString::fromStdString(name + "=" + value);
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(QLatin1Char(' '));
}

// Fills a table with rows of texts; the first cell of each row carries id.
void Fill(QTableWidget* table, const std::vector<std::pair<qint64, QStringList>>& rows)
{
    // The row count is set first so each setItem below is in range; a shorter list drops the extra
    // rows.
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const QStringList& cells = rows[std::size_t(r)].second;
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Only the first cell gets the id, so selection lookups must go through column 0.
            if (c == 0) item->setData(kIdRole, rows[std::size_t(r)].first);
            table->setItem(r, c, item);
        }
    }
    table->resizeColumnsToContents();
}

QString Plain(const std::string& error)
{
    // The worker's error text is shown as it is, inside a sentence that points at Refresh.
    return QStringLiteral("The store did not answer: %1. Press Refresh to try again.").arg(QString::fromStdString(error));
}

}  // namespace

CFleetStoreView::CFleetStoreView(const QString& address, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("storeView"));
    // Registration lets StoreReplyPtr travel through the queued connection from the worker's
    // thread.
    qRegisterMetaType<StoreReplyPtr>();

    m_status = new QLabel(QStringLiteral("Asking the store..."), this);
    m_status->setObjectName(QStringLiteral("storeStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_refresh = new QPushButton(QStringLiteral("Refresh"), this);
    // Without this, a button in a dialog can become the default and take the Enter key.
    m_refresh->setAutoDefault(false);
    connect(m_refresh, &QPushButton::clicked, this, &CFleetStoreView::Refresh);

    m_references = MakeListTable(this, {QStringLiteral("Reference"), QStringLiteral("Version"), QStringLiteral("Model"),
                                        QStringLiteral("Added")},
                                 "references");
    m_radios = MakeListTable(this,
                             {QStringLiteral("Radio"), QStringLiteral("Model"), QStringLiteral("Unit values"),
                              QStringLiteral("Last session"), QStringLiteral("Operation"), QStringLiteral("Result")},
                             "radios");
    // Single selection means the first selected item always belongs to the one chosen row.
    m_radios->setSelectionMode(QAbstractItemView::SingleSelection);
    m_history = MakeListTable(this,
                              {QStringLiteral("Configuration"), QStringLiteral("Time"), QStringLiteral("Bench"),
                               QStringLiteral("Port"), QStringLiteral("Operator"), QStringLiteral("Operation"),
                               QStringLiteral("Result"), QStringLiteral("Job")},
                              "history");
    m_history->setSelectionMode(QAbstractItemView::SingleSelection);
    m_jobs = MakeListTable(this,
                           {QStringLiteral("Job"), QStringLiteral("State"), QStringLiteral("Reference"),
                            QStringLiteral("Radio"), QStringLiteral("Unit line"), QStringLiteral("Bench"),
                            QStringLiteral("Attempts"), QStringLiteral("Added"), QStringLiteral("Finished"),
                            QStringLiteral("Unit values")},
                           "jobs");
    m_restore = new QPushButton(QStringLiteral("Restore..."), this);
    m_restore->setAutoDefault(false);
    m_restore->setToolTip(QStringLiteral("Write the chosen configuration back into this radio when a bench next sees it"));
    connect(m_restore, &QPushButton::clicked, this, &CFleetStoreView::OnRestore);
    m_restoreBench = new QComboBox(this);
    m_restoreBench->setObjectName(QStringLiteral("restoreBench"));
    // Editable with NoInsert: a typed bench name is used through currentText but is never added to
    // the list.
    m_restoreBench->setEditable(true);
    m_restoreBench->setInsertPolicy(QComboBox::NoInsert);
    m_restoreBench->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_restoreBench->addItem(kAnyBench);
    m_restoreBench->setToolTip(QStringLiteral("The bench that is to write the restore; any: the first that sees the radio"));
    // Choosing a radio loads its history; choosing a history row only changes whether Restore is
    // enabled.
    connect(m_radios, &QTableWidget::itemSelectionChanged, this, &CFleetStoreView::OnRadioChosen);
    connect(m_history, &QTableWidget::itemSelectionChanged, this, &CFleetStoreView::EnableControls);

    m_radioPager = new CListPager(QStringLiteral("radios"), "radioPager", this);
    m_jobPager = new CListPager(QStringLiteral("jobs"), "jobPager", this);
    // Either pager changing reloads both lists, each with its own pager's current page.
    for (CListPager* pager : {m_radioPager, m_jobPager})
        connect(pager, &CListPager::changed, this, &CFleetStoreView::LoadLists);

    // Radios above, the chosen one's history below.
    auto* radiosPage = new QSplitter(Qt::Vertical, this);
    auto* radiosPart = new QWidget(radiosPage);
    auto* radiosLayout = new QVBoxLayout(radiosPart);
    radiosLayout->setContentsMargins(0, 0, 0, 0);
    radiosLayout->addWidget(m_radioPager);
    radiosLayout->addWidget(m_radios);
    radiosPage->addWidget(radiosPart);
    auto* historyPart = new QWidget(radiosPage);
    auto* historyLayout = new QVBoxLayout(historyPart);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    auto* historyBar = new QHBoxLayout;
    m_historyTitle = new QLabel(QStringLiteral("Choose a radio to see its history."), historyPart);
    historyBar->addWidget(m_historyTitle, 1);
    historyBar->addWidget(new QLabel(QStringLiteral("On bench:"), historyPart));
    historyBar->addWidget(m_restoreBench);
    historyBar->addWidget(m_restore);
    historyLayout->addLayout(historyBar);
    historyLayout->addWidget(m_history);
    radiosPage->addWidget(historyPart);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("storeTabs"));
    tabs->addTab(radiosPage, QStringLiteral("Radios"));
    auto* jobsPage = new QWidget(this);
    auto* jobsLayout = new QVBoxLayout(jobsPage);
    jobsLayout->setContentsMargins(0, 0, 0, 0);
    jobsLayout->addWidget(m_jobPager);
    jobsLayout->addWidget(m_jobs);
    tabs->addTab(jobsPage, QStringLiteral("Jobs"));
    tabs->addTab(m_references, QStringLiteral("References"));

    auto* top = new QHBoxLayout;
    top->addWidget(m_status, 1);
    top->addWidget(m_refresh, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs, 1);

    // Neither object has a parent: the worker must have none to be moved to the thread, and the
    // destructor deletes both.
    m_thread = new QThread;
    m_worker = new CStoreWorker(address.toStdString());
    m_worker->moveToThread(m_thread);
    // Queued, so OnReply and every widget change it makes run on the GUI thread.
    connect(m_worker, &CStoreWorker::replied, this, &CFleetStoreView::OnReply, Qt::QueuedConnection);
    m_thread->start();
    // The first request goes out at once; the status label already reads "Asking the store...".
    Refresh();
}

CFleetStoreView::~CFleetStoreView()
{
    // Disconnecting first keeps a late reply from reaching a view that is being destroyed.
    disconnect(m_worker, nullptr, this, nullptr);
    // quit lets the thread end after the call it is running, if any, returns.
    m_thread->quit();
    // A request still with the server may take until its time-out: the
    // thread then deletes itself when it ends, and the window closes now.
    if (m_thread->wait(2000)) {
        delete m_worker;
        delete m_thread;
    } else {
        connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    }
}

template <typename Call> void CFleetStoreView::Ask(Call call)
{
    // The count goes up before the call is queued, so Busy is true and the buttons are disabled
    // until OnReply takes it back down.
    ++m_waiting;
    EnableControls();
    // With m_worker as the context, the functor runs on the worker's thread; the pointer and the
    // call are copied into it.
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, call] { call(*worker); }, Qt::QueuedConnection);
}

void CFleetStoreView::Refresh()
{
    // Any pending request, a history load included, makes Refresh do nothing; LoadLists itself has
    // no such check, so pager changes and the reload after a restore still go out.
    if (Busy()) return;
    m_status->setText(QStringLiteral("Asking the store..."));
    LoadLists();
}

void CFleetStoreView::LoadLists()
{
    // Both page requests are read here on the GUI thread, so the worker reads no widget.
    Ask([radios = m_radioPager->Page(), jobs = m_jobPager->Page()](CStoreWorker& w) { w.LoadLists(radios, jobs); });
}

void CFleetStoreView::OnReply(const std::shared_ptr<const StoreReply>& reply)
{
    // Takes back the increment Ask made for this request.
    --m_waiting;
    // A reply that names the store updates the name shown at the head of the lists summary.
    if (!reply->storeName.empty()) m_storeName = QString::fromStdString(reply->storeName);
    // An error wins over the kind: the tables keep what they showed and only the status line
    // changes.
    if (!reply->error.empty()) {
        m_status->setText(Plain(reply->error));
    } else if (reply->kind == StoreReply::Kind::Lists) {
        ShowLists(*reply);
    } else if (reply->kind == StoreReply::Kind::History) {
        ShowHistory(*reply);
    } else {
        // The remaining kind is a restore; with no bench the note says "a bench".
        const QString by = reply->bench.empty() ? QStringLiteral("a bench")
                                                : QStringLiteral("bench ") + QString::fromStdString(reply->bench);
        m_note = QStringLiteral("Job %1 added: radio %2 gets configuration %3 back when %4 next sees it.")
                     .arg(reply->restore.job)
                     .arg(reply->radio)
                     .arg(reply->version)
                     .arg(by);
        // The note is also kept in m_note, because the LoadLists below ends in ShowLists, which
        // adds it under the summary once and then clears it.
        m_status->setText(m_note);
        LoadLists();
    }
    EnableControls();
    emit answered();
}

void CFleetStoreView::ShowLists(const StoreReply& reply)
{
    // The chosen id is read before Fill replaces the rows, so it can be selected again afterwards.
    const std::int64_t chosen = ChosenRadio();
    std::vector<std::pair<qint64, QStringList>> rows;
    for (const ReferenceInfo& r : reply.references)
        rows.push_back({r.id, {Text(r.name), QString::number(r.version), Text(r.model), Text(r.added)}});
    Fill(m_references, rows);

    rows.clear();
    for (const JobInfo& j : reply.jobs)
        rows.push_back({j.id,
                        {QString::number(j.id), Text(j.state), Text(j.reference),
                         j.radioId ? QString::number(j.radioId) : QStringLiteral("next"),
                         j.unitLine > 0 ? QString::number(j.unitLine) : QStringLiteral("-"),
                         Text(j.bench, "any"), QString::number(j.attempts), Text(j.added), Text(j.finished),
                         UnitCell(j.unit)}});
    Fill(m_jobs, rows);

    rows.clear();
    for (const RadioInfo& r : reply.radios)
        rows.push_back({r.id,
                        {QString::number(r.id), Text(r.model), UnitCell(r.unit), Text(r.lastTime),
                         Text(r.lastOperation), Text(r.lastResult)}});
    {
        // Blocking signals keeps the refill and reselection from firing OnRadioChosen for each
        // change; it is called once at the end instead.
        const QSignalBlocker quiet(m_radios);
        Fill(m_radios, rows);
        for (int r = 0; r < m_radios->rowCount(); ++r)
            if (m_radios->item(r, kRadioId)->data(kIdRole).toLongLong() == chosen) m_radios->selectRow(r);
    }
    m_radioPager->Show(reply.radioPage, reply.radioCounts, int(reply.radios.size()));
    m_jobPager->Show(reply.jobPage, reply.jobCounts, int(reply.jobs.size()));
    // E.g. 12 radios, 5 jobs of which 2 are pending and 3 references give "Radios: 12. Jobs: 5 (2
    // waiting). Reference versions: 3." under the store's name.
    QString summary = QStringLiteral("%1\nRadios: %2. Jobs: %3 (%4 waiting). Reference versions: %5.")
                          .arg(m_storeName)
                          .arg(reply.radioCounts.all)
                          .arg(reply.jobCounts.all)
                          .arg(reply.jobCounts.pending)
                          .arg(reply.references.size());
    if (!m_note.isEmpty()) summary += QLatin1Char('\n') + m_note;
    m_note.clear();
    m_status->setText(summary);
    // Asks for the reselected radio's history again, so each list refresh also refreshes the
    // history.
    OnRadioChosen();
}

void CFleetStoreView::OnRadioChosen()
{
    const std::int64_t radio = ChosenRadio();
    // Cleared at once so the previous radio's rows never stand under the new title.
    m_history->setRowCount(0);
    if (radio == 0) {
        m_historyTitle->setText(QStringLiteral("Choose a radio to see its history."));
    } else {
        m_historyTitle->setText(QStringLiteral("History of radio %1:").arg(radio));
        Ask([radio](CStoreWorker& w) { w.LoadHistory(radio); });
    }
    EnableControls();
}

void CFleetStoreView::ShowHistory(const StoreReply& reply)
{
    if (reply.radio != ChosenRadio()) return;   // another radio was chosen meanwhile
    std::vector<std::pair<qint64, QStringList>> rows;
    for (const HistoryEntry& h : reply.history) {
        const LedgerEntry& e = h.entry;
        QString result = Text(e.result);
        // Details follow the result, e.g. result "r" with details "x" and "y" gives "r; x; y".
        for (const std::string& d : e.details) result += QStringLiteral("; ") + QString::fromStdString(d);
        // A version of 0 shows as "-" and is stored as the row's id, so ChosenVersion returns 0
        // for it and Restore stays disabled.
        rows.push_back({h.version,
                        {h.version ? QString::number(h.version) : QStringLiteral("-"),
                         QDateTime::fromSecsSinceEpoch(qint64(e.time)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                         Text(h.bench), Text(e.port), Text(h.operatorName), Text(e.operation), result,
                         h.jobId ? QString::number(h.jobId) : QStringLiteral("-")}});
    }
    Fill(m_history, rows);
    // The benches that saw this radio, to choose from; what was typed stays.
    const QString typed = m_restoreBench->currentText();
    QStringList benches;
    for (const HistoryEntry& h : reply.history)
        if (!h.bench.empty() && !benches.contains(QString::fromStdString(h.bench)))
            benches << QString::fromStdString(h.bench);
    // Sorted after the duplicates are removed; "any" is added back first.
    benches.sort();
    m_restoreBench->clear();
    m_restoreBench->addItem(kAnyBench);
    m_restoreBench->addItems(benches);
    // The box is editable, so a typed name comes back even when it is not one of the listed
    // benches.
    m_restoreBench->setCurrentText(typed);
    m_historyTitle->setText(reply.history.empty()
                                ? QStringLiteral("Radio %1 has no sessions yet.").arg(reply.radio)
                                : QStringLiteral("History of radio %1 (choose a configuration to restore it):")
                                      .arg(reply.radio));
}

std::int64_t CFleetStoreView::ChosenRadio() const
{
    const QList<QTableWidgetItem*> chosen = m_radios->selectedItems();
    if (chosen.isEmpty()) return 0;
    // The first selected item may be in any column; its row's first cell holds the id.
    return m_radios->item(chosen.first()->row(), kRadioId)->data(kIdRole).toLongLong();
}

int CFleetStoreView::ChosenVersion() const
{
    const QList<QTableWidgetItem*> chosen = m_history->selectedItems();
    if (chosen.isEmpty()) return 0;
    return m_history->item(chosen.first()->row(), kHistoryVersion)->data(kIdRole).toInt();
}

void CFleetStoreView::EnableControls()
{
    m_refresh->setEnabled(!Busy());
    // Restore needs no request pending, a chosen radio and a history row with a version.
    m_restore->setEnabled(!Busy() && ChosenRadio() != 0 && ChosenVersion() != 0);
}

void CFleetStoreView::OnRestore()
{
    const std::int64_t radio = ChosenRadio();
    const int version = ChosenVersion();
    // Checked again because OnRestore is public and can be called while the button would be
    // disabled.
    if (Busy() || radio == 0 || version == 0) return;
    QString bench = m_restoreBench->currentText().trimmed();
    // "any" in any letter case becomes an empty name, which the question below words as the next
    // bench that sees the radio.
    if (bench.compare(kAnyBench, Qt::CaseInsensitive) == 0) bench.clear();
    const QString who = bench.isEmpty() ? QStringLiteral("the next bench that sees radio %1").arg(radio)
                                        : QStringLiteral("bench %1, when it next sees radio %2,").arg(bench).arg(radio);
    const QString question = QStringLiteral("Write configuration %1 back into radio %2?\n\nA restore job is added; %3 "
                                            "writes it, over what the radio holds then.")
                                 .arg(version)
                                 .arg(radio)
                                 .arg(who);
    // Nothing is sent unless the user confirms.
    if (!AskBeforeDestroying(this, question, QStringLiteral("Restore"))) return;
    m_status->setText(QStringLiteral("Adding the restore job..."));
    // The bench is converted to std::string on this thread, and the capture carries copies of all
    // three values to the worker.
    Ask([radio, version, bench = bench.toStdString()](CStoreWorker& w) { w.Restore(radio, version, bench); });
}

// The factory the Fleet window calls; a build without PostgreSQL's client has a version that
// returns a label instead.
QWidget* MakeFleetStoreView(const QString& address, QWidget* parent) { return new CFleetStoreView(address, parent); }

}  // namespace k900
