/*
 * Wraps a QTableWidget so that callers address cells in grid coordinates. In those coordinates an
 * optional fixed row 0 and fixed column 0 are the table's horizontal and vertical headers, so
 * methods subtract m_fixedRows and m_fixedCols before touching the table and add them back when
 * reporting. Item hands out cell items made on demand, or the header items behind fixed cells,
 * while the corner text lives only in m_corner. Column widths in twips and alignments are kept in
 * vectors indexed by grid column and reach the table through ApplyWidths and item creation. Mouse,
 * key, wheel and focus events become the signals the pages listen to.
 */
#include "MSFlexGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace k900 {

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kWheelNotch = 120;
constexpr double kGridPointSize = 8.0;

// Maps a FlexAlignment to Qt flags: flex / 3 picks the horizontal part and flex % 3 the vertical,
// so 7 gives AlignRight | AlignVCenter. A value outside 0..8 is treated as kFlexLeftCenter, which
// keeps both table lookups in range.
Qt::Alignment ToQt(int flex)
{
    if (flex < kFlexLeftTop || flex > kFlexRightBottom) flex = kFlexLeftCenter;
    static constexpr Qt::AlignmentFlag kHorizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static constexpr Qt::AlignmentFlag kVertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return kHorizontal[flex / 3] | kVertical[flex % 3];
}

// Inverse of ToQt, with HCenter tested before Right and anything neither Top nor Bottom counted as
// centre, so AlignRight | AlignBottom gives 3 * 2 + 2 = 8 and a bare AlignLeft gives 1.
int FromQt(Qt::Alignment a)
{
    const int h = (a & Qt::AlignHCenter) ? 1 : (a & Qt::AlignRight) ? 2 : 0;
    const int v = (a & Qt::AlignTop) ? 0 : (a & Qt::AlignBottom) ? 2 : 1;
    return 3 * h + v;
}

int ShiftState(Qt::KeyboardModifiers mods)
{
    return ((mods & Qt::ShiftModifier) ? 1 : 0) | ((mods & Qt::ControlModifier) ? 2 : 0) |
           ((mods & Qt::AltModifier) ? 4 : 0);
}

int ButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

}  // namespace

int CMSFlexGrid::TwipsToPixels(int twips, int dpi)
{
    // Rounded to the nearest pixel: 1440 twips at 96 dpi give 96 pixels, and 1000 twips give
    // 66.67, so 67.
    return static_cast<int>(std::lround(static_cast<double>(twips) * dpi / kTwipsPerInch));
}

CMSFlexGrid::CMSFlexGrid(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // With tab navigation off, Tab reaches focusNextPrevChild, which leaves the grid unless
    // spreadsheet keys are on.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTextElideMode(Qt::ElideNone);
    // Grids are laid out in twips for an 8-point font.
    QFont small = font();
    if (small.pointSizeF() > kGridPointSize) small.setPointSizeF(kGridPointSize);
    setFont(small);

    const int rowHeight = fontMetrics().height() + 4;
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setMinimumSectionSize(1);
        header->setDefaultAlignment(Qt::AlignCenter);
    }
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->setFixedHeight(rowHeight);

    // Keeps m_row and m_col in grid coordinates whenever the table's current cell moves, by mouse,
    // keys or setCurrentCell. A negative index means the table has no current cell, and then the
    // stored cell and EnterCell are left alone.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        if (row < 0 || col < 0) return;
        m_row = row + m_fixedRows;
        m_col = col + m_fixedCols;
        emit EnterCell();
    });
}

// --- shape ---------------------------------------------------------------------

int CMSFlexGrid::Rows() const
{
    return rowCount() + m_fixedRows;
}

int CMSFlexGrid::Cols() const
{
    return columnCount() + m_fixedCols;
}

