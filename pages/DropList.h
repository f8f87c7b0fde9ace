// The drop-down list of the option and signaling pages. Besides QComboBox it tells the page
// when the list is about to open, when the user is about to change it (the
// page keeps the old selection to undo a refused choice) and when it gets the
// focus.
#pragma once

#include "image/RadioImage.h"

#include <QComboBox>

class QGridLayout;

#include <string>
#include <vector>

namespace k900 {

class CDropList : public QComboBox {
    Q_OBJECT
public:
    CDropList(int id, QWidget* parent);

    void SetItems(const QStringList& items);
    // The shown text as a number; 0 for "None", "OFF" or nothing.
    int Number() const { return currentText().toInt(); }
    // Selects the item with exactly this text; no selection when there is none.
    void SelectText(const QString& text) { setCurrentIndex(findText(text, Qt::MatchExactly)); }
    // While the list is empty it claims the width of this text, not the
    // style's default of seven letters.
    void SetEmptyWidthText(const QString& text)
    {
        m_emptyWidthText = text;
        updateGeometry();
    }
    QSize sizeHint() const override;

signals:
    void aboutToDropDown();
    // Before a drop-down, a key press or a wheel turn may change the selection.
    void aboutToChangeByUser();
    // The focus came from another control (not back from the open list).
    void focusEntered();

protected:
    void showPopup() override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_emptyWidthText;
};

// "%d" of first, first + step, ... last.
QStringList NumberItems(int first, int last, int step = 1);
QStringList NumberItems(const std::vector<int>& numbers);
QStringList ToItems(const std::vector<std::string>& texts);
// The list texts of a list setting of the settings catalogue
// ("option1.scan_speed"), for a configuration of the model.
QStringList CatalogueItems(const char* setting, int model = kQV30DB);

// A row of a form: the label in column 0, the controls in columns 1 and 2.
void AddLabelledRow(QGridLayout* grid, int row, const QString& label, QWidget* first, QWidget* second = nullptr);

// Control numbers name the controls of a page, as the form's layout does.
void SetControlId(QWidget* widget, int id);
QString ControlName(int id);
template <class T>
T* FindControl(const QWidget* page, int id)
{
    return page->findChild<T*>(ControlName(id));
}

}  // namespace k900
