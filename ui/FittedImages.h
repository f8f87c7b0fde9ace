// Pictures of a text browser scaled down to its width: the manual's
// screenshots are as wide as the main window, the manual window narrower.
#pragma once

class QTextBrowser;

namespace k900 {

// Scales every picture of the browser's document that is wider than its
// viewport down to that width, now and whenever the viewport is resized or
// the document replaced; a picture that fits keeps its size.
void FitImagesToWidth(QTextBrowser* browser);

}  // namespace k900
