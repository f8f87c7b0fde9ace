// The whole configuration as the user sees it: every page's controls and
// grids, set by a fixed random hand, come back the same after Save and Open
// (also over a configuration of another model) and after Write and Read
// through the virtual radio.
#include "app/MainFrm.h"
#include "app/ProgressDlg.h"
#include "app/QV30DAView.h"
#include "app/Resource.h"
#include "cli/VirtualRadio.h"
#include "image/RadioImage.h"
#include "qtlink/QtSession.h"
#include "tests/fixtures/MainFrameUnderTest.h"
#include "tests/fixtures/ScriptedUi.h"
#include "tests/fixtures/TestFiles.h"
#include "ui/MSFlexGrid.h"
#include "ui/TabPage.h"

#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>

using namespace k900;
using namespace k900::test;

// Slots fill every page under a fixed seed, then compare screen snapshots across Save, Open, a
// model change and a write and read through the virtual radio.
class TestRoundTrip : public QObject, protected CMainFrameUnderTest {
    Q_OBJECT
private:
    QTemporaryDir dir;

    // Short access to the frame's view, used for the file commands and tab selection.
    CQV30DAView& View() { return *frame->View(); }

    // What every page shows: lists, boxes, visible edits and grid cells.
    QStringList Screen()
    {
        QStringList out;
        for (CTabPage* page : frame->PageObjects()) {
            int n = 0;
            for (QWidget* w : page->findChildren<QWidget*>()) {
                // n counts every child widget, recorded or not, so ids in two snapshots line up
                // whenever the widget trees are the same.
                const QString id = QStringLiteral("%1/%2").arg(QLatin1String(page->metaObject()->className())).arg(++n);
                if (auto* c = qobject_cast<QComboBox*>(w))
                    out << id + c->currentText() + (c->isEnabled() ? "" : " (disabled)");
                else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
                    out << id + (b->isChecked() ? " checked" : " clear");
                else if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->isHidden())
                    out << id + e->text();
                else if (auto* g = qobject_cast<CMSFlexGrid*>(w))
                    for (int r = 0; r < g->Rows(); ++r)
                        for (int c = 0; c < g->Cols(); ++c) out << id + QStringLiteral(" %1,%2 ").arg(r).arg(c) + g->TextMatrix(r, c);
            }
        }
        return out;
    }

    // Types into a cell as a user does: the first character opens the editor.
    static void Type(CMSFlexGrid& grid, int row, int col, const QString& text)
    {
        // Focus first, or the key clicks below would not reach the grid.
        grid.setFocus();
        grid.SetRow(row);
        grid.SetCol(col);
        QTest::keyClicks(&grid, text.left(1));
        QWidget* editor = QApplication::focusWidget();
        // On failure QVERIFY returns from Type, so the rest of the text is never typed into the
        // grid itself.
        QVERIFY(editor && editor != &grid);
        QTest::keyClicks(editor, text.mid(1));
        // Return commits the edit to the cell.
        QTest::keyClick(editor, Qt::Key_Return);
    }

    static void DoubleClick(CMSFlexGrid& grid, int row, int col)
    {
        grid.SetRow(row);
        grid.SetCol(col);
        // Emitting DblClick at the current cell stands in for a mouse double-click, toggling that
        // cell.
        emit grid.DblClick();
    }

    void Fill(int model, QRandomGenerator& rng)
    {
        for (int type = 0; type < 3; ++type) View().SignalingBox(type)->click();
        View().SelectTab(0);
        auto* channels = frame->PageObjects()[0]->findChild<CMSFlexGrid*>(QStringLiteral("channelGrid"));
        // Row 1 becomes "141.125" on these three models and "441.125" on the others, up to
        // "146.125" or "446.125" on row 6.
        const bool vhf = model == kQV30DA || model == kQV30DB || model == kQV30NA;
        for (int row = 1; row <= 6; ++row) Type(*channels, row, 1, QStringLiteral("%1.125").arg((vhf ? 140 : 440) + row));
        for (int i = 0; i < 40; ++i) {
            static const int kToggled[] = {5, 6, 7, 8, 11, 12, 13};
            // Random rows 1 to 6 and columns from the list; a fixed seed repeats the same toggles.
            DoubleClick(*channels, 1 + int(rng.bounded(6)), kToggled[rng.bounded(7)]);
        }
        for (int tab = CQV30DAView::kTabDtmf; tab <= CQV30DAView::kTabFiveTone; ++tab) {
            View().SelectTab(tab);
            for (CMSFlexGrid* grid : frame->PageObjects()[tab]->findChildren<CMSFlexGrid*>()) {
                for (int row = 1; row <= 3; ++row)
                    Type(*grid, row, 1, QString::number(row) + (tab == CQV30DAView::kTabTwoTone ? "000" : "234"));
                if (grid->Cols() < 8) continue;  // no flag columns
                // bounded(5) picks one of the last five columns, Cols()-1 down to Cols()-5.
                for (int i = 0; i < 20; ++i) DoubleClick(*grid, 1 + int(rng.bounded(3)), grid->Cols() - 1 - int(rng.bounded(5)));
            }
        }
        // Every list, box and radio button of every page, three times over
        // so that settings that depend on others get their turn.
        for (int round = 0; round < 3; ++round) {
            for (CTabPage* page : frame->PageObjects()) {
                for (QWidget* w : page->findChildren<QWidget*>()) {
                    if (!w->isEnabled()) continue;
                    if (auto* c = qobject_cast<QComboBox*>(w); c && c->count() > 0 && !c->isHidden()) {
                        const int i = int(rng.bounded(c->count()));
                        c->setCurrentIndex(i);
                        // setCurrentIndex does not emit activated, so it is emitted by hand to run
                        // the page's response to a user choice.
                        emit c->activated(i);
                    } else if (auto* b = qobject_cast<QCheckBox*>(w); b && rng.bounded(2)) {
                        b->click();
                    } else if (auto* r = qobject_cast<QRadioButton*>(w); r && rng.bounded(2)) {
                        r->click();
                    }
                }
            }
        }
    }

    void SelectModel(int model)
    {
        // Picking the current model again asks nothing, so no answer is queued.
        if (model == View().ModelCombo()->currentIndex()) return;
        // Answers the question a model change asks before it goes ahead.
        ui->answers << MsgAnswer::Yes;
        View().ModelCombo()->setCurrentIndex(model);
        emit View().ModelCombo()->activated(model);
    }

    void Program(int command, QPushButton* (CProgressDlg::*button)() const)
    {
        ui->modalHandlers << [button](QDialog& d) {
            auto& dialog = dynamic_cast<CProgressDlg&>(d);
            (dialog.*button)()->click();
            // QTRY_VERIFY returns from its function on failure, so it sits in a void lambda inside
            // this handler, which returns an int; the session gets up to 20 seconds.
            [&] { QTRY_VERIFY_WITH_TIMEOUT(!dialog.Session().Running(), 20000); }();
            return dialog.result();
        };
        frame->Action(command)->trigger();
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        QVERIFY(ShowFrame());
    }

    void cleanup()
    {
        DropFrame();
    }

    void everyPageComesBack_data()
    {
        QTest::addColumn<int>("model");
        for (int model = 0; model < kModelCount; ++model) QTest::newRow(qPrintable(QString::number(model))) << model;
    }
    void everyPageComesBack()
    {
        QFETCH(int, model);
        SelectModel(model);
        // Seed model+1 gives each model its own fixed sequence, so a failing row can be rerun
        // exactly.
        QRandomGenerator rng(static_cast<quint32>(model) + 1);
        Fill(model, rng);
        // Messages raised while filling are dropped, so the check after Save sees only Save's own.
        ui->messages.clear();

        const QString first = dir.filePath(QStringLiteral("first%1.qvd").arg(model));
        ui->savePaths << first;
        View().OnFileSave();
        QVERIFY2(ui->messages.isEmpty(), qPrintable(ui->Texts().join(QStringLiteral("; "))));
        const QStringList shown = Screen();
        // Answers the question New asks before it clears the configuration.
        ui->answers << MsgAnswer::Yes;
        View().OnFileNew();
        QVERIFY(Screen() != shown);  // the hand above changed what a new file shows
        ui->openPaths << first;
        View().OnFileOpen();
        QCOMPARE(Screen(), shown);
        const QString second = dir.filePath(QStringLiteral("second%1.qvd").arg(model));
        ui->savePaths << second;
        View().OnFileSave();
        // Saving the reopened file yields the same bytes, so Open and Save lose nothing between
        // them.
        QCOMPARE(ReadAll(second), ReadAll(first));

        // Model 0 moves to 3, and the sum wraps around past the last model.
        SelectModel((model + 3) % kModelCount);
        // A model change leaves a cleared, Untitled configuration: nothing to save.
        ui->openPaths << first;
        View().OnFileOpen();
        QCOMPARE(Screen(), shown);

        CVirtualRadio radio;
        radio.responder.MakeNew(model, 0x19);
        int error = 0;
        QVERIFY(radio.Start(error));
        // The port menu holds only the virtual radio's port, and index 0 selects it.
        frame->BuildComPortMenu({QString::fromStdString(radio.PortPath())});
        frame->SelectPort(0);
        Program(cmd::kWrite, &CProgressDlg::WriteButton);
        ui->answers << MsgAnswer::Yes;
        View().OnFileNew();
        QVERIFY(Screen() != shown);  // what follows comes from the radio
        // The screen now matches only if the read brought back what the write sent.
        Program(cmd::kRead, &CProgressDlg::ReadButton);
        QCOMPARE(Screen(), shown);
        // No other question came: the write, the new file and the read asked none.
        for (const ShownMessage& m : ui->messages)
            QVERIFY2(m.text == QLatin1String("All data will be cleared.") || m.text == QLatin1String("Save changes?"),
                     qPrintable(m.text));
    }
};

QTEST_MAIN(TestRoundTrip)
#include "tst_RoundTrip.moc"
