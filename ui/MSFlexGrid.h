// The grid of the editor pages: rows and columns addressed as the pages know
// them, with an optional fixed row of titles (row 0) and an optional fixed
// column of row labels (column 0). The fixed row and column are the table's
// headers, so they stay in view while the cells scroll.
//
// Cells are never edited by the table itself: the grid reports clicks and
// keys, and the page decides (see CGridEditor for the in-place editors).
#pragma once

#include <QColor>
#include <QTableWidget>

#include <vector>

namespace k900 {

// Alignment values of ColAlignment and CellAlignment: horizontal position
// (left, centre, right) times three plus vertical position (top, centre, bottom).
enum FlexAlignment : int {
    kFlexLeftTop = 0, kFlexLeftCenter = 1, kFlexLeftBottom = 2,
    kFlexCenterTop = 3, kFlexCenterCenter = 4, kFlexCenterBottom = 5,
    kFlexRightTop = 6, kFlexRightCenter = 7, kFlexRightBottom = 8,
};

class CMSFlexGrid : public QTableWidget {
    Q_OBJECT
public:
    // A grid with one fixed row and one fixed column, as most pages use.
    explicit CMSFlexGrid(QWidget* parent = nullptr);

    // --- shape ---------------------------------------------------------------
    // Rows and Cols count the fixed row and column too.
    int Rows() const;
    void SetRows(int rows);
    int Cols() const;
    void SetCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    int FixedCols() const { return m_fixedCols; }
    // 0 or 1 each. Set them before the rows and columns.
    void SetFixedRows(int count);
    void SetFixedCols(int count);

    // --- current cell and scrolling -----------------------------------------
    int Row() const;
    void SetRow(int row);
    int Col() const;
    void SetCol(int col);
    // The first scrollable row in view.
    int TopRow() const;
    void SetTopRow(int row);

    // --- contents and looks -------------------------------------------------
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    // Widths in twips (1440 per inch).
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    // Of the current cell.
    int CellAlignment() const;
    void SetCellAlignment(int alignment);
    QColor CellBackColor() const;
    void SetCellBackColor(const QColor& color);
    bool CellFontBold() const;
    void SetCellFontBold(bool bold);
    void SetGridColor(const QColor& color);
    // Empties every cell, fixed ones included, and drops cell formatting.
    // Rows, columns, widths and column alignments stay.
    void Clear();

    // --- for in-place editors ------------------------------------------------
    // The rectangle of a scrollable cell in viewport coordinates; empty for a
    // fixed cell or one out of range.
    QRect CellRect(int row, int col) const;
    // The cell under a point of the viewport, or false.
    bool CellAt(const QPoint& viewportPos, int& row, int& col) const;
    // Mouse wheel: with a step above 0 each notch moves TopRow by that many
    // rows, never above the first scrollable row, and downwards only when the
    // grid has more than minRowsToScrollDown rows. 0 keeps the usual scrolling.
    void SetWheelRule(int step, int minRowsToScrollDown = 0);

    static int TwipsToPixels(int twips, int dpi);

    // --- spreadsheet ways ------------------------------------------------------
    // Several cells and rows chosen with Shift, Ctrl and the row heads; Tab and
    // Shift+Tab move between cells and never leave the grid. Off by default.
    void SetSpreadsheetKeys(bool on);
    // The scrollable rows of the selection in ascending order; the current row
    // when nothing is selected.
    std::vector<int> SelectedRows() const;
    // Selects whole rows first..last (scrollable rows) and makes first current.
    void SelectRows(int first, int last);
    // The next or previous scrollable cell, row after row, round at the ends.
    void MoveToNextCell(bool forward);

signals:
    void Click();
    void DblClick();
    // Button (1 left, 2 right, 4 middle), shift state (1 Shift, 2 Ctrl, 4 Alt)
    // and position in the viewport, as pages are used to.
    void MouseDown(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void EnterCell();
    // Keys while the grid has the focus. A typed character never reaches the
    // cell; the page decides whether it begins an entry.
    void KeyEnter();
    void KeyDelete();
    void KeyTyped(QChar ch);
    // Ctrl+C and Ctrl+V (the platform's copy and paste keys).
    void KeyCopy();
    void KeyPaste();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The item behind (row, col), made on demand; null out of range.
    QTableWidgetItem* Item(int row, int col, bool create);
    const QTableWidgetItem* ItemAt(int row, int col) const;
    bool IsFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }
    Qt::Alignment DefaultAlignment(int col) const;
    void ApplyWidths();
    void FillHeaders();
    void SetRowCol(int row, int col);

    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_row = 1;                    // current cell; may be a fixed one
    int m_col = 1;
    QString m_corner;                 // cell (0, 0) when both are fixed
    std::vector<int> m_widths;        // twips, -1 = not set
    std::vector<int> m_alignments;    // -1 = not set
    int m_wheelStep = 0;
    int m_wheelMinRows = 0;
    int m_wheelAccum = 0;
    bool m_pressed = false;
    bool m_spreadsheet = false;
};

}  // namespace k900
