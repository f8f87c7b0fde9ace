// An empty Qt widgets window, shown as the programmer shows its main window:
// what the start-up benchmark sets the programmer against.
#include "ui/StartupTrace.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>

int main(int argc, char** argv)
{
    k900::StartupMark("main");
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1000, 680);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->size().width() > 1023) window.show();
    else window.showMaximized();
    k900::MarkReadyAfterFirstPaint(&window);
    return app.exec();
}
