// Takes the user manual's screenshots from the program itself: the main
// window with a configuration read from the virtual radio, each tab, and
// every dialog as the program opens it. Runs under the offscreen platform;
// scripts/screenshots.sh (and the build) call it.
//   k900-screenshots FOLDER
#include "alignment/AsicDlg.h"
#include "app/MainFrm.h"
#include "app/ProgressDlg.h"
#include "app/QV30DAView.h"
#include "app/Resource.h"
#include "cli/VirtualRadio.h"
#include "image/Models.h"
#include "pages/channels/ChannelDlg.h"
#include "pages/channels/ChannelRecord.h"
#include "pages/signaling/5ToneDlg.h"
#include "pages/signaling/CodeListGrid.h"
#include "ui/MSFlexGrid.h"
#include "ui/UiServices.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <functional>

namespace k900 {

namespace {

QString g_folder;
int g_failures = 0;

void Settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

void Shoot(QWidget& widget, const QString& name)
{
    Settle();
    const QString path = g_folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "k900-screenshots: cannot write %s\n", qPrintable(path));
        ++g_failures;
    } else {
        std::printf("%s\n", qPrintable(path));
    }
}

bool WaitFor(const std::function<bool()>& done, int ms = 30000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) QTest::qWait(20);
    return done();
}

// Every box is answered as the user who goes on would; every modal dialog
// goes to the next handler, which shows it, takes its picture and closes it.
class CShootingUi : public CUiServices {
public:
    QList<std::function<int(QDialog&)>> handlers;

    MsgAnswer MessageBox(QWidget*, const QString& text, const QString&, MsgIcon, MsgButtons buttons,
                         MsgAnswer) override
    {
        std::fprintf(stderr, "k900-screenshots: box: %s\n", qPrintable(text));
        return buttons == MsgButtons::SaveDiscardCancel ? MsgAnswer::Discard : FirstAnswer(buttons);
    }
    QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileDialog(QWidget*, const QString&, const QString&, const QString&, QString*) override { return {}; }
    bool OpenDocument(const QString&) override { return true; }
    int RunModal(QDialog& dialog) override
    {
        if (handlers.isEmpty()) {
            std::fprintf(stderr, "k900-screenshots: unexpected dialog %s\n", qPrintable(dialog.windowTitle()));
            ++g_failures;
            return QDialog::Rejected;
        }
        dialog.show();
        const int result = handlers.takeFirst()(dialog);
        dialog.hide();
        return result;
    }

    // The next dialog is photographed and cancelled.
    void Expect(const QString& name)
    {
        handlers << [name](QDialog& dialog) {
            Shoot(dialog, name);
            return int(QDialog::Rejected);
        };
    }
};

void PressEnter(CMSFlexGrid& grid, int row, int col)
{
    grid.setFocus();
    grid.SetRow(row);
    grid.SetCol(col);
    QTest::keyClick(&grid, Qt::Key_Return);
}

