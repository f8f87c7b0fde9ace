// The Option2 page through its controls: model-dependent lists, load and save
// of every byte, the turn-off frequency, the PTT ID digits and the Memory
// Channel grid with its picker.
#include "image/SettingFields.h"
#include "pages/options/OptionDlg2.h"
#include "tests/fixtures/PageUnderTest.h"
#include "tests/fixtures/ScriptedUi.h"
#include "tests/fixtures/SettingPlaces.h"
#include "ui/GridEditor.h"
#include "ui/MSFlexGrid.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>

#include <map>
#include <memory>

using namespace k900;
using namespace k900::test;

namespace {

// Column indexes of the Memory Channel grid are taken from the page, so the tests follow its
// layout. kRangeWarning is the exact text an out-of-range frequency must produce.
constexpr int kGroupCol = COptionDlg2::kColGroup;
constexpr int kChannelCol = COptionDlg2::kColChannel;
const QString kRangeWarning = QStringLiteral("Frequency Range: 100.0 ~ 250.0 Hz");

// The PTT ID digits' bytes.
int PttIdAt()
{
    return At("option2.ptt_id");
}
// Width in bytes of the PTT ID field. pttIdDigits expects 16 bytes, with every unused byte left at
// 0xFF.
int PttIdWidth()
{
    return SettingWidth("option2.ptt_id");
}

}  // namespace

class TestOptionDlg2 : public QObject {
    Q_OBJECT
private:
    // Optional so each test can rebuild the page for a chosen model. init makes a QV30DB page,
    // MakePage replaces it, and cleanup destroys it before the next test.
    std::optional<PageUnderTest<COptionDlg2>> f;

    // Accessors that find controls by their dialog id on the current page; they are valid only
    // while f holds a page.
    CDropList* L(int id) { return List(*f->page, id); }
    QCheckBox* Box(int id) { return Ctl<QCheckBox>(*f->page, id); }
    QLineEdit* PttId() { return Ctl<QLineEdit>(*f->page, COptionDlg2::IDC_PTT_ID); }
    CNumericEdit* Frequency() { return Ctl<CNumericEdit>(*f->page, COptionDlg2::IDC_TURN_OFF_FREQUENCY); }
    CMSFlexGrid& Grid() { return f->page->MemoryGrid(); }
    QString Cell(int row, int col) { return Grid().TextMatrix(row, col); }

    // emplace destroys any earlier page first. Checking that the page became active stops a test
    // from running against a page that never came up.
    void MakePage(int model) { f.emplace(model);
        QVERIFY(f->active); }

    // An item of the open picker chosen (its popup window takes the focus
    // from the offscreen window, so the choice is made on the list itself).
    void Choose(QComboBox* picker, const QString& text)
    {
        // The picker must already have been opened by the preceding key press. The comparison also
        // proves the text exists, since findText gives -1 for a missing item and the current text
        // would then not match.
        QVERIFY(picker->isVisible());
        picker->setCurrentIndex(picker->findText(text));
        QCOMPARE(picker->currentText(), text);
    }

    // Enter on a grid cell, as a user opens its picker from the keyboard.
    void OpenCell(int row, int col)
    {
        // The grid needs focus so the Return key reaches it; the row and column select the cell
        // whose picker Return opens.
        Grid().setFocus();
        Grid().SetRow(row);
        Grid().SetCol(col);
        QTest::keyClick(&Grid(), Qt::Key_Return);
    }

    void TypeFrequency(const QString& text)
    {
        // Select-all plus Backspace empties the edit through the keyboard, so the typed text
        // replaces the old value. Moving focus to another control ends the edit, and
        // turnOffFrequency relies on that for its warning and correction.
        Frequency()->setFocus();
        Frequency()->selectAll();
        QTest::keyClick(Frequency(), Qt::Key_Backspace);
        QTest::keyClicks(Frequency(), text);
        L(COptionDlg2::IDC_PTT_ID_POSITION)->setFocus();
    }

