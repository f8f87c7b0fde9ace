/*
 * Programs the open configuration into radios on several serial ports at once through a CFleetJob,
 * optionally with a units file, read-back verification, or radio after radio on one port. OnStart
 * checks the ports and the units file, builds the job and wires its callbacks. These callbacks run
 * on the job's threads and post their work back to the dialog's thread. ShowStatus drives one
 * progress row per port slot, AddResult inserts result rows in (slot, radio) order, and the last
 * port to report Finished ends the job through OnJobDone. While a job exists, every control except
 * Stop and Close is disabled, and closing or destroying the dialog stops the job and waits for it.
 */
#include "FleetDlg.h"

#include "ListTable.h"
#include "MainFrm.h"
#include "image/CsvText.h"
#include "qtlink/WindowStore.h"
#include "store/AtomicFile.h"
#include "ui/Profile.h"
#include "ui/UiServices.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace k900 {

namespace {

// kProgressColumns and kResultColumns count the columns before them; loops run up to them.
enum ProgressColumn { kProgressPort, kProgressBar, kProgressStatus, kProgressColumns };
enum ResultColumn { kResultPort, kResultRadio, kResultModel, kResultFirmware, kResultUnit, kResultOutcome, kResultTime,
                    kResultColumns };

// Where the results table keeps a row's full port and its place (port, radio).
constexpr int kFullPortRole = Qt::UserRole;
constexpr int kOrderRole = Qt::UserRole + 1;

// A port's cell: its short name, which tells ports apart where the full
// names share a long folder; the full name in the tooltip and for the file.
QTableWidgetItem* PortItem(const QString& port)
{
    // "/dev/pts/3" shows as "pts/3", while "/dev/ttyUSB0" shows as "ttyUSB0".
    const QFileInfo file(port);
    // A pseudo-terminal's number alone says little.
    const QString shortName = file.dir().dirName() == QLatin1String("pts") ? QStringLiteral("pts/") + file.fileName()
                                                                            : file.fileName();
    auto* item = new QTableWidgetItem(shortName);
    item->setToolTip(port);
    item->setData(kFullPortRole, port);
    return item;
}

// A cell of the results file, quoted as the CSV plans are.
QString CsvCell(const QString& text)
{
    // The text goes through std::string so that CsvField applies the same quoting as the channel
    // plans.
    return QString::fromStdString(CsvField(text.toStdString()));
}

}  // namespace