void CMSFlexGrid::SetRows(int rows)
{
    // Only the part of the total above the fixed count becomes table rows; a total below it leaves
    // none.
    setRowCount(std::max(0, rows - m_fixedRows));
    FillHeaders();
    // Pulls the current row back inside a shrunk grid, e.g. m_row 7 with 5 rows becomes 4, but
    // never onto a fixed row.
    if (m_row >= Rows()) m_row = std::max(m_fixedRows, Rows() - 1);
    // The first time the grid has cells, the first scrollable cell becomes current, which also
    // emits EnterCell.
    if (currentRow() < 0 && rowCount() > 0 && columnCount() > 0) SetRowCol(m_fixedRows, m_fixedCols);
}

void CMSFlexGrid::SetCols(int cols)
{
    setColumnCount(std::max(0, cols - m_fixedCols));
    // The vectors span all columns, fixed ones included, so index c is grid column c; added
    // columns start unset (-1) and removed ones lose their settings.
    m_widths.resize(static_cast<std::size_t>(std::max(0, cols)), -1);
    m_alignments.resize(static_cast<std::size_t>(std::max(0, cols)), -1);
    FillHeaders();
    ApplyWidths();
    if (m_col >= Cols()) m_col = std::max(m_fixedCols, Cols() - 1);
    if (currentRow() < 0 && rowCount() > 0 && columnCount() > 0) SetRowCol(m_fixedRows, m_fixedCols);
}

void CMSFlexGrid::SetFixedRows(int count)
{
    // Taken before the fixed count changes so the total stays the same: 10 rows with one fixed are
    // 9 table rows, and after SetFixedRows(0), SetRows(10) makes 10 table rows.
    const int rows = Rows();
    m_fixedRows = std::clamp(count, 0, 1);
    m_row = m_fixedRows;
    horizontalHeader()->setVisible(m_fixedRows == 1);
    SetRows(rows);
}

void CMSFlexGrid::SetFixedCols(int count)
{
    const int cols = Cols();
    m_fixedCols = std::clamp(count, 0, 1);
    m_col = m_fixedCols;
    verticalHeader()->setVisible(m_fixedCols == 1);
    SetCols(cols);
}

// Header sections without an item would show Qt's own numbering.
void CMSFlexGrid::FillHeaders()
{
    for (int r = 0; r < rowCount(); ++r)
        if (!verticalHeaderItem(r)) setVerticalHeaderItem(r, new QTableWidgetItem);
    for (int c = 0; c < columnCount(); ++c)
        if (!horizontalHeaderItem(c)) {
            auto* item = new QTableWidgetItem;
            // A head takes its column's default alignment, found by turning the table column back
            // into a grid column.
            item->setTextAlignment(DefaultAlignment(c + m_fixedCols));
            setHorizontalHeaderItem(c, item);
        }
}

// --- current cell and scrolling ------------------------------------------------

int CMSFlexGrid::Row() const
{
    return m_row;
}

int CMSFlexGrid::Col() const
{
    return m_col;
}

void CMSFlexGrid::SetRow(int row)
{
    if (row >= 0 && row < Rows()) SetRowCol(row, m_col);
}

void CMSFlexGrid::SetCol(int col)
{
    if (col >= 0 && col < Cols()) SetRowCol(m_row, col);
}

// A fixed cell can be made current so that it can be formatted; only a
// scrollable cell becomes the table's own current cell.
void CMSFlexGrid::SetRowCol(int row, int col)
{
    // Stored even for a fixed cell, so that cell becomes the target of the Cell* formatting calls
    // while the table keeps its own current cell.
    m_row = row;
    m_col = col;
    // The table is moved only when its current cell would differ. The change then reaches the
    // currentCellChanged handler, which stores the same row and column again and emits EnterCell.
    // A fixed cell never reaches the table, so making it current emits nothing.
    if (!IsFixed(row, col) && row < Rows() && col < Cols() &&
        (currentRow() != row - m_fixedRows || currentColumn() != col - m_fixedCols))
        // A cell chosen by the program is the whole selection, whatever keys
        // are held.
        setCurrentCell(row - m_fixedRows, col - m_fixedCols, QItemSelectionModel::ClearAndSelect);
}

int CMSFlexGrid::TopRow() const
{
    // ScrollPerItem makes the scroll bar's value a count of rows, so adding the fixed rows gives
    // the grid row shown at the top.
    return verticalScrollBar()->value() + m_fixedRows;
}

