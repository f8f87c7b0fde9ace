// The DTMF page through its controls, with its own image.
#include "pages/signaling/CodeListGrid.h"
#include "pages/signaling/DTMFDlg.h"
#include "pages/signaling/SelcallActionGroup.h"
#include "tests/fixtures/ImageBytes.h"
#include "tests/fixtures/PageUnderTest.h"
#include "tests/fixtures/SettingPlaces.h"
#include "ui/GridEditor.h"

#include <QtTest>
#include <QCheckBox>
#include <QComboBox>

using namespace k900;
using namespace k900::test;

namespace {

// Builds count copies of c. The tests use it for the 0xFF filler of an unused code and for the
// zero bytes of an empty text or flag set.
QByteArray Filled(int count, char c)
{
    return QByteArray(count, c);
}

}  // namespace

class TestDTMFDlg : public QObject {
    Q_OBJECT
private:
    // A new page on a new image for each test: init emplaces it and cleanup resets it, so no test
    // sees another test's edits.
    std::optional<PageUnderTest<CDTMFDlg>> f;
    // Lets the data-driven tests run the same steps on either grid, with rx choosing the receive
    // list.
    CCodeListGrid& List(bool rx) { return rx ? f->page->RxList() : f->page->TxList(); }

private slots:
    void init()
    {
        f.emplace();
        // The fixture must have started before any test touches the page; if it did not, the test
        // stops here.
        QVERIFY(f->active);
    }
    void cleanup() { f.reset(); }

    void newConfigurationShowsAndSavesTheDefaults()
    {
        QCOMPARE(f->page->SignalingOperation()->currentText(), QStringLiteral("Selcall"));
        QCOMPARE(f->page->SelcallActions().CodeSquelch()->currentText(), QStringLiteral("ON"));
        QVERIFY(f->page->SelcallActions().Led()->isEnabled());
        QCOMPARE(f->page->TimeList(CDTMFDlg::kMark)->currentText(), QStringLiteral("0.10"));
        // itemText reads an entry whatever is selected, so these lines check the lists' contents:
        // item 25 of TX Hold is "3.0" and item 20 of First Tone Delay is "1.00".
        QCOMPARE(f->page->TimeList(CDTMFDlg::kTxHold)->itemText(25), QStringLiteral("3.0"));
        QCOMPARE(f->page->TimeList(CDTMFDlg::kFirstToneDelay)->itemText(20), QStringLiteral("1.00"));
        QCOMPARE(f->page->TxList().Grid().TextMatrix(0, 2), QStringLiteral("Text"));
        // Row 0 is the header row and column 0 numbers the rows, so grid row 8 is the eighth code.
        QCOMPARE(f->page->RxList().Grid().TextMatrix(8, 0), QStringLiteral("8"));
        QCOMPARE(f->page->RxList().Grid().TextMatrix(0, 7), QStringLiteral("Revive"));

        // Filling the byte with 0xFF shows that the save rewrites all of it. 0x84 is the Channel
        // Scan No 16 shifted left by 3 (0x80) plus a default 0x04 bit, and nothing of the 0xFF is
        // left.
        PutByteOf(f->Image(), "dtmf.side_tone", 0xFF);  // with the flags beside it and the Channel Scan No
        // A stale code sits under the empty first TX row, so the save must overwrite it with the
        // empty row's bytes.
        PutByteOf(f->Image(), "dtmf.tx_codes[0].code", 0x05);
        // The save takes the Channel Scan No from the host, not from the image.
        f->host.storedChannelScanNo = 16;
        f->page->SaveToImage();
        QCOMPARE(SettingBytes(f->Image(), "dtmf.side_tone", "dtmf.remind_time"),
                 QByteArray("\x84\x08\x00\x00\x00\x05\x05\x00\x00", 9));
        // An empty TX row is 16 bytes of 0xFF for its code followed by 8 zero bytes of text.
        QCOMPARE(SettingBytes(f->Image(), "dtmf.tx_codes[0].code", "dtmf.tx_codes[0].text"),
                 Filled(16, '\xFF') + Filled(8, 0));
        // An RX row runs 25 bytes from its code to its led byte: 16 of 0xFF, then 9 zero bytes for
        // its text and actions.
        QCOMPARE(SettingBytes(f->Image(), "dtmf.rx_codes[7].code", "dtmf.rx_codes[7].led"),
                 Filled(16, '\xFF') + Filled(9, 0));
    }

