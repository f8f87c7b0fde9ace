/*
 * Checks CImageHistory, the undo/redo store of whole image snapshots, and SummariseChange, which
 * names a step in the words of the pages. The history tests use four-byte images and push
 * snapshots with Record. They walk back and forth with Undo and Redo, which return pointers to
 * stored snapshots and null at either end. They check "kept" (saved) state with IsKept and
 * MarkKept, and split the history into documents with StartDocument. The summary tests build two
 * full radio images that differ in one chosen way and compare the name, area and group reported.
 */
#include "image/ChangeSummary.h"
#include "image/ImageHistory.h"
#include "image/Models.h"
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "image/SystemOptions.h"
#include "tests/fixtures/SettingPlaces.h"

#include <QtTest>

#include <vector>

using namespace k900;
using k900::test::At;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A four-byte image that matches the image size passed to each CImageHistory below. Only the first
// and last bytes vary, so two images are equal exactly when those two bytes are.
Bytes Image(std::uint8_t first, std::uint8_t last = 0)
{
    return Bytes{first, 0, 0, last};
}

}  // namespace

class TestImageHistory : public QObject {
    Q_OBJECT
private slots:
    // Reset sets the starting image without adding a step. Record returns whether the image
    // differed from the current one and so became a new step.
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
        // Recording 3 after redoing to 2 discards the pending redo of (2, 9). Undo then walks 3 →
        // 2 → 1.
        QVERIFY(!history.CanRedo());
        QCOMPARE(*history.Undo(), Image(2));
        QCOMPARE(*history.Undo(), Image(1));
    }

    // Kept state is judged by content against the image last marked kept, which Reset marks.
    // Editing 1 to 5 and back to 1 therefore reads as unmodified.
    void aChangeAndItsReversalAreNotAModification()
    {
        CImageHistory history(4);
        history.Reset(Image(1).data());
        QVERIFY(history.IsKept(Image(1).data()));
        history.Record(Image(5).data());
        QVERIFY(!history.IsKept(Image(5).data()));
        history.Record(Image(1).data());
        QVERIFY(history.IsKept(Image(1).data()));

        // After saving 5, image 1 is a modification, and undoing back to the 5 step reads as kept
        // again.
        history.MarkKept(Image(5).data());  // saved
        QVERIFY(!history.IsKept(Image(1).data()));
        QCOMPARE(*history.Undo(), Image(5));
        QVERIFY(history.IsKept(history.Current().data()));
    }

    // A model change or a read starts another document; Undo back over it is
    // the old document again, with its own kept image.
    void eachStepBelongsToItsDocument()
    {
        // The history starts in document 0. StartDocument returns a nonzero id for the new
        // document and marks its starting image (7) as kept for that document only.
        CImageHistory history(4);
        history.Reset(Image(1).data());
        history.Record(Image(2).data());             // an edit of the file
        const int cleared = history.StartDocument(Image(7).data());
        QVERIFY(cleared != 0);
        QCOMPARE(history.CurrentDocument(), cleared);
        QVERIFY(history.IsKept(Image(7).data()));
        history.Record(Image(8).data());
        QVERIFY(!history.IsKept(history.Current().data()));

        // Two undos go 8 → 7 → 2, back into document 0. Its kept image is still 1, which is why 2
        // reads as unsaved.
        history.Undo();
        history.Undo();
        QCOMPARE(history.CurrentDocument(), 0);
        QVERIFY(!history.IsKept(history.Current().data()));   // the file's edit is still unsaved
        QCOMPARE(*history.Undo(), Image(1));
        QVERIFY(history.IsKept(history.Current().data()));
        QCOMPARE(*history.Redo(), Image(2));
        QCOMPARE(*history.Redo(), Image(7));
        QCOMPARE(history.CurrentDocument(), cleared);
        QVERIFY(history.IsKept(history.Current().data()));

        // The same image as the current step: that step becomes the new document's.
        const int read = history.StartDocument(Image(7).data());
        QCOMPARE(history.UndoCount(), std::size_t(2));
        QCOMPARE(history.CurrentDocument(), read);
    }

    // What the Edit menu calls a step, and where Undo shows it.
    void aChangeIsNamedInThePagesWords_data()
    {
        // The area is -1 when the summary does not name exactly one area, and the group is -1 when
        // it names none. A change spanning two pages, or no change, gets an empty name.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("group");
        QTest::newRow("start logo") << "logo" << "Start Logo" << int(SettingArea::Option1) << -1;
        QTest::newRow("one field of a channel") << "rx" << "RX Freq." << int(SettingArea::Channels) << 1;
        QTest::newRow("a new channel") << "new channel" << "Channel 2" << int(SettingArea::Channels) << 1;
        QTest::newRow("model") << "model" << "Model" << int(SettingArea::Header) << -1;
        QTest::newRow("two pages") << "logo and channel" << "" << -1 << -1;
        QTest::newRow("nothing") << "none" << "" << -1 << -1;
    }
    void aChangeIsNamedInThePagesWords()
    {
        QFETCH(QString, change);
        QFETCH(QString, name);
        QFETCH(int, area);
        QFETCH(int, group);
        // The second group gets capacity 4 and one used channel at index 0. Channel writes here
        // use the 0-based group index 1, which is the group value the channel rows expect.
        CRadioImage before;
        MakeNewConfiguration(before, kQV30DB);
        before.SetGroupCapacity(2, 4);
        before.WriteFrequency(1, 0, true, "146.52000");
        before.WriteFrequency(1, 0, false, "146.52000");
        before.SetGroupUsed(2, 1);
        CRadioImage after;
        after.CopyIn(before.ImageData(), 0, 0, kImageSize);
        if (change.contains(QLatin1String("logo")))
            after.WriteText(At("option1.start_logo"), "DEALER1", SettingWidth("option1.start_logo"));
        if (change == QLatin1String("rx")) after.WriteFrequency(1, 0, true, "147.00000");
        // Adding the second channel of that group writes both its frequencies and raises the used
        // count to 2. The summary calls this "Channel 2", not a field name.
        if (change.contains(QLatin1String("channel"))) {
            after.WriteFrequency(1, 1, true, "150.00000");
            after.WriteFrequency(1, 1, false, "150.00000");
            after.SetGroupUsed(2, 2);
        }
        // A new configuration of another model rewrites the whole image, yet the summary still
        // names only Model, in the Header area.
        if (change == QLatin1String("model")) MakeNewConfiguration(after, kQU30DA);
        const ChangeSummary summary = SummariseChange(before, after);
        QCOMPARE(QString::fromStdString(summary.name), name);
        QCOMPARE(summary.areas.size() == 1 ? int(*summary.areas.begin()) : -1, area);
        QCOMPARE(summary.group, group);
    }

    // The second argument caps the number of steps at 150. After 200 records only the newest 150
    // stay, so the oldest reachable image is Image(50) (200 − 150).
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