void CMSFlexGrid::SetTopRow(int row)
{
    verticalScrollBar()->setValue(std::max(0, row - m_fixedRows));
}

// --- contents and looks --------------------------------------------------------

Qt::Alignment CMSFlexGrid::DefaultAlignment(int col) const
{
    const int a = col >= 0 && col < static_cast<int>(m_alignments.size()) ? m_alignments[col] : -1;
    return a < 0 ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) : ToQt(a);
}

QTableWidgetItem* CMSFlexGrid::Item(int row, int col, bool create)
{
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return nullptr;
    // The corner has no item: its text lives in m_corner and it takes no formatting.
    if (row < m_fixedRows && col < m_fixedCols) return nullptr;
    if (row < m_fixedRows) return horizontalHeaderItem(col - m_fixedCols);
    if (col < m_fixedCols) return verticalHeaderItem(row - m_fixedRows);
    QTableWidgetItem* cell = item(row - m_fixedRows, col - m_fixedCols);
    // Only scrollable cells are made on demand. A new one is selectable but not editable and
    // starts with its column's alignment.
    if (!cell && create) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        cell->setTextAlignment(DefaultAlignment(col));
        setItem(row - m_fixedRows, col - m_fixedCols, cell);
    }
    return cell;
}

const QTableWidgetItem* CMSFlexGrid::ItemAt(int row, int col) const
{
    return const_cast<CMSFlexGrid*>(this)->Item(row, col, false);
}

QString CMSFlexGrid::TextMatrix(int row, int col) const
{
    if (row < m_fixedRows && col < m_fixedCols && row >= 0 && col >= 0) return m_corner;
    const QTableWidgetItem* cell = ItemAt(row, col);
    return cell ? cell->text() : QString();
}

void CMSFlexGrid::SetTextMatrix(int row, int col, const QString& text)
{
    if (row < m_fixedRows && col < m_fixedCols && row >= 0 && col >= 0) {
        m_corner = text;
        return;
    }
    // Empty text never creates an item, so clearing a cell that was never written leaves it
    // without one; an existing item just gets the empty text.
    if (QTableWidgetItem* cell = Item(row, col, !text.isEmpty())) cell->setText(text);
}

int CMSFlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= Cols()) return 0;
    // A set width comes back as stored. Otherwise the pixel width is converted with integer
    // division, e.g. 100 pixels at 96 dpi give 1500 twips.
    if (m_widths[col] >= 0) return m_widths[col];
    const int px = col < m_fixedCols ? verticalHeader()->width() : columnWidth(col - m_fixedCols);
    return px * kTwipsPerInch / std::max(1, logicalDpiX());
}

void CMSFlexGrid::SetColWidth(int col, int twips)
{
    if (col < 0 || col >= Cols()) return;
    m_widths[col] = std::max(0, twips);
    ApplyWidths();
}

void CMSFlexGrid::ApplyWidths()
{
    for (int c = 0; c < Cols(); ++c) {
        if (m_widths[c] < 0) continue;
        const int px = TwipsToPixels(m_widths[c], logicalDpiX());
        if (c < m_fixedCols) verticalHeader()->setFixedWidth(px);
        else setColumnWidth(c - m_fixedCols, px);
    }
}

int CMSFlexGrid::ColAlignment(int col) const
{
    return col >= 0 && col < static_cast<int>(m_alignments.size()) && m_alignments[col] >= 0 ? m_alignments[col]
                                                                                            : kFlexLeftCenter;
}

void CMSFlexGrid::SetColAlignment(int col, int alignment)
{
    if (col < 0 || col >= Cols()) return;
    m_alignments[col] = alignment;
    // Only existing items are realigned, and with a fixed row, row 0 is the column's head. Cells
    // made later get the stored value through DefaultAlignment.
    for (int r = 0; r < Rows(); ++r)
        if (QTableWidgetItem* cell = Item(r, col, false)) cell->setTextAlignment(ToQt(alignment));
}