    // Groups 1 (16 slots) and 2 (10 slots); channels 2..4 programmed in group 2.
    void TwoGroups()
    {
        // Memory slots count on from group 1's 16 slots, so group 2 channel 3 is slot 16 + 3 = 19,
        // the value the tests below store and expect.
        CRadioImage& image = f->host.image;
        image.SetGroupCapacity(2, 10);
        Program(image, 1, 1);
        for (int c = 2; c <= 4; ++c) Program(image, 2, c);
    }

private slots:
    // Every test starts from a QV30DB page unless it calls MakePage with another model.
    void init()
    {
        MakePage(kQV30DB);
    }

    void cleanup()
    {
        // Destroying the page and its host after each test keeps control and image state out of
        // the next test.
        f.reset();
    }

    void modelDecidesCheckIntervalAndTurnOffCode_data()
    {
        // For each model: the last and the default Check Interval item, and how many Turn-off Code
        // choices exist. Three choices also means the frequency edit and its label are shown.
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("lastInterval");
        QTest::addColumn<QString>("defaultInterval");
        QTest::addColumn<int>("turnOffCodes");
        QTest::newRow("QV30DB") << int(kQV30DB) << "1800" << "150" << 2;
        QTest::newRow("QU30DB") << int(kQU30DB) << "1800" << "150" << 2;
        QTest::newRow("QV30DA") << int(kQV30DA) << "300" << "25" << 2;
        QTest::newRow("QV30NA") << int(kQV30NA) << "300" << "25" << 3;
        QTest::newRow("QU30NA") << int(kQU30NA) << "300" << "25" << 3;
    }

    void modelDecidesCheckIntervalAndTurnOffCode()
    {
        QFETCH(int, model);
        QFETCH(int, turnOffCodes);
        MakePage(model);
        CDropList* interval = L(COptionDlg2::IDC_CHECK_INTERVAL);
        // Every model has 60 interval items; only the texts differ, ending at 1800 with default
        // 150, or at 300 with default 25.
        QCOMPARE(interval->count(), 60);
        QTEST(interval->itemText(59), "lastInterval");
        QTEST(interval->currentText(), "defaultInterval");
        QCOMPARE(L(COptionDlg2::IDC_TURN_OFF_CODE)->count(), turnOffCodes);
        QCOMPARE(Frequency()->isVisible(), turnOffCodes == 3);
        QCOMPARE(Ctl<QLabel>(*f->page, COptionDlg2::IDC_TURN_OFF_FREQUENCY_LABEL)->isVisible(), turnOffCodes == 3);

        // Index 59 is stored as 59 whatever it stands for.
        Pick(L(COptionDlg2::IDC_LONE_WORKER), QStringLiteral("ON"));
        Pick(interval, interval->itemText(59));
        f->page->SaveToImage();
        QCOMPARE(int(f->host.image.ReadByte(At("option2.check_interval"))), 59);
    }

    void newConfigurationSavesItsDefaults()
    {
        // List sizes and end items of a new configuration. Save On has 196 items ending at "2.00",
        // grid row 0 is the header, and column 0 names the rows.
        QCOMPARE(L(COptionDlg2::IDC_SAVE_ON)->count(), 196);
        QCOMPARE(L(COptionDlg2::IDC_SAVE_ON)->itemText(195), QStringLiteral("2.00"));
        QCOMPARE(L(COptionDlg2::IDC_SAVE_DELAY)->count(), 100);
        QCOMPARE(L(COptionDlg2::IDC_CLEAR_TIME)->count(), 20);
        QCOMPARE(L(COptionDlg2::IDC_PTT_ID_TYPE)->count(), 13);
        QCOMPARE(L(COptionDlg2::IDC_PTT_ID_TYPE)->itemText(12), QStringLiteral("5TONE-USER"));
        QCOMPARE(Cell(0, kGroupCol), QStringLiteral("Group"));
        QCOMPARE(Cell(4, 0), QStringLiteral("MEM 4"));

        // The image before saving is copied, then only the listed bytes are set to the defaults
        // the save must write. The whole-image comparison therefore proves the save changes no
        // other byte.
        QByteArray expected = Bytes(f->host.image, 0, kImageSize);
        f->page->SaveToImage();
        // The turn-off frequency bytes read as big-endian words: 0x1000 for 100.0 Hz, and 0x1388,
        // which is 5000, the period turnOffFrequency expects for 100 Hz.
        for (const auto& [offset, value] : std::initializer_list<std::pair<int, int>>{
                 {At("option2.power_save"), 0x04}, {At("option2.channel_display"), 0x0C},
                 {At("option2.save_on_time"), 35}, {At("option2.save_off_time"), 15},
                 {At("option2.save_delay_time"), 49}, {At("option2.clear_time"), 2},
                 {At("option2.check_interval"), 4}, {At("option2.warning_duration"), 2},
                 {At("option2.power_on_beep"), 0x0F}, {At("option2.ptt_id_type"), 0x08},
                 {At("option2.turn_off_frequency", 0), 0x10}, {At("option2.turn_off_frequency", 1), 0x00},
                 {At("option2.turn_off_frequency", 2), 0x13}, {At("option2.turn_off_frequency", 3), 0x88}})
            expected[offset] = char(value);
        QCOMPARE(Bytes(f->host.image, 0, kImageSize), expected);
    }

