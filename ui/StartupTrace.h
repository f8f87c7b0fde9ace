// Marks of the start-up, on the logging category "k900.startup" (off unless
// asked for):
//   QT_LOGGING_RULES="k900.startup.debug=true" k900-programmer
// prints the milliseconds since the first mark at every step, and "ready"
// once the main window has painted and the event loop has nothing left to do.
#pragma once

#include <QLoggingCategory>

class QWidget;

namespace k900 {

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

void StartupMark(const char* step);
// Marks "ready" once the window has painted and the event loop is idle.
void MarkReadyAfterFirstPaint(QWidget* window);

}  // namespace k900
