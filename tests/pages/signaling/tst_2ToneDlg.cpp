// The 2-Tone page through its grids, edit, chooser and messages.
#include "pages/signaling/2ToneDlg.h"
#include "tests/fixtures/ImageBytes.h"
#include "tests/fixtures/PageUnderTest.h"
#include "tests/fixtures/SettingPlaces.h"
#include "ui/GridEditor.h"

#include <QtTest>
#include <QComboBox>

using namespace k900;
using namespace k900::test;

namespace {

// The byte of the RX codes' single-tone flags, all three ("S" first).
const char* const kSingleToneFlags = "two_tone.rx_codes.s.single_tone";

}  // namespace

// init() builds a new 2-Tone page per test and cleanup() drops it; the helpers below drive its TX
// or RX code list, chosen by the rx flag, with the keys a user would press.
class Test2ToneDlg : public QObject {
    Q_OBJECT
private:
    std::optional<PageUnderTest<C2ToneDlg>> f;
    // TX and RX are the page's two CodeLists, each with its grid, in-place edit and chooser.
    const C2ToneDlg::CodeList& List(bool rx) { return rx ? f->page->RxList() : f->page->TxList(); }
    QString Cell(bool rx, int row, int col) { return List(rx).grid->TextMatrix(row, col); }
    void Type(bool rx, int row, int col, const QString& keys)
    {
        TypeOnGrid(*List(rx).grid, *List(rx).edit, row, col, keys);
    }
    // Opens a chooser cell and picks an item by its text.
    void Choose(bool rx, int row, int col, const QString& item)
    {
        const C2ToneDlg::CodeList& list = List(rx);
        PressEnter(*list.grid, row, col);
        // Enter must open the chooser on this cell; findText gives -1 for an item it lacks, which
        // leaves the chooser with no selection.
        QVERIFY(list.chooser->isVisible());
        list.chooser->setCurrentIndex(list.chooser->findText(item));
        // Return commits the pick and must close the chooser.
        QTest::keyClick(list.chooser, Qt::Key_Return);
        QVERIFY(!list.chooser->isVisible());
    }

private slots:
    void init()
    {
        f.emplace();
        QVERIFY(f->active);
    }
    void cleanup() { f.reset(); }

