#include "QV30DA.h"

#include "MainFrm.h"
#include "QV30DAView.h"
#include "SingleInstance.h"
#include "ui/UiServices.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>

#include <clocale>

namespace k900 {

int CQV30DAApp::Run(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt takes the user's locale for the C library too; numbers in the image's
    // texts and the program's formats always use a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("k900-programmer"));
    // No display name: the desktop would add it to every caption ("Error -
    // KORVA K900 SERIES PROGRAMMER"); the main window carries it as its title.

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Programmer for KORVA K900 Series radios"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A data file (.qvd) to open."), QStringLiteral("[file]"));
    parser.process(app);

    CSingleInstance instance;
    if (!instance.TryAcquire()) {
        ShowMessage(nullptr, QStringLiteral("The program is already launched."), AppTitle());
        return 0;
    }

    CMainFrame frame;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->size().width() > 1023) frame.show();
    else frame.showMaximized();

    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty()) frame.View()->OpenDataFile(files.first());

    return app.exec();
}

}  // namespace k900
