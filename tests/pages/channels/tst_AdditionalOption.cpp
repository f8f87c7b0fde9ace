// The Signaling Option dialog, opened from the channel page's "Signaling" cell.
#include "tests/fixtures/PageUnderTest.h"
#include "pages/channels/ChannelDlg.h"

#include "pages/channels/AdditionalOption.h"
#include "pages/channels/ChannelRecord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

using namespace k900;
using namespace k900::test;

namespace {

// Queues the handler, then double-clicks the Signaling cell to open the dialog; the check that the
// queue is empty afterwards shows the double-click really opened a modal dialog that took the
// handler. A failing QVERIFY here returns from this helper only, not from the calling test.
void RunOptionDialog(PageUnderTest<CChannelDlg>& f, int row, const std::function<void(CAdditionalOption&)>& work)
{
    f.OnNextDialog<CAdditionalOption>(work);
    f.DoubleClick(row, kColSignaling);
    QVERIFY(f.ui.modalHandlers.isEmpty());
}

// Texts of every entry, in combo order, so a whole list can be compared at once.
QStringList Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

// Selecting all first makes the typed text replace the ID already shown (such as "000") instead of
// adding to it.
void SetId(CAdditionalOption& dlg, const QString& id)
{
    dlg.ChannelIdEdit()->setFocus();
    dlg.ChannelIdEdit()->selectAll();
    QTest::keyClicks(dlg.ChannelIdEdit(), id);
}

}  // namespace

class TestAdditionalOption : public QObject {
    Q_OBJECT
private slots:
    // Row 2 of the group shown, so the dialog's group and channel fields read 1 and 2.
    void offersOnlyTheCheckedTypes()
    {
        PageUnderTest<CChannelDlg> f;
        f.AddChannel(2);
        // Switching off entries 1 and 2 leaves only None and DTMF in the type combo.
        f.host.signalingAvailable[1] = false;
        f.host.signalingAvailable[2] = false;
        RunOptionDialog(f, 2, [&](CAdditionalOption& dlg) {
            QCOMPARE(dlg.GroupEdit()->text(), QStringLiteral("1"));
            QCOMPARE(dlg.ChannelEdit()->text(), QStringLiteral("2"));
            QCOMPARE(Items(dlg.TypeCombo()), (QStringList{"None", "DTMF"}));
            QCOMPARE(dlg.TypeCombo()->currentText(), QStringLiteral("None"));
            QCOMPARE(dlg.FormatCombo()->count(), 0);
            QVERIFY(!dlg.FormatCombo()->isEnabled());
            QVERIFY(!dlg.ChannelIdEdit()->isEnabled());
            QVERIFY(!dlg.TwoToneBox(0)->isEnabled());
            QCOMPARE(dlg.ChannelIdEdit()->text(), QStringLiteral("000"));
            // Index 1 is DTMF in the narrowed list, and choosing it enables the ID field.
            dlg.TypeCombo()->setCurrentIndex(1);
            QVERIFY(dlg.ChannelIdEdit()->isEnabled());
        });
    }

