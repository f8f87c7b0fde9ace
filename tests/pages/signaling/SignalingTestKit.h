// Working the signaling pages' grids as a user does: keys on the grid and in
// the in-place edit.
#pragma once

#include "tests/fixtures/FakePageHost.h"
#include "tests/fixtures/ScriptedUi.h"
#include "ui/MSFlexGrid.h"

#include <QLineEdit>
#include <QTest>

#include <memory>
#include <type_traits>

namespace k900::test {

// A page (made with its host) or a dialog (made with the image) on a new
// configuration of its own, shown and active, with message boxes and modal
// dialogs answered by a script. Start it in init(), stop it in cleanup().
template <class Window>
struct ShownOnItsOwn {
    std::unique_ptr<CScriptedUi> ui;
    std::unique_ptr<CFakePageHost> host;
    std::unique_ptr<Window> page;

    bool Start()
    {
        ui = std::make_unique<CScriptedUi>();
        host = std::make_unique<CFakePageHost>();
        if constexpr (std::is_constructible_v<Window, CPageHost&>) page = std::make_unique<Window>(*host);
        else page = std::make_unique<Window>(host->image);
        page->show();
        return QTest::qWaitForWindowActive(page.get());
    }
    void Stop()
    {
        page.reset();
        host.reset();
        ui.reset();
    }
    CRadioImage& Image() { return host->image; }
};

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