int CMSFlexGrid::CellAlignment() const
{
    const QTableWidgetItem* cell = ItemAt(m_row, m_col);
    return cell ? FromQt(Qt::Alignment(cell->textAlignment())) : ColAlignment(m_col);
}

void CMSFlexGrid::SetCellAlignment(int alignment)
{
    if (QTableWidgetItem* cell = Item(m_row, m_col, true)) cell->setTextAlignment(ToQt(alignment));
}

QColor CMSFlexGrid::CellBackColor() const
{
    const QTableWidgetItem* cell = ItemAt(m_row, m_col);
    return cell && cell->background().style() != Qt::NoBrush ? cell->background().color() : QColor();
}

void CMSFlexGrid::SetCellBackColor(const QColor& color)
{
    if (QTableWidgetItem* cell = Item(m_row, m_col, true)) cell->setBackground(color);
}

bool CMSFlexGrid::CellFontBold() const
{
    const QTableWidgetItem* cell = ItemAt(m_row, m_col);
    return cell && cell->font().bold();
}

void CMSFlexGrid::SetCellFontBold(bool bold)
{
    if (QTableWidgetItem* cell = Item(m_row, m_col, true)) {
        QFont f = font();
        f.setBold(bold);
        cell->setFont(f);
    }
}

void CMSFlexGrid::SetGridColor(const QColor& color)
{
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(color.name()));
}

void CMSFlexGrid::Clear()
{
    // clearContents removes the scrollable items with their formatting. The header items are then
    // replaced rather than emptied, which drops their formatting too.
    clearContents();
    m_corner.clear();
    for (int r = 0; r < rowCount(); ++r) setVerticalHeaderItem(r, new QTableWidgetItem);
    for (int c = 0; c < columnCount(); ++c) {
        auto* item = new QTableWidgetItem;
        item->setTextAlignment(DefaultAlignment(c + m_fixedCols));
        setHorizontalHeaderItem(c, item);
    }
}

// --- in-place editors ----------------------------------------------------------

QRect CMSFlexGrid::CellRect(int row, int col) const
{
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols() || IsFixed(row, col)) return {};
    return visualRect(model()->index(row - m_fixedRows, col - m_fixedCols));
}

bool CMSFlexGrid::CellAt(const QPoint& viewportPos, int& row, int& col) const
{
    // indexAt sees only the viewport, so a point on a head gives an invalid index and false, with
    // row and col left untouched.
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid()) return false;
    row = index.row() + m_fixedRows;
    col = index.column() + m_fixedCols;
    return true;
}

void CMSFlexGrid::SetWheelRule(int step, int minRowsToScrollDown)
{
    m_wheelStep = std::max(0, step);
    m_wheelMinRows = minRowsToScrollDown;
}

// --- events --------------------------------------------------------------------

// A key is kept only when somebody listens for it; otherwise it goes on to the
// dialog (Enter for its default button).
void CMSFlexGrid::keyPressEvent(QKeyEvent* event)
{
    const auto listened = [this](auto signal) { return isSignalConnected(QMetaMethod::fromSignal(signal)); };
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (event->matches(QKeySequence::Copy) && listened(&CMSFlexGrid::KeyCopy)) {
        emit KeyCopy();
        return;
    }
    if (event->matches(QKeySequence::Paste) && listened(&CMSFlexGrid::KeyPaste)) {
        emit KeyPaste();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Ignored so that the parent dialog receives Return or Enter and can press its default
        // button.
        if (!listened(&CMSFlexGrid::KeyEnter)) {
            event->ignore();
            return;
        }
        emit KeyEnter();
        return;
    }
    if (event->key() == Qt::Key_Delete && listened(&CMSFlexGrid::KeyDelete)) {
        emit KeyDelete();
        return;
    }
    const QString text = event->text();
    // A printable character without Ctrl, Alt or Meta is always consumed, heard or not, so the
    // table's keyboard search never moves the current cell; Shift still counts as plain, so
    // capitals arrive.
    if (plain && text.size() == 1 && text[0].isPrint()) {
        if (listened(&CMSFlexGrid::KeyTyped)) emit KeyTyped(text[0]);
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void CMSFlexGrid::mousePressEvent(QMouseEvent* event)
{
    QTableWidget::mousePressEvent(event);
    m_pressed = true;
    const QPoint p = event->position().toPoint();
    emit MouseDown(ButtonCode(event->button()), ShiftState(event->modifiers()), p.x(), p.y());
}

void CMSFlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableWidget::mouseReleaseEvent(event);
    const QPoint p = event->position().toPoint();
    emit MouseUp(ButtonCode(event->button()), ShiftState(event->modifiers()), p.x(), p.y());
    // Click needs a press seen by this grid. A double click arrives as press, release, double
    // click, release, and the double click does not set m_pressed, so the second release gives
    // MouseUp but no second Click.
    if (m_pressed) {
        m_pressed = false;
        emit Click();
    }
}

void CMSFlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableWidget::mouseDoubleClickEvent(event);
    int row = 0;
    int col = 0;
    if (event->button() == Qt::LeftButton && CellAt(event->position().toPoint(), row, col)) emit DblClick();
}