    // The type's code is the high nibble of the record's kRecFlagsB byte. The ID is packed one
    // digit per nibble and padded with F, so "123" becomes 12 3F FF FF. In these rows a 5-Tone
    // format index plus 3 gives the nibble: format 8 gives 11, format 11 gives 14.
    void confirmWritesTypeAndId_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("nibble");
        QTest::addColumn<QByteArray>("idBytes");
        QTest::addColumn<QString>("status");
        QTest::newRow("DTMF 1234") << "DTMF" << -1 << "1234" << "1234" << 1 << QByteArray::fromHex("1234FFFF")
                                   << "Channel ID: 1234";
        // The letters are dropped as typed, so only the three digits reach the field.
        QTest::newRow("DTMF 123, letters refused") << "DTMF" << -1 << "1x2A3" << "123" << 1
                                                   << QByteArray::fromHex("123FFFFF") << "Channel ID: 123";
        // The field stops at eight digits, which exactly fill the four ID bytes.
        QTest::newRow("no ninth digit") << "DTMF" << -1 << "123456789" << "12345678" << 1
                                        << QByteArray::fromHex("12345678") << "Channel ID: 12345678";
        QTest::newRow("5-tone EEA") << "5-Tone" << 8 << "12345" << "12345" << 11 << QByteArray::fromHex("12345FFF")
                                    << "Channel ID: 12345 Format: EEA";
        QTest::newRow("5-tone USER") << "5-Tone" << 11 << "555" << "555" << 14 << QByteArray::fromHex("555FFFFF")
                                     << "Channel ID: 555 Format: USER";
    }
    void confirmWritesTypeAndId()
    {
        QFETCH(QString, type);
        QFETCH(int, format);
        QFETCH(QString, typed);
        QFETCH(QString, id);
        QFETCH(int, nibble);
        QFETCH(QByteArray, idBytes);
        QFETCH(QString, status);
        PageUnderTest<CChannelDlg> f;
        f.AddChannel(3);
        RunOptionDialog(f, 3, [&](CAdditionalOption& dlg) {
            dlg.TypeCombo()->setCurrentText(type);
            if (format >= 0) dlg.FormatCombo()->setCurrentIndex(format);
            SetId(dlg, typed);
            QTest::mouseClick(dlg.ConfirmButton(), Qt::LeftButton);
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        });
        // No message box, because every ID here has at least three digits.
        QVERIFY(f.ui.messages.isEmpty());
        QCOMPARE(f.Cell(3, kColSignaling), type);
        QCOMPARE(quint8(f.Record(3).at(kRecFlagsB)) >> 4, nibble);
        QCOMPARE(f.Record(3).mid(kRecChannelId, 4), idBytes);
        // The status line shows the ID, and for 5-Tone also the format name.
        QCOMPARE(f.host.statusText, status);

        // It reads back as written.
        RunOptionDialog(f, 3, [&](CAdditionalOption& dlg) {
            QCOMPARE(dlg.TypeCombo()->currentText(), type);
            if (format >= 0) QCOMPARE(dlg.FormatCombo()->currentIndex(), format);
            QCOMPARE(dlg.ChannelIdEdit()->text(), id);
            // Rejecting keeps the reread from writing anything.
            dlg.reject();
        });
    }

    // Leaving the ID or pressing Enter in it (which confirms at once).
    void shortIdBecomesZeros_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::newRow("leaving the field") << false;
        QTest::newRow("Enter in the field") << true;
    }
    // Both ways, a two-digit ID gives one message with the program's title, and the stored ID is
    // all zeros.
    void shortIdBecomesZeros()
    {
        QFETCH(bool, enter);
        PageUnderTest<CChannelDlg> f;
        f.AddChannel(1);
        RunOptionDialog(f, 1, [&](CAdditionalOption& dlg) {
            dlg.TypeCombo()->setCurrentText(QStringLiteral("DTMF"));
            SetId(dlg, QStringLiteral("12"));
            if (enter) {
                QTest::keyClick(dlg.ChannelIdEdit(), Qt::Key_Return);
                // Enter has already confirmed and closed the dialog, so there is nothing left to
                // press.
                return;
            }
            dlg.TypeCombo()->setFocus();
            // Focus leaving the field turns the short ID into "000" before Confirm is pressed.
            QCOMPARE(dlg.ChannelIdEdit()->text(), QStringLiteral("000"));
            dlg.ConfirmButton()->click();
        });
        QCOMPARE(f.ui.Texts(), QStringList{QStringLiteral("The length of channel ID must be more than 3.")});
        QCOMPARE(f.ui.messages[0].caption, AppTitle());
        QCOMPARE(f.Record(1).mid(kRecChannelId, 4), QByteArray::fromHex("000FFFFF"));
    }

    void twoToneBoxesAreKeptWhateverTheType()
    {
        PageUnderTest<CChannelDlg> f;
        f.AddChannel(1);
        // Flags 0x05 set bits 0 and 2, which the dialog shows as boxes 0 and 2 checked.
        f.Image().WriteRecordByte(0, 0, kRecFlagsB, 0x05);
        RunOptionDialog(f, 1, [&](CAdditionalOption& dlg) {
            QVERIFY(dlg.TwoToneBox(2)->isChecked());
            QVERIFY(!dlg.TwoToneBox(1)->isChecked());
            QVERIFY(dlg.TwoToneBox(0)->isChecked());
            // The 2-Tone boxes are disabled unless the type is 2-Tone, but they still show their
            // stored state.
            QVERIFY(!dlg.TwoToneBox(2)->isEnabled());
            dlg.TypeCombo()->setCurrentText(QStringLiteral("2-Tone"));
            QVERIFY(dlg.TwoToneBox(2)->isEnabled());
            // Checking box 1 adds bit 1, so the byte becomes 0x07 even though the type is set back
            // to None, whose high nibble is 0.
            dlg.TwoToneBox(1)->click();
            dlg.TypeCombo()->setCurrentText(QStringLiteral("None"));
            dlg.ConfirmButton()->click();
        });
        QCOMPARE(int(quint8(f.Record(1).at(kRecFlagsB))), 0x07);
        QCOMPARE(f.Cell(1, kColSignaling), QStringLiteral("None"));
        // With type None, confirming leaves the status text empty.
        QCOMPARE(f.host.statusText, QString());

        // High nibble 2 with 2-Tone bits 1 and 2; confirming it unchanged puts the 2-Tone type
        // into the status.
        f.Image().WriteRecordByte(0, 0, kRecFlagsB, 0x26);
        RunOptionDialog(f, 1, [&](CAdditionalOption& dlg) { dlg.ConfirmButton()->click(); });
        QCOMPARE(f.host.statusText, QStringLiteral("2-Tone Type: Super Group "));
    }

    // A stored type that the header no longer offers leaves no selection:
    // Confirm waits until a type is chosen.
    void noTypeSelectedIsRefused()
    {
        PageUnderTest<CChannelDlg> f;
        f.AddChannel(1);
        // High nibble 11 is the 5-Tone code (as in the EEA row above). The grid is rebuilt so that
        // the cell shows 5-Tone before that type is switched off.
        f.Image().WriteRecordByte(0, 0, kRecFlagsB, 0xB0);
        f.page->RebuildGrid();
        f.host.signalingAvailable[2] = false;
        const QByteArray before = f.Record(1);
        RunOptionDialog(f, 1, [&](CAdditionalOption& dlg) {
            QCOMPARE(dlg.TypeCombo()->currentIndex(), -1);
            QVERIFY(!dlg.ConfirmButton()->isEnabled());
            // The disabled button cannot be clicked, so OnConfirm is called directly to check that
            // it refuses on its own.
            dlg.OnConfirm();
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
            dlg.TypeCombo()->setCurrentText(QStringLiteral("DTMF"));
            QVERIFY(dlg.ConfirmButton()->isEnabled());
            dlg.reject();
        });
        // Nothing was confirmed, so the record and the cell keep the 5-Tone type.
        QCOMPARE(f.Record(1), before);
        QCOMPARE(f.Cell(1, kColSignaling), QStringLiteral("5-Tone"));
    }
};

// Creates the application object that the widgets need and runs each slot above as a test.
QTEST_MAIN(TestAdditionalOption)
#include "tst_AdditionalOption.moc"