CFleetDlg::CFleetDlg(CMainFrame& frame, QWidget* parent) : QDialog(parent), m_frame(frame)
{
    setWindowTitle(QStringLiteral("Fleet Programming"));
    setObjectName(QStringLiteral("fleetDialog"));
    resize(760, 560);

    m_ports = new QListWidget(this);
    m_ports->setObjectName(QStringLiteral("ports"));
    m_refresh = new QPushButton(QStringLiteral("Refresh"), this);
    connect(m_refresh, &QPushButton::clicked, this, &CFleetDlg::RefreshPorts);

    m_unitsFile = new QLineEdit(this);
    m_unitsFile->setObjectName(QStringLiteral("unitsFile"));
    // An empty units file means no per-radio settings: the job gets a null units pointer.
    m_unitsFile->setPlaceholderText(QStringLiteral("none: every radio gets the same configuration"));
    m_browse = new QPushButton(QStringLiteral("Browse..."), this);
    connect(m_browse, &QPushButton::clicked, this, &CFleetDlg::OnBrowseUnits);
    m_verify = new QCheckBox(QStringLiteral("Read each radio back and compare (verify)"), this);
    // Verification starts checked; radio after radio starts unchecked.
    m_verify->setChecked(true);
    m_repeat = new QCheckBox(QStringLiteral("Radio after radio on one port"), this);

    m_progress = MakeListTable(this, {QStringLiteral("Port"), QStringLiteral("Progress"), QStringLiteral("Status")}, "progress");
    m_results = MakeListTable(this,
                          {QStringLiteral("Port"), QStringLiteral("Radio"), QStringLiteral("Model"),
                           QStringLiteral("Firmware"), QStringLiteral("Unit line"), QStringLiteral("Result"),
                           QStringLiteral("Time (s)")},
                          "results");

    m_start = new QPushButton(QStringLiteral("Start"), this);
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_save = new QPushButton(QStringLiteral("Save Results..."), this);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    // With auto-default off, Return in the units field presses none of these buttons, so it
    // neither starts a run nor closes the dialog.
    for (QPushButton* b : {m_start, m_stop, m_save, m_close, m_browse, m_refresh}) b->setAutoDefault(false);
    connect(m_start, &QPushButton::clicked, this, &CFleetDlg::OnStart);
    connect(m_stop, &QPushButton::clicked, this, &CFleetDlg::OnStop);
    connect(m_save, &QPushButton::clicked, this, &CFleetDlg::OnSaveResults);
    connect(m_close, &QPushButton::clicked, this, &CFleetDlg::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Ports:"), this), 0, 0, Qt::AlignTop);
    grid->addWidget(m_ports, 0, 1);
    grid->addWidget(m_refresh, 0, 2, Qt::AlignTop);
    grid->addWidget(new QLabel(QStringLiteral("Units file:"), this), 1, 0);
    grid->addWidget(m_unitsFile, 1, 1);
    grid->addWidget(m_browse, 1, 2);
    grid->addWidget(m_verify, 2, 1);
    grid->addWidget(m_repeat, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    buttons->addStretch();
    buttons->addWidget(m_save);
    // Without a store address, the dialog itself holds the programming layout and Close sits in
    // its button row. With one, a separate widget becomes the first tab and Close moves below the
    // tabs.
    const QString store = StoreAddress();
    if (store.isEmpty()) buttons->addWidget(m_close);
    auto* programming = store.isEmpty() ? static_cast<QWidget*>(this) : new QWidget(this);
    auto* layout = new QVBoxLayout(programming);
    layout->addLayout(grid);
    layout->addWidget(m_progress, 1);
    layout->addWidget(new QLabel(QStringLiteral("Results:"), programming));
    layout->addWidget(m_results, 1);
    m_storeNews = new QLabel(programming);
    m_storeNews->setObjectName(QStringLiteral("storeNews"));
    m_storeNews->setWordWrap(true);
    m_storeNews->hide();
    // The label stays hidden until the callback first gives it text.
    ListenToWindowStore(m_storeNews, [this](const QString& text) {
        m_storeNews->setText(text);
        m_storeNews->show();
    });
    layout->addWidget(m_storeNews);
    layout->addLayout(buttons);
    if (!store.isEmpty()) {
        // The window's own work on one tab, the workshop's store on the other;
        // Close below both.
        auto* tabs = new QTabWidget(this);
        tabs->setObjectName(QStringLiteral("fleetTabs"));
        m_storePage = MakeFleetStoreView(store, tabs);
        tabs->addTab(programming, QStringLiteral("Programming"));
        tabs->addTab(m_storePage, QStringLiteral("Workshop store"));
        auto* closeRow = new QHBoxLayout;
        closeRow->addStretch();
        closeRow->addWidget(m_close);
        auto* outer = new QVBoxLayout(this);
        outer->addWidget(tabs, 1);
        outer->addLayout(closeRow);
    }

    // The port list is filled before EnableControls sets the idle state.
    RefreshPorts();
    EnableControls();
}

CFleetDlg::~CFleetDlg()
{
    // The job is stopped and then waited for, so its threads have finished before the dialog they
    // report to is gone.
    if (m_job) {
        m_job->Stop();
        m_job->Wait();
    }
}

void CFleetDlg::RefreshPorts()
{
    // Checked ports are matched by name, so they stay checked across a refresh; a port that is no
    // longer listed drops out.
    const QStringList checked = CheckedPorts();
    m_ports->clear();
    for (const QString& port : m_frame.PortNames()) {
        if (port.isEmpty()) continue;
        auto* item = new QListWidgetItem(port, m_ports);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked.contains(port) ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList CFleetDlg::CheckedPorts() const
{
    QStringList ports;
    for (int i = 0; i < m_ports->count(); ++i)
        if (m_ports->item(i)->checkState() == Qt::Checked) ports << m_ports->item(i)->text();
    return ports;
}

void CFleetDlg::EnableControls()
{
    // A job's existence alone decides idleness; Close is not in the list and stays enabled
    // throughout.
    const bool idle = !m_job;
    for (QWidget* w : std::initializer_list<QWidget*>{m_ports, m_refresh, m_unitsFile, m_browse, m_verify, m_repeat, m_start,
                                                      m_save})
        w->setEnabled(idle);
    m_stop->setEnabled(!idle);
}

void CFleetDlg::OnBrowseUnits()
{
    const QString path = Ui().OpenFileName(this, QDir::currentPath(), QStringLiteral("Units (*.csv);;All files (*)"),
                                           QStringLiteral("csv"));
    if (!path.isEmpty()) m_unitsFile->setText(QDir::toNativeSeparators(path));
}

void CFleetDlg::OnStart()
{
    // A second click while a job exists does nothing.
    if (m_job) return;
    const QStringList ports = CheckedPorts();
    if (ports.isEmpty()) {
        ShowMessage(this, QStringLiteral("Check the ports whose radios are to be programmed."), QStringLiteral("Error"),
                    MsgIcon::Error);
        return;
    }
    const CRadioImage& image = m_frame.Image();
    const QString unitsPath = m_unitsFile->text().trimmed();
    if (!unitsPath.isEmpty()) {
        std::string error;
        std::vector<std::string> problems;
        // A load failure yields a single problem; otherwise the loaded units are checked against
        // the configuration.
        if (!m_units.Load(QDir::fromNativeSeparators(unitsPath).toStdString(), error)) problems.push_back(error);
        else problems = m_units.Check(image);
        if (!problems.empty()) {
            QString text = QStringLiteral("No radio was touched. Mend the units file and start again:\n");
            // At most ten problems are listed: thirteen give ten lines and "... and 3 more".
            for (std::size_t i = 0; i < problems.size() && i < 10; ++i)
                text += QStringLiteral("\n") + QString::fromStdString(problems[i]);
            if (problems.size() > 10) text += QStringLiteral("\n... and %1 more").arg(problems.size() - 10);
            ShowMessage(this, text, QStringLiteral("Units File"), MsgIcon::Error);
            return;
        }
    }
    FleetOptions options;
    for (const QString& p : ports) options.ports.push_back(p.toStdString());
    options.verify = m_verify->isChecked();
    options.repeat = m_repeat->isChecked();
    UseWindowStore(options.recording);
    // The job keeps a pointer to m_units, which the dialog owns and does not reload while the job
    // exists.
    auto job = std::make_unique<CFleetJob>(image, options, unitsPath.isEmpty() ? nullptr : &m_units);
    if (const std::string problem = job->Problem(); !problem.empty()) {
        QString text = QString::fromStdString(problem);
        // When radio after radio is checked with more than one port, the job's own text is
        // replaced by this plainer one.
        if (options.repeat && ports.size() > 1) text = QStringLiteral("Radio after radio works on one port: check one.");
        ShowMessage(this, text, QStringLiteral("Error"), MsgIcon::Error);
        return;
    }
    // The job's threads tell; the window shows it on its own thread.
    job->onStatus = [this](std::size_t slot, const PortStatus& status) {
        QMetaObject::invokeMethod(this, [this, slot, status] { ShowStatus(slot, status); }, Qt::QueuedConnection);
    };
    job->onResult = [this](const RadioResult& result) {
        QMetaObject::invokeMethod(this, [this, result] { AddResult(result); }, Qt::QueuedConnection);
    };
    job->onProblem = [this](std::size_t slot, const std::string& text) {
        const QString line = QString::fromStdString(text);
        QMetaObject::invokeMethod(this, [this, slot, line] {
            // A problem for a slot without a progress row is dropped.
            if (int(slot) < m_progress->rowCount()) m_progress->item(int(slot), kProgressStatus)->setText(line);
        }, Qt::QueuedConnection);
    };

    // The last results go: ask while they are still unsaved.
    if (m_results->rowCount() > 0 &&
        !AskBeforeDestroying(this, QStringLiteral("Starting again clears the results of the last run. "
                                                  "Save Results keeps them.\n\nStart now?")))
        return;

    m_progress->setRowCount(int(ports.size()));
    for (int i = 0; i < int(ports.size()); ++i) {
        m_progress->setItem(i, kProgressPort, PortItem(ports[i]));
        m_progress->setItem(i, kProgressStatus, new QTableWidgetItem(QStringLiteral("Starting")));
        auto* bar = new QProgressBar(m_progress);
        // Each bar starts empty on a range of one until a status brings the planned count.
        bar->setRange(0, 1);
        bar->setValue(0);
        m_progress->setCellWidget(i, kProgressBar, bar);
    }
    m_results->setRowCount(0);
    // Each port is expected to report Finished once; the last one ends the job.
    m_portsRunning = ports.size();
    m_job = std::move(job);
    EnableControls();
    // m_job is set and the controls disabled before Start, so the first queued callbacks find a
    // running job.
    m_job->Start();
}

void CFleetDlg::OnStop()
{
    if (m_job) m_job->Stop();
}

void CFleetDlg::ShowStatus(std::size_t slot, const PortStatus& status)
{
    const int row = int(slot);
    // Statuses that arrive after the job is reset, or for a slot without a row, are ignored.
    if (!m_job || row >= m_progress->rowCount()) return;
    if (auto* bar = qobject_cast<QProgressBar*>(m_progress->cellWidget(row, kProgressBar))) {
        // With planned 200 and answers 50, the bar reads a quarter. A Finished status without a
        // plan leaves the bar as AddResult set it.
        if (status.planned > 0) {
            bar->setRange(0, status.planned);
            bar->setValue(status.answers);
        } else if (status.phase != RadioPhase::Finished) {
            bar->setRange(0, 1);
            bar->setValue(0);
        }
    }
    // A finished port keeps the result its last radio got.
    if (status.phase != RadioPhase::Finished) {
        QString text = QString::fromStdString(PhaseText(status));
        // With radio after radio, the text is prefixed, for example "Radio 2: ...". The checkbox
        // cannot change during a job because it is disabled.
        if (m_repeat->isChecked() && status.radio > 0) text = QStringLiteral("Radio %1: %2").arg(status.radio).arg(text);
        m_progress->item(row, kProgressStatus)->setText(text);
    }
    // The guard keeps a repeated Finished from driving the count below zero or ending the job
    // twice.
    if (status.phase == RadioPhase::Finished && m_portsRunning > 0 && --m_portsRunning == 0) OnJobDone();
}

void CFleetDlg::AddResult(const RadioResult& result)
{
    // In port order and, on one port, radio after radio, however the ports
    // finish.
    const qint64 order = qint64(result.slot) << 32 | quint32(result.radio);
    int row = m_results->rowCount();
    while (row > 0 && m_results->item(row - 1, kResultPort)->data(kOrderRole).toLongLong() > order) --row;
    m_results->insertRow(row);
    // Details are appended to the outcome with "; " between them, even when the radio succeeded.
    QString outcome = result.ok ? QStringLiteral("ok") : QString::fromStdString(result.result);
    for (const std::string& d : result.details) outcome += QStringLiteral("; ") + QString::fromStdString(d);
    const QStringList cells = {QString::fromStdString(result.port),
                               QString::number(result.radio),
                               QString::fromStdString(result.model),
                               QString::fromStdString(result.firmware),
                               result.unitLine > 0 ? QString::number(result.unitLine) : QString(),
                               outcome,
                               QString::number(result.seconds, 'f', 1)};
    // The port column gets a PortItem so it shows the short name and keeps the full one for the
    // file; a unit line of 0 leaves its cell empty.
    for (int c = 0; c < kResultColumns; ++c)
        m_results->setItem(row, c, c == kResultPort ? PortItem(cells[c]) : new QTableWidgetItem(cells[c]));
    // The order key sits on the port cell, where later insertions compare against it.
    m_results->item(row, kResultPort)->setData(kOrderRole, order);
    const int slot = int(result.slot);
    if (slot < m_progress->rowCount()) {
        // The progress row shows the radio's verdict, and its bar is full on success and empty on
        // failure.
        m_progress->item(slot, kProgressStatus)->setText(result.ok ? QStringLiteral("Radio %1: done").arg(result.radio)
                                                                   : QStringLiteral("Radio %1: %2").arg(result.radio).arg(outcome));
        if (auto* bar = qobject_cast<QProgressBar*>(m_progress->cellWidget(slot, kProgressBar))) {
            bar->setRange(0, 1);
            bar->setValue(result.ok ? 1 : 0);
        }
    }
}

void CFleetDlg::OnJobDone()
{
    if (!m_job) return;
    // The job is waited for before it is reset, so no thread outlives the object; jobFinished
    // follows the re-enabled controls.
    m_job->Wait();
    m_job.reset();
    EnableControls();
    emit jobFinished();
}

QString CFleetDlg::ResultsCsv() const
{
    QStringList lines;
    QStringList header;
    // The header is taken from the table's own header texts.
    for (int c = 0; c < kResultColumns; ++c) header << CsvCell(m_results->horizontalHeaderItem(c)->text());
    lines << header.join(QLatin1Char(','));
    for (int r = 0; r < m_results->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < kResultColumns; ++c)
            cells << CsvCell(c == kResultPort ? m_results->item(r, c)->data(kFullPortRole).toString()
                                              : m_results->item(r, c)->text());
        lines << cells.join(QLatin1Char(','));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void CFleetDlg::OnSaveResults()
{
    const QString path =
        Ui().SaveFileName(this, QDir::currentPath(), QStringLiteral("CSV files (*.csv);;All files (*)"), QStringLiteral("csv"));
    if (path.isEmpty()) return;
    const QByteArray bytes = ResultsCsv().toUtf8();
    // An empty error string means the file was written.
    const std::string error = WriteFileAtomically(path.toStdString(), bytes.constData(), std::size_t(bytes.size()));
    if (!error.empty())
        ShowMessage(this, QStringLiteral("The results were not saved: %1").arg(QString::fromStdString(error)),
                    QStringLiteral("Error"), MsgIcon::Error);
}

void CFleetDlg::reject()
{
    // Close, Escape and closing the window all end here, so a running job is stopped and waited
    // for before the dialog closes.
    if (m_job) {
        m_job->Stop();
        m_job->Wait();
        m_job.reset();
        EnableControls();
    }
    QDialog::reject();
}

}  // namespace k900