void CMSFlexGrid::wheelEvent(QWheelEvent* event)
{
    if (m_wheelStep <= 0) {
        QTableWidget::wheelEvent(event);
        return;
    }
    event->accept();
    // Fine-grained wheels send fractions of a notch, and the remainder is kept across events, so
    // two events of -60 make one step.
    m_wheelAccum += event->angleDelta().y();
    // A negative delta scrolls down. Each notch is used up even when the row rule blocks the move.
    while (m_wheelAccum <= -kWheelNotch) {
        m_wheelAccum += kWheelNotch;
        if (Rows() > m_wheelMinRows) SetTopRow(TopRow() + m_wheelStep);
    }
    while (m_wheelAccum >= kWheelNotch) {
        m_wheelAccum -= kWheelNotch;
        SetTopRow(std::max(m_fixedRows, TopRow() - m_wheelStep));
    }
}

// --- spreadsheet ways ------------------------------------------------------------

void CMSFlexGrid::SetSpreadsheetKeys(bool on)
{
    m_spreadsheet = on;
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    verticalHeader()->setSectionsClickable(on);
}

std::vector<int> CMSFlexGrid::SelectedRows() const
{
    std::vector<int> rows;
    // selectedIndexes yields one index per cell, so a row appears once per selected column until
    // sort and unique.
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows.push_back(index.row() + m_fixedRows);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty() && Row() >= m_fixedRows && Row() < Rows()) rows.push_back(Row());
    return rows;
}

void CMSFlexGrid::SelectRows(int first, int last)
{
    if (first < m_fixedRows || last >= Rows() || first > last || columnCount() == 0) return;
    // The current row is moved first because SetRowCol's ClearAndSelect would otherwise replace
    // the row selection made next.
    SetRow(first);
    const QItemSelection rows(model()->index(first - m_fixedRows, 0),
                              model()->index(last - m_fixedRows, columnCount() - 1));
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
}

void CMSFlexGrid::MoveToNextCell(bool forward)
{
    const int rows = Rows() - m_fixedRows;
    const int cols = Cols() - m_fixedCols;
    if (rows <= 0 || cols <= 0) return;
    // Scrollable cells are numbered row after row from 0, and adding rows * cols keeps the
    // remainder non-negative when stepping back. With 3 rows and 4 columns, forward from 11 gives
    // 0 and back from 0 gives 11.
    int cell = (Row() - m_fixedRows) * cols + (Col() - m_fixedCols);
    cell = (cell + (forward ? 1 : -1) + rows * cols) % (rows * cols);
    SetRowCol(cell / cols + m_fixedRows, cell % cols + m_fixedCols);
}

bool CMSFlexGrid::focusNextPrevChild(bool next)
{
    if (!m_spreadsheet) return QTableWidget::focusNextPrevChild(next);
    MoveToNextCell(next);
    // Returning true reports the move as handled, so the focus stays in the grid.
    return true;
}

}  // namespace k900
