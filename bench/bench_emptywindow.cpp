// An empty Qt widgets window, shown as the programmer shows its main window:
// what the start-up benchmark sets the programmer against.
//   bench_emptywindow [--text]
// --text: the window shows one line of text, so the start also loads the
// fonts and draws glyphs, as any window with words in it must.
#include "ui/StartupTrace.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>

int main(int argc, char** argv)
{
    k900::StartupMark("main");
    QApplication app(argc, argv);
    QMainWindow window;
    if (QApplication::arguments().contains(QStringLiteral("--text")))
        window.setCentralWidget(new QLabel(QStringLiteral("KORVA K900 SERIES PROGRAMMER")));
    window.resize(1000, 680);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->size().width() > 1023) window.show();
    else window.showMaximized();
    k900::StartupMark("main window shown");
    k900::MarkReadyAfterFirstPaint(&window);
    return app.exec();
}
