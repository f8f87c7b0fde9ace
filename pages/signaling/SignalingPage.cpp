/*
 * Provides the shared base and helpers of the signaling pages. CSignalingPage keeps the host and,
 * once BindSettings has run, the setting binder that Binder() dereferences, so a page must call
 * BindSettings before any load, save or defaults. The free functions build labelled drop-down
 * rows, size code grids from twips widths, widen columns to fit their titles, write grid headers
 * and make a dialog's Confirm/Cancel row.
 */
#include "SignalingPage.h"

#include "pages/DropList.h"
#include "ui/MSFlexGrid.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>

namespace k900 {

CSignalingPage::CSignalingPage(CPageHost& host, QWidget* parent) : CTabPage(parent), m_host(host) {}

CSignalingPage::~CSignalingPage() = default;

void CSignalingPage::BindSettings(const std::string& page, std::vector<SettingBinding> lines)
{
    // A bound setting the page has no control of its own for gets one here,
    // at the end of the page's layout; the box stays hidden until then.
    auto* spare = new QGroupBox(QStringLiteral("More Options"), this);
    spare->hide();
    // The box is appended only when the page already has its layout, so BindSettings belongs after
    // the layout is built.
    if (layout()) layout()->addWidget(spare);
    m_binder = std::make_unique<CSettingBinder>(*this, PageBindings(page, std::move(lines)), spare);
}

QStringList ToQStringList(const std::vector<std::string>& texts)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& t : texts) list << QString::fromStdString(t);
    return list;
}

QComboBox* MakeDropList(const std::vector<std::string>& items, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->addItems(ToQStringList(items));
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}

QComboBox* AddListRow(QGridLayout& form, int row, const QString& label, const std::vector<std::string>& items, int id)
{
    QComboBox* list = MakeDropList(items, form.parentWidget());
    // An id of 0 means no control number is set.
    if (id) SetControlId(list, id);
    auto* text = new QLabel(label, form.parentWidget());
    text->setBuddy(list);
    form.addWidget(text, row, 0);
    form.addWidget(list, row, 1);
    return list;
}

void SetUpCodeGrid(CMSFlexGrid& grid, int rows, const std::vector<int>& widths, int visibleRows)
{
    grid.SetCols(static_cast<int>(widths.size()));
    grid.SetRows(rows);
    // The fixed width is the sum of the column widths in pixels plus both frame edges.
    int width = 2 * grid.frameWidth();
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
        grid.SetColWidth(c, widths[static_cast<std::size_t>(c)]);
        grid.SetColAlignment(c, kFlexCenterTop);
        width += CMSFlexGrid::TwipsToPixels(widths[static_cast<std::size_t>(c)], grid.logicalDpiX());
    }
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // rows counts the header row, so with 9 rows and 8 visible rows every data row fits, and the
    // vertical scroll bar is switched off instead of having its width reserved.
    if (visibleRows < rows - 1) width += grid.verticalScrollBar()->sizeHint().width();
    else grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int height = 2 * grid.frameWidth() + grid.horizontalHeader()->height() +
                       visibleRows * grid.verticalHeader()->defaultSectionSize();
    grid.setFixedSize(width, height);
}

std::vector<int> WidenedToTitles(const CMSFlexGrid& grid, std::vector<int> widths, const QStringList& titles)
{
    const QHeaderView* header = grid.horizontalHeader();
    // The header's own margins each side, and a pixel for each section line.
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
    const int dpi = grid.logicalDpiX();
    // Title c belongs to column c+1. A column is widened in 20-twip steps until it is at least the
    // title's text width plus the margins, and columns without a title keep their width.
    for (int c = 0; c < titles.size() && c + 1 < static_cast<int>(widths.size()); ++c) {
        const int needed = header->fontMetrics().horizontalAdvance(titles[c]) + margins;
        int& twips = widths[static_cast<std::size_t>(c + 1)];
        while (CMSFlexGrid::TwipsToPixels(twips, dpi) < needed) twips += 20;
    }
    return widths;
}

void WriteGridHeaders(CMSFlexGrid& grid, const QStringList& titles, const QStringList& rowLabels)
{
    // Clearing first removes labels left from an earlier call with more titles or rows.
    grid.Clear();
    for (int c = 0; c < titles.size(); ++c) grid.SetTextMatrix(0, c + 1, titles[c]);
    for (int r = 0; r < rowLabels.size(); ++r) grid.SetTextMatrix(r + 1, 0, rowLabels[r]);
}

QHBoxLayout* ConfirmCancelButtons(QDialog& dialog)
{
    auto* confirm = new QPushButton(QStringLiteral("Confirm"), &dialog);
    confirm->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    QObject::connect(confirm, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // The layout has no parent, so the caller adds it to the dialog's layout.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    return buttons;
}

QStringList RowNumbers(int count)
{
    QStringList labels;
    for (int n = 1; n <= count; ++n) labels << QString::number(n);
    return labels;
}

}  // namespace k900
