// In-place editing over a CMSFlexGrid, the way every grid page of the program
// edits: an edit box or a drop-down list laid over the current cell, and the
// key marker that tells the page how the edit began or ended.
//
//  - Double-click or Enter on the grid: CellAction with the marker at -1.
//  - Delete on the grid: marker 46, CellAction.
//  - A character typed on the grid that the typed filter accepts: marker 96,
//    CellAction; OpenEdit then keeps that character as the edit's text.
//  - Enter in an edit returns the focus to the grid, which commits; Escape sets
//    the marker to 27 first, which discards. Losing the focus commits.
// After every CellAction the marker is back at -1.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace k900 {

class CMSFlexGrid;

class CGridEditor : public QObject {
    Q_OBJECT
public:
    enum KeyMarker : int { kNoKey = -1, kEscapeKey = 27, kDeleteKey = 46, kTypedKey = 96 };
    // Decides whether a character typed on the grid begins an entry on a cell;
    // it may change the character (upper case).
    using TypedFilter = std::function<bool(int row, int col, QChar& ch)>;
    // Decides whether a character typed in an edit is taken; it may change it.
    using CharFilter = std::function<bool(QChar& ch)>;

    explicit CGridEditor(CMSFlexGrid& grid);

    CMSFlexGrid& Grid() const { return m_grid; }
    int KeyMarker() const { return m_marker; }
    void SetKeyMarker(int marker) { m_marker = marker; }
    // Without a filter typed characters begin nothing.
    void SetTypedFilter(TypedFilter filter) { m_typedFilter = std::move(filter); }
    // As in a spreadsheet: Enter in an edit commits and moves to the next
    // row, Tab and Shift+Tab commit and move to the next or previous cell.
    void SetSpreadsheetKeys(bool on) { m_spreadsheet = on; }

    // The page makes its editors; they move onto the grid, hidden.
    void AddEditor(QLineEdit& edit);
    void AddList(QComboBox& list);

    // Lays the edit over the current cell with the typed character (marker
    // 96, which returns to -1) or the cell's text, shows and focuses it with
    // the caret at the end.
    void OpenEdit(QLineEdit& edit, int maxLength, CharFilter filter = {});
    // Lays the list, already filled and selected by the page, over the
    // current cell, shows and focuses it.
    void OpenList(QComboBox& list);
    // The editor shown now, or null, and the cell it was opened on.
    QWidget* OpenEditor() const { return m_open; }
    int EditRow() const { return m_row; }
    int EditCol() const { return m_col; }
    // Ends the open edit as losing the focus would.
    void Finish();

signals:
    // The page's cell action for the current cell.
    void CellAction(int row, int col);
    // The edit lost the focus (not after Escape); the edit is emptied after.
    void Commit(QLineEdit* edit, int row, int col, const QString& text);
    // Another item chosen in the open list.
    void ListChosen(QComboBox* list, int row, int col, int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunCellAction();
    void Place(QWidget& editor);
    void ReturnToGrid();

    CMSFlexGrid& m_grid;
    int m_marker = kNoKey;
    QString m_typed;
    TypedFilter m_typedFilter;
    CharFilter m_charFilter;
    QPointer<QWidget> m_open;
    int m_row = 0;
    int m_col = 0;
    bool m_spreadsheet = false;
};

}  // namespace k900