    void newConfigurationShowsAndSavesTheDefaults()
    {
        QCOMPARE(f->page->CodeSquelch()->currentText(), QStringLiteral("ON"));
        QCOMPARE(f->page->AutoReset()->currentText(), QStringLiteral("OFF"));
        // Row 0 holds headers, so grid row n is code n-1 in the image: row 2 is tx_codes[1], and
        // the RX rows are lettered, row 1 S, row 2 G, row 3 I.
        QCOMPARE(Cell(false, 0, 5), QStringLiteral("Gap Time"));
        QCOMPARE(Cell(false, 8, 0), QStringLiteral("8"));
        QCOMPARE(Cell(true, 3, 0), QStringLiteral("I"));
        QCOMPARE(Cell(true, 0, 12), QStringLiteral("Revive"));

        PutByteOf(f->Image(), "two_tone.code_squelch", 0x03);  // with the bits of other settings
        // All single-tone flags are set so the save must clear them, since no default RX row is a
        // single tone.
        PutByteOf(f->Image(), kSingleToneFlags, 0xFF);
        f->page->SaveToImage();
        // The other settings' bits, 0x03, survive, and the ON code squelch adds 0x80.
        QCOMPARE(ByteOf(f->Image(), "two_tone.code_squelch"), 0x83);
        QCOMPARE(SettingBytes(f->Image(), "two_tone.first_tone_delay", "two_tone.remind_time"), QByteArray(3, 0));
        // An empty TX row saves as six 0xFF bytes followed by eleven zeros.
        QCOMPARE(SettingBytes(f->Image(), "two_tone.tx_codes[7].freq1", "two_tone.tx_codes[7].text"),
                 QByteArray(6, '\xFF') + QByteArray(11, 0));
        QCOMPARE(SettingBytes(f->Image(), "two_tone.rx_codes.i.freq1", "two_tone.rx_codes.i.led"),
                 QByteArray("\xFF\xFF\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 10) + QByteArray(13, 0));
        QCOMPARE(ByteOf(f->Image(), kSingleToneFlags), 0);
    }

    void frequencyEntry_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("cell");   // empty: refused
        QTest::addColumn<QByteArray>("bytes");
        // Both limits are accepted and anything past them is refused; letters never reach the
        // cell, so "15a0x0" is read as 1500.
        QTest::newRow("1000") << "1000" << "1000.0" << QByteArray("\x10\x00\x0F", 3);
        QTest::newRow("lowest") << "288.5" << "288.5" << QByteArray("\x02\x88\x5F", 3);
        QTest::newRow("highest") << "3106" << "3106.0" << QByteArray("\x31\x06\x0F", 3);
        QTest::newRow("letters swallowed") << "15a0x0" << "1500.0" << QByteArray("\x15\x00\x0F", 3);
        QTest::newRow("too low") << "288.4" << "" << QByteArray("\xFF\xFF\xFF", 3);
        QTest::newRow("too high") << "3106.1" << "" << QByteArray("\xFF\xFF\xFF", 3);
    }
    void frequencyEntry()
    {
        QFETCH(QString, keys);
        QFETCH(QString, cell);
        QFETCH(QByteArray, bytes);
        Type(false, 2, 1, keys);
        QCOMPARE(Cell(false, 2, 1), cell);
        // A refused frequency brings an Error box with the range and leaves the row unnamed; an
        // accepted one fills duration 0.5 and the name "2TONE 2" from the row number.
        if (cell.isEmpty()) {
            QCOMPARE(f->ui.Texts(), QStringList{QStringLiteral("Frequency Range: 288.5 ~ 3106.0")});
            QCOMPARE(f->ui.messages.first().caption, QStringLiteral("Error"));
            QCOMPARE(Cell(false, 2, 6), QString());
        } else {
            QVERIFY(f->ui.messages.isEmpty());
            QCOMPARE(Cell(false, 2, 3), QStringLiteral("0.5"));
            QCOMPARE(Cell(false, 2, 6), QStringLiteral("2TONE 2"));
        }
        f->page->SaveToImage();
        // A refused entry leaves the row empty, so its bytes stay 0xFF.
        QCOMPARE(SettingBytes(f->Image(), "two_tone.tx_codes[1].freq1"), bytes);
    }

    void singleRxToneIsSplitOnSaveAndJoinedOnLoad()
    {
        // A first frequency alone fills the duration, the 3.0 tolerance, the name and OFF for all
        // five flags.
        Type(true, 2, 1, QStringLiteral("1000"));
        QCOMPARE(f->page->RxRow(2).dur1, std::string("0.5"));
        QCOMPARE(f->page->RxRow(2).tolerance, std::string("3.0"));
        QCOMPARE(f->page->RxRow(2).text, std::string("2TONE 2"));
        QCOMPARE(f->page->RxRow(2).flags, (FlagCells{"OFF", "OFF", "OFF", "OFF", "OFF"}));
        f->page->SaveToImage();
        // The single tone is saved as two equal halves, the same five bytes twice, and row G's
        // flag sets 0x02 in the shared flag byte.
        QCOMPARE(SettingBytes(f->Image(), "two_tone.rx_codes.g.freq1", "two_tone.rx_codes.g.tolerance"),
                 QByteArray("\x10\x00\x0F\x01\xF4\x10\x00\x0F\x01\xF4\x01\x02\x00\x06", 14));
        QCOMPARE(SettingBytes(f->Image(), "two_tone.rx_codes.g.text", "two_tone.rx_codes.g.led"),
                 QByteArray("2TONE 2\0\0", 9));
        QCOMPARE(ByteOf(f->Image(), kSingleToneFlags), 0x02);
        QCOMPARE(Cell(true, 2, 3), QStringLiteral("0.5"));  // the grid keeps one duration

        // SetDefaults comes first, so the cells checked after the load come from the image alone:
        // the halves join back into one tone, with the second frequency, its duration and the gap
        // left empty.
        f->page->SetDefaults();
        f->page->LoadFromImage();
        QCOMPARE(Cell(true, 2, 1), QStringLiteral("1000.0"));
        QCOMPARE(Cell(true, 2, 3), QStringLiteral("0.5"));
        QCOMPARE(Cell(true, 2, 2), QString());
        QCOMPARE(Cell(true, 2, 4), QString());
        QCOMPARE(Cell(true, 2, 5), QString());
        QCOMPARE(Cell(true, 2, 7), QStringLiteral("3.0"));
    }

    void shortestSingleToneKeepsItsTenth()
    {
        Type(true, 1, 1, QStringLiteral("2000"));
        // 0.1 is the shortest duration; reloading must show it again, so the split save must keep
        // it.
        Choose(true, 1, 3, QStringLiteral("0.1"));
        Choose(true, 1, 7, QStringLiteral("10.0"));
        PressEnter(*List(true).grid, 1, 11);  // Stun
        f->page->SaveToImage();
        QCOMPARE(SettingBytes(f->Image(), "two_tone.rx_codes.s.dur1", "two_tone.rx_codes.s.tolerance"),
                 QByteArray("\xFF\x00\x00\x14", 4));
        QCOMPARE(ByteOf(f->Image(), "two_tone.rx_codes.s.stun"), 0x10);  // the row's actions
        // Row S sets 0x04 in the shared flag byte.
        QCOMPARE(ByteOf(f->Image(), kSingleToneFlags), 0x04);
        f->page->LoadFromImage();
        QCOMPARE(Cell(true, 1, 3), QStringLiteral("0.1"));
        QCOMPARE(Cell(true, 1, 11), QStringLiteral("ON"));
    }

    void twoTonesWithDurationsAndGap()
    {
        Type(false, 1, 1, QStringLiteral("1000"));
        Type(false, 1, 2, QStringLiteral("1500"));
        // The second frequency fills a default duration of 0.5 and a gap of 0.0, which the chooser
        // then changes.
        QCOMPARE(Cell(false, 1, 4), QStringLiteral("0.5"));
        QCOMPARE(Cell(false, 1, 5), QStringLiteral("0.0"));
        Choose(false, 1, 3, QStringLiteral("1.0"));
        Choose(false, 1, 5, QStringLiteral("0.3"));
        EditCell(*List(false).grid, *List(false).edit, 1, 6, QStringLiteral("Depot"));
        f->page->SaveToImage();
        // Seventeen bytes run from the first frequency through the 8-byte name, which is padded
        // with zeros.
        QCOMPARE(SettingBytes(f->Image(), "two_tone.tx_codes[0].freq1", "two_tone.tx_codes[0].text"),
                 QByteArray("\x10\x00\x0F\x15\x00\x0F\x09\x04\x03"
                            "Depot\0\0\0",
                            17));

        f->page->SetDefaults();
        f->page->LoadFromImage();
        // TxRow and RxRow take grid row numbers, not image indices.
        const TwoToneCode row = f->page->TxRow(1);
        QCOMPARE(row.freq2, std::string("1500.0"));
        QCOMPARE(row.dur1, std::string("1.0"));
        // The second duration was never chosen, so its default comes back.
        QCOMPARE(row.dur2, std::string("0.5"));
        QCOMPARE(row.gap, std::string("0.3"));
        QCOMPARE(row.text, std::string("Depot"));
    }

    void cellsThatDoNotOpen()
    {
        const C2ToneDlg::CodeList& tx = List(false);
        GoTo(*tx.grid, 3, 1);
        // A letter on a frequency cell opens no edit, and the duration, name, gap and second
        // duration stay closed while the row lacks the tones they need.
        QTest::keyClicks(tx.grid, QStringLiteral("a"));
        QVERIFY(!tx.edit->isVisible());
        GoTo(*tx.grid, 3, 2);
        QTest::keyClicks(tx.grid, QStringLiteral("5"));  // no second tone without a first
        QVERIFY(!tx.edit->isVisible());
        PressEnter(*tx.grid, 3, 3);
        QVERIFY(!tx.chooser->isVisible());
        PressEnter(*tx.grid, 3, 6);
        QVERIFY(!tx.edit->isVisible());
        Type(false, 3, 1, QStringLiteral("800"));
        PressEnter(*tx.grid, 3, 5);  // no gap for a single tone
        QVERIFY(!tx.chooser->isVisible());
        PressEnter(*tx.grid, 3, 4);
        QVERIFY(!tx.chooser->isVisible());
    }

    void deleteEmptiesTheRow()
    {
        Type(false, 4, 1, QStringLiteral("1000"));
        Type(false, 4, 2, QStringLiteral("2000"));
        // Delete on any cell of the row, the duration here, empties all six cells, and the row
        // saves as empty.
        PressDelete(*List(false).grid, 4, 3);
        for (int c = 1; c <= 6; ++c) QCOMPARE(Cell(false, 4, c), QString());
        f->page->SaveToImage();
        QCOMPARE(SettingBytes(f->Image(), "two_tone.tx_codes[3].freq1", "two_tone.tx_codes[3].text"),
                 QByteArray(6, '\xFF') + QByteArray(11, 0));
    }
};

QTEST_MAIN(Test2ToneDlg)
#include "tst_2ToneDlg.moc"
