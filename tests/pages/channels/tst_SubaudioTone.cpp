// The Sub-audio Tone Setting dialog, opened from the channel page's sub-audio
// cells: what it shows for a code, what Confirm writes, and the user tones.
#include "tests/fixtures/PageUnderTest.h"
#include "pages/channels/ChannelDlg.h"

#include "image/ToneTables.h"
#include "pages/channels/ChannelRecord.h"
#include "pages/channels/SubaudioTone.h"
#include "tests/fixtures/SettingPlaces.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

using namespace k900;
using namespace k900::test;

namespace {

// Opens the dialog on a sub-audio cell of row 1 and hands it to `work`.
void RunToneDialog(PageUnderTest<CChannelDlg>& f, int col, const std::function<void(CSubaudioTone&)>& work)
{
    f.OnNextDialog<CSubaudioTone>(work);
    // Double-clicking a sub-audio cell of row 1 opens the dialog. Exactly one modal dialog, with
    // this title, must have run.
    f.DoubleClick(1, col);
    QCOMPARE(f.ui.modalTitles, QStringList{QStringLiteral("Sub-audio Tone Setting")});
}

void SetTone(PageUnderTest<CChannelDlg>& f, bool rx, int code, bool inverted)
{
    // Writes the code and inverted flag of group 1's first channel on the RX or TX side. The grid
    // is then rebuilt so that the page shows them.
    f.Image().WriteToneCode(0, 0, rx, static_cast<std::uint8_t>(code));
    WriteRecordBits(f.Image(), 0, 0, InvertedBits(rx), inverted);
    f.page->RebuildGrid();
}

// Picks entry e of a pair grid by clicking its value cell.
void ClickEntry(CMSFlexGrid& grid, int entry)
{
    // Pair grids list entries down each column pair, then across. For example, entry 12 of the
    // CTCSS grid lands on row 1, column 3, the value cell of the second pair, as
    // opensOnTheStoredCode reads it.
    const int row = (entry - 1) % grid.Rows();
    const int col = (entry - 1) / grid.Rows() * 2 + 1;
    grid.SetTopRow(0);
    // The grid is scrolled back, then to the target, so that the click hits a visible cell.
    grid.scrollToItem(grid.item(row, col));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(row, col).center());
    // The click must have selected the entry's row.
    QCOMPARE(grid.Row(), row);
}

void EditUserTone(CMSFlexGrid& grid, CNumericEdit& edit, int slot, const QString& text)
{
    // User grids have six rows: slot 7 is row 0, column 3, and slot 16 is row 3, column 5.
    const int row = (slot - 1) % 6;
    const int col = (slot - 1) / 6 * 2 + 1;
    const QPoint at = grid.CellRect(row, col).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    // A click selects the cell and a double-click opens the editor.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
    QVERIFY(edit.isVisible());
    // Selecting all makes the typed text replace the slot's old value.
    edit.selectAll();
    QTest::keyClicks(&edit, text);
    QTest::keyClick(&edit, Qt::Key_Return);
}

}  // namespace

