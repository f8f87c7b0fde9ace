/*
 * Runs the File menu's Export Channels, Import Channels and Compare With commands for the main
 * frame, wrapping the core's CSV, CHIRP and JSON readers and writers in file dialogs, messages and
 * status text. Import and compare read their file through ReadText, which caps its size, and then
 * work on a CRadioImage copied from the pages' image. A refused import therefore leaves the open
 * configuration as it was, because only ReplaceConfiguration hands a result back to the frame.
 * Problem lists from any reader become message text through LineList, which caps how many lines
 * are shown.
 */
#include "ConfigTextCommands.h"

#include "CompareDlg.h"
#include "MainFrm.h"
#include "QV30DADoc.h"
#include "QV30DAView.h"
#include "pages/channels/ChannelDlg.h"
#include "image/ChannelCsv.h"
#include "image/ChirpCsv.h"
#include "image/ConfigText.h"
#include "image/DifferenceWords.h"
#include "image/RadioImage.h"
#include "ui/UiServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>
#include <vector>

namespace k900 {

namespace {

// Import names only the plan layout, but OnImportChannels decides between plan and CHIRP list by
// the file's content, not by this filter.
const QString kCsvFilter = QStringLiteral("Channel Plan (*.csv);;All Files (*)");
const QString kChirpFilter = QStringLiteral("CHIRP List (*.csv)");
// Export offers both layouts; the one left selected is written.
const QString kExportFilter = QStringLiteral("Channel Plan (*.csv);;") + kChirpFilter;
// A message box taller than this would not fit a screen; the rest is counted.
constexpr int kMaxListedProblems = 30;

QString NativeName(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The lines of a message, at most kMaxListedProblems of them.
QString LineList(const std::vector<std::string>& lines)
{
    // With 35 lines, the first 30 are copied, each ending in a newline, and then "... and 5 more."
    // is added.
    QString out;
    const int count = static_cast<int>(lines.size());
    for (int i = 0; i < count && i < kMaxListedProblems; ++i)
        out += QString::fromStdString(lines[static_cast<std::size_t>(i)]) + QLatin1Char('\n');
    if (count > kMaxListedProblems) out += QStringLiteral("... and %1 more.\n").arg(count - kMaxListedProblems);
    return out;
}

QString ProblemList(const std::vector<CsvProblem>& problems)
{
    std::vector<std::string> lines;
    for (const CsvProblem& p : problems) lines.push_back(DescribeCsvProblem(p));
    return LineList(lines);
}

QString ProblemList(const std::vector<TextProblem>& problems)
{
    std::vector<std::string> lines;
    // A problem that carries a path reads "path: reason"; one without a path is its reason alone.
    for (const TextProblem& p : problems) lines.push_back(p.path.empty() ? p.reason : p.path + ": " + p.reason);
    return LineList(lines);
}

bool IsJsonPath(const QString& path)
{
    // The suffix test ignores case, so "A.JSON" counts as well; any other name is read as a data
    // file by OnCompareWith.
    return path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
}

}  // namespace

CConfigTextCommands::CConfigTextCommands(CMainFrame& frame) : m_frame(frame) {}

bool CConfigTextCommands::ReadText(const QString& path, std::size_t limit, std::string& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(&m_frame, QStringLiteral("Fail to open this file!\n\n%1: %2").arg(NativeName(path), file.errorString()),
                    QStringLiteral("Error"), MsgIcon::Error);
        return false;
    }
    // One byte more than the limit is enough for the reader to refuse a larger file.
    const QByteArray data = file.read(static_cast<qint64>(limit) + 1);
    // A read error after a successful open gets the same message as a failed open, and text is
    // left untouched.
    if (file.error() != QFileDevice::NoError) {
        ShowMessage(&m_frame, QStringLiteral("Fail to open this file!\n\n%1: %2").arg(NativeName(path), file.errorString()),
                    QStringLiteral("Error"), MsgIcon::Error);
        return false;
    }
    // text is replaced, not appended to, and may hold limit + 1 bytes, leaving the refusal to the
    // caller's reader.
    text.assign(data.constData(), static_cast<std::size_t>(data.size()));
    return true;
}

void CConfigTextCommands::OnExportChannels()
{
    QString layout;
    // layout receives the filter string the user left selected.
    const QString path = Ui().SaveFileName(&m_frame, m_frame.SuggestedPath(QStringLiteral("csv")), kExportFilter,
                                           QStringLiteral("csv"), QString(), &layout);
    if (path.isEmpty()) return;
    // The layout is chosen by exact equality with kChirpFilter; any other selection writes the
    // plan layout.
    const bool chirp = layout == kChirpFilter;
    std::vector<CsvProblem> unshown;
    const std::string csv = chirp ? ExportChirpCsv(m_frame.Image(), &unshown) : ExportChannelsCsv(m_frame.Image(), &unshown);
    const CQV30DADoc::WriteResult written = CQV30DADoc::WriteDataFile(
        path, reinterpret_cast<const std::uint8_t*>(csv.data()), static_cast<int>(csv.size()));
    // A failed write shows only the error, so the unshown cells collected above are never
    // reported.
    if (!written.ok) {
        ShowMessage(&m_frame, QStringLiteral("Fail to save!\n\n%1: %2").arg(NativeName(path), written.errorText),
                    AppTitle(), MsgIcon::Error);
        return;
    }
    // In the CHIRP list the listed channels are left out of the file; in the plan they are written
    // as raw bytes. The status line is set in both cases, after the warning.
    if (!unshown.empty() && chirp)
        ShowMessage(&m_frame,
                    QStringLiteral("%1 is saved without these channels, whose cells hold bytes that no value of the "
                                   "Channel tab shows; give them a value and export again:\n\n")
                            .arg(NativeName(path)) +
                        ProblemList(unshown),
                    AppTitle(), MsgIcon::Warning);
    else if (!unshown.empty())
        ShowMessage(&m_frame,
                    QStringLiteral("%1 is saved. These cells hold bytes that no value of the Channel tab shows; they are "
                                   "written as their bytes, and Import Channels refuses them until you give them a "
                                   "value:\n\n")
                            .arg(NativeName(path)) +
                        ProblemList(unshown),
                    AppTitle(), MsgIcon::Warning);
    m_frame.SetStatusText(QStringLiteral("Channels exported to %1").arg(QFileInfo(path).fileName()));
}

void CConfigTextCommands::OnImportChannels()
{
    const QString path = Ui().OpenFileName(&m_frame, QDir::currentPath(), kCsvFilter, QStringLiteral("csv"));
    if (path.isEmpty()) return;
    std::string text;
    // kMaxChannelCsvSize caps the read; a failed read has already shown its message.
    if (!ReadText(path, kMaxChannelCsvSize, text)) return;

    // The plan is checked against the configuration as the pages show it (the
    // priority, emergency and memory channels it must keep); a refused plan
    // leaves every byte as it was.
    CRadioImage work;
    work.CopyIn(m_frame.View()->PagesImage().data(), 0, 0, kImageSize);
    // A CHIRP list is recognised by its text. ImportChirpList then reports and replaces the
    // configuration on its own.
    if (IsChirpCsv(text)) {
        ImportChirpList(path, text, work);
        return;
    }

    const std::vector<CsvProblem> problems = ImportChannelsCsv(text, work);
    // Any problem refuses the whole plan: work is dropped, and the frame never sees it.
    if (!problems.empty()) {
        ShowMessage(&m_frame,
                    QStringLiteral("%1 is not imported; nothing was changed. Correct these rows and import again:\n\n")
                            .arg(NativeName(path)) +
                        ProblemList(problems),
                    QStringLiteral("Error"), MsgIcon::Error);
        return;
    }
    // Only a plan without problems reaches the frame.
    m_frame.ReplaceConfiguration(work.ImageData());
    m_frame.SetStatusText(QStringLiteral("Channels imported from %1").arg(QFileInfo(path).fileName()));
}

// A CHIRP list goes into the group the Channel tab shows. Rows the radio
// cannot hold are listed, and the others imported only when the user says so.
void CConfigTextCommands::ImportChirpList(const QString& path, const std::string& text, CRadioImage& work)
{
    // The Channel page is looked up by its tab index. If the cast fails, there is no current group
    // to read and group 1 is used.
    const auto* channels = qobject_cast<const CChannelDlg*>(m_frame.PageObjects()[CQV30DAView::kTabChannel]);
    ChirpImportOptions options;
    options.group = channels ? channels->CurrentGroup() : 1;
    // start holds the bytes from before the first attempt, so the second attempt, which skips
    // unfit rows, starts from the same image and not from whatever the first attempt may have left
    // in work.
    CRadioImage start;
    start.CopyIn(work.ImageData(), 0, 0, kImageSize);
    ChirpImport result = ImportChirpCsv(text, work, options);
    if (!result.problems.empty()) {
        options.skipUnfit = true;
        ChirpImport others = ImportChirpCsv(text, start, options);
        // If skipping unfit rows still leaves problems, or no row was left out, the problems are
        // not about fit; the first attempt's list is shown and nothing changes.
        if (!others.problems.empty() || others.leftOut.empty()) {
            ShowMessage(&m_frame,
                        QStringLiteral("%1 is not imported; nothing was changed. Correct these rows and import again:\n\n")
                                .arg(NativeName(path)) +
                            ProblemList(result.problems),
                        QStringLiteral("Error"), MsgIcon::Error);
            return;
        }
        // Declining returns before ReplaceConfiguration, so the open configuration stays as it
        // was.
        if (!AskYesNo(&m_frame, QStringLiteral("These rows of %1 cannot be channels of this radio:\n\n")
                                        .arg(NativeName(path)) +
                                    ProblemList(others.leftOut) +
                                    QStringLiteral("\nImport the others (%1 channels into group %2)?")
                                        .arg(others.channels)
                                        .arg(options.group),
                       QStringLiteral("Import Channels")))
            return;
        // work takes the second attempt's image, and result takes its warnings and channel count
        // for the messages below.
        work.CopyIn(start.ImageData(), 0, 0, kImageSize);
        result = std::move(others);
    }
    m_frame.ReplaceConfiguration(work.ImageData());
    if (!result.warnings.empty())
        ShowMessage(&m_frame,
                    QStringLiteral("%1 is imported. These values were changed to fit the radio:\n\n").arg(NativeName(path)) +
                        ProblemList(result.warnings),
                    AppTitle(), MsgIcon::Information);
    m_frame.SetStatusText(QStringLiteral("%1 channels imported into group %2 from %3")
                              .arg(result.channels)
                              .arg(options.group)
                              .arg(QFileInfo(path).fileName()));
}

void CConfigTextCommands::OnCompareWith()
{
    // The filter offers the data-file layout first, then JSON exports, then any file.
    const QString path = Ui().OpenFileName(
        &m_frame, QDir::currentPath(),
        CQV30DADoc::FileFilter() + QStringLiteral(";;JSON Export (*.json);;All Files (*)"), CQV30DADoc::DefaultSuffix());
    if (path.isEmpty()) return;

    CRadioImage other;
    if (IsJsonPath(path)) {
        std::string text;
        if (!ReadText(path, kMaxConfigTextSize, text)) return;
        // A JSON export is parsed into other; any problem means there is nothing to compare.
        const std::vector<TextProblem> problems = ImportJson(text, other);
        if (!problems.empty()) {
            ShowMessage(&m_frame,
                        QStringLiteral("%1 cannot be compared: it is not a configuration this program can read.\n\n")
                                .arg(NativeName(path)) +
                            ProblemList(problems),
                        QStringLiteral("Error"), MsgIcon::Error);
            return;
        }
    } else {
        const CQV30DADoc::ReadResult file = CQV30DADoc::ReadDataFile(path);
        if (!file.ok) {
            QString message = QStringLiteral("Fail to open this file!");
            // The reader's reason is added only when it gave one.
            if (!file.reason.isEmpty()) message += QStringLiteral("\n\n") + file.reason;
            ShowMessage(&m_frame, message, QStringLiteral("Error"), MsgIcon::Error);
            return;
        }
        other.CopyIn(file.bytes.data(), 0, 0, kImageSize);
    }

    // The open configuration as Save would write it.
    CRadioImage open;
    open.CopyIn(m_frame.View()->PagesImage().data(), 0, 0, kImageSize);
    open.PrepareForWrite();

    QStringList lines;
    // The file's image is passed first and the open one second, which matches the dialog's
    // wording: the file's value, then the open configuration's.
    for (const Difference& d : InPageWords(Compare(other, open))) lines << QString::fromStdString(DescribeDifference(d));
    const QString name = QFileInfo(path).fileName();
    // With no differences, an information box replaces the dialog.
    if (lines.isEmpty()) {
        ShowMessage(&m_frame, QStringLiteral("The open configuration and %1 hold the same settings.").arg(name),
                    QStringLiteral("Compare With"), MsgIcon::Information);
        return;
    }
    // The dialog lives on the stack and runs modally until the user closes it.
    CCompareDlg dialog(name, lines, &m_frame);
    Ui().RunModal(dialog);
}

}  // namespace k900