    void codeAndLabelEnteredInARow_data()
    {
        QTest::addColumn<bool>("rx");
        QTest::addColumn<QString>("entry");
        QTest::newRow("TX row 3") << false << "dtmf.tx_codes[2].";
        QTest::newRow("RX row 3") << true << "dtmf.rx_codes[2].";
    }
    void codeAndLabelEnteredInARow()
    {
        QFETCH(bool, rx);
        QFETCH(QString, entry);
        // The setting names are the row's prefix plus the field, for example
        // "dtmf.rx_codes[2].code".
        const std::string code = entry.toStdString() + "code", text = entry.toStdString() + "text";
        CCodeListGrid& list = List(rx);
        // Letters turn upper case, characters a code cannot hold are swallowed.
        TypeOnGrid(list.Grid(), list.Edit(), 3, 1, QStringLiteral("12*#xaeB"));
        QCOMPARE(list.Cell(3, 1), QStringLiteral("12*#AB"));
        // A code typed into a row without a text gives the row the label "DTMF" plus the row
        // number.
        QCOMPARE(list.Cell(3, 2), QStringLiteral("DTMF 3"));
        // An RX row that gains a code gets its five flag cells, columns 3 to 7, all set to OFF.
        if (rx)
            for (int c = 3; c <= 7; ++c) QCOMPARE(list.Cell(3, c), QStringLiteral("OFF"));
        f->page->SaveToImage();
        // Each character takes one byte: 1 and 2 become 0x01 and 0x02, then *, #, A and B become
        // 0x0A to 0x0D, and 0xFF fills the rest of the 16 bytes.
        QCOMPARE(SettingBytes(f->Image(), code), QByteArray("\x01\x02\x0A\x0B\x0C\x0D", 6) + Filled(10, '\xFF'));
        // The label is padded with zero bytes to 8.
        QCOMPARE(SettingBytes(f->Image(), text), QByteArray("DTMF 3\0\0", 8));

        // A label of its own and a flag stay when a new code comes.
        EditCell(list.Grid(), list.Edit(), 3, 2, QStringLiteral("Base st1"));
        // Enter on a flag cell toggles it, here column 3 from OFF to ON, and the save writes that
        // as 0x01 in the led byte.
        if (rx) PressEnter(list.Grid(), 3, 3);
        EditCell(list.Grid(), list.Edit(), 3, 1, QStringLiteral("9"));
        QCOMPARE(list.Cell(3, 1), QStringLiteral("9"));
        QCOMPARE(list.Cell(3, 2), QStringLiteral("Base st1"));
        f->page->SaveToImage();
        // A shorter code must leave no digit of the longer one: "9" is 0x09 followed directly by
        // 0xFF.
        QCOMPARE(SettingBytes(f->Image(), code).left(2), QByteArray("\x09\xFF", 2));
        // An 8-character label fills all 8 bytes, with no zero after it.
        QCOMPARE(SettingBytes(f->Image(), text), QByteArray("Base st1", 8));
        if (rx) QCOMPARE(ByteOf(f->Image(), entry.toStdString() + "led"), 0x01);  // the row's actions

        // The saved rows come back.
        f->page->SetDefaults();
        // SetDefaults empties the page first, so what shows after the load can come only from the
        // saved image.
        f->page->LoadFromImage();
        QCOMPARE(list.Cell(3, 1), QStringLiteral("9"));
        QCOMPARE(list.Cell(3, 2), QStringLiteral("Base st1"));
        // TX rows have no flag cells, so column 3 stays empty there.
        QCOMPARE(list.Cell(3, 3), rx ? QStringLiteral("ON") : QString());
    }