    void everyOptionChangedSurvivesLoadAndSave()
    {
        // QV30NA is used because it has the third Turn-off Code choice, "User", and the frequency
        // edit.
        MakePage(kQV30NA);
        CRadioImage& image = f->host.image;
        TwoGroups();
        // optionByte2, optionByte3 and the type byte hold bits of several settings, so they are
        // later compared through masks rather than whole.
        const int optionByte2 = At("option2.power_save"), optionByte3 = At("option2.tx_delay");
        const int typeByte = At("option2.ptt_id_type");
        const int lastMemory = At("option2.memory_channels[3]");
        // Memory slot values count across groups: 19 is group 2 channel 3 (16 + 3), 2 is group 1
        // channel 2, and 200 lies past both groups.
        const std::pair<int, int> bytes[] = {
            {optionByte2, 0xFB},   // power save off, the others' bits set
            {optionByte3, 0xFF},   // lone worker, EOT, 134.4 Hz, TX delay, roger beep, clear to talk, Option1's bits
            {At("option2.channel_display"), 3 | (7 << 2) | 0x20}, {At("option2.save_on_time"), 195},
            {At("option2.save_off_time"), 0}, {At("option2.save_delay_time"), 99}, {At("option2.clear_time"), 19},
            {At("option2.check_interval"), 59}, {At("option2.warning_duration"), 59},
            // group 2 ch 3, empty, group 1 ch 2, beyond
            {At("option2.memory_channels[0]"), 19}, {At("option2.memory_channels[1]"), 0},
            {At("option2.memory_channels[2]"), 2}, {lastMemory, 200},
            {At("option2.power_on_beep"), 0x05}, {typeByte, (14 << 3) | 0x05},
            {At("option2.turn_off_frequency", 0), 0x13}, {At("option2.turn_off_frequency", 1), 0x44}};
        for (const auto& [offset, value] : bytes) image.WriteByte(offset, static_cast<std::uint8_t>(value));
        // For 5-tone types the digits are packed two per byte, so "12E4" takes the bytes 0x12 and
        // 0xE4, as pttIdDigits shows.
        image.WritePackedDigits(PttIdAt(), "12E4", PttIdWidth(), false);
        // The image as loaded is kept, to compare the saved bytes against.
        const QByteArray loaded = Bytes(image, 0, kImageSize);

        f->page->LoadFromImage();
        QCOMPARE(L(COptionDlg2::IDC_TURN_OFF_CODE)->currentText(), QStringLiteral("User"));
        // The frequency bytes 0x13 and 0x44 show as 134.4, the same digits in BCD.
        QCOMPARE(Frequency()->text(), QStringLiteral("134.4"));
        QCOMPARE(L(COptionDlg2::IDC_PTT_ID_TYPE)->currentText(), QStringLiteral("5TONE-USER"));
        QCOMPARE(PttId()->text(), QStringLiteral("12E4"));
        QCOMPARE(L(COptionDlg2::IDC_CHANNEL_DISPLAY)->currentText(), QStringLiteral("Ch. No."));
        QCOMPARE(L(COptionDlg2::IDC_CHECK_INTERVAL)->currentText(), QStringLiteral("300"));
        QVERIFY(L(COptionDlg2::IDC_CHECK_INTERVAL)->isEnabled());
        QVERIFY(!L(COptionDlg2::IDC_SAVE_ON)->isEnabled());
        QVERIFY(L(COptionDlg2::IDC_CLEAR_TIME)->isEnabled());
        QCOMPARE(L(COptionDlg2::IDC_CLEAR_TIME)->currentText(), QStringLiteral("2.0"));
        QVERIFY(Box(1088)->isChecked() && !Box(1210)->isChecked() && Box(1211)->isChecked() && !Box(1212)->isChecked());
        // Expected Group and Channel cells of rows 1 to 4, in pairs: slot 19 gives group 2 channel
        // 3, slots 0 and 200 give empty rows, and slot 2 gives group 1 channel 2.
        const QStringList rows = {"2", "3", "", "", "1", "2", "", ""};
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(Cell(r + 1, kGroupCol), rows[2 * r]);
            QCOMPARE(Cell(r + 1, kChannelCol), rows[2 * r + 1]);
        }
        QVERIFY(f->page->IsMemoryChannel(2, 3));
        QVERIFY(f->page->IsMemoryChannel(1, 2));
        // Group 1 channel 3 is in no row, so the query answers false for it.
        QVERIFY(!f->page->IsMemoryChannel(1, 3));

