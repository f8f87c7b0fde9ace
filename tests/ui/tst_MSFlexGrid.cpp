// The grid and its in-place editors, driven by synthetic mouse and key events.
#include "ui/GridEditor.h"
#include "ui/MSFlexGrid.h"

#include <QtTest>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace k900;

namespace {

// A page with one grid, an edit and a list, editing the way the pages do:
// Delete empties the row, the list opens on column 2, the edit elsewhere.
struct EditPage : QWidget {
    // Declared before the editor on purpose: members are built in declaration order, and the
    // editor takes the grid by reference in its initializer, so the grid must already exist.
    CMSFlexGrid grid;
    CGridEditor editor{grid};
    QLineEdit edit;
    QComboBox list;
    // One entry per CellAction, holding the editor's KeyMarker at that moment. This lets a test
    // tell whether Delete, a typed key or neither started the action.
    QList<int> actionMarkers;
    QStringList commits;  // "row,col:text"
    QList<int> chosen;

    // Builds the layout the tests depend on. With the default one fixed row and column, rows 1 to
    // 30 and columns 1 to 3 are the scrollable cells.
    EditPage()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(&grid);
        grid.SetCols(4);
        grid.SetRows(31);
        // Column 0 gets the row number and column 1 gets "A" plus it, so row 4 reads "A4", the
        // text the edit tests expect. Columns 2 and 3 stay empty.
        for (int r = 1; r < 31; ++r) {
            grid.SetTextMatrix(r, 0, QString::number(r));
            grid.SetTextMatrix(r, 1, QStringLiteral("A%1").arg(r));
        }
        editor.AddEditor(edit);
        editor.AddList(list);
        // The list starts at index 0, "None", so one Down key moves it to index 1, the value
        // listOverACell expects in chosen.
        list.addItems({QStringLiteral("None"), QStringLiteral("1"), QStringLiteral("2")});
        // Only column 1 accepts a key typed on the grid, and only a letter or digit, uppercased in
        // place. A 'q' there starts the edit with "Q"; a 'Q' in column 3 returns false, and no
        // CellAction follows.
        editor.SetTypedFilter([](int, int col, QChar& ch) {
            if (col != 1 || !ch.isLetterOrNumber()) return false;
            ch = ch.toUpper();
            return true;
        });
        // Chooses the action by KeyMarker first and column second. Delete blanks every column from
        // 1 on but leaves column 0, so row 2 keeps its number "2". Any other key or a double click
        // opens the list on column 2 or the edit on column 1.
        QObject::connect(&editor, &CGridEditor::CellAction, [this](int row, int col) {
            actionMarkers << editor.KeyMarker();
            if (editor.KeyMarker() == CGridEditor::kDeleteKey) {
                for (int c = 1; c < grid.Cols(); ++c) grid.SetTextMatrix(row, c, {});
            } else if (col == 2) {
                editor.OpenList(list);
            } else if (col == 1) {
                // The per-character filter refuses only 'x', so typing "1x2" into "A4" leaves
                // "A412".
                editor.OpenEdit(edit, 6, [](QChar& ch) { return ch != QLatin1Char('x'); });
            }
        });
        // The grid changes only because this handler writes the committed text back. The tests
        // read TextMatrix after Return, so removing this line would leave the old text in place.
        QObject::connect(&editor, &CGridEditor::Commit, [this](QLineEdit*, int row, int col, const QString& text) {
            commits << QStringLiteral("%1,%2:%3").arg(row).arg(col).arg(text);
            grid.SetTextMatrix(row, col, text);
        });
        QObject::connect(&editor, &CGridEditor::ListChosen, [this](QComboBox*, int, int, int index) { chosen << index; });
        resize(400, 300);
    }

    QPoint Center(int row, int col) const { return grid.CellRect(row, col).center(); }
    // A click first makes the cell current, and the double click then acts on that cell, as a real
    // double click would.
    void DoubleClick(int row, int col)
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, Center(row, col));
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, Center(row, col));
    }
};

}  // namespace

