/*
 * Pins down the byte layout that CRadioImage reads and writes: which bytes a new image sets, how
 * text, DTMF digits, packed BCD digits, frequencies and record bits are encoded, how groups map
 * channels onto the fixed records, and that no access reaches outside the image. Setting paths
 * become offsets through At, SettingBits, SettingBytes and ByteOf from the fixtures, so the tests
 * check encodings rather than hard-coded addresses, except where an addressing rule is itself
 * under test. The last test feeds raw buffers of various sizes to CheckImage.
 */
#include "image/ChannelFields.h"
#include "image/ImageCheck.h"
#include "image/RadioImage.h"
#include "tests/fixtures/SettingPlaces.h"

#include <QtTest>

#include <vector>

Q_DECLARE_METATYPE(k900::RecordBits)

using namespace k900;

using namespace k900::test;

namespace {

const char* const kTonePeriod = "user_tones.five_tone.tone_period";  // its high byte, then its low

// A user 5-tone ("0".."9", "A".."E"): its frequency's two bytes, then its period's.
std::string Tone(int t)
{
    // t must be 0..14; it picks one character of the 15-character string, so the names run tone_0
    // to tone_E.
    return std::string("user_tones.five_tone.tone_") + "0123456789ABCDE"[t];
}
// Builds a list element path such as "user_tones.ctcss[3]" from a list name and a 0-based index.
std::string Slot(const char* list, int index)
{
    return std::string(list) + "[" + std::to_string(index) + "]";
}

}  // namespace

class TestRadioImage : public QObject {
    Q_OBJECT
private slots:
    void newImageHoldsOnlyTheDefaults()
    {
        // Builds a mask of every byte the defaults are expected to set, then requires all other
        // bytes, except the model byte, to be zero. Any new default therefore has to be named
        // here.
        CRadioImage img;
        img.MakeNew(kQV30DA);
        // Every byte that the defaults do not name is zero.
        std::vector<bool> named(kImageSize, false);
        auto name = [&](int offset, int count) {
            for (int i = 0; i < count; ++i) named[offset + i] = true;
        };
        // Every byte of a setting, or its first `count` bytes.
        auto setting = [&](const std::string& setting, int count = 0) {
            // With a count, only the first count bytes at the setting's offset are marked.
            // Otherwise, each byte holding any of its bits is marked.
            if (count) name(At(setting), count);
            else
                for (const OwnedBits& bits : SettingBits(setting)) name(bits.offset, 1);
        };
        setting("option1.emergency_id");
        setting("option1.lone_worker_id");
        setting("option2.ptt_id");
        // Every one of the channel slots has its 4-byte channel ID set, even though group 1 is the
        // only group with capacity.
        for (int n = 0; n < kChannelSlots; ++n) name(CRadioImage::SlotRecordOffset(n) + kRecChannelId, 4);
        for (int n = 0; n < 8; ++n) {
            setting(CodeEntry("dtmf.tx_codes", n) + "code");
            setting(CodeEntry("dtmf.rx_codes", n) + "code");
            setting(CodeEntry("two_tone.tx_codes", n) + "freq1");
            setting(CodeEntry("five_tone.rx_codes", n) + "code");
        }
        // Only 3 bytes are marked for the 2-Tone RX entries because the bytes after freq1 hold a
        // period that defaults to 0.
        for (int n = 0; n < 3; ++n) setting(CodeEntry("two_tone.rx_codes", n) + "freq1", 3);  // its period is 0
        for (int n = 0; n < 16; ++n) setting(CodeEntry("five_tone.tx_codes", n) + "code");
        name(At(kTonePeriod, 1), 1);  // the low bytes of Tone Period and Between Seq, and Tolerance
        name(At("user_tones.five_tone.between_seq", 1), 1);
        setting("user_tones.five_tone.tolerance");
        for (int t = 0; t < 15; ++t) setting(Tone(t));
        for (int s = 0; s < 30; ++s) {
            setting(Slot("user_tones.ctcss", s));
            setting(Slot("user_tones.dcs", s));
        }
        // In the group table, group 1 has its capacity byte at the table start and its 7-character
        // name 3 bytes further on.
        name(kGroupTable, 1); name(kGroupTable + 3, 7);  // group 1: capacity and "GROUP 1"
        for (int i = 0; i < kImageSize; ++i)
            if (!named[i] && i != kModelByte) QVERIFY2(img.ReadByte(i) == 0, qPrintable(QString::number(i)));

        // A new image has no channels in use, even though group 1 has room for 16.
        QCOMPARE(img.ReadByte(kTotalChannelsByte), 0);
        QCOMPARE(img.GroupCapacity(1), 16);
        for (int g = 2; g <= 16; ++g) QCOMPARE(img.GroupCapacity(g), 0);
        QCOMPARE(img.ReadGroupName(1), std::string("GROUP 1"));
        QCOMPARE(ByteOf(img, kTonePeriod, 1), 70);                          // its low byte
        QCOMPARE(ByteOf(img, "user_tones.five_tone.between_seq", 1), 140);  // its low byte
        QCOMPARE(ByteOf(img, "user_tones.five_tone.tolerance"), 8);
        // Emergency IDs and channel IDs default to all 0xFF, for the first slot and the last one
        // (254) alike.
        QCOMPARE(SettingBytes(img, "option1.emergency_id"), QByteArray(16, '\xFF'));
        QCOMPARE(Bytes(img, CRadioImage::SlotRecordOffset(0) + kRecChannelId, 4), QByteArray(4, '\xFF'));
        QCOMPARE(Bytes(img, CRadioImage::SlotRecordOffset(254) + kRecChannelId, 4), QByteArray(4, '\xFF'));
    }