        // Turn every bit of the page over; the save writes them back, except
        // the 134.4 Hz bit which "User" leaves alone and the row beyond the groups.
        const std::map<int, int> masks = {{optionByte2, 0x04}, {optionByte3, 0xFC}, {typeByte, 0xF8}};
        std::vector<int> saved;
        for (const auto& [offset, value] : bytes) saved.push_back(offset);
        // Each byte is flipped from its loaded value: through its mask for shared bytes, in full
        // for the others. The page's controls are then the only source from which the save can
        // restore the value.
        for (int offset : saved) {
            const auto mask = masks.find(offset);
            image.WriteByte(offset, std::uint8_t(loaded[offset]) ^ (mask == masks.end() ? 0xFF : mask->second));
        }
        const OwnedBits tone = BitsOf("option2.turn_off_code");
        // The turn-off code bits are flipped on their own, so the save must rewrite them from the
        // "User" choice shown.
        image.WriteByte(tone.offset, image.ReadByte(tone.offset) ^ tone.mask);
        // The PTT ID bytes are cleared, so matching bytes after the save can only come from the
        // edit's "12E4".
        image.ClearRange(PttIdAt(), PttIdAt() + PttIdWidth() - 1);
        f->page->SaveToImage();
        for (int offset : saved)
            if (offset != lastMemory)
                QVERIFY2(image.ReadByte(offset) == std::uint8_t(loaded[offset]), qPrintable(QString::number(offset)));
        // Slot 200, which the page could not show, is written back as 0, the empty-row value.
        QCOMPARE(int(image.ReadByte(lastMemory)), 0);
        QCOMPARE(Bytes(image, PttIdAt(), 8), loaded.mid(PttIdAt(), 8));
        // The test never wrote the period word. The save computes it from 134.4 Hz: 500000 / 134.4
        // ≈ 3720, the same ratio as in every row of turnOffFrequency.
        QCOMPARE(image.ReadWord(At("option2.turn_off_frequency", 2)), 3720);
    }

    void turnOffFrequency_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<int>("bcd");
        QTest::addColumn<int>("period");
        // Out-of-range input is replaced by 100.0 and a warning is shown; an emptied edit stores
        // zero in both words. The bcd column is the frequency digits read as one word, so 134.4
        // gives 0x1344.
        QTest::newRow("134.4") << "134.4" << "134.4" << false << 0x1344 << 3720;
        QTest::newRow("lowest") << "100" << "100.0" << false << 0x1000 << 5000;
        QTest::newRow("highest") << "250.0" << "250.0" << false << 0x2500 << 2000;
        QTest::newRow("below the range") << "99.9" << "100.0" << true << 0x1000 << 5000;
        QTest::newRow("above the range") << "250.1" << "100.0" << true << 0x1000 << 5000;
        QTest::newRow("emptied") << "" << "" << false << 0x0000 << 0;
    }

    void turnOffFrequency()
    {
        QFETCH(QString, typed);
        QFETCH(bool, warned);
        MakePage(kQV30NA);
        // TX Delay is clicked to enable the Turn-off Code list and the frequency edit, which
        // enablingRules shows are disabled otherwise.
        Box(COptionDlg2::IDC_TX_DELAY)->click();
        Pick(L(COptionDlg2::IDC_TURN_OFF_CODE), QStringLiteral("User"));
        TypeFrequency(typed);
        QTEST(Frequency()->text(), "shown");
        // Exactly one message carrying the range text must have been shown, or none at all.
        QCOMPARE(f->ui.Texts(), warned ? QStringList{kRangeWarning} : QStringList{});
        if (warned) QCOMPARE(f->ui.messages[0].caption, QStringLiteral("Warning"));
        f->page->SaveToImage();
        QTEST(f->host.image.ReadWord(At("option2.turn_off_frequency", 0)), "bcd");
        QTEST(f->host.image.ReadWord(At("option2.turn_off_frequency", 2)), "period");
        // After the save, every bit of user.mask must be set at user.offset, as the "User" choice
        // requires.
        const OwnedBits user = BitsOf("option2.turn_off_code", 1);
        QCOMPARE(int(f->host.image.ReadByte(user.offset) & user.mask), int(user.mask));
    }

    void pttIdDigits_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("stored");  // the 16 bytes of option2.ptt_id
        // DTMF stores one character per byte, while 5-tone types pack two digits per byte, and
        // unused bytes stay 0xFF. The code column is the type's value in the upper five bits of
        // the type byte.
        QTest::newRow("DTMF") << "DTMF" << "*0#" << "" << "*0#" << 1
                              << QByteArray("\x0A\x00\x0B", 3) + QByteArray(13, '\xFF');
        // Typed and pasted text pass the same filter. Here 'e', '-' and 'f' are dropped and 'b'
        // becomes 'B'. In "5-tone filtered", '*', 'f' and '#' are dropped and the result stops at
        // 8 digits.
        QTest::newRow("DTMF filtered") << "DTMF" << "1eA" << "b-*9f" << "1AB*9" << 1
                                       << QByteArray("\x01\x0C\x0D\x0A\x09", 5) + QByteArray(11, '\xFF');
        QTest::newRow("5TONE-EEA") << "5TONE-EEA" << "12e4" << "" << "12E4" << 11
                                   << QByteArray("\x12\xE4", 2) + QByteArray(14, '\xFF');
        QTest::newRow("5-tone filtered") << "5TONE-CCIR1" << "1*" << "2f3#456789" << "12345678" << 8
                                         << QByteArray("\x12\x34\x56\x78", 4) + QByteArray(12, '\xFF');
    }

    void pttIdDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, type);
        QFETCH(int, code);
        Pick(L(COptionDlg2::IDC_PTT_ID_TYPE), type);
        PttId()->setFocus();
        QTest::keyClicks(PttId(), typed);
        if (!pasted.isEmpty()) {
            QGuiApplication::clipboard()->setText(pasted);
            PttId()->paste();
        }
        QTEST(PttId()->text(), "shown");
        const int typeByte = At("option2.ptt_id_type");
        // The low three bits are preset to 0x07, so the check proves the save replaces only the
        // upper bits with the type code.
        f->host.image.WriteByte(typeByte, 0x07);
        f->page->SaveToImage();
        QCOMPARE(int(f->host.image.ReadByte(typeByte)), (code << 3) | 0x07);
        QTEST(Bytes(f->host.image, PttIdAt(), PttIdWidth()), "stored");
    }

    void pttIdTypeChangeEmptiesTheDigits()
    {
        PttId()->setText(QStringLiteral("1234"));
        Pick(L(COptionDlg2::IDC_PTT_ID_TYPE), QStringLiteral("5TONE-ZVEI1"));
        // Changing the type clears the digits. The 5-tone edit then accepts at most 8 typed
        // digits.
        QVERIFY(PttId()->text().isEmpty());
        QTest::keyClicks(PttId(), QStringLiteral("1234567890"));
        QCOMPARE(PttId()->text(), QStringLiteral("12345678"));
    }

    void longFiveToneIdFromTheRadioIsKept()
    {
        f->host.image.WriteByte(At("option2.ptt_id_type"), 5 << 3);
        // A 15-digit ID, longer than the 8 digits the edit takes from typing, must load in full
        // and be saved back unchanged after its bytes are cleared.
        f->host.image.WritePackedDigits(PttIdAt(), "0123456789ABCDE", PttIdWidth(), false);
        f->page->LoadFromImage();
        QCOMPARE(PttId()->text(), QStringLiteral("0123456789ABCDE"));
        f->host.image.ClearRange(PttIdAt(), PttIdAt() + PttIdWidth() - 1);
        f->page->SaveToImage();
        QCOMPARE(f->host.image.ReadPackedDigits(PttIdAt(), PttIdWidth(), false), std::string("0123456789ABCDE"));
    }

    void memoryChannelPicker()
    {
        TwoGroups();
        f->page->LoadFromImage();
        QComboBox* picker = f->page->MemoryPicker();

        // The Channel cell of a row without a group opens nothing.
        OpenCell(1, kChannelCol);
        QVERIFY(!picker->isVisible());

        // Group 1 holds channel 1 and group 2 holds channels 2..4, so the group picker offers
        // None, 1 and 2, with None current for an empty row.
        OpenCell(1, kGroupCol);
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->count(), 3);
        QCOMPARE(picker->itemText(2), QStringLiteral("2"));
        QCOMPARE(picker->currentText(), QStringLiteral("None"));
        Choose(picker, QStringLiteral("2"));
        QCOMPARE(Cell(1, kGroupCol), QStringLiteral("2"));
        QCOMPARE(Cell(1, kChannelCol), QStringLiteral("2"));  // the group's first programmed channel
        QTest::keyClick(picker, Qt::Key_Return);
        QVERIFY(!picker->isVisible());

        OpenCell(1, kChannelCol);
        QCOMPARE(picker->count(), 3);
        QCOMPARE(picker->currentText(), QStringLiteral("2"));
        Choose(picker, QStringLiteral("3"));
        // Escape closes the picker but keeps the channel already chosen, as both the cell and
        // IsMemoryChannel show.
        QTest::keyClick(picker, Qt::Key_Escape);
        QCOMPARE(Cell(1, kChannelCol), QStringLiteral("3"));
        QVERIFY(f->page->IsMemoryChannel(2, 3));

        // The same channel may stand in two rows; "None" empties a row.
        OpenCell(2, kGroupCol);
        // Choosing group 1 fills in its only programmed channel, 1, while row 1 still holds group
        // 2 channel 3.
        Choose(picker, QStringLiteral("1"));
        QCOMPARE(Cell(2, kChannelCol), QStringLiteral("1"));
        QTest::keyClick(picker, Qt::Key_Return);
        OpenCell(3, kGroupCol);
        Choose(picker, QStringLiteral("2"));
        QTest::keyClick(picker, Qt::Key_Return);
        // Reopening shows the row's current group; "None" then clears both cells of the row.
        OpenCell(3, kGroupCol);
        QCOMPARE(picker->currentText(), QStringLiteral("2"));
        Choose(picker, QStringLiteral("None"));
        QTest::keyClick(picker, Qt::Key_Return);
        QCOMPARE(Cell(3, kGroupCol), QString());
        QCOMPARE(Cell(3, kChannelCol), QString());

        // Delete empties the row it is pressed on.
        OpenCell(4, kGroupCol);
        Choose(picker, QStringLiteral("2"));
        QTest::keyClick(picker, Qt::Key_Return);
        // Delete acts on the current row, here row 4 of the group column.
        Grid().SetRow(4);
        QTest::keyClick(&Grid(), Qt::Key_Delete);
        QCOMPARE(Cell(4, kGroupCol), QString());

        f->page->SaveToImage();
        // Row 1 holds group 2 channel 3, slot 16 + 3 = 19 (0x13). Row 2 holds group 1 channel 1
        // (0x01). The emptied rows 3 and 4 store 0.
        QCOMPARE(Bytes(f->host.image, At("option2.memory_channels[0]"), 4), QByteArray("\x13\x01\x00\x00", 4));
    }

    void groupWithoutProgrammedChannelsNamesNoChannel()
    {
        // Group 2 counts a channel but holds none: its row must not point
        // at the last channel of group 1.
        f->host.image.SetGroupCapacity(2, 10);
        f->host.image.SetGroupUsed(2, 1);
        f->page->LoadFromImage();
        OpenCell(1, kGroupCol);
        Choose(f->page->MemoryPicker(), QStringLiteral("2"));
        QCOMPARE(Cell(1, kChannelCol), QString());
        f->page->SaveToImage();
        // 0 is the empty-row value, the same as for rows cleared with "None" or Delete.
        QCOMPARE(int(f->host.image.ReadByte(At("option2.memory_channels[0]"))), 0);
    }

    void enablingRules()
    {
        // Each click or pick is checked against the controls it enables or disables. The second TX
        // Delay click proves the rule also works in reverse.
        Box(COptionDlg2::IDC_CLEAR_TO_TALK)->click();
        QVERIFY(L(COptionDlg2::IDC_CLEAR_TIME)->isEnabled());
        Box(COptionDlg2::IDC_TX_DELAY)->click();
        QVERIFY(L(COptionDlg2::IDC_TURN_OFF_CODE)->isEnabled() && Frequency()->isEnabled());
        Box(COptionDlg2::IDC_TX_DELAY)->click();
        QVERIFY(!L(COptionDlg2::IDC_TURN_OFF_CODE)->isEnabled() && !Frequency()->isEnabled());
        Pick(L(COptionDlg2::IDC_LONE_WORKER), QStringLiteral("ON"));
        QVERIFY(L(COptionDlg2::IDC_CHECK_INTERVAL)->isEnabled() && L(COptionDlg2::IDC_WARNING_DURATION)->isEnabled());
        Pick(L(COptionDlg2::IDC_POWER_SAVE), QStringLiteral("OFF"));
        QVERIFY(!L(COptionDlg2::IDC_SAVE_ON)->isEnabled() && !L(COptionDlg2::IDC_SAVE_DELAY)->isEnabled());
    }

    void typedClearTimeMustBeAnItem_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        // The expected indexes fit items that step by 0.1 from 0.1, so the index is tenths minus
        // one: 1.5 gives 14, 0.7 gives 6, and 2.0 gives 19. Text that is not an item leaves 0.3,
        // index 2, the new-configuration default.
        QTest::newRow("an item") << "1.5" << "1.5" << 14;
        QTest::newRow("an item written otherwise") << "0.70" << "0.7" << 6;
        QTest::newRow("not an item") << "2.5" << "0.3" << 2;
        QTest::newRow("no number") << "x" << "0.3" << 2;
    }

    void typedClearTimeMustBeAnItem()
    {
        // Clear To Talk is clicked so Clear Time is enabled; focus moves away afterwards to end
        // the typing.
        Box(COptionDlg2::IDC_CLEAR_TO_TALK)->click();
        CDropList* clearTime = L(COptionDlg2::IDC_CLEAR_TIME);
        clearTime->setFocus();
        clearTime->lineEdit()->selectAll();
        QFETCH(QString, typed);
        QTest::keyClicks(clearTime->lineEdit(), typed);
        L(COptionDlg2::IDC_PTT_ID_POSITION)->setFocus();
        QTEST(clearTime->currentText(), "shown");
        f->page->SaveToImage();
        QTEST(int(f->host.image.ReadByte(At("option2.clear_time"))), "stored");
    }
};

QTEST_MAIN(TestOptionDlg2)
#include "tst_OptionDlg2.moc"
