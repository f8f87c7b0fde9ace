// A page of the main form's tab control. Every editor page answers the three
// operations through which the view hands the configuration around.
#pragma once

#include <QWidget>

namespace k900 {

class CTabPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Put the controls to the values of a new configuration.
    virtual void SetDefaults() = 0;
    // Fill the controls from the image.
    virtual void LoadFromImage() = 0;
    // Write the controls into the image. Pages that write every edit at once
    // have nothing to do here.
    virtual void SaveToImage() {}
};

}  // namespace k900