    void editsThatChangeNothing()
    {
        CCodeListGrid& list = f->page->TxList();
        TypeOnGrid(list.Grid(), list.Edit(), 2, 1, QStringLiteral("123"));
        // Escape drops the typed 456, and the cell keeps 123.
        EditCell(list.Grid(), list.Edit(), 2, 1, QStringLiteral("456"), Qt::Key_Escape);
        // After the cancel, the editor holds no pending key.
        QCOMPARE(list.Editor().KeyMarker(), int(CGridEditor::kNoKey));
        // Emptying the code is refused. Only the Delete key clears a code, and it clears the whole
        // row with it.
        EditCell(list.Grid(), list.Edit(), 2, 1, QString());                     // emptied
        EditCell(list.Grid(), list.Edit(), 2, 2, QString());                     // label cannot be blanked
        QCOMPARE(list.Cell(2, 1), QStringLiteral("123"));
        QCOMPARE(list.Cell(2, 2), QStringLiteral("DTMF 2"));
        // Each of these edits closes the editor.
        QVERIFY(!list.Edit().isVisible());
        // Pasted text keeps only what a code can hold.
        PressEnter(list.Grid(), 2, 1);
        list.Edit().clear();
        // insert puts the whole text in at once, as a paste would. The cell still keeps only 9, #
        // and C, with the c upper-cased.
        list.Edit().insert(QStringLiteral("9z#c"));
        QTest::keyClick(&list.Edit(), Qt::Key_Return);
        QCOMPARE(list.Cell(2, 1), QStringLiteral("9#C"));
        // A row without a code opens only its Code cell; a typed 'e' begins nothing.
        PressEnter(list.Grid(), 4, 2);
        QVERIFY(!list.Edit().isVisible());
        GoTo(list.Grid(), 4, 1);
        // 'e' is not a code character, so typing it on a Code cell starts no edit.
        QTest::keyClicks(&list.Grid(), QStringLiteral("e"));
        QVERIFY(!list.Edit().isVisible());
        QCOMPARE(list.Cell(4, 2), QString());
    }

    void stunAndReviveExcludeEachOther()
    {
        CCodeListGrid& list = f->page->RxList();
        TypeOnGrid(list.Grid(), list.Edit(), 1, 1, QStringLiteral("5"));
        // Row 1 is given a code first, because a row's flags only take presses once it has one.
        PressEnter(list.Grid(), 1, 7);  // Revive ON
        QCOMPARE(list.Cell(1, 7), QStringLiteral("ON"));
        PressEnter(list.Grid(), 1, 6);  // Stun ON turns Revive OFF
        QCOMPARE(list.Cell(1, 6), QStringLiteral("ON"));
        QCOMPARE(list.Cell(1, 7), QStringLiteral("OFF"));
        f->page->SaveToImage();
        // Only the Stun bit, 0x10, is set in the row's action byte, because Revive was cleared
        // when Stun came on.
        QCOMPARE(ByteOf(f->Image(), "dtmf.rx_codes[0].stun"), 0x10);  // the row's actions
        // The exclusion works both ways: turning Revive on turns Stun off.
        PressEnter(list.Grid(), 1, 7);
        QCOMPARE(list.Cell(1, 6), QStringLiteral("OFF"));
        // A row without a code has no flags to toggle.
        PressEnter(list.Grid(), 2, 4);
        // Row 2 has no code, so its flag cell stays blank instead of turning ON.
        QCOMPARE(list.Cell(2, 4), QString());
    }

    void deleteEmptiesTheRow()
    {
        CCodeListGrid& list = f->page->RxList();
        TypeOnGrid(list.Grid(), list.Edit(), 5, 1, QStringLiteral("77"));
        PressEnter(list.Grid(), 5, 3);
        // Delete on any cell of a row, here a flag cell, clears the row's code, label and every
        // flag.
        PressDelete(list.Grid(), 5, 4);
        for (int c = 1; c <= 7; ++c) QCOMPARE(list.Cell(5, c), QString());
        f->page->SaveToImage();
        // The cleared row is saved exactly as a row that was never used.
        QCOMPARE(SettingBytes(f->Image(), "dtmf.rx_codes[4].code", "dtmf.rx_codes[4].led"),
                 Filled(16, '\xFF') + Filled(9, 0));
    }

