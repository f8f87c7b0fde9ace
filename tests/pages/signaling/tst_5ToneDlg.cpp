// The 5-Tone page through its controls, the Editable Digit Setting dialog
// answered by a script, and the mouse wheel.
#include "pages/signaling/5ToneDlg.h"
#include "pages/signaling/5ToneEditableDigitDlg.h"
#include "pages/signaling/CodeListGrid.h"
#include "pages/signaling/SelcallActionGroup.h"
#include "tests/fixtures/ImageBytes.h"
#include "tests/fixtures/PageUnderTest.h"
#include "tests/fixtures/SettingPlaces.h"

#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

using namespace k900;
using namespace k900::test;

namespace {

// Grid row 3 of the TX list is tx_codes[2], since the header takes row 0.
const char* const kRow3Digits = "five_tone.tx_codes[2].editable_digits";

}  // namespace

// init() builds a new 5-Tone page per test and cleanup() drops it; the TX and RX lists are
// CCodeListGrids reached through Tx() and Rx().
class Test5ToneDlg : public QObject {
    Q_OBJECT
private:
    std::optional<PageUnderTest<C5ToneDlg>> f;
    CCodeListGrid& Tx() { return f->page->TxList(); }
    CCodeListGrid& Rx() { return f->page->RxList(); }

    // The next Editable Digit Setting dialog: checks the positions and confirms.
    void ConfirmDigits(QList<int> positions, QList<bool>* enabled = nullptr)
    {
        // The handler is queued on the scripted UI and runs when the next modal dialog opens, so
        // this must be called before the key that opens it; positions is copied in, and enabled
        // must outlive that dialog.
        f->ui.modalHandlers << [positions, enabled](QDialog& dialog) {
            // A dynamic_cast to a reference throws std::bad_cast if the next dialog is of another
            // type.
            auto& digits = dynamic_cast<C5ToneEditableDigitDlg&>(dialog);
            if (enabled)
                for (int p = 1; p <= 8; ++p) *enabled << digits.Box(p)->isEnabled();
            // Every box from 1 to 8 is set, so positions not listed end up unchecked.
            for (int p = 1; p <= 8; ++p) digits.Box(p)->setChecked(positions.contains(p));
            digits.accept();
            return digits.result();
        };
    }

    void Wheel(CMSFlexGrid& grid, int notches)
    {
        const QPoint at = grid.viewport()->rect().center();
        for (int i = 0; i < std::abs(notches); ++i) {
            // One event per notch, each a standard 120-unit step, with negative notches scrolling
            // down.
            QWheelEvent wheel(at, grid.viewport()->mapToGlobal(at), {}, {0, notches < 0 ? -120 : 120}, Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid.viewport(), &wheel);
        }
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
        QCOMPARE(f->page->AutoOpen()->currentText(), QStringLiteral("10"));
        // Item 20 reads "1000", and aniLoadedDisablesTheSelcallActions loads the byte 20 as
        // "1000", so this byte stores the item's position.
        QCOMPARE(f->page->FirstToneTime()->itemText(20), QStringLiteral("1000"));
        QCOMPARE(f->page->DisplayType()->currentText(), QStringLiteral("Code"));
        QCOMPARE(Tx().Cell(16, 0), QStringLiteral("16"));
        QCOMPARE(Tx().Cell(0, 3), QStringLiteral("Editable Digit"));
        QCOMPARE(Rx().Cell(24, 0), QStringLiteral("24"));

        PutByteOf(f->Image(), "five_tone.tx_codes[0].editable_digits", 0x55);  // a mask is not the save's business
        PutByteOf(f->Image(), "five_tone.rx_codes[0].led", 0x37);              // the row's actions
        f->page->SaveToImage();
        QCOMPARE(SettingBytes(f->Image(), "five_tone.signaling_operation", "five_tone.remind_time"),
                 QByteArray("\x01\x08\x00\x00\x00", 5));
        // The list shows "10" but saves 2, and a byte of 12 loads as "60", so the auto-open byte
        // is not the shown number.
        QCOMPARE(ByteOf(f->Image(), "five_tone.auto_open"), 2);
        QCOMPARE(ByteOf(f->Image(), "five_tone.first_tone_time"), 0);
        // The save writes the empty code and text but leaves the 0x55 mask alone, while the RX
        // row's 0x37 action byte is rewritten to 0 from the grid.
        QCOMPARE(SettingBytes(f->Image(), "five_tone.tx_codes[0].code", "five_tone.tx_codes[0].editable_digits"),
                 QByteArray(4, '\xFF') + QByteArray(8, 0) + QByteArray(1, 0x55));
        QCOMPARE(SettingBytes(f->Image(), "five_tone.rx_codes[0].code", "five_tone.rx_codes[0].led"),
                 QByteArray(4, '\xFF') + QByteArray(9, 0));
    }