    void newImageToneTables()
    {
        CRadioImage img;
        // ApplyNewDefaults fills the user tone tables without the rest of MakeNew. Each 5-tone
        // entry is a BCD frequency word followed, 2 bytes later, by a period word.
        img.ApplyNewDefaults();
        const int fiveToneBcd[15] = {0x2400, 0x1060, 0x1160, 0x1270, 0x1400, 0x1530, 0x1670, 0x1830,
                                     0x2000, 0x2200, 0x2800, 0x0810, 0x0970, 0x0885, 0x2600};
        const int fiveTonePeriods[15] = {208, 472, 431, 394, 357, 327, 299, 273, 250, 227, 179, 617, 515, 565, 192};
        for (int n = 0; n < 15; ++n) {
            QCOMPARE(img.ReadWord(At(Tone(n))), fiveToneBcd[n]);
            QCOMPARE(img.ReadWord(At(Tone(n), 2)), fiveTonePeriods[n]);
        }
        const int ctcssPeriods[30] = {16667, 14286, 13158, 12500, 11905, 11261, 10526, 10163, 10000, 9766,
                                      9434,  9107,  8803,  8503,  8237,  8130,  8000,  7874,  7728,  7246,
                                      7042,  3351,  3257,  3021,  2525,  2467,  1984,  1946,  1857,  6435};
        for (int n = 0; n < 30; ++n) QCOMPARE(img.ReadWord(At(Slot("user_tones.ctcss", n), 2)), ctcssPeriods[n]);
        // CTCSS entries store their first word as the two bytes given here, followed by the period
        // word at offset 2.
        QCOMPARE(Bytes(img, At("user_tones.ctcss[0]"), 2), QByteArray("\x03\x00", 2));
        QCOMPARE(Bytes(img, At("user_tones.ctcss[29]"), 2), QByteArray("\x07\x77", 2));
        QCOMPARE(img.ReadWord(At("user_tones.dcs[0]")), 8);      // 010
        // DCS codes are stored as their octal value, so code 776 reads back as the word 0776.
        QCOMPARE(img.ReadWord(At("user_tones.dcs[29]")), 0776);  // 776
    }

    void textFields()
    {
        CRadioImage img;
        // Text shorter than the field is padded with zero bytes up to the width.
        img.WriteText(200, "AB", 8);
        QCOMPARE(img.ReadText(200, 8), std::string("AB"));
        QCOMPARE(Bytes(img, 200, 8), QByteArray("AB\0\0\0\0\0\0", 8));
        Put(img, 300, QByteArray("A\0B", 3));
        // A zero byte inside a field is skipped, not treated as an end, so "A\0B" reads as "AB".
        QCOMPARE(img.ReadText(300, 3), std::string("AB"));
        // Text longer than the width is cut to the width; reading 10 bytes then finds only the 8
        // that were written.
        img.WriteText(400, "ABCDEFGHIJ", 8);
        QCOMPARE(img.ReadText(400, 10), std::string("ABCDEFGH"));
        img.WriteByte(At("option1.start_logo"), 0x55);
        img.WriteText(At("option1.password"), "123456", 4);  // the password's four digits; the start logo after them stays
        QCOMPARE(Bytes(img, At("option1.password"), 5), QByteArray("1234\x55", 5));
    }

