// Working the signaling pages' grids as a user does: keys on the grid and in
// the in-place edit.
#pragma once

#include "ui/MSFlexGrid.h"

#include <QLineEdit>
#include <QTest>

namespace k900::test {

inline void GoTo(CMSFlexGrid& grid, int row, int col)
{
    grid.SetRow(row);
    grid.SetCol(col);
    grid.setFocus();
}

// Enter on a cell: opens its editor, toggles it or does nothing.
inline void PressEnter(CMSFlexGrid& grid, int row, int col)
{
    GoTo(grid, row, col);
    QTest::keyClick(&grid, Qt::Key_Return);
}

inline void PressDelete(CMSFlexGrid& grid, int row, int col)
{
    GoTo(grid, row, col);
    QTest::keyClick(&grid, Qt::Key_Delete);
}

// Types on the grid, the first character opening the edit, then the rest in
// the edit, and ends with Enter (commit) or Escape (discard).
inline void TypeOnGrid(CMSFlexGrid& grid, QLineEdit& edit, int row, int col, const QString& keys, bool escape = false)
{
    GoTo(grid, row, col);
    QTest::keyClicks(&grid, keys.left(1));
    QTest::keyClicks(&edit, keys.mid(1));
    QTest::keyClick(&edit, escape ? Qt::Key_Escape : Qt::Key_Return);
}

// Opens the cell with Enter, replaces the edit's text and ends the edit.
inline void EditCell(CMSFlexGrid& grid, QLineEdit& edit, int row, int col, const QString& keys, bool escape = false)
{
    PressEnter(grid, row, col);
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, keys);
    QTest::keyClick(&edit, escape ? Qt::Key_Escape : Qt::Key_Return);
}

}  // namespace k900::test
