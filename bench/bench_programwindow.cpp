// Writes and reads a 255-channel configuration through the paced virtual
// radio in the Program Window, as a user does with Write and Read, and prints
// for each the time from the button to the end of the session, the line time
// of all bytes that crossed the line at 19200 baud, and their ratio. The
// pages' reload after the read is printed on its own.
#include "LineFigures.h"
#include "app/MainFrm.h"
#include "app/ProgressDlg.h"
#include "app/QV30DAView.h"
#include "cli/VirtualRadio.h"
#include "qtlink/QtSession.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <thread>

using namespace k900;
using namespace k900::bench;

namespace {

using Clock = std::chrono::steady_clock;

bool Measure(const char* what, CVirtualRadio& radio, CProgressDlg& dialog, void (CProgressDlg::*button)())
{
    const std::uint64_t before = radio.BytesFromProgram() + radio.AnswerBytes();
    CQtSession& session = dialog.QtSession();
    const auto inner = session.onFinished;
    QEventLoop loop;
    Clock::time_point end;
    SessionOutcome outcome = SessionOutcome::Failed;
    double reload = 0;
    session.onFinished = [&](SessionOutcome o) {
        end = Clock::now();
        outcome = o;
        if (inner) inner(o);
        reload = std::chrono::duration<double>(Clock::now() - end).count();
        loop.quit();
    };
    const auto start = Clock::now();
    QTimer::singleShot(0, &dialog, button);
    loop.exec();
    session.onFinished = inner;
    if (outcome != SessionOutcome::Written && outcome != SessionOutcome::ReadDone) {
        std::printf("%-28s failed\n", what);
        return false;
    }
    // The radio takes the end frame a moment after the session has ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PrintLineFigures(what, std::chrono::duration<double>(end - start).count(),
                     radio.BytesFromProgram() + radio.AnswerBytes() - before);
    if (outcome == SessionOutcome::ReadDone) std::printf("%-28s %7.3f s\n", "  then the pages' reload", reload);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Backups and traces go to a folder of the benchmark's own.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath("data").toUtf8());
    qputenv("XDG_STATE_HOME", QDir(home.path()).filePath("state").toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath("config").toUtf8());
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");

    CVirtualRadio radio;
    if (!StartPacedRadio(radio)) return 1;

    CMainFrame frame;
    frame.show();
    frame.BuildComPortMenu({QString::fromStdString(radio.PortPath())});
    frame.SelectPort(0);
    Fill255Channels(frame.Image());
    frame.View()->ReloadPages();

    std::printf("Program Window: 255 channels through the paced virtual radio at 19200 baud\n");
    bool ok = true;
    {
        CProgressDlg dialog(frame, &frame);
        dialog.show();
        ok = Measure("write", radio, dialog, &CProgressDlg::OnWrite);
    }
    {
        CProgressDlg dialog(frame, &frame);
        dialog.show();
        ok = Measure("read", radio, dialog, &CProgressDlg::OnRead) && ok;
    }
    return ok ? 0 : 1;
}