    void aniDisablesTheSelcallActions_data()
    {
        QTest::addColumn<bool>("byLoading");
        QTest::newRow("chosen") << false;
        QTest::newRow("loaded") << true;
    }
    void aniDisablesTheSelcallActions()
    {
        QFETCH(bool, byLoading);
        // In the chosen row, this turns the LED on next to the default Code Squelch ON, so both
        // rows save 0x09. In the loaded row, the load overwrites this change.
        f->page->SelcallActions().Led()->setCurrentIndex(1);
        if (byLoading) {
            PutByteOf(f->Image(), "dtmf.signaling_operation", 0x03);  // ANI, Side Tone and Transponder
            PutByteOf(f->Image(), "dtmf.led_blinking", 0x09);         // LED and Code Squelch
            f->page->LoadFromImage();
            QVERIFY(f->page->SideTone()->isChecked());
        } else {
            // Item 0 of the operation list is ANI.
            f->page->SignalingOperation()->setCurrentIndex(0);
        }
        QCOMPARE(f->page->SignalingOperation()->currentText(), QStringLiteral("ANI"));
        // Under ANI, all four Selcall action lists are disabled, whether the operation was chosen
        // or loaded.
        for (QComboBox* list : {f->page->SelcallActions().Led(), f->page->SelcallActions().Icon(),
                                f->page->SelcallActions().Alert(), f->page->SelcallActions().CodeSquelch()})
            QVERIFY(!list->isEnabled());
        f->page->SaveToImage();
        // ReadSettingField reads the operation field alone, without the flag bits that share its
        // byte. ANI reads as 0.
        QCOMPARE(ReadSettingField(f->Image(), "dtmf.signaling_operation"), 0);
        // The disabled lists still save the values they hold.
        QCOMPARE(ByteOf(f->Image(), "dtmf.led_blinking"), 0x09);

        f->page->SignalingOperation()->setCurrentIndex(1);
        // Going back to item 1, Selcall, enables the actions again.
        QVERIFY(f->page->SelcallActions().Alert()->isEnabled());
    }

    // A timing byte that no item of its list stands for shows no item, and
    // the save keeps what the radio had there.
    void unknownListByteIsKept()
    {
        // 0x40 matches no item of the TX Hold list.
        PutByteOf(f->Image(), "dtmf.tx_hold_time", 0x40);
        f->page->LoadFromImage();
        // An index of -1 means no item is selected.
        QCOMPARE(f->page->TimeList(CDTMFDlg::kTxHold)->currentIndex(), -1);
        f->page->SaveToImage();
        QCOMPARE(ByteOf(f->Image(), "dtmf.tx_hold_time"), 0x40);
    }

    void loadReadsSettingsAndDropsUnknownDigits()
    {
        // From the DTMF flags to the Remind Time.
        PutAt(f->Image(), "dtmf.side_tone", QByteArray("\x8D\x06\x14\x01\x19\x00\x0A\xFF\x03", 9));
        // These bytes are expected to load as "1D": the unknown digit byte 0x20 is dropped and
        // 0xFF ends the code.
        PutAt(f->Image(), "dtmf.tx_codes[1].code", QByteArray("\x01\x20\x0F\xFF", 4));
        // The zero byte inside the text is dropped, which leaves "AB".
        PutAt(f->Image(), "dtmf.tx_codes[1].text", QByteArray("A\0B", 3));
        f->page->LoadFromImage();
        QVERIFY(f->page->SideTone()->isChecked() && !f->page->Transponder()->isChecked());
        QCOMPARE(f->page->SignalingOperation()->currentText(), QStringLiteral("Selcall"));
        const CSelcallActionGroup& actions = f->page->SelcallActions();
        QCOMPARE((QStringList{actions.Led()->currentText(), actions.Icon()->currentText(),
                              actions.Alert()->currentText(), actions.CodeSquelch()->currentText()}),
                 (QStringList{"OFF", "ON", "ON", "OFF"}));
        QCOMPARE(f->page->TimeList(CDTMFDlg::kFirstToneDelay)->currentText(), QStringLiteral("1.00"));
        QCOMPARE(f->page->TimeList(CDTMFDlg::kTxHold)->currentText(), QStringLiteral("3.0"));
        QCOMPARE(f->page->TimeList(CDTMFDlg::kSpace)->currentText(), QStringLiteral("0.15"));
        QCOMPARE(f->page->TimeList(CDTMFDlg::kAutoReset)->currentText(), QStringLiteral("255"));
        // TxRow takes the grid row number, so row 2 reads tx_codes[1].
        QCOMPARE(f->page->TxRow(2).code, std::string("1D"));
        QCOMPARE(f->page->TxRow(2).text, std::string("AB"));
    }
};

QTEST_MAIN(TestDTMFDlg)
#include "tst_DTMFDlg.moc"
