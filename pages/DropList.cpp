#include "DropList.h"

#include "image/Settings.h"

#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace k900 {

CDropList::CDropList(int id, QWidget* parent) : QComboBox(parent)
{
    SetControlId(this, id);
    setMinimumContentsLength(3);
}

void CDropList::showEvent(QShowEvent* event)
{
    QComboBox::showEvent(event);
    // Until it is first shown the list takes its width from its items as
    // they are then; from then on it follows them. Following them from the
    // start would make each list's drop-down view at once, which is most of
    // what a page of lists costs to make.
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

QSize CDropList::sizeHint() const
{
    QSize hint = QComboBox::sizeHint();
    if (count() == 0 && !m_emptyWidthText.isEmpty()) {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QSize text(fontMetrics().horizontalAdvance(m_emptyWidthText), hint.height());
        hint.setWidth(style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this).width());
    }
    return hint;
}

void CDropList::SetItems(const QStringList& items)
{
    clear();
    addItems(items);
}

void CDropList::showPopup()
{
    emit aboutToChangeByUser();
    emit aboutToDropDown();
    QComboBox::showPopup();
}

void CDropList::keyPressEvent(QKeyEvent* event)
{
    emit aboutToChangeByUser();
    QComboBox::keyPressEvent(event);
}

void CDropList::wheelEvent(QWheelEvent* event)
{
    emit aboutToChangeByUser();
    QComboBox::wheelEvent(event);
}

void CDropList::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    // Closing the list gives the focus back; that is no new visit.
    if (event->reason() != Qt::PopupFocusReason) emit focusEntered();
}

QStringList NumberItems(int first, int last, int step)
{
    QStringList items;
    for (int n = first; n <= last; n += step) items << QString::number(n);
    return items;
}

QStringList NumberItems(const std::vector<int>& numbers)
{
    QStringList items;
    for (int n : numbers) items << QString::number(n);
    return items;
}

QStringList ToItems(const std::vector<std::string>& texts)
{
    QStringList items;
    for (const std::string& text : texts) items << QString::fromStdString(text);
    return items;
}

void AddLabelledRow(QGridLayout* grid, int row, const QString& label, QWidget* first, QWidget* second)
{
    grid->addWidget(new QLabel(label), row, 0);
    if (second) {
        grid->addWidget(first, row, 1);
        grid->addWidget(second, row, 2);
    } else {
        grid->addWidget(first, row, 1, 1, 2);
    }
}

void SetControlId(QWidget* widget, int id)
{
    widget->setObjectName(ControlName(id));
}

QStringList CatalogueItems(const char* setting, int model)
{
    const QStringList items = ToItems(SettingChoices(setting, model));
    Q_ASSERT_X(!items.isEmpty(), "CatalogueItems", setting);
    return items;
}

QString ControlName(int id)
{
    return QStringLiteral("ctl%1").arg(id);
}

}  // namespace k900