    void codesArePacked_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("bytes");
        // Each row gives the keys typed, the code the cell keeps and the four code bytes saved; a
        // lower-case e is raised to E, and f or F never reaches the cell.
        QTest::newRow("odd") << "12345" << "12345" << QByteArray("\x12\x34\x5F\xFF", 4);
        QTest::newRow("eight digits") << "1234E678" << "1234E678" << QByteArray("\x12\x34\xE6\x78", 4);
        QTest::newRow("lower e, f swallowed") << "e1f2F" << "E12" << QByteArray("\xE1\x2F\xFF\xFF", 4);
    }
    void codesArePacked()
    {
        QFETCH(QString, keys);
        QFETCH(QString, code);
        QFETCH(QByteArray, bytes);
        // The same keys go into row 9 of both lists, which is tx_codes[8] and rx_codes[8].
        for (bool rx : {false, true}) {
            CCodeListGrid& list = rx ? Rx() : Tx();
            TypeOnGrid(list.Grid(), list.Edit(), 9, 1, keys);
            QCOMPARE(list.Cell(9, 1), code);
            QCOMPARE(list.Cell(9, 2), QStringLiteral("5TONE 9"));
        }
        QCOMPARE(Rx().Flags(9), (FlagCells{"OFF", "OFF", "OFF", "OFF", "OFF"}));
        // Enter on column 4 toggles the Icon flag, which is saved as 0x02 in the RX row's last
        // byte and read back as ON.
        PressEnter(Rx().Grid(), 9, 4);
        f->page->SaveToImage();
        QCOMPARE(SettingBytes(f->Image(), "five_tone.tx_codes[8].code", "five_tone.tx_codes[8].text"),
                 bytes + QByteArray("5TONE 9\0", 8));
        QCOMPARE(SettingBytes(f->Image(), "five_tone.rx_codes[8].code", "five_tone.rx_codes[8].led"),
                 bytes + QByteArray("5TONE 9\0\x02", 9));

        // SetDefaults empties the page, so what follows the load comes from the image.
        f->page->SetDefaults();
        f->page->LoadFromImage();
        QCOMPARE(f->page->TxRow(9).code, code.toStdString());
        QCOMPARE(f->page->RxRow(9).flags[kFlagIcon], std::string("ON"));
    }

    void editableDigitsLiveInTheImage()
    {
        TypeOnGrid(Tx().Grid(), Tx().Edit(), 3, 1, QStringLiteral("12345"));
        QCOMPARE(Tx().Cell(3, 2), QStringLiteral("5TONE 3"));
        // A new five-digit code shows one X per digit, with no position editable.
        QCOMPARE(Tx().Cell(3, 3), QStringLiteral("XXXXX"));

        QList<bool> enabled;
        ConfirmDigits({1, 5}, &enabled);
        PressEnter(Tx().Grid(), 3, 3);
        QCOMPARE(f->ui.modalTitles, QStringList{QStringLiteral("Editable Digit Setting")});
        // Only as many boxes as the code has digits are enabled, five here.
        QCOMPARE(enabled, (QList<bool>{true, true, true, true, true, false, false, false}));
        QCOMPARE(ByteOf(f->Image(), kRow3Digits), 0x11);  // at once, before any save
        // O marks the editable positions, here the first and the fifth.
        QCOMPARE(Tx().Cell(3, 3), QStringLiteral("OXXXO"));

        // Cancel changes nothing; the dialog opens with the cell's positions.
        QList<bool> shown;
        // The handler returns Rejected without accepting, so the tick on box 2 must leave the cell
        // and the mask as they were.
        f->ui.modalHandlers << [&shown](QDialog& dialog) {
            auto& digits = dynamic_cast<C5ToneEditableDigitDlg&>(dialog);
            for (int p = 1; p <= 8; ++p) shown << digits.Box(p)->isChecked();
            digits.Box(2)->setChecked(true);
            return int(QDialog::Rejected);
        };
        PressEnter(Tx().Grid(), 3, 3);
        QCOMPARE(shown, (QList<bool>{true, false, false, false, true, false, false, false}));
        QCOMPARE(Tx().Cell(3, 3), QStringLiteral("OXXXO"));
        QCOMPARE(ByteOf(f->Image(), kRow3Digits), 0x11);

        // Shortening the code to three digits trims the cell to OXX but leaves the mask byte at
        // 0x11; after a save and reload the cell still reads OXX.
        EditCell(Tx().Grid(), Tx().Edit(), 3, 1, QStringLiteral("123"));
        QCOMPARE(Tx().Cell(3, 3), QStringLiteral("OXX"));
        QCOMPARE(ByteOf(f->Image(), kRow3Digits), 0x11);
        f->page->SaveToImage();
        f->page->SetDefaults();
        f->page->LoadFromImage();
        QCOMPARE(Tx().Cell(3, 3), QStringLiteral("OXX"));

        // Delete on the name cell empties the row and zeroes the mask in the image at once.
        PressDelete(Tx().Grid(), 3, 2);
        for (int c = 1; c <= 3; ++c) QCOMPARE(Tx().Cell(3, c), QString());
        QCOMPARE(ByteOf(f->Image(), kRow3Digits), 0);
        PressEnter(Tx().Grid(), 3, 3);  // no code, no dialog
        // Still two: the two dialogs opened above.
        QCOMPARE(f->ui.modalTitles.size(), 2);
    }

    void wheelScrollsByTwoRows()
    {
        CMSFlexGrid& grid = Rx().Grid();
        // The top row starts at 1, under the header; two notches down move it from 1 to 5, two
        // rows each, and one notch up from 2 stops at 1.
        QCOMPARE(grid.TopRow(), 1);
        Wheel(grid, -2);
        QCOMPARE(grid.TopRow(), 5);
        grid.SetTopRow(2);
        Wheel(grid, 1);
        QCOMPARE(grid.TopRow(), 1);
        // An edit opened on a scrolled row lies over its cell.
        Wheel(Tx().Grid(), -2);
        TypeOnGrid(Tx().Grid(), Tx().Edit(), 7, 1, QStringLiteral("9"));
        QCOMPARE(Tx().Cell(7, 1), QStringLiteral("9"));
    }

    void aniLoadedDisablesTheSelcallActions()
    {
        PutByteOf(f->Image(), "five_tone.signaling_operation", 0x02);  // ANI, display "Text"
        PutByteOf(f->Image(), "five_tone.led_blinking", 0x05);         // LED and Alert
        PutByteOf(f->Image(), "five_tone.first_tone_time", 20);
        PutByteOf(f->Image(), "five_tone.auto_open", 12);
        // Loading these bytes sets the lists and disables the four Selcall action lists, which
        // still show the values loaded from the LED byte.
        f->page->LoadFromImage();
        QCOMPARE(f->page->SignalingOperation()->currentText(), QStringLiteral("ANI"));
        QCOMPARE(f->page->DisplayType()->currentText(), QStringLiteral("Text"));
        QCOMPARE(f->page->FirstToneTime()->currentText(), QStringLiteral("1000"));
        QCOMPARE(f->page->AutoOpen()->currentText(), QStringLiteral("60"));
        for (QComboBox* list : {f->page->SelcallActions().Led(), f->page->SelcallActions().Icon(),
                                f->page->SelcallActions().Alert(), f->page->SelcallActions().CodeSquelch()})
            QVERIFY(!list->isEnabled());
        const CSelcallActionGroup& actions = f->page->SelcallActions();
        QCOMPARE((QStringList{actions.Led()->currentText(), actions.Icon()->currentText(),
                              actions.Alert()->currentText(), actions.CodeSquelch()->currentText()}),
                 (QStringList{"ON", "OFF", "ON", "OFF"}));
        // Saving with those lists disabled must write both bytes back unchanged.
        f->page->SaveToImage();
        QCOMPARE(SettingBytes(f->Image(), "five_tone.signaling_operation", "five_tone.led_blinking"),
                 QByteArray("\x02\x05", 2));
    }

    void userToneButtonOpensTheDialog()
    {
        // Clicking the button opens a modal dialog, whose title the scripted UI records.
        QTest::mouseClick(f->page->UserToneButton(), Qt::LeftButton);
        QCOMPARE(f->ui.modalTitles, QStringList{QStringLiteral("User Tone Setting")});
    }
};

QTEST_MAIN(Test5ToneDlg)
#include "tst_5ToneDlg.moc"
