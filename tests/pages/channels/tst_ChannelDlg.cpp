// The channel page through its grid: typing, toggling, deleting, the marks of
// the priority and emergency rows and the status line.
#include "tests/fixtures/PageUnderTest.h"
#include "pages/channels/ChannelDlg.h"

#include "image/FiveToneFormats.h"
#include "image/ImageCheck.h"
#include "pages/channels/ChannelRecord.h"
#include "ui/GridEditor.h"

#include <QComboBox>

using namespace k900;
using namespace k900::test;

class TestChannelDlg : public QObject {
    Q_OBJECT
private slots:
    void typedFrequencyCreatesTheChannel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("power");
        QTest::addColumn<QString>("space");
        QTest::addColumn<int>("flagsA");
        QTest::addColumn<int>("flagsB");
        QTest::newRow("QV30DA") << int(kQV30DA) << "H" << "W" << 0x00 << 0x00;
        QTest::newRow("QV30DB") << int(kQV30DB) << "H" << "W" << 0x00 << 0x00;
        QTest::newRow("QV30NA") << int(kQV30NA) << "L" << "N" << 0x88 << 0x08;
    }
    void typedFrequencyCreatesTheChannel()
    {
        QFETCH(int, model);
        QFETCH(QString, power);
        QFETCH(QString, space);
        QFETCH(int, flagsA);
        QFETCH(int, flagsB);
        PageUnderTest<CChannelDlg> f(model);
        // Typing an RX frequency into an empty row makes a whole channel: TX copies RX and the
        // other columns take the model's defaults.
        f.Type(3, kColRxFreq, QStringLiteral("146.52"));

        const QStringList expected = {QStringLiteral("146.52000"), "OFF", "146.52000", "OFF", space, power, "ON", "OFF",
                                      "CH 3", "None", "OFF", "OFF", "OFF"};
        for (int c = 1; c < kChannelColumns; ++c) QCOMPARE(f.Cell(3, c), expected[c - 1]);
        // The 25-byte record holds RX and TX digits two to a byte, then 0x11, two zero bytes, the
        // two flag bytes, the name zero-padded to 8 bytes, and four 0xFF bytes.
        QCOMPARE(f.Record(3), QByteArray::fromHex("1465200014652000110000") + char(flagsA) + char(flagsB) +
                                  QByteArray("CH 3\0\0\0\0", 8) + QByteArray::fromHex("FFFFFFFF"));
        // The scan bit of slot index 2, which is row 3, is set for the new channel, and the count
        // rises to 1.
        QVERIFY(f.Image().TestScanBitGlobal(2));
        QCOMPARE(f.Image().GroupUsed(1), 1);
        // The overlay editor closes once the entry is committed.
        QVERIFY(!f.page->OverlayEdit()->isVisible());
        QVERIFY(f.ui.messages.isEmpty());

        // A second entry into the same row changes the frequency, not the count.
        f.Type(3, kColRxFreq, QStringLiteral("150"));
        QCOMPARE(f.Cell(3, kColRxFreq), QStringLiteral("150.00000"));
        QCOMPARE(f.Cell(3, kColTxFreq), QStringLiteral("146.52000"));
        // After RX changes to 150, byte 8 drops from 0x11 to 0x01: only its upper half follows the
        // RX entry, while the lower half stays with the unchanged TX of 146.52.
        QCOMPARE(int(quint8(f.Record(3).at(8))), 0x01);
        QCOMPARE(f.Image().GroupUsed(1), 1);
    }

    void refusedAndAcceptedFrequencies_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("steps");
        // steps is the expected byte 8: 0x33 for 146.0025, which goes into both RX and TX, and
        // 0x00 for 420 and for 146.00625.
        QTest::newRow("off every step") << int(kQV30DA) << "146.5213" << "" << 0;
        QTest::newRow("above the VHF band") << int(kQV30DA) << "175" << "" << 0;
        QTest::newRow("below the VHF band") << int(kQV30NA) << "135.9" << "" << 0;
        QTest::newRow("UHF model") << int(kQU30DA) << "420" << "420.00000" << 0x00;
        QTest::newRow("2.5 kHz step") << int(kQV30DA) << "146.0025" << "146.00250" << 0x33;
        QTest::newRow("6.25 kHz step") << int(kQV30DA) << "146.00625" << "146.00625" << 0x00;
        // A file of no known model checks no band, but the field holds three
        // whole digits of MHz: 5 would be stored as 500 and 1000 as 100.
        QTest::newRow("unknown model, 5 MHz") << 9 << "5" << "" << 0;
        QTest::newRow("unknown model, 99.5 MHz") << 9 << "99.5" << "" << 0;
        QTest::newRow("unknown model, 1000 MHz") << 9 << "1000" << "" << 0;
        QTest::newRow("unknown model, 250 MHz") << 9 << "250" << "250.00000" << 0x00;
    }
    void refusedAndAcceptedFrequencies()
    {
        QFETCH(int, model);
        QFETCH(QString, text);
        QFETCH(QString, cell);
        QFETCH(int, steps);
        PageUnderTest<CChannelDlg> f(model);
        f.Type(1, kColRxFreq, text);
        QCOMPARE(f.Cell(1, kColRxFreq), cell);
        if (cell.isEmpty()) {
            // A refused frequency gives one Error message and leaves the slot as never used, 21
            // zero bytes and four 0xFF bytes, with the count still 0.
            QCOMPARE(f.ui.Texts(), QStringList{QStringLiteral("The frequency is out of range.")});
            QCOMPARE(f.ui.messages[0].caption, QStringLiteral("Error"));
            QCOMPARE(f.ui.messages[0].icon, MsgIcon::Error);
            QCOMPARE(f.Record(1), QByteArray(21, 0) + QByteArray(4, char(0xFF)));
            QCOMPARE(f.Image().GroupUsed(1), 0);
        } else {
            QVERIFY(f.ui.messages.isEmpty());
            QCOMPARE(int(quint8(f.Record(1).at(8))), steps);
            // An accepted text is stored in the image as the same five-decimal string the cell
            // shows.
            QCOMPARE(QString::fromStdString(f.Image().ReadFrequency(0, 0, true)), cell);
        }
    }

    void overlayEditKeys()
    {
        PageUnderTest<CChannelDlg> f;
        // AddChannel without a frequency gives 146.52000, as the checks below show.
        f.AddChannel(1);
        const QByteArray before = f.Record(1);
        // Escape discards; letters never reach a frequency.
        f.Type(1, kColRxFreq, QStringLiteral("150"), Qt::Key_Escape);
        // Escape leaves both the cell and the record as they were.
        QCOMPARE(f.Cell(1, kColRxFreq), QStringLiteral("146.52000"));
        QCOMPARE(f.Record(1), before);
        f.Select(1, kColRxFreq);
        // Return on a cell opens the overlay editor holding the cell's text.
        QTest::keyClick(&f.Grid(), Qt::Key_Return);
        QCOMPARE(f.page->OverlayEdit()->text(), QStringLiteral("146.52000"));
        QTest::keyClicks(f.page->OverlayEdit(), QStringLiteral("x7"));
        QCOMPARE(f.page->OverlayEdit()->text(), QStringLiteral("146.52000"));  // at the 9-character limit
        QTest::keyClick(f.page->OverlayEdit(), Qt::Key_Escape);

        // A letter does not start an entry on a frequency, but does on a name.
        f.Select(1, kColRxFreq);
        QTest::keyClicks(&f.Grid(), QStringLiteral("a"));
        QVERIFY(!f.page->OverlayEdit()->isVisible());
        f.Type(1, kColName, QStringLiteral("Base 1 long"));
        // The name keeps only its first eight characters: "Base 1 long" becomes "Base 1 l", both
        // in the cell and in the image.
        QCOMPARE(f.Cell(1, kColName), QStringLiteral("Base 1 l"));
        QCOMPARE(QString::fromStdString(f.Image().ReadChannelName(0, 0)), QStringLiteral("Base 1 l"));
        // One byte a character, as the radio shows them.
        f.Type(1, kColName, QStringLiteral("Caf"), Qt::Key_Shift);  // the entry goes on
        QTest::sendKeyEvent(QTest::Click, f.page->OverlayEdit(), Qt::Key_Eacute, QStringLiteral("\u00e9"), {});
        QTest::keyClicks(f.page->OverlayEdit(), QStringLiteral(" 2"));
        QTest::keyClick(f.page->OverlayEdit(), Qt::Key_Return);
        // é is stored as the single byte 0xE9 inside the eight-byte name field, which is padded
        // with zeros.
        QCOMPARE(f.Record(1).mid(kRecName, kNameWidth), QByteArray("Caf\xE9 2\0\0", 8));
        QCOMPARE(f.Cell(1, kColName), QStringLiteral("Caf\u00e9 2"));
        // A name needs a channel.
        f.Select(2, kColName);
        // Return on the name of empty row 2 opens no editor and leaves no key marked.
        QTest::keyClick(&f.Grid(), Qt::Key_Return);
        QVERIFY(!f.page->OverlayEdit()->isVisible());
        QCOMPARE(f.page->Editor().KeyMarker(), int(CGridEditor::kNoKey));
    }

    void emptyingFrequencies()
    {
        PageUnderTest<CChannelDlg> f;
        f.AddChannel(1);
        f.AddChannel(2);
        QCOMPARE(f.Image().GroupUsed(1), 2);

        // Emptying TX keeps the channel; the Delete key on TX does nothing.
        f.Type(2, kColTxFreq, QString());
        QCOMPARE(f.Cell(2, kColTxFreq), QString());
        // Bytes 4 to 7, the TX digits, become zeros, while RX and the count stay as they were.
        QCOMPARE(f.Record(2).mid(4, 4), QByteArray(4, 0));
        QCOMPARE(f.Cell(2, kColRxFreq), QStringLiteral("146.52000"));
        f.PressDelete(1, kColTxFreq);
        QCOMPARE(f.Cell(1, kColTxFreq), QStringLiteral("146.52000"));

        // A new RX on a channel with an empty TX fills TX but is no new channel.
        f.Type(2, kColRxFreq, QStringLiteral("147"));
        QCOMPARE(f.Cell(2, kColTxFreq), QStringLiteral("147.00000"));
        QCOMPARE(f.Image().GroupUsed(1), 2);

        // Emptying RX deletes the channel, even one on the Memory Channel list.
        f.memory.rows = {ChannelRef{1, 1}};
        f.Type(1, kColRxFreq, QString());
        QCOMPARE(f.Cell(1, kColName), QString());
        // A deleted channel's record is 25 zero bytes, unlike a never-used slot, whose last four
        // bytes are 0xFF. Being on the Memory Channel list brings no refusal here, unlike the
        // Delete key in deleteKeyAndItsRefusals.
        QCOMPARE(f.Record(1), QByteArray(25, 0));
        QCOMPARE(f.Image().GroupUsed(1), 1);
        // On an empty row it changes nothing.
        f.Type(5, kColRxFreq, QString());
        QCOMPARE(f.Image().GroupUsed(1), 1);
        // Emptying an unused slot's RX leaves its 0xFF tail in place and shows no message.
        QCOMPARE(f.Record(5), QByteArray(21, 0) + QByteArray(4, char(0xFF)));
        QVERIFY(f.ui.messages.isEmpty());
    }

    // A file may bring a count of programmed channels that is not true. The
    // page's entries and deletions leave the true count behind: a count above
    // the capacity would make the saved file one that does not open again, a
    // count of 0 beside a channel one that cannot be saved.
    void countFollowsTheChannelsWhateverTheFileSaid_data()
    {
        QTest::addColumn<int>("storedCount");
        QTest::newRow("the capacity") << 4;
        QTest::newRow("none") << 0;
    }
    void countFollowsTheChannelsWhateverTheFileSaid()
    {
        QFETCH(int, storedCount);
        PageUnderTest<CChannelDlg> f;
        CRadioImage& img = f.Image();
        // Group 1 holds 4 slots with channels in slots 0 and 2, whatever count storedCount claims.
        img.SetGroupCapacity(1, 4);
        img.SetGroupUsed(1, storedCount);
        img.WriteFrequency(0, 0, true, "146.00000");
        img.WriteFrequency(0, 2, true, "147.00000");
        f.page->LoadFromImage();

        // Adding row 2 makes three channels, so the count written is 3 whether the file said 4 or
        // 0, and CheckImage accepts the image.
        f.AddChannel(2);
        QCOMPARE(img.GroupUsed(1), 3);
        QVERIFY(CheckImage(img.ImageData(), kImageSize));
        f.PressDelete(1, kColRxFreq);
        f.PressDelete(3, kColRxFreq);
        // Deleting rows 1 and 3 leaves one channel, so the count is 1 and no group is reported
        // empty.
        QCOMPARE(img.GroupUsed(1), 1);
        QCOMPARE(img.HasEmptyGroup(), 0);
        QVERIFY(f.ui.messages.isEmpty());
    }

    void deleteKeyAndItsRefusals_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        // Each refusal has its own caption: Warning for a Memory Channel entry, the application
        // title for the emergency channel, and Error for the priority channel.
        QTest::newRow("plain channel") << "" << "" << "";
        QTest::newRow("memory channel") << "memory"
                                        << "This channel is registerd in Memory Channel.\r\n"
                                           "Delete this channel in Memory Channel first."
                                        << "Warning";
        QTest::newRow("emergency channel") << "emergency" << "This channel is emergency channel." << AppTitle();
        QTest::newRow("priority channel") << "priority" << "This channel is priority channel." << "Error";
    }
    void deleteKeyAndItsRefusals()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        PageUnderTest<CChannelDlg> f;
        f.AddChannel(4);
        f.AddChannel(5);
        // Row 4 is put on the list or made a special channel only after both channels exist.
        if (setup == QLatin1String("memory")) f.memory.rows = {ChannelRef{1, 4}};
        if (setup == QLatin1String("emergency")) f.option1.emergency = ChannelRef{1, 4};
        if (setup == QLatin1String("priority")) f.option1.priority = ChannelRef{1, 4};
        const QByteArray before = f.Record(4);
        f.PressDelete(4, kColRxFreq);
        // Delete leaves no key marked, whether it deletes or is refused.
        QCOMPARE(f.page->Editor().KeyMarker(), int(CGridEditor::kNoKey));
        // Rows 4 and 5 were made alike except for their names, so row 5 matching row 4's old bytes
        // with its own name shows that Delete touched no other row.
        QCOMPARE(f.Record(5),
                 before.left(kRecName) + QByteArray("CH 5\0\0\0\0", 8) + before.mid(kRecName + kNameWidth));
        if (message.isEmpty()) {
            QVERIFY(f.ui.messages.isEmpty());
            QCOMPARE(f.Record(4), QByteArray(25, 0));
            QCOMPARE(f.Cell(4, kColRxFreq), QString());
            // An empty row's label column keeps the bare row number.
            QCOMPARE(f.Cell(4, kColLabel), QStringLiteral("4"));
            QCOMPARE(f.Image().GroupUsed(1), 1);
            QVERIFY(f.Image().TestScanBitGlobal(3));  // the slot's scan bit stays
        } else {
            QCOMPARE(f.ui.Texts(), QStringList{message});
            QCOMPARE(f.ui.messages[0].caption, caption);
            // A refused delete leaves the record and the count of 2 unchanged.
            QCOMPARE(f.Record(4), before);
            QCOMPARE(f.Image().GroupUsed(1), 2);
        }
    }

    void powerCycles_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("bits");  // byte 11 & 0x88 after each step
        // Each double-click moves to the next power: QV30DB cycles M, L, H; QU30DA cycles L, H;
        // QU30NA cycles H, L. bits is byte 11 masked with 0x88 after each step; on QU30NA bit 0x08
        // stays set throughout.
        QTest::newRow("QV30DB") << int(kQV30DB) << QStringList{"M", "L", "H", "M"} << QList<int>{0x88, 0x80, 0x00, 0x88};
        QTest::newRow("QU30DA") << int(kQU30DA) << QStringList{"L", "H", "L"} << QList<int>{0x80, 0x00, 0x80};
        QTest::newRow("QU30NA") << int(kQU30NA) << QStringList{"H", "L"} << QList<int>{0x08, 0x88};
    }
    void powerCycles()
    {
        QFETCH(int, model);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, bits);
        PageUnderTest<CChannelDlg> f(model);
        // UHF models get 440 MHz, because 146.52 lies outside their 400 ~ 470 band.
        f.AddChannel(1, model == kQU30DA || model == kQU30NA ? QStringLiteral("440") : QStringLiteral("146.52"));
        for (int i = 0; i < texts.size(); ++i) {
            f.DoubleClick(1, kColPower);
            QCOMPARE(f.Cell(1, kColPower), texts[i]);
            QCOMPARE(int(quint8(f.Record(1).at(11)) & 0x88), bits[i]);
        }
        // The Delete key does nothing on it.
        f.PressDelete(1, kColPower);
        QCOMPARE(f.Cell(1, kColPower), texts.last());
    }

    void toggles_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("first");
        QTest::newRow("space") << int(kColSpace) << 12 << 0x08 << "N";
        QTest::newRow("lookback") << int(kColLookback) << 11 << 0x10 << "ON";
        QTest::newRow("bclo") << int(kColBclo) << 11 << 0x04 << "ON";
        QTest::newRow("m.idle") << int(kColMIdle) << 11 << 0x02 << "ON";
        QTest::newRow("scr") << int(kColScr) << 11 << 0x01 << "ON";
        // A byte of −1 marks the scan column, whose state is the slot's global scan bit (index 9
        // for row 10) rather than a bit in the record.
        QTest::newRow("scan list") << int(kColScan) << -1 << 0 << "OFF";
    }
    void toggles()
    {
        QFETCH(int, col);
        QFETCH(int, byte);
        QFETCH(int, mask);
        QFETCH(QString, first);
        PageUnderTest<CChannelDlg> f;
        f.AddChannel(10);
        // start is the cell before any toggle: the first double-click must show first and flip the
        // bit, and the second must restore both.
        const QString start = f.Cell(10, col);
        const auto bit = [&] {
            return byte < 0 ? f.Image().TestScanBitGlobal(9) : (quint8(f.Record(10).at(byte)) & mask) != 0;
        };
        const bool startBit = bit();
        f.DoubleClick(10, col);
        QCOMPARE(f.Cell(10, col), first);
        QCOMPARE(bit(), !startBit);
        f.DoubleClick(10, col);
        QCOMPARE(f.Cell(10, col), start);
        QCOMPARE(bit(), startBit);
        // An empty row has nothing to toggle.
        f.DoubleClick(11, col);
        QCOMPARE(f.Cell(11, col), QString());
        // The empty slot keeps its never-used pattern.
        QCOMPARE(f.Record(11), QByteArray(21, 0) + QByteArray(4, char(0xFF)));
    }

    void lookbackRefusedOnThePriorityChannel()
    {
        PageUnderTest<CChannelDlg> f;
        f.AddChannel(2);
        // Lookback is refused on the priority channel, so the cell stays OFF and bit 0x10 of byte
        // 11 stays clear.
        f.option1.priority = ChannelRef{1, 2};
        f.DoubleClick(2, kColLookback);
        QCOMPARE(f.ui.Texts(), QStringList{QStringLiteral("This channel is priority channel.")});
        QCOMPARE(f.Cell(2, kColLookback), QStringLiteral("OFF"));
        QCOMPARE(int(quint8(f.Record(2).at(11)) & 0x10), 0);
    }

    void deleteOnSubaudioTurnsTheToneOff()
    {
        PageUnderTest<CChannelDlg> f;
        f.AddChannel(1);
        const int rec = f.Image().ChannelRecordOffset(0, 0);
        // The raw tone bytes and flag bits are written straight into the record, so RebuildGrid is
        // needed before the grid shows them.
        f.Image().WriteByte(rec + kRecRxTone, 60);
        f.Image().WriteByte(rec + kRecTxTone, 60);
        f.Image().WriteByte(rec + kRecFlagsA, 0x60);
        f.page->RebuildGrid();
        QCOMPARE(f.Cell(1, kColRxTone), QStringLiteral("IDCS: 053"));
        // Delete on the RX tone sets its byte to 0 and clears 0x40 of flags byte A, turning 0x60
        // into 0x20; the TX tone keeps its value, and no dialog opens.
        f.PressDelete(1, kColRxTone);
        QCOMPARE(f.Cell(1, kColRxTone), QStringLiteral("OFF"));
        QCOMPARE(int(f.Image().ReadByte(rec + kRecRxTone)), 0);
        QCOMPARE(int(f.Image().ReadByte(rec + kRecFlagsA)), 0x20);
        QCOMPARE(f.Cell(1, kColTxTone), QStringLiteral("IDCS: 053"));
        QVERIFY(f.ui.modalTitles.isEmpty());
        // Signaling of an empty row.
        f.DoubleClick(3, kColSignaling);
        QCOMPARE(f.ui.Texts(), QStringList{QStringLiteral("There is no channel data")});
        QCOMPARE(f.ui.messages[0].caption, AppTitle());
        QVERIFY(f.ui.modalTitles.isEmpty());
    }

    void loadShowsGroupOneWithItsMarks()
    {
        PageUnderTest<CChannelDlg> f(kQV30DB);
        CRadioImage& img = f.Image();
        // Group 2 gets 10 slots and a name, so the combo lists two groups, and SelectGroup(2)
        // shows 11 rows, one more than its slots, just as group 1's 16 slots give 17.
        img.SetGroupCapacity(2, 10);
        img.WriteGroupName(2, "SECOND");
        img.WriteFrequency(0, 1, true, "146.52000");
        img.WriteFrequency(0, 1, false, "147.00000");
        // Slot 1, which is row 2, has flags A 0x98 and B 0x18; they read back as N spacing, M
        // power, lookback ON and DTMF signaling, and its scan bit makes the scan column ON.
        img.WriteRecordByte(0, 1, kRecFlagsA, 0x88 | 0x10);
        img.WriteRecordByte(0, 1, kRecFlagsB, 0x18);
        img.WriteFrequency(0, 5, true, "150.00000");
        img.WriteFrequency(1, 0, true, "160.00000");
        img.SetScanBitGlobal(1, true);
        f.option1.priority = ChannelRef{1, 2};
        f.option1.emergency = ChannelRef{1, 6};
        f.page->LoadFromImage();

        QCOMPARE(f.page->GroupCombo()->count(), 2);
        QCOMPARE(f.page->GroupCombo()->currentText(), QStringLiteral("1"));
        QCOMPARE(f.page->GroupNameEdit()->text(), QStringLiteral("GROUP 1"));
        QCOMPARE(f.Grid().Rows(), 17);
        const QStringList row2 = {"146.52000", "OFF", "147.00000", "OFF", "N", "M", "ON", "ON", "", "DTMF", "OFF", "OFF", "OFF"};
        for (int c = 1; c < kChannelColumns; ++c) QCOMPARE(f.Cell(2, c), row2[c - 1]);
        // The rows holding Option1's priority and emergency channels get P and E before their
        // number.
        QCOMPARE(f.Cell(2, kColLabel), QStringLiteral("P 2"));
        QCOMPARE(f.Cell(6, kColLabel), QStringLiteral("E 6"));
        QCOMPARE(f.Cell(3, kColLabel), QStringLiteral("3"));
        // Grid items count rows and columns from 0 while Cell counts from 1, so item(1, kColName −
        // 1) is row 2's name. The priority and emergency rows each carry their own background
        // colour.
        QCOMPARE(f.Grid().item(1, kColName - 1)->background().color(), QColor(176, 176, 255));
        QCOMPARE(f.Grid().item(5, kColScr - 1)->background().color(), QColor(255, 192, 192));
        // Loading puts the current cell on the first channel's first column.
        QCOMPARE(f.Grid().Row(), 1);
        QCOMPARE(f.Grid().Col(), 1);

        // The emergency mark only for a fixed channel; the marks follow Option1.
        f.option1.fixed = false;
        f.option1.priority = ChannelRef{2, 1};
        // With fixed off and the priority moved to group 2, rows 2 and 6 of group 1 lose both
        // their marks and their tint once the grid is rebuilt.
        f.page->RebuildGrid();
        QCOMPARE(f.Cell(2, kColLabel), QStringLiteral("2"));
        QCOMPARE(f.Cell(6, kColLabel), QStringLiteral("6"));
        QVERIFY(f.Grid().item(1, 0)->background().style() == Qt::NoBrush);

        f.page->SelectGroup(2);
        QCOMPARE(f.Grid().Rows(), 11);
        QCOMPARE(f.Cell(1, kColRxFreq), QStringLiteral("160.00000"));
        // In group 2 the priority mark follows Option1 to slot 1.
        QCOMPARE(f.Cell(1, kColLabel), QStringLiteral("P 1"));
        QCOMPARE(f.page->GroupNameEdit()->text(), QStringLiteral("SECOND"));
        // Loading again returns the page to group 1.
        f.page->LoadFromImage();
        QCOMPARE(f.page->CurrentGroup(), 1);
    }

    void fillNormalisesTheModelBit_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("flagsA");
        QTest::newRow("QV30DA clears it") << int(kQV30DA) << 0x00;
        QTest::newRow("QV30DB keeps it") << int(kQV30DB) << 0x08;
        QTest::newRow("QU30NA sets it") << int(kQU30NA) << 0x08;
    }
    void fillNormalisesTheModelBit()
    {
        QFETCH(int, model);
        QFETCH(int, flagsA);
        PageUnderTest<CChannelDlg> f(model);
        f.Image().WriteFrequency(0, 0, true, "146.52000");
        // Loading rewrites bit 0x08 of flags byte A to suit the model: it is cleared on QV30DA,
        // kept on QV30DB and set from 0x00 on QU30NA, while the power reads H in all three cases.
        f.Image().WriteRecordByte(0, 0, kRecFlagsA, model == kQU30NA ? 0x00 : 0x08);
        f.page->LoadFromImage();
        QCOMPARE(int(quint8(f.Record(1).at(11))), flagsA);
        QCOMPARE(f.Cell(1, kColPower), QStringLiteral("H"));
    }

    void statusLine_data()
    {
        QTest::addColumn<int>("flagsB");
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QString>("status");
        // flagsB selects the kind of signaling; the channel ID is digits with 0xFF filling unused
        // places, so 1234FFFF shows as 1234 and 123FFFFF as the odd-length 123.
        QTest::newRow("DTMF") << 0x10 << QByteArray::fromHex("1234FFFF") << "Channel ID: 1234";
        QTest::newRow("5-tone EEA, odd ID") << 0xB0 << QByteArray::fromHex("123FFFFF") << "Channel ID: 123 Format: EEA";
        QTest::newRow("2-tone") << 0x25 << QByteArray::fromHex("FFFFFFFF") << "2-Tone Type: Super Individual";
        QTest::newRow("none") << 0x07 << QByteArray::fromHex("1234FFFF") << "";
    }
    void statusLine()
    {
        QFETCH(int, flagsB);
        QFETCH(QByteArray, id);
        QFETCH(QString, status);
        PageUnderTest<CChannelDlg> f;
        f.Image().WriteFrequency(0, 2, true, "146.52000");
        f.Image().WriteRecordByte(0, 2, kRecFlagsB, static_cast<std::uint8_t>(flagsB));
        Put(f.Image(), f.Image().ChannelRecordOffset(0, 2) + kRecChannelId, id);
        f.page->LoadFromImage();
        // A stale status proves the click rewrites it, even to an empty text when the channel has
        // no signaling.
        f.host.statusText = QStringLiteral("stale");
        // Clicking row 3's name cell selects that channel and updates the host's status line.
        QTest::mouseClick(f.Grid().viewport(), Qt::LeftButton, {}, f.Grid().CellRect(3, kColName).center());
        QCOMPARE(f.host.statusText, status);
    }

    void refreshSignalingColumn()
    {
        PageUnderTest<CChannelDlg> f;
        f.AddChannel(1);
        // Slot 1 holds no channel, so its signaling bits show nothing after the refresh, while
        // slot 0 shows its 2-Tone.
        WriteRecordBits(f.Image(), 0, 0, kSignalingBits, kSignaling2Tone);
        WriteRecordBits(f.Image(), 0, 1, kSignalingBits, kSignalingDtmf);  // no channel there
        f.page->RefreshSignalingColumn();
        QCOMPARE(f.Cell(1, kColSignaling), QStringLiteral("2-Tone"));
        QCOMPARE(f.Cell(2, kColSignaling), QString());
    }

    void wheelScrollsByTwoOnLongGroups()
    {
        PageUnderTest<CChannelDlg> f;
        // Forty slots in a page 300 pixels high make the grid scroll.
        f.Image().SetGroupCapacity(1, 40);
        f.page->LoadFromImage();
        f.page->resize(1000, 300);
        // The short wait lets the resize take effect before cell positions are read.
        QTest::qWait(1);
        const QPoint at = f.Grid().CellRect(2, 2).center();
        QWheelEvent down(at, f.Grid().viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {},
                         Qt::NoScrollPhase, false);
        // One wheel notch downward, −120, moves the top row from 1 to 3.
        QApplication::sendEvent(f.Grid().viewport(), &down);
        QCOMPARE(f.Grid().TopRow(), 3);
    }
};

QTEST_MAIN(TestChannelDlg)
#include "tst_ChannelDlg.moc"