int Run(const QString& folder, QSize windowSize)
{
    g_folder = folder;
    CShootingUi ui;
    SetUiServices(&ui);

    CVirtualRadio radio;
    radio.responder.MakeNew(kQV30DB, 0x19);
    radio.linkName = "radio-sim";
    int error = 0;
    if (!radio.Start(error)) {
        std::fprintf(stderr, "k900-screenshots: no virtual radio: %s\n", std::strerror(error));
        return 1;
    }

    CMainFrame frame;
    frame.resize(windowSize);
    frame.show();
    frame.OnDeviceChange({QString::fromStdString(radio.LinkPath())});
    frame.SelectPort(0);
    CQV30DAView& view = *frame.View();

    // The Program Window reads the radio, then opens the Alignment Window.
    ui.handlers << [&ui](QDialog& dialog) {
        auto& program = dynamic_cast<CProgressDlg&>(dialog);
        program.OnRead();
        if (!WaitFor([&] { return program.LogText().contains(QStringLiteral("End of reading")); })) {
            std::fprintf(stderr, "k900-screenshots: the read did not end: %s\n", qPrintable(program.LogText()));
            ++g_failures;
        }
        Shoot(program, QStringLiteral("program-window"));
        ui.Expect(QStringLiteral("alignment-window"));
        program.OnAlignment();
        if (!WaitFor([&] { return ui.handlers.isEmpty(); })) {
            std::fprintf(stderr, "k900-screenshots: no Alignment Window: %s\n", qPrintable(program.LogText()));
            ++g_failures;
            ui.handlers.clear();
        }
        return int(QDialog::Rejected);
    };
    frame.Action(cmd::kProgram)->trigger();
    Settle();

    // The 5-tone page gets a code, so that its editable digits can be set.
    auto* fiveTone = dynamic_cast<C5ToneDlg*>(frame.PageObjects()[CQV30DAView::kTabFiveTone]);
    fiveTone->TxList().SetCell(1, CCodeListGrid::kCodeColumn, QStringLiteral("12345"));

    const char* const tabs[] = {"tab-channel", "tab-option1", "tab-option2", "tab-key-setting",
                                "tab-dtmf",    "tab-2-tone",  "tab-5-tone"};
    for (int tab = 0; tab < CQV30DAView::kTabCount; ++tab) {
        view.SelectTab(tab);
        Shoot(frame, QString::fromLatin1(tabs[tab]));
    }

    view.SelectTab(CQV30DAView::kTabChannel);
    auto* channels = dynamic_cast<CChannelDlg*>(frame.PageObjects()[CQV30DAView::kTabChannel]);
    frame.Image().WriteToneCode(0, 0, true, 12);  // a CTCSS tone, for the Sub-audio Tone dialog
    channels->RebuildGrid();
    ui.Expect(QStringLiteral("group-configuration"));
    channels->OnGroupButton();
    ui.Expect(QStringLiteral("sub-audio-tone"));
    PressEnter(channels->Grid(), 1, kColRxTone);
    ui.Expect(QStringLiteral("signaling-option"));
    PressEnter(channels->Grid(), 1, kColSignaling);

    view.SelectTab(CQV30DAView::kTabFiveTone);
    ui.Expect(QStringLiteral("editable-digit-setting"));
    PressEnter(fiveTone->TxList().Grid(), 1, C5ToneDlg::kEditableDigitColumn);
    ui.Expect(QStringLiteral("user-tone-setting"));
    fiveTone->UserToneButton()->click();

    ui.handlers << [](QDialog& dialog) {
        dialog.resize(900, 700);
        Shoot(dialog, QStringLiteral("print-preview"));
        return int(QDialog::Rejected);
    };
    frame.Action(cmd::kPrintPreview)->trigger();

    // Auto Channel Entry belongs to the narrow models: a new QV30NA.
    view.SelectTab(CQV30DAView::kTabChannel);
    view.ModelCombo()->setCurrentIndex(kQV30NA);
    emit view.ModelCombo()->activated(kQV30NA);
    ui.Expect(QStringLiteral("auto-channel-entry"));
    frame.Action(cmd::kAutoChannelEntry)->trigger();

    radio.Stop();
    if (!ui.handlers.isEmpty()) {
        std::fprintf(stderr, "k900-screenshots: %lld dialogs did not open\n", static_cast<long long>(ui.handlers.size()));
        ++g_failures;
    }
    SetUiServices(nullptr);
    return g_failures == 0 ? 0 : 1;
}

}  // namespace

}  // namespace k900

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // The manual's pictures are of a window of 1000 x 720; another size
    // (such as the one the window opens at, 873x580) shows how the pages fit it.
    QSize size(1000, 720);
    if (argc == 3) {
        const QStringList wh = QString::fromLocal8Bit(argv[2]).split(QLatin1Char('x'));
        size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
    }
    if ((argc != 2 && argc != 3) || size.isEmpty()) {
        std::fprintf(stderr, "usage: k900-screenshots FOLDER [WIDTHxHEIGHT]\n");
        return 64;
    }
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    return k900::Run(QString::fromLocal8Bit(argv[1]), size);
}