    void dtmfDigits()
    {
        CRadioImage img;
        img.WriteDtmfDigits(33, "12*#", 16);
        // Each DTMF digit takes one byte, with * and # stored as 0x0A and 0x0B, and the unused
        // rest of the field is 0xFF.
        QCOMPARE(Bytes(img, 33, 16), QByteArray("\x01\x02\x0A\x0B", 4) + QByteArray(12, '\xFF'));
        QCOMPARE(img.ReadDtmfDigits(33, 16), std::string("12*#"));
        img.WriteDtmfDigits(33, "9ABCDx", 16);
        // The character x is stored as the byte 204 at its position, and reading stops there, so
        // the digits before it come back.
        QCOMPARE(static_cast<int>(img.ReadByte(33 + 5)), 204);
        QCOMPARE(img.ReadDtmfDigits(33, 16), std::string("9ABCD"));
        img.WriteDtmfDigits(100, "0123456789", 4);  // cut to the field
        // Only 4 digits fit the 4-byte field, and byte 104 after it stays 0.
        QCOMPARE(Bytes(img, 100, 5), QByteArray("\x00\x01\x02\x03\x00", 5));
    }

    void packedDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readBack");
        // Two digits go in each byte, high nibble first. An odd count is padded with an F nibble,
        // and the bytes left in the 8-digit (4-byte) field are 0xFF.
        QTest::newRow("even") << "1234" << false << QByteArray("\x12\x34\xFF\xFF", 4) << "1234";
        QTest::newRow("odd") << "123" << false << QByteArray("\x12\x3F\xFF\xFF", 4) << "123";
        // F is also the pad nibble, so "A0F" is stored as A0 FF and reads back as "A0".
        QTest::newRow("hex") << "A0F" << false << QByteArray("\xA0\xFF\xFF\xFF", 4) << "A0";
        QTest::newRow("empty") << "" << false << QByteArray(4, '\xFF') << "";
        QTest::newRow("too long") << "123456789" << false << QByteArray("\x12\x34\x56\x78", 4) << "12345678";
        // In decimal mode the integer part is padded to four digits before the tenths digit:
        // "123.4" becomes the nibbles 0 1 2 3 4 F.
        QTest::newRow("tenths") << "123.4" << true << QByteArray("\x01\x23\x4F\xFF", 4) << "123.4";
        QTest::newRow("tenths 5 digits") << "1234.5" << true << QByteArray("\x12\x34\x5F\xFF", 4) << "1234.5";
        // Without a tenths digit, the four integer digits are stored, and the value reads back
        // with a trailing dot.
        QTest::newRow("three digits") << "123" << true << QByteArray("\x01\x23\xFF\xFF", 4) << "123.";
        QTest::newRow("four digits") << "1234" << true << QByteArray("\x12\x34\xFF\xFF", 4) << "1234.";
    }
    void packedDigits()
    {
        QFETCH(QString, text);
        QFETCH(bool, decimal);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readBack);
        CRadioImage img;
        // A marker byte just past the 4-byte field catches any write that runs over.
        img.WriteByte(504, 0x77);
        img.WritePackedDigits(500, text.toStdString(), 8, decimal);
        QCOMPARE(Bytes(img, 500, 4), bytes);
        QCOMPARE(img.ReadByte(504), 0x77);  // nothing beyond the field
        QCOMPARE(QString::fromStdString(img.ReadPackedDigits(500, 8, decimal)), readBack);
    }

    void packedDigitsReading()
    {
        CRadioImage img;
        Put(img, 10, QByteArray("\xFF\xFF", 2));
        // A field of all 0xFF reads as no digits, and reading stops at the first F nibble.
        QCOMPARE(img.ReadPackedDigits(10, 4, false), std::string());
        Put(img, 10, QByteArray("\x12\x3F", 2));
        QCOMPARE(img.ReadPackedDigits(10, 4, false), std::string("123"));
        Put(img, 20, QByteArray("\x01\x23\x4F\xFF", 4));
        QCOMPARE(img.ReadPackedDigits(20, 8, true), std::string("123.4"));
    }

    void bcdWord()
    {
        CRadioImage img;
        Put(img, 10, QByteArray("\x14\x92\x03\x00\x00\x55", 6));
        // Each BCD word is two bytes. Leading zeros are dropped (03 00 gives "300"), and an
        // all-zero word reads as empty.
        QCOMPARE(img.ReadBcdWord(10), std::string("1492"));
        QCOMPARE(img.ReadBcdWord(12), std::string("300"));
        QCOMPARE(img.ReadBcdWord(14), std::string());
    }

    void flagsAddressTheFollowingByte()
    {
        CRadioImage img;
        img.WriteByte(2, 0x02);
        // Flag access is offset by one: TestBits and SetBits at address n work on byte n + 1, and
        // byte n itself stays untouched.
        QVERIFY(img.TestBits(1, 0x02));
        QVERIFY(!img.TestBits(2, 0x02));
        img.SetBits(1, 0x40, true);
        QCOMPARE(img.ReadByte(2), 0x42);
        QCOMPARE(img.ReadByte(1), 0);
    }

    void groupsAndChannelAddresses()
    {
        CRadioImage img;
        img.SetGroupCapacity(1, 16);
        img.SetGroupCapacity(2, 10);
        // GlobalChannelNumber counts groups from 1 here: group 3 channel 0 comes after 16 + 10
        // channels, giving 26. ChannelRecordOffset counts groups from 0, so its group 2 is that
        // same channel: 336 + 26 × 25 = 986.
        QCOMPARE(img.GlobalChannelNumber(1, 5), 5);
        QCOMPARE(img.GlobalChannelNumber(3, 0), 26);
        QCOMPARE(img.ChannelRecordOffset(2, 0), 986);
        // With capacities 16 and 10, HasEmptyGroup returns 100 until both groups have a used
        // channel, and 0 after that.
        QCOMPARE(img.HasEmptyGroup(), 100);
        img.SetGroupUsed(1, 1);
        QCOMPARE(img.HasEmptyGroup(), 100);
        img.SetGroupUsed(2, 3);
        QCOMPARE(img.HasEmptyGroup(), 0);
        // A slot beyond the 255 records is not a record at all.
        img.SetGroupCapacity(3, 250);
        // With capacities 16, 10 and 250, channel 228 of the third group is global 254, the last
        // record. Channel 229 would be global 255, so the offset is -1.
        QCOMPARE(img.ChannelRecordOffset(2, 228), 336 + 25 * 254);
        QCOMPARE(img.ChannelRecordOffset(2, 229), -1);
        // Writes to a slot with no record are dropped, and reading one gives an empty frequency.
        img.WriteFrequency(2, 240, true, "146.52000");
        img.WriteChannelName(2, 240, "OVERFLOW");
        QCOMPARE(img.ReadByte(kChannelAreaEnd + 1), 0);  // nothing written past the records
        QCOMPARE(img.ReadFrequency(2, 240, true), std::string());
    }

    void frequencies()
    {
        CRadioImage img;
        img.SetGroupCapacity(1, 16);
        img.WriteFrequency(0, 3, true, "146.52000");
        const int rec = img.ChannelRecordOffset(0, 3);
        // A frequency is eight packed BCD digits: "146.52000" becomes 14 65 20 00. The RX
        // frequency is at record byte 0 and the TX frequency at byte 4.
        QCOMPARE(Bytes(img, rec, 4), QByteArray("\x14\x65\x20\x00", 4));
        QCOMPARE(img.ReadFrequency(0, 3, true), std::string("146.52000"));
        img.WriteFrequency(0, 3, false, "4x0.1");
        QCOMPARE(Bytes(img, rec + 4, 4), QByteArray("\x40\x01\x00\x00", 4));
        // An empty first byte means no frequency, whatever follows.
        Put(img, rec, QByteArray("\x00\x65\x20\x00", 4));
        // Only the first byte decides emptiness: a zero there hides the digits that follow.
        QCOMPARE(img.ReadFrequency(0, 3, true), std::string());
    }

    // Each one-bit field of a record lands on its bit of the record as radios
    // store it, and on nothing else.
    void channelFlags_data()
    {
        // Each row gives the record byte (11 or 12) and the single bit mask that the field's bits
        // must occupy.
        QTest::addColumn<RecordBits>("bits");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("mask");
        QTest::newRow("low power") << kLowPowerBits << 11 << 0x80;
        QTest::newRow("rx inverted") << kRxInvertedBits << 11 << 0x40;
        QTest::newRow("tx inverted") << kTxInvertedBits << 11 << 0x20;
        QTest::newRow("lookback") << kLookbackBits << 11 << 0x10;
        QTest::newRow("medium power") << kModelBits << 11 << 0x08;
        QTest::newRow("bclo") << kBcloBits << 11 << 0x04;
        QTest::newRow("m.idle") << kMIdleBits << 11 << 0x02;
        QTest::newRow("scr") << kScrBits << 11 << 0x01;
        QTest::newRow("narrow") << kNarrowBits << 12 << 0x08;
        QTest::newRow("super group") << kSuperGroupBits << 12 << 0x04;
        QTest::newRow("group") << kGroupCallBits << 12 << 0x02;
        QTest::newRow("individual") << kIndividualBits << 12 << 0x01;
    }
    void channelFlags()
    {
        QFETCH(RecordBits, bits);
        QFETCH(int, field);
        QFETCH(int, mask);
        CRadioImage img;
        img.SetGroupCapacity(1, 4);
        const int rec = img.ChannelRecordOffset(0, 2);
        // Writing 7 to a one-bit field sets only its bit, and the other flag byte stays 0. Reading
        // back gives 1, and writing 0 clears the bit.
        WriteRecordBits(img, 0, 2, bits, 7);
        QCOMPARE(int(img.ReadByte(rec + field)), mask);
        QCOMPARE(int(img.ReadByte(rec + (field == 11 ? 12 : 11))), 0);
        QCOMPARE(ReadRecordBits(img, 0, 2, bits), 1);
        WriteRecordBits(img, 0, 2, bits, 0);
        QCOMPARE(int(img.ReadByte(rec + field)), 0);
    }

    void signalingNibbleAndSteps()
    {
        CRadioImage img;
        img.SetGroupCapacity(1, 4);
        const int rec = img.ChannelRecordOffset(0, 1);
        // Signaling sits in the high nibble of byte 12: writing 5 over 0x0B gives 0x5B and keeps
        // the low nibble.
        img.WriteByte(rec + 12, 0x0B);
        WriteRecordBits(img, 0, 1, kSignalingBits, 5);
        QCOMPARE(int(img.ReadByte(rec + 12)), 0x5B);
        QCOMPARE(ReadRecordBits(img, 0, 1, kSignalingBits), 5);
        // A slot past the 255 records takes nothing and reads 0.
        CRadioImage full;
        // Group 1 takes every slot, so channel 0 of the second group has no record. Writing to it
        // must leave every byte of the image unchanged.
        full.SetGroupCapacity(1, kChannelSlots);
        full.SetGroupCapacity(2, 1);
        const QByteArray before = Bytes(full, 0, kImageSize);
        WriteRecordBits(full, 1, 0, kSignalingBits, 5);
        QCOMPARE(Bytes(full, 0, kImageSize), before);
        QCOMPARE(ReadRecordBits(full, 1, 0, kSignalingBits), 0);
        QCOMPARE(int(img.ReadByte(rec + 11)), 0);
        // Step codes share record byte 8: the true call lands in the high nibble and the false
        // call in the low nibble, and rewriting one keeps the other (0x13 then 0x23).
        img.WriteStepCode(0, 1, true, 1);
        img.WriteStepCode(0, 1, false, 3);
        QCOMPARE(int(img.ReadByte(rec + 8)), 0x13);
        img.WriteStepCode(0, 1, true, 2);
        QCOMPARE(int(img.ReadByte(rec + 8)), 0x23);
    }

    void scanList()
    {
        CRadioImage img;
        img.SetGroupCapacity(1, 16);
        img.SetGroupCapacity(2, 16);
        // The scan bitmap has one bit per global channel, most significant bit first: index 19 is
        // in byte 2 (19 / 8) at bit 3 from the top, which is 0x80 >> 3 = 0x10.
        img.SetScanBit(1, 3, true);  // global index 19
        QCOMPARE(int(img.ReadByte(kScanListBitmap + 2)), 0x10);
        QCOMPARE(img.TestScanBit(1, 3), 1);
        QCOMPARE(img.TestScanBit(1, 4), 0);
        img.SetScanBit(0, 0, true);
        QCOMPARE(int(img.ReadByte(kScanListBitmap)), 0x80);
        // PrepareForWrite copies the 32-byte bitmap to its second location.
        img.PrepareForWrite();
        QCOMPARE(Bytes(img, kScanListCopy, 32), Bytes(img, kScanListBitmap, 32));
    }

    void prepareForWriteCopiesHeader()
    {
        CRadioImage img;
        for (int i = 2; i <= 9; ++i) img.WriteByte(i, static_cast<std::uint8_t>(i * 3));
        // PrepareForWrite also copies header bytes 2..9 to kHeaderCopy. The pattern i × 3 makes
        // each byte distinct, so a shifted copy would fail.
        img.PrepareForWrite();
        QCOMPARE(Bytes(img, kHeaderCopy, 8), Bytes(img, At("option1.password_on"), 8));  // bytes 2..9
    }

    void nothingReachesOutsideTheImage()
    {
        CRadioImage img;
        // radioModel and alignment are members next to the image data. Setting radioModel shows
        // that edge writes and ClearRange, even with a huge count, stop at byte 9599.
        img.radioModel = 0x5A;
        img.WriteText(9596, "ABCDEFGH", 8);
        img.WriteDtmfDigits(9598, "1234", 16);
        img.WritePackedDigits(9599, "12345678", 8, false);
        img.WriteByte(9600, 1);
        // Out-of-range writes are ignored, and out-of-range reads return 0.
        img.WriteByte(-1, 1);
        img.ClearRange(9590, 20000);
        QCOMPARE(img.ReadByte(9600), 0);
        QCOMPARE(img.ReadByte(-5), 0);
        QCOMPARE(int(img.radioModel), 0x5A);
        QCOMPARE(img.alignment[0], 0);
    }

    void dataFileCheck_data()
    {
        // The capacity and used count of group g are written at 160 + 11g and 161 + 11g. A new
        // image of 9600 bytes passes.
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("capacities");
        QTest::addColumn<QList<int>>("used");
        QTest::addColumn<int>("problem");
        QTest::newRow("new image") << 9600 << QList<int>{16} << QList<int>{0} << int(ImageProblem::None);
        // Any size other than 9600 is WrongSize, including an empty buffer.
        QTest::newRow("short") << 9599 << QList<int>{16} << QList<int>{0} << int(ImageProblem::WrongSize);
        QTest::newRow("long") << 9601 << QList<int>{16} << QList<int>{0} << int(ImageProblem::WrongSize);
        QTest::newRow("empty") << 0 << QList<int>{} << QList<int>{} << int(ImageProblem::WrongSize);
        QTest::newRow("255 slots") << 9600 << QList<int>{255} << QList<int>{255} << int(ImageProblem::None);
        // Capacities summing to 256 exceed the 255 records. A used count above its group's
        // capacity (5 of 4) is GroupOverfull.
        QTest::newRow("256 slots") << 9600 << QList<int>{200, 56} << QList<int>{1, 1} << int(ImageProblem::TooManySlots);
        QTest::newRow("overfull group") << 9600 << QList<int>{16, 4} << QList<int>{3, 5} << int(ImageProblem::GroupOverfull);
    }
    void dataFileCheck()
    {
        QFETCH(int, size);
        QFETCH(QList<int>, capacities);
        QFETCH(QList<int>, used);
        QFETCH(int, problem);
        std::vector<std::uint8_t> bytes(size, 0);
        for (int g = 0; g < capacities.size(); ++g) {
            bytes[160 + 11 * g] = static_cast<std::uint8_t>(capacities[g]);
            bytes[161 + 11 * g] = static_cast<std::uint8_t>(used[g]);
        }
        const ImageCheck check = CheckImage(bytes.data(), bytes.size());
        QCOMPARE(int(check.problem), problem);
        // A description is given exactly when there is a problem.
        QCOMPARE(DescribeImageProblem(check).empty(), problem == int(ImageProblem::None));
    }
};

QTEST_GUILESS_MAIN(TestRadioImage)
#include "tst_RadioImage.moc"
