#include "image/ImageHistory.h"

#include <QtTest>

#include <vector>

using namespace k900;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Image(std::uint8_t first, std::uint8_t last = 0)
{
    return Bytes{first, 0, 0, last};
}

}  // namespace

class TestImageHistory : public QObject {
    Q_OBJECT
private slots:
    void undoAndRedoGiveBackEachStepExactly()
    {
        CImageHistory history(4);
        history.Reset(Image(1).data());
        QVERIFY(!history.Record(Image(1).data()));  // unchanged: no step
        QVERIFY(history.Record(Image(2).data()));
        QVERIFY(history.Record(Image(2, 9).data()));
        QCOMPARE(history.UndoCount(), std::size_t(2));

        QCOMPARE(*history.Undo(), Image(2));
        QCOMPARE(*history.Undo(), Image(1));
        QVERIFY(!history.Undo());
        QCOMPARE(*history.Redo(), Image(2));
        QCOMPARE(history.RedoCount(), std::size_t(1));

        // A new change after Undo drops what could have been redone.
        QVERIFY(history.Record(Image(3).data()));
        QVERIFY(!history.CanRedo());
        QCOMPARE(*history.Undo(), Image(2));
        QCOMPARE(*history.Undo(), Image(1));
    }

    void aChangeAndItsReversalAreNotAModification()
    {
        CImageHistory history(4);
        history.Reset(Image(1).data());
        QVERIFY(history.IsKept(Image(1).data()));
        history.Record(Image(5).data());
        QVERIFY(!history.IsKept(Image(5).data()));
        history.Record(Image(1).data());
        QVERIFY(history.IsKept(Image(1).data()));

        history.MarkKept(Image(5).data());  // saved
        QVERIFY(!history.IsKept(Image(1).data()));
        QCOMPARE(*history.Undo(), Image(5));
        QVERIFY(history.IsKept(history.Current().data()));
    }

    void keepsTheNewestStepsUpToItsDepth()
    {
        CImageHistory history(4, 150);
        history.Reset(Image(0).data());
        for (int i = 1; i <= 200; ++i) history.Record(Image(std::uint8_t(i)).data());
        QCOMPARE(history.UndoCount(), std::size_t(150));
        const Bytes* oldest = nullptr;
        while (history.CanUndo()) oldest = history.Undo();
        QCOMPARE(*oldest, Image(50));
    }
};

QTEST_APPLESS_MAIN(TestImageHistory)
#include "tst_ImageHistory.moc"
