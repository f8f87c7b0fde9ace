// The Qt message boxes' default answers and the spin buddy's own input, with
// real widgets and real keys.
#include "ui/NumSpin.h"
#include "ui/NumericEdit.h"
#include "ui/UiServices.h"

#include <QtTest>
#include <QApplication>
#include <QMessageBox>

using namespace k900;

namespace {

// Presses Enter in the message box as soon as it is shown.
void PressEnterInTheNextBox()
{
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return PressEnterInTheNextBox();
        QTest::keyClick(box, Qt::Key_Return);
    });
}

}  // namespace

class TestUiServices : public QObject {
    Q_OBJECT
private slots:
    // Enter on a question whose Yes destroys data answers No; other questions
    // keep Yes as the answer of Enter.
    void enterAnswersTheDefault()
    {
        PressEnterInTheNextBox();
        QVERIFY(!AskBeforeDestroying(nullptr, QStringLiteral("All data will be cleared.")));
        PressEnterInTheNextBox();
        QVERIFY(AskYesNo(nullptr, QStringLiteral("Yes?")));
        PressEnterInTheNextBox();
        QCOMPARE(Ui().MessageBox(nullptr, QStringLiteral("Save changes?"), QStringLiteral("Warning"), MsgIcon::Question,
                                 MsgButtons::SaveDiscardCancel, MsgAnswer::Save),
                 MsgAnswer::Save);
    }

    // The value field of a spin takes typed numbers, arrow keys and the
    // wheel; what is typed is brought into the range when the entry ends, and
    // a number the program put there is left alone.
    void spinBuddyTakesInput()
    {
        QWidget window;
        auto* edit = new CNumericEdit(&window);
        auto* other = new CNumericEdit(&window);
        auto* spin = new CNumSpin(&window);
        spin->SetBuddy(edit);
        spin->SetRangeAndDelta(10, 200, 1);
        spin->SetBuddyTakesInput(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        edit->setText(QStringLiteral("250"));  // the program's: out of range, kept
        spin->EndTypedEntry();
        QCOMPARE(edit->text(), QStringLiteral("250"));
        edit->setText(QStringLiteral("100"));

        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(edit->text(), QStringLiteral("101"));
        QTest::keyClick(edit, Qt::Key_PageDown);
        QCOMPARE(edit->text(), QStringLiteral("100"));
        QWheelEvent wheel(QPointF(2, 2), edit->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(edit, &wheel);
        QCOMPARE(edit->text(), QStringLiteral("101"));

        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("250"));
        other->setFocus();  // leaving the field ends the entry
        QCOMPARE(edit->text(), QStringLiteral("200"));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->text(), QStringLiteral("200"));  // nothing typed: the last number
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("5"));
        QTest::keyClick(edit, Qt::Key_Up);  // the typed 5 is taken up to 10, then stepped
        QCOMPARE(edit->text(), QStringLiteral("11"));
    }
};

QTEST_MAIN(TestUiServices)
#include "tst_UiServices.moc"