class TestMSFlexGrid : public QObject {
    Q_OBJECT
private slots:
    // Rows and Cols count the fixed row and column, while Qt's rowCount does not: with 5 rows and
    // one fixed, rowCount is 4. The current cell starts at (1,1), the first scrollable one.
    void addressesFixedAndScrollableCells()
    {
        CMSFlexGrid grid;
        grid.SetCols(3);
        grid.SetRows(5);
        QCOMPARE(grid.Rows(), 5);
        QCOMPARE(grid.Cols(), 3);
        QCOMPARE(grid.rowCount(), 4);
        QCOMPARE(grid.Row(), 1);
        QCOMPARE(grid.Col(), 1);

        // Fixed cells live in Qt's headers with the index shifted by one. Cell (0,2) is horizontal
        // header item 1, (3,0) is vertical header item 2, and (3,2) is item(2,1).
        grid.SetTextMatrix(0, 0, QStringLiteral("corner"));
        grid.SetTextMatrix(0, 2, QStringLiteral("Title"));
        grid.SetTextMatrix(3, 0, QStringLiteral("3"));
        grid.SetTextMatrix(3, 2, QStringLiteral("cell"));
        QCOMPARE(grid.TextMatrix(0, 0), QStringLiteral("corner"));
        QCOMPARE(grid.TextMatrix(0, 2), QStringLiteral("Title"));
        QCOMPARE(grid.horizontalHeaderItem(1)->text(), QStringLiteral("Title"));
        QCOMPARE(grid.verticalHeaderItem(2)->text(), QStringLiteral("3"));
        QCOMPARE(grid.TextMatrix(3, 2), QStringLiteral("cell"));
        QCOMPARE(grid.TextMatrix(3, 1), QString());
        QCOMPARE(grid.TextMatrix(9, 9), QString());  // out of range reads empty
        grid.SetTextMatrix(9, 9, QStringLiteral("x"));  // and writes nothing
        // Unnamed sections show nothing, not Qt's numbering.
        QCOMPARE(grid.model()->headerData(3, Qt::Vertical).toString(), QString());

        // A fixed cell can be made current to format it.
        grid.SetRow(0);
        // Row 0 and column 2 make a header section current, so the bold format lands on horizontal
        // header item 1. After SetRow(3), the back colour goes to item(2,1).
        grid.SetCol(2);
        grid.SetCellFontBold(true);
        QVERIFY(grid.horizontalHeaderItem(1)->font().bold());
        grid.SetRow(3);
        grid.SetCellBackColor(QColor(176, 176, 255));
        QCOMPARE(grid.CellBackColor(), QColor(176, 176, 255));
        QCOMPARE(grid.item(2, 1)->background().color(), QColor(176, 176, 255));

        // Clear empties every text, fixed cells included, and resets the cell colour, but keeps
        // the grid's size.
        grid.Clear();
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c) QCOMPARE(grid.TextMatrix(r, c), QString());
        QVERIFY(!grid.CellBackColor().isValid());
        QCOMPARE(grid.Rows(), 5);
        QCOMPARE(grid.Cols(), 3);
    }

    // Without fixed cells the grid's indices equal Qt's, the header is hidden, and the current
    // cell starts at (0,0).
    void gridWithoutFixedCells()
    {
        CMSFlexGrid grid;
        grid.SetFixedRows(0);
        grid.SetFixedCols(0);
        grid.SetCols(10);
        grid.SetRows(21);
        QCOMPARE(grid.rowCount(), 21);
        QCOMPARE(grid.columnCount(), 10);
        QVERIFY(!grid.horizontalHeader()->isVisibleTo(&grid));
        QCOMPARE(grid.Row(), 0);
        QCOMPARE(grid.Col(), 0);
        grid.SetTextMatrix(0, 0, QStringLiteral("1"));
        QCOMPARE(grid.item(0, 0)->text(), QStringLiteral("1"));
        grid.SetRow(20);
        grid.SetCol(9);
        QCOMPARE(grid.currentRow(), 20);
        QCOMPARE(grid.currentColumn(), 9);
    }

    // 1440 twips make one inch, so 1440 twips is logicalDpiX pixels. Column 0 is fixed, so its
    // width shows up as the vertical header's width.
    void widthsInTwipsAndAlignment()
    {
        CMSFlexGrid grid;
        grid.SetCols(3);
        grid.SetRows(3);
        grid.SetColWidth(0, 500);
        grid.SetColWidth(1, 1440);
        QCOMPARE(grid.ColWidth(1), 1440);
        QCOMPARE(grid.columnWidth(0), grid.logicalDpiX());
        QCOMPARE(grid.verticalHeader()->width(), CMSFlexGrid::TwipsToPixels(500, grid.logicalDpiX()));
        // 1000 twips at 96 dpi is 1000 × 96 / 1440 = 66.67 pixels, and the expected 67 shows the
        // result is rounded, not truncated.
        QCOMPARE(CMSFlexGrid::TwipsToPixels(1000, 96), 67);

        // The column alignment reaches both the cell filled before it was set and the one filled
        // after: item(0,1) is row 1 and item(1,1) is row 2, both in column 2.
        grid.SetTextMatrix(1, 2, QStringLiteral("before"));
        grid.SetColAlignment(2, kFlexCenterTop);
        grid.SetTextMatrix(2, 2, QStringLiteral("after"));
        QCOMPARE(Qt::Alignment(grid.item(0, 1)->textAlignment()), Qt::AlignHCenter | Qt::AlignTop);
        QCOMPARE(Qt::Alignment(grid.item(1, 1)->textAlignment()), Qt::AlignHCenter | Qt::AlignTop);
        grid.SetRow(2);
        grid.SetCol(2);
        QCOMPARE(grid.CellAlignment(), int(kFlexCenterTop));
        grid.SetCellAlignment(kFlexRightCenter);
        QCOMPARE(grid.CellAlignment(), int(kFlexRightCenter));
    }

    // A left click with Shift held on (3,2) makes that cell current and fires one EnterCell, one
    // Click and one MouseDown. MouseDown's first two arguments are 1 and 1.
    void mouseAndCurrentCellEvents()
    {
        EditPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QSignalSpy enter(&page.grid, &CMSFlexGrid::EnterCell);
        QSignalSpy click(&page.grid, &CMSFlexGrid::Click);
        QSignalSpy down(&page.grid, &CMSFlexGrid::MouseDown);
        QSignalSpy dbl(&page.grid, &CMSFlexGrid::DblClick);

        QTest::mouseClick(page.grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, page.Center(3, 2));
        QCOMPARE(page.grid.Row(), 3);
        QCOMPARE(page.grid.Col(), 2);
        QCOMPARE(enter.count(), 1);
        QCOMPARE(click.count(), 1);
        QCOMPARE(down.count(), 1);
        QCOMPARE(down.at(0).at(0).toInt(), 1);
        QCOMPARE(down.at(0).at(1).toInt(), 1);

        // Moving the current cell from code also fires EnterCell, which brings the count to 2.
        page.grid.SetRow(5);
        QCOMPARE(enter.count(), 2);
        QCOMPARE(dbl.count(), 0);
        QTest::mouseDClick(page.grid.viewport(), Qt::LeftButton, {}, page.Center(5, 2));
        QCOMPARE(dbl.count(), 1);
    }

    // Each notch moves the top row by the rule's step of 2. From row 1, two notches down reach 5;
    // from 2, one notch up stops at 1. A grid of 18 rows against a minimum of 18 does not scroll
    // down.
    void wheelRules_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("minRows");
        QTest::addColumn<int>("startTop");
        QTest::addColumn<int>("notches");  // negative: towards the end
        QTest::addColumn<int>("top");
        QTest::newRow("down twice by two") << 31 << 18 << 1 << -2 << 5;
        QTest::newRow("up by two") << 31 << 18 << 7 << 1 << 5;
        QTest::newRow("up stops at the first row") << 31 << 18 << 2 << 1 << 1;
        QTest::newRow("short grid does not move down") << 18 << 18 << 1 << -1 << 1;
    }
    void wheelRules()
    {
        QFETCH(int, rows);
        QFETCH(int, minRows);
        QFETCH(int, startTop);
        QFETCH(int, notches);
        QFETCH(int, top);
        EditPage page;
        page.grid.SetRows(rows);
        page.grid.SetWheelRule(2, minRows);
        // The low height leaves rows below the view, so there is room for the wheel to scroll.
        page.resize(400, 150);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.grid.SetTopRow(startTop);
        QCOMPARE(page.grid.TopRow(), startTop);
        const QPoint at = page.Center(startTop, 1);
        for (int i = 0; i < std::abs(notches); ++i) {
            // Each event carries one notch of 120 on the vertical angle delta; a negative value
            // scrolls towards the end.
            QWheelEvent wheel(at, page.grid.viewport()->mapToGlobal(at), {}, {0, notches < 0 ? -120 : 120},
                              Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(page.grid.viewport(), &wheel);
        }
        QCOMPARE(page.grid.TopRow(), top);
    }

    void editorOpensOverTheCellAndCommitsOrDiscards_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("cell");
        QTest::newRow("enter commits") << "123" << false << "A4123";
        QTest::newRow("filter swallows x") << "1x2" << false << "A412";
        QTest::newRow("escape discards") << "99" << true << "A4";
    }
    // The edit opens exactly over cell (4,1) holding its text "A4", with focus. Return commits the
    // typed keys after that text, and Escape drops them. Either way the edit is hidden and
    // emptied, focus goes back to the grid, and the marker returns to kNoKey.
    void editorOpensOverTheCellAndCommitsOrDiscards()
    {
        QFETCH(QString, keys);
        QFETCH(bool, escape);
        QFETCH(QString, cell);
        EditPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.DoubleClick(4, 1);
        QVERIFY(page.edit.isVisible());
        QCOMPARE(page.edit.geometry().topLeft(), page.grid.CellRect(4, 1).topLeft());
        QCOMPARE(page.edit.width(), page.grid.CellRect(4, 1).width());
        QCOMPARE(page.edit.text(), QStringLiteral("A4"));
        QVERIFY(page.edit.hasFocus());
        QTest::keyClicks(&page.edit, keys);
        QTest::keyClick(&page.edit, escape ? Qt::Key_Escape : Qt::Key_Return);
        QVERIFY(!page.edit.isVisible());
        QVERIFY(page.grid.hasFocus());
        QCOMPARE(page.grid.TextMatrix(4, 1), cell);
        QCOMPARE(page.commits.size(), escape ? 0 : 1);
        QCOMPARE(page.editor.KeyMarker(), int(CGridEditor::kNoKey));
        QVERIFY(page.edit.text().isEmpty());
    }

    // A key typed on the grid replaces the cell's text instead of appending to it. The marker is
    // kTypedKey only during the CellAction and is back to kNoKey once the edit is open.
    void typedCharacterBeginsTheEntry()
    {
        EditPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.grid.setFocus();
        page.grid.SetRow(6);
        page.grid.SetCol(3);
        QTest::keyClick(&page.grid, Qt::Key_Q);  // the filter refuses column 3
        QVERIFY(!page.edit.isVisible());
        QVERIFY(page.actionMarkers.isEmpty());

        page.grid.SetCol(1);
        QTest::keyClicks(&page.grid, QStringLiteral("q"));
        QCOMPARE(page.actionMarkers, QList<int>{CGridEditor::kTypedKey});
        QVERIFY(page.edit.isVisible());
        QCOMPARE(page.edit.text(), QStringLiteral("Q"));  // the typed character, not the cell's text
        QCOMPARE(page.editor.KeyMarker(), int(CGridEditor::kNoKey));
        QTest::keyClicks(&page.edit, QStringLiteral("7"));

        // Clicking another cell commits to the cell that was being edited.
        QTest::mouseClick(page.grid.viewport(), Qt::LeftButton, {}, page.Center(9, 1));
        QCOMPARE(page.commits, QStringList{QStringLiteral("6,1:Q7")});
        QCOMPARE(page.grid.TextMatrix(6, 1), QStringLiteral("Q7"));
        QCOMPARE(page.grid.TextMatrix(9, 1), QStringLiteral("A9"));
        QCOMPARE(page.grid.Row(), 9);
    }

    void enterAndDeleteOnTheGrid()
    {
        EditPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.grid.setFocus();
        page.grid.SetRow(2);
        page.grid.SetCol(1);
        QTest::keyClick(&page.grid, Qt::Key_Delete);
        QCOMPARE(page.actionMarkers, QList<int>{CGridEditor::kDeleteKey});
        QCOMPARE(page.grid.TextMatrix(2, 1), QString());
        QCOMPARE(page.grid.TextMatrix(2, 0), QStringLiteral("2"));
        QCOMPARE(page.editor.KeyMarker(), int(CGridEditor::kNoKey));

        // Return on the grid starts the action with no key marker, so column 1 opens the edit
        // filled with the cell's own text, "A3".
        page.grid.SetRow(3);
        QTest::keyClick(&page.grid, Qt::Key_Return);
        QCOMPARE(page.actionMarkers.last(), int(CGridEditor::kNoKey));
        QVERIFY(page.edit.isVisible());
        QCOMPARE(page.edit.text(), QStringLiteral("A3"));
    }

    // The list opens over cell (5,2) with focus. Down reports index 1 through ListChosen, and
    // Escape hides it. An index set while it is hidden is not reported, so chosen keeps one entry.
    void listOverACell()
    {
        EditPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.DoubleClick(5, 2);
        QVERIFY(page.list.isVisible());
        QCOMPARE(page.list.geometry().topLeft(), page.grid.CellRect(5, 2).topLeft());
        QVERIFY(page.list.hasFocus());
        QTest::keyClick(&page.list, Qt::Key_Down);
        QCOMPARE(page.chosen, QList<int>{1});
        QTest::keyClick(&page.list, Qt::Key_Escape);
        QVERIFY(!page.list.isVisible());
        QVERIFY(page.grid.hasFocus());
        QCOMPARE(page.editor.KeyMarker(), int(CGridEditor::kNoKey));
        // Filling the list while it is hidden reports nothing.
        page.list.setCurrentIndex(2);
        QCOMPARE(page.chosen.size(), 1);
    }

    // With no editor attached, Return on the grid reaches the dialog's default button, and the
    // dialog is accepted.
    void enterGoesToTheDialogWhenNobodyListens()
    {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* grid = new CMSFlexGrid;
        layout->addWidget(grid);
        grid->SetCols(3);
        grid->SetRows(3);
        auto* ok = new QPushButton(QStringLiteral("Confirm"));
        ok->setDefault(true);
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

// QTEST_MAIN builds the application object the widget tests need before the slots run.
QTEST_MAIN(TestMSFlexGrid)
#include "tst_MSFlexGrid.moc"
