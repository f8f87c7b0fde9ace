#include "QV30DA.h"

#include "MainFrm.h"
#include "FileHandOver.h"
#include "QV30DAView.h"
#include "image/Settings.h"
#include "SingleInstance.h"
#include "ui/StartupTrace.h"
#include "ui/UiServices.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>

#include <clocale>
#include <future>

namespace k900 {

int CQV30DAApp::Run(int argc, char** argv)
{
    StartupMark("main");
    QApplication app(argc, argv);
    StartupMark("application");
    // Qt takes the user's locale for the C library too; numbers in the image's
    // texts and the program's formats always use a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("k900-programmer"));
    // No display name: the desktop would add it to every caption ("Error -
    // KORVA K900 SERIES PROGRAMMER"); the main window carries it as its title.
    QApplication::setApplicationVersion(QStringLiteral(K900_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(K900_DESKTOP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(K900_DESKTOP_ID)));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Programmer for KORVA K900 Series radios"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A data file (.qvd) to open."), QStringLiteral("[file]"));
    parser.process(app);

    // The window's first configuration is plain work on bytes: it is made on
    // another thread while the window makes its menus and loads the fonts.
    // Not earlier: Qt sets the C library's locale while the application is
    // made, and --help and --version leave through exit().
    CMainFrame::NewConfigurationAhead newConfiguration = std::async(std::launch::async, [] {
        CRadioImage image;
        MakeNewConfiguration(image, kQV30DB);
        return std::vector<std::uint8_t>(image.ImageData(), image.ImageData() + kImageSize);
    });

    const QStringList files = parser.positionalArguments();
    CSingleInstance instance;
    if (!instance.TryAcquire()) {
        // With a file, the running programmer opens it; without one, or when
        // it cannot answer, this start only says that it runs.
        if (!files.isEmpty()) {
            switch (CFileHandOver::Send(QFileInfo(files.first()).absoluteFilePath())) {
            case CFileHandOver::Reply::Opened:
                return 0;
            case CFileHandOver::Reply::Busy:
                ShowMessage(nullptr,
                            QStringLiteral("The running programmer is busy with a window. Close that window, "
                                           "then open %1 again.").arg(files.first()),
                            AppTitle());
                return 0;
            case CFileHandOver::Reply::NoAnswer:
                break;
            }
        }
        ShowMessage(nullptr, QStringLiteral("The program is already launched."), AppTitle());
        return 0;
    }

    CMainFrame frame(nullptr, &newConfiguration);
    StartupMark("main window made");
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->size().width() > 1023) frame.show();
    else frame.showMaximized();
    StartupMark("main window shown");
    MarkReadyAfterFirstPaint(&frame);

    if (!files.isEmpty()) frame.View()->OpenDataFile(files.first());

    CFileHandOver handOver;
    QObject::connect(&handOver, &CFileHandOver::fileHanded, &frame, &CMainFrame::OpenHandedFile);
    handOver.Listen();

    return app.exec();
}

}  // namespace k900