class TestSubaudioTone : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheStoredCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("userCtcss");
        QTest::addColumn<bool>("userDcs");
        // Code 0 is off, 12 is a CTCSS entry, and 51 is the first DCS code, with or without the
        // inverted bit. 160 and 200 lie in the user CTCSS and user DCS ranges.
        QTest::newRow("off") << 0 << false << int(CSubaudioTone::kModeOff) << false << false;
        QTest::newRow("ctcss 12") << 12 << false << int(CSubaudioTone::kModeCtcss) << false << false;
        QTest::newRow("dcs") << 51 << false << int(CSubaudioTone::kModeDcs) << false << false;
        QTest::newRow("idcs") << 51 << true << int(CSubaudioTone::kModeIdcs) << false << false;
        QTest::newRow("user ctcss") << 160 << false << int(CSubaudioTone::kModeCtcss) << true << false;
        QTest::newRow("user dcs") << 200 << false << int(CSubaudioTone::kModeDcs) << false << true;
    }
    void opensOnTheStoredCode()
    {
        QFETCH(int, code);
        QFETCH(bool, inverted);
        QFETCH(int, mode);
        QFETCH(bool, userCtcss);
        QFETCH(bool, userDcs);
        // This model shows the user tone sections.
        PageUnderTest<CChannelDlg> f(kQU30NA);
        f.AddChannel(1, QStringLiteral("440"));
        SetTone(f, true, code, inverted);
        RunToneDialog(f, kColRxTone, [&](CSubaudioTone& dlg) {
            QCOMPARE(dlg.CurrentMode(), mode);
            QCOMPARE(dlg.CtcssGrid().isVisible(), mode == CSubaudioTone::kModeCtcss);
            // The DCS grid serves both DCS and inverted DCS, while the user DCS grid appears only
            // for DCS.
            QCOMPARE(dlg.DcsGrid().isVisible(), mode >= CSubaudioTone::kModeDcs);
            QCOMPARE(dlg.UserCtcssBox()->isChecked(), userCtcss);
            QCOMPARE(dlg.UserDcsBox()->isChecked(), userDcs);
            QCOMPARE(dlg.UserCtcssGrid().isVisible(), mode == CSubaudioTone::kModeCtcss);
            QCOMPARE(dlg.UserDcsGrid().isVisible(), mode == CSubaudioTone::kModeDcs);
            // Entry 12 of the CTCSS grid: row 1 of the second pair.
            QCOMPARE(dlg.CtcssGrid().TextMatrix(1, 2), QStringLiteral("12"));
            QCOMPARE(dlg.CtcssGrid().TextMatrix(1, 3), QStringLiteral("100.0"));
            // Entry 104, the last DCS code, ends the last pair at row 19, so the cell below it is
            // blank.
            QCOMPARE(dlg.DcsGrid().TextMatrix(19, 9), QStringLiteral("754"));
            QCOMPARE(dlg.DcsGrid().TextMatrix(20, 9), QString());
            QCOMPARE(dlg.UserDcsGrid().TextMatrix(3, 5), QString::fromStdString(UserDcsText(f.Image(), 16)));
            // In every case here, the CTCSS grid's cursor starts on the first value cell, whatever
            // code is stored.
            QCOMPARE(dlg.CtcssGrid().Row(), 0);
            QCOMPARE(dlg.CtcssGrid().Col(), 1);
        });
    }

    void userSectionsOnlyOnNarrowModels()
    {
        // On this model the user sections stay hidden in every mode.
        PageUnderTest<CChannelDlg> f(kQV30DA);
        f.AddChannel(1);
        RunToneDialog(f, kColRxTone, [&](CSubaudioTone& dlg) {
            for (int mode = CSubaudioTone::kModeOff; mode <= CSubaudioTone::kModeIdcs; ++mode) {
                dlg.ModeButton(mode)->click();
                QVERIFY(!dlg.UserCtcssBox()->isVisible());
                QVERIFY(!dlg.UserCtcssGrid().isVisible());
                QVERIFY(!dlg.UserDcsGrid().isVisible());
            }
            // IDCS reuses the DCS grid.
            dlg.ModeButton(CSubaudioTone::kModeIdcs)->click();
            QVERIFY(dlg.DcsGrid().isVisible());
            QVERIFY(!dlg.CtcssGrid().isVisible());
        });
    }

    void confirmWritesTheChosenCode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("user");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rxInverted");
        QTest::newRow("ctcss 12") << int(CSubaudioTone::kModeCtcss) << false << 12 << 12 << "CTCSS: 100.0" << 0;
        QTest::newRow("ctcss 50") << int(CSubaudioTone::kModeCtcss) << false << 50 << 50 << "CTCSS: 254.1" << 0;
        // DCS codes follow the CTCSS ones: entry 1 is code 51 and entry 104 is code 154.
        QTest::newRow("dcs 1") << int(CSubaudioTone::kModeDcs) << false << 1 << 51 << "DCS: 023" << 0;
        QTest::newRow("idcs 1") << int(CSubaudioTone::kModeIdcs) << false << 1 << 51 << "IDCS: 023" << 1;
        QTest::newRow("dcs 104") << int(CSubaudioTone::kModeDcs) << false << 104 << 154 << "DCS: 754" << 0;
        // User CTCSS entry 1 is code 155, and user DCS entry 16 is code 200.
        QTest::newRow("user ctcss 1") << int(CSubaudioTone::kModeCtcss) << true << 1 << 155 << "USER: 30.0" << 0;
        QTest::newRow("user dcs 16") << int(CSubaudioTone::kModeDcs) << true << 16 << 200 << "USER: 475" << 0;
        // OFF writes code 0 and leaves the RX inverted bit that the test set beforehand.
        QTest::newRow("off") << int(CSubaudioTone::kModeOff) << false << 0 << 0 << "OFF" << 1;
    }
    void confirmWritesTheChosenCode()
    {
        QFETCH(int, mode);
        QFETCH(bool, user);
        QFETCH(int, entry);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(int, rxInverted);
        PageUnderTest<CChannelDlg> f(kQV30NA);
        f.AddChannel(1);
        // The inverted bit is set before the dialog opens, so each row shows whether Confirm
        // clears it or keeps it.
        WriteRecordBits(f.Image(), 0, 0, kRxInvertedBits, 1);  // OFF leaves it
        RunToneDialog(f, kColRxTone, [&](CSubaudioTone& dlg) {
            dlg.ModeButton(mode)->click();
            if (user) {
                QCheckBox* box = mode == CSubaudioTone::kModeCtcss ? dlg.UserCtcssBox() : dlg.UserDcsBox();
                // Ticking the user box makes the pick come from the user grid.
                box->click();
                ClickEntry(mode == CSubaudioTone::kModeCtcss ? dlg.UserCtcssGrid() : dlg.UserDcsGrid(), entry);
            } else if (mode == CSubaudioTone::kModeCtcss) {
                ClickEntry(dlg.CtcssGrid(), entry);
            } else if (mode != CSubaudioTone::kModeOff) {
                ClickEntry(dlg.DcsGrid(), entry);
            }
            dlg.ConfirmButton()->click();
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        });
        QCOMPARE(f.Cell(1, kColRxTone), text);
        QCOMPARE(int(quint8(f.Record(1).at(kRecRxTone))), code);
        // Bit 0x40 of kRecFlagsA is read as the RX inverted bit here, and 0x20 below as the TX
        // one.
        QCOMPARE(int(quint8(f.Record(1).at(kRecFlagsA)) & 0x40) != 0, bool(rxInverted));
        // The TX side read "OFF": it takes the same tone.
        QCOMPARE(f.Cell(1, kColTxTone), text);
        QCOMPARE(int(quint8(f.Record(1).at(kRecTxTone))), code);
        // The TX side gets the inverted bit only for IDCS.
        QCOMPARE(int(quint8(f.Record(1).at(kRecFlagsA)) & 0x20) != 0, mode == CSubaudioTone::kModeIdcs);
    }

    void rxToneLeavesASetTxTone()
    {
        PageUnderTest<CChannelDlg> f;
        f.AddChannel(1);
        // Only the TX tone is set, so the RX side starts as OFF while TX already has a tone to
        // keep.
        SetTone(f, false, 20, false);
        RunToneDialog(f, kColRxTone, [&](CSubaudioTone& dlg) {
            dlg.ModeButton(CSubaudioTone::kModeCtcss)->click();
            // With no entry chosen, Confirm takes CTCSS entry 1, 67.0.
            dlg.ConfirmButton()->click();  // entry 1 without choosing
        });
        QCOMPARE(f.Cell(1, kColRxTone), QStringLiteral("CTCSS: 67.0"));
        QCOMPARE(f.Cell(1, kColTxTone), QStringLiteral("CTCSS: 131.8"));
        // The TX side keeps code 20, shown as 131.8.
        QCOMPARE(int(quint8(f.Record(1).at(kRecTxTone))), 20);

        // A TX tone never touches RX; double-click in the grid confirms.
        f.ui.Clear();
        RunToneDialog(f, kColTxTone, [&](CSubaudioTone& dlg) {
            // The TX dialog opens in CTCSS mode because of code 20.
            QCOMPARE(dlg.CurrentMode(), int(CSubaudioTone::kModeCtcss));
            // Row 2, column 1 is entry 3 of the first pair, 74.4.
            const QPoint at = dlg.CtcssGrid().CellRect(2, 1).center();
            QTest::mouseClick(dlg.CtcssGrid().viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(dlg.CtcssGrid().viewport(), Qt::LeftButton, {}, at);
            // The double-click alone accepted the dialog.
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        });
        QCOMPARE(f.Cell(1, kColTxTone), QStringLiteral("CTCSS: 74.4"));
        QCOMPARE(f.Cell(1, kColRxTone), QStringLiteral("CTCSS: 67.0"));
    }

    void blankDcsPairAndCancelChangeNothing()
    {
        PageUnderTest<CChannelDlg> f;
        f.AddChannel(1);
        const QByteArray before = f.Record(1);
        RunToneDialog(f, kColRxTone, [&](CSubaudioTone& dlg) {
            dlg.ModeButton(CSubaudioTone::kModeDcs)->click();
            // Row 20 of the last pair is past entry 104 and holds no code.
            dlg.DcsGrid().SetRow(20);
            dlg.DcsGrid().SetCol(9);
            dlg.ConfirmButton()->click();
            // Confirm on a blank cell does not accept. The dialog stays open until reject cancels
            // it.
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
            QVERIFY(dlg.isVisible());
            dlg.reject();
        });
        // Nothing was written: the record, the cell and the first user CTCSS word keep their
        // new-channel values.
        QCOMPARE(f.Record(1), before);
        QCOMPARE(f.Cell(1, kColRxTone), QStringLiteral("OFF"));
        QCOMPARE(f.Image().ReadWord(At("user_tones.ctcss[0]")), 0x0300);
    }

    void userTonesAreEditedAndStored()
    {
        PageUnderTest<CChannelDlg> f(kQU30NA);
        f.AddChannel(1, QStringLiteral("440"));
        RunToneDialog(f, kColRxTone, [&](CSubaudioTone& dlg) {
            dlg.ModeButton(CSubaudioTone::kModeCtcss)->click();
            // User CTCSS tones are edited inside the dialog while CTCSS mode is active.
            EditUserTone(dlg.UserCtcssGrid(), *dlg.UserCtcssEdit(), 1, QStringLiteral("100"));
            QCOMPARE(dlg.UserCtcssGrid().TextMatrix(0, 1), QStringLiteral("100.0"));
            // 29 is under the 30.0 floor, and the slot shows 35.0 afterwards rather than 29.
            EditUserTone(dlg.UserCtcssGrid(), *dlg.UserCtcssEdit(), 2, QStringLiteral("29"));  // below 30.0
            QCOMPARE(dlg.UserCtcssGrid().TextMatrix(1, 1), QStringLiteral("35.0"));
            dlg.ModeButton(CSubaudioTone::kModeDcs)->click();
            // The edit refuses the digit 9, so "0293" is entered as 023.
            EditUserTone(dlg.UserDcsGrid(), *dlg.UserDcsEdit(), 7, QStringLiteral("0293"));  // 9 refused
            QCOMPARE(dlg.UserDcsGrid().TextMatrix(0, 3), QStringLiteral("023"));
            // Mode OFF is chosen before Confirm, yet the edited user tables are still stored.
            dlg.ModeButton(CSubaudioTone::kModeOff)->click();
            dlg.ConfirmButton()->click();
        });
        QVERIFY(f.ui.messages.isEmpty());
        // The stored words are compared byte by byte, as they lie in the image.
        QCOMPARE(Bytes(f.Image(), At("user_tones.ctcss[0]"), 2) + Bytes(f.Image(), At("user_tones.ctcss[1]"), 2),
                 QByteArray::fromHex("10000350"));
        QCOMPARE(f.Image().ReadWord(At("user_tones.ctcss[0]", 2)), 5000);
        QCOMPARE(f.Image().ReadWord(At("user_tones.ctcss[1]", 2)), 14286);
        QCOMPARE(Bytes(f.Image(), At("user_tones.dcs[6]"), 2), QByteArray::fromHex("0013"));
        QCOMPARE(f.Image().ReadWord(At("user_tones.dcs[0]")), 010);
        QCOMPARE(QString::fromStdString(UserCtcssText(f.Image(), 1)), QStringLiteral("100.0"));
        // Code 155, user CTCSS entry 1, now shows the edited tone.
        QCOMPARE(QString::fromStdString(ToneCodeText(f.Image(), 155, false)), QStringLiteral("USER: 100.0"));
    }

    void userToneInUseCannotChange_data()
    {
        QTest::addColumn<bool>("dcs");
        QTest::newRow("user ctcss on a TX side") << false;
        QTest::newRow("user dcs on a TX side") << true;
    }
    void userToneInUseCannotChange()
    {
        QFETCH(bool, dcs);
        PageUnderTest<CChannelDlg> f(kQV30NA);
        f.AddChannel(1);
        f.AddChannel(2);
        // Slot 3 is the TX tone of a channel of another group row.
        f.Image().WriteToneCode(0, 1, false, static_cast<std::uint8_t>(dcs ? kFirstUserDcsCode + 2 : kFirstUserCtcssCode + 2));
        // The user tables, from the first CTCSS tone to the last DCS code.
        const QByteArray userBefore = SettingBytes(f.Image(), "user_tones.ctcss[0]", "user_tones.dcs[29]");
        RunToneDialog(f, kColRxTone, [&](CSubaudioTone& dlg) {
            dlg.ModeButton(dcs ? CSubaudioTone::kModeDcs : CSubaudioTone::kModeCtcss)->click();
            CMSFlexGrid& grid = dcs ? dlg.UserDcsGrid() : dlg.UserCtcssGrid();
            CNumericEdit& edit = dcs ? *dlg.UserDcsEdit() : *dlg.UserCtcssEdit();
            // Slot 3 is row 2, column 1 of the six-row user grid.
            const QString before = grid.TextMatrix(2, 1);
            EditUserTone(grid, edit, 3, dcs ? QStringLiteral("777") : QStringLiteral("250"));
            // The change is refused: the cell keeps its value and the editor is emptied.
            QCOMPARE(grid.TextMatrix(2, 1), before);
            QVERIFY(edit.text().isEmpty());
            // Entering the same value again is no change and no warning.
            EditUserTone(grid, edit, 3, before);
            dlg.ConfirmButton()->click();
        });
        // Only the refused edit warns; typing the old value again adds no message.
        QCOMPARE(f.ui.Texts(), QStringList{QStringLiteral("This user tone is using.")});
        QCOMPARE(f.ui.messages[0].caption, QStringLiteral("Warning"));
        QCOMPARE(f.ui.messages[0].icon, MsgIcon::Warning);
        // Confirm stores nothing new into either user table.
        QCOMPARE(SettingBytes(f.Image(), "user_tones.ctcss[0]", "user_tones.dcs[29]"), userBefore);
    }
};

QTEST_MAIN(TestSubaudioTone)
#include "tst_SubaudioTone.moc"
