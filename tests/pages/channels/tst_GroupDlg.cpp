// The Group Configuration dialog, run from the channel page's Group button,
// and the re-pack of the channel area after it closes.
#include "pages/channels/ChannelDlg.h"
#include "tests/fixtures/PageUnderTest.h"
#include "tests/fixtures/SettingPlaces.h"

#include "image/ChannelArea.h"
#include "image/SystemOptions.h"
#include "pages/channels/ChannelRecord.h"
#include "pages/channels/GroupDlg.h"
#include "ui/GridEditor.h"

#include <QComboBox>

using namespace k900;
using namespace k900::test;

namespace {

// These are columns of the group grid. Column 0 holds the group number, and kUse is shown but
// never typed into.
enum { kCapacity = 1, kUse = 2, kName = 3 };

// Types into a cell of the group grid as a user does, then Enter or Escape.
void TypeCell(CGroupDlg& dlg, int row, int col, const QString& text, Qt::Key end = Qt::Key_Return)
{
    CMSFlexGrid& grid = dlg.Grid();
    // Focus goes to the grid so that its own key handling opens the cell editor.
    grid.setFocus();
    grid.SetRow(row);
    grid.SetCol(col);
    // Only the first character goes to the grid: it opens the capacity or name editor, which then
    // takes the rest of the text.
    QTest::keyClicks(&grid, text.left(1));
    // Every column other than kCapacity is treated as the name column.
    QLineEdit* edit = col == kCapacity ? dlg.CapacityEdit() : dlg.NameEdit();
    QVERIFY(edit->isVisible());
    QTest::keyClicks(edit, text.mid(1));
    // Return commits and Escape discards; either way the editor must hide again.
    QTest::keyClick(edit, end);
    QVERIFY(!edit->isVisible());
}

void PressDelete(CGroupDlg& dlg, int row, int col)
{
    dlg.Grid().SetRow(row);
    dlg.Grid().SetCol(col);
    // Delete is sent to the grid itself, with no editor opened.
    QTest::keyClick(&dlg.Grid(), Qt::Key_Delete);
}

// Runs the Group button with the dialog worked by `work`.
void RunGroupDialog(PageUnderTest<CChannelDlg>& f, const std::function<void(CGroupDlg&)>& work)
{
    // The handler runs when the dialog opens modally. An empty queue afterwards shows that the
    // Group button really opened it.
    f.OnNextDialog<CGroupDlg>(work);
    f.page->OnGroupButton();
    QVERIFY(f.ui.modalHandlers.isEmpty());
}

// A channel planted straight into the image: its RX frequency marks the row.
void Plant(CRadioImage& img, int group, int channel, const char* mhz, bool scan)
{
    // group and channel are 1-based here. The frequency, name and scan accessors take 0-based
    // indexes, while the used count takes the 1-based group.
    img.WriteFrequency(group - 1, channel - 1, true, mhz);
    // The name is the frequency text, so after a re-pack a name still shows which channel its
    // record belongs to.
    img.WriteChannelName(group - 1, channel - 1, mhz);
    img.SetScanBit(group - 1, channel - 1, scan);
    // Each planted channel raises its group's used count by one.
    img.SetGroupUsed(group, img.GroupUsed(group) + 1);
}

}  // namespace

class TestGroupDlg : public QObject {
    Q_OBJECT
private slots:
    void newConfigurationAndANewGroup()
    {
        PageUnderTest<CChannelDlg> f;
        RunGroupDialog(f, [&](CGroupDlg& dlg) {
            CMSFlexGrid& grid = dlg.Grid();
            // The grid has a header row plus one row per group, and four columns.
            QCOMPARE(grid.Rows(), 17);
            QCOMPARE(grid.Cols(), 4);
            QCOMPARE(grid.TextMatrix(0, kCapacity), QStringLiteral("Capacity"));
            QCOMPARE(grid.TextMatrix(1, kCapacity), QStringLiteral("16"));
            QCOMPARE(grid.TextMatrix(1, kUse), QStringLiteral("0"));
            QCOMPARE(grid.TextMatrix(1, kName), QStringLiteral("GROUP 1"));
            QCOMPARE(grid.TextMatrix(2, 0), QStringLiteral("2"));
            // A group without capacity shows an empty row.
            QCOMPARE(grid.TextMatrix(2, kCapacity), QString());
            QVERIFY(grid.verticalHeaderItem(4)->font().bold());
            // Only group 1 holds slots in a new configuration, so 255 - 16 = 239 remain.
            QCOMPARE(dlg.RemainsText(), QStringLiteral("Capacity Remains: 239 / 255"));

            // A name needs a group.
            grid.SetRow(3);
            grid.SetCol(kName);
            QTest::keyClick(&grid, Qt::Key_Return);
            QVERIFY(!dlg.NameEdit()->isVisible());

            // A capacity typed into an empty group fills Use with 0 and a default name, writes the
            // capacity to the image at once and moves down a row. Remains then drop to 255 - 16 -
            // 20 = 219.
            TypeCell(dlg, 2, kCapacity, QStringLiteral("20"));
            QCOMPARE(grid.TextMatrix(2, kCapacity), QStringLiteral("20"));
            QCOMPARE(grid.TextMatrix(2, kUse), QStringLiteral("0"));
            QCOMPARE(grid.TextMatrix(2, kName), QStringLiteral("GROUP 2"));
            QCOMPARE(dlg.RemainsText(), QStringLiteral("Capacity Remains: 219 / 255"));
            QCOMPARE(grid.Row(), 3);
            QCOMPARE(f.Image().GroupCapacity(2), 20);

            TypeCell(dlg, 2, kName, QStringLiteral("Depot"));
            QCOMPARE(f.Image().ReadGroupName(2), std::string("Depot"));
            // Escape leaves both the grid and the image as they were, for the name and for the
            // capacity.
            TypeCell(dlg, 2, kName, QStringLiteral("Xyz"), Qt::Key_Escape);
            QCOMPARE(grid.TextMatrix(2, kName), QStringLiteral("Depot"));
            TypeCell(dlg, 2, kCapacity, QStringLiteral("30"), Qt::Key_Escape);
            QCOMPARE(f.Image().GroupCapacity(2), 20);

            // A name is one byte a character, as the radio shows it.
            grid.SetRow(2);
            grid.SetCol(kName);
            QTest::keyClicks(&grid, QStringLiteral("Z"));
            // The é arrives as a key event carrying its text. It is stored as the single byte 0xE9
            // and shown back as é.
            QTest::sendKeyEvent(QTest::Click, dlg.NameEdit(), Qt::Key_Eacute, QStringLiteral("\u00e9"), {});
            QTest::keyClick(dlg.NameEdit(), Qt::Key_Return);
            QCOMPARE(f.Image().ReadGroupName(2), std::string("Z\xE9"));
            QCOMPARE(grid.TextMatrix(2, kName), QStringLiteral("Z\u00e9"));
        });
        // After closing, the combo lists the groups that have capacity, here 1 and 2.
        QCOMPARE(f.page->GroupCombo()->count(), 2);
        // Two groups in use set kSeveralGroupsBit in the byte that the setting option1.password_on
        // names.
        QVERIFY(f.Image().TestFlag(At("option1.password_on"), kSeveralGroupsBit));  // in the byte of the header flags
        QCOMPARE(f.Image().GroupCapacity(1), 16);
    }

    void refusedCapacities_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Group 1 keeps 16 slots, so at most 255 - 16 = 239 can go to group 2, and 240 is one too
        // many.
        QTest::newRow("more than remains") << 2 << "240" << "Wrong Capacity";
        QTest::newRow("above 255") << 2 << "999" << "Wrong Capacity";
        // Group 1 holds three channels, so 2 is below its used count.
        QTest::newRow("below the programmed count") << 1 << "2" << "Wrong Capacity";
        // 8 covers the count of three but not channel 9, which the message names.
        QTest::newRow("below the last channel") << 1 << "8" << "The index of last channel: 9";
        // 9 is the smallest capacity that keeps channel 9, so it is stored.
        QTest::newRow("down to the last channel") << 1 << "9" << "";
    }
    void refusedCapacities()
    {
        QFETCH(int, group);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        PageUnderTest<CChannelDlg> f;
        CRadioImage& img = f.Image();
        img.SetGroupCapacity(2, 10);
        for (int c : {1, 2, 9}) Plant(img, 1, c, "146.52000", true);
        f.page->LoadFromImage();
        RunGroupDialog(f, [&](CGroupDlg& dlg) { TypeCell(dlg, group, kCapacity, typed); });
        QCOMPARE(f.ui.Texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) QCOMPARE(f.ui.messages[0].caption, QStringLiteral("Error"));
        // A refused capacity leaves group 1 at 16.
        QCOMPARE(img.GroupCapacity(1), message.isEmpty() ? 9 : 16);
        // Refused or not, every planted channel is still on its row.
        for (int c : {1, 2, 9}) QCOMPARE(f.Cell(c, kColRxFreq), QStringLiteral("146.52000"));
    }

    void deletingGroups()
    {
        PageUnderTest<CChannelDlg> f;
        CRadioImage& img = f.Image();
        img.SetGroupCapacity(2, 10);
        img.SetGroupCapacity(3, 5);
        img.WriteGroupName(3, "THREE");
        Plant(img, 2, 1, "150.00000", true);
        // A file whose count says group 4 is empty although it holds a channel.
        img.SetGroupCapacity(4, 6);
        Plant(img, 4, 3, "160.00000", true);
        // Group 4 holds channel 3, but its used count is set back to 0, so only its records show
        // that it is in use.
        img.SetGroupUsed(4, 0);
        f.page->LoadFromImage();
        // Group 3 is shown when the dialog opens and is then deleted.
        f.page->SelectGroup(3);
        RunGroupDialog(f, [&](CGroupDlg& dlg) {
            // Delete is refused for group 1 and for groups holding channels. Only group 3 loses
            // its capacity and name.
            PressDelete(dlg, 1, kCapacity);  // group 1 stays
            PressDelete(dlg, 2, kCapacity);  // it has a channel
            PressDelete(dlg, 4, kCapacity);  // so has this one, whatever its count says
            PressDelete(dlg, 3, kCapacity);
            QCOMPARE(dlg.Grid().TextMatrix(1, kCapacity), QStringLiteral("16"));
            QCOMPARE(dlg.Grid().TextMatrix(2, kCapacity), QStringLiteral("10"));
            QCOMPARE(dlg.Grid().TextMatrix(4, kCapacity), QStringLiteral("6"));
            QCOMPARE(dlg.Grid().TextMatrix(3, kName), QString());
            // 255 - 16 - 10 - 6 = 223 once group 3's five slots are freed.
            QCOMPARE(dlg.RemainsText(), QStringLiteral("Capacity Remains: 223 / 255"));
            // Delete on a name cell clears only the name; group 2 keeps its capacity and its
            // channel.
            PressDelete(dlg, 2, kName);
            QCOMPARE(dlg.Grid().TextMatrix(2, kName), QString());
        });
        QVERIFY(f.ui.messages.isEmpty());
        QCOMPARE(img.GroupCapacity(3), 0);
        QCOMPARE(img.ReadGroupName(3), std::string());
        QCOMPARE(img.ReadGroupName(2), std::string());
        // With the shown group deleted, the page falls back to group 1.
        QCOMPARE(f.page->CurrentGroup(), 1);  // the group shown went away
        QCOMPARE(f.page->GroupCombo()->currentText(), QStringLiteral("1"));
        QCOMPARE(img.ReadFrequency(1, 0, true), std::string("150.00000"));
        // Group 4's capacity and channel survive even though its used count read 0.
        QCOMPARE(img.GroupCapacity(4), 6);
        QCOMPARE(img.ReadFrequency(3, 2, true), std::string("160.00000"));
    }

    // Group 1 may be given no slots; the page then shows the first group that
    // has some, after the dialog and after a load, never a group that is gone.
    void withoutGroupOneTheFirstGroupIsShown()
    {
        PageUnderTest<CChannelDlg> f;
        CRadioImage& img = f.Image();
        img.SetGroupCapacity(3, 12);
        img.WriteGroupName(3, "GROUP 3");
        Plant(img, 3, 2, "150.00000", true);
        f.page->LoadFromImage();
        // Group 1 has no channels, so a capacity of 0 is accepted.
        RunGroupDialog(f, [&](CGroupDlg& dlg) { TypeCell(dlg, 1, kCapacity, QStringLiteral("0")); });
        QCOMPARE(img.GroupCapacity(1), 0);
        // The page moves to group 3, the first group with slots. Its grid has a header row plus 12
        // channel rows.
        QCOMPARE(f.page->CurrentGroup(), 3);
        QCOMPARE(f.page->GroupCombo()->currentText(), QStringLiteral("3"));
        QCOMPARE(f.Grid().Rows(), 13);
        QCOMPARE(f.Cell(2, kColRxFreq), QStringLiteral("150.00000"));

        f.page->SelectGroup(3);
        // Reloading keeps group 3 selected rather than going back to group 1, which has no slots.
        f.page->LoadFromImage();
        QCOMPARE(f.page->CurrentGroup(), 3);
        QCOMPARE(f.page->GroupCombo()->currentText(), QStringLiteral("3"));
        QCOMPARE(f.page->GroupNameEdit()->text(), QStringLiteral("GROUP 3"));
        QCOMPARE(f.Cell(2, kColRxFreq), QStringLiteral("150.00000"));
    }

    // Capacities change in one opening: records and scan bits follow their
    // channels, no channel is lost, and the counts stay.
    void repackKeepsEveryChannel_data()
    {
        // Groups start at 16, 10 and 8 slots, as set in the test below.
        QTest::addColumn<QList<int>>("newCapacities");  // groups 1..3
        QTest::newRow("group 1 grown") << QList<int>{20, 10, 8};
        QTest::newRow("group 2 shrunk, group 1 grown") << QList<int>{30, 6, 8};
        QTest::newRow("group 1 shrunk, group 3 grown") << QList<int>{9, 10, 40};
    }
    void repackKeepsEveryChannel()
    {
        QFETCH(QList<int>, newCapacities);
        PageUnderTest<CChannelDlg> f;
        CRadioImage& img = f.Image();
        img.SetGroupCapacity(2, 10);
        img.SetGroupCapacity(3, 8);
        struct Ch {
            int group, channel;
            const char* mhz;
            bool scan;
        };
        const QList<Ch> channels = {{1, 1, "146.00000", true},  {1, 2, "146.10000", false}, {1, 9, "146.20000", true},
                                    {2, 1, "150.00000", false}, {2, 2, "150.10000", true},  {2, 6, "150.20000", false},
                                    {3, 8, "160.00000", true}};
        for (const Ch& c : channels) Plant(img, c.group, c.channel, c.mhz, c.scan);
        // RX tone 12 on group 2's channel 2 shows whether record bytes move with their channel.
        img.WriteRecordByte(1, 1, kRecRxTone, 12);
        f.page->LoadFromImage();

        RunGroupDialog(f, [&](CGroupDlg& dlg) {
            // Shrinks first, so that the grown groups find room.
            QList<int> order = {0, 1, 2};
            // Groups are typed in order of their change, smallest first. For {30, 6, 8} the
            // changes are 14, -4 and 0, so group 2 comes first, then 3, then 1.
            std::sort(order.begin(), order.end(), [&](int a, int b) {
                return newCapacities[a] - img.GroupCapacity(a + 1) < newCapacities[b] - img.GroupCapacity(b + 1);
            });
            for (int i : order) TypeCell(dlg, i + 1, kCapacity, QString::number(newCapacities[i]));
        });
        QVERIFY2(f.ui.messages.isEmpty(), qPrintable(f.ui.Texts().join(u'|')));

        int slot = 0;
        for (int g = 1; g <= 3; ++g) {
            QCOMPARE(img.GroupCapacity(g), newCapacities[g - 1]);
            // Groups lie back to back: a group's first record follows every slot of the groups
            // before it. With {20, 10, 8}, group 2 starts at slot 20 and group 3 at slot 30.
            QCOMPARE(img.ChannelRecordOffset(g - 1, 0), kChannelArea + kChannelRecordSize * slot);
            slot += newCapacities[g - 1];
        }
        // Used counts stay the planted counts through the re-pack.
        QCOMPARE(img.GroupUsed(1), 3);
        QCOMPARE(img.GroupUsed(2), 3);
        QCOMPARE(img.GroupUsed(3), 1);
        int programmed = 0;
        for (int g = 1; g <= 3; ++g)
            for (int c = 0; c < newCapacities[g - 1]; ++c) programmed += !img.ReadFrequency(g - 1, c, true).empty();
        QCOMPARE(programmed, int(channels.size()));
        for (const Ch& c : channels) {
            QCOMPARE(img.ReadFrequency(c.group - 1, c.channel - 1, true), std::string(c.mhz));
            // Names were planted as the frequency text and are cut to kNameWidth on storing.
            QCOMPARE(img.ReadChannelName(c.group - 1, c.channel - 1), std::string(c.mhz).substr(0, kNameWidth));
            QCOMPARE(img.TestScanBit(c.group - 1, c.channel - 1), c.scan ? 1 : 0);
        }
        QCOMPARE(int(img.ReadRecordByte(1, 1, kRecRxTone)), 12);
        // Slots between the channels hold fresh records; past the groups nothing is left.
        QCOMPARE(Bytes(img, img.ChannelRecordOffset(1, 2), 25), QByteArray(21, 0) + QByteArray(4, char(0xFF)));
        // Slots after the last group keep no scan bits.
        for (int n = slot; n < kChannelSlots; ++n) QVERIFY(!img.TestScanBitGlobal(n));
        // The first slot past the groups also holds a fresh record.
        QCOMPARE(Bytes(img, kChannelArea + kChannelRecordSize * slot, 25), QByteArray(21, 0) + QByteArray(4, char(0xFF)));
        // After the re-pack, the page grid shows group 1's channel 9.
        QCOMPARE(f.Cell(9, kColRxFreq), QStringLiteral("146.20000"));
    }

    // Until the dialog closes the records lie where they were: a later group's
    // last channel is found there even after an earlier group grew.
    void lastChannelCheckUsesTheRecordsAsTheyLie()
    {
        PageUnderTest<CChannelDlg> f;
        CRadioImage& img = f.Image();
        img.SetGroupCapacity(2, 10);
        Plant(img, 2, 5, "150.00000", true);
        f.page->LoadFromImage();
        RunGroupDialog(f, [&](CGroupDlg& dlg) {
            // Group 1 grows to 20 before group 2 is checked, but no records have moved yet.
            TypeCell(dlg, 1, kCapacity, QStringLiteral("20"));
            TypeCell(dlg, 2, kCapacity, QStringLiteral("4"));
        });
        // Group 2's channel 5 is found at its old place, so a capacity of 4 is refused.
        QCOMPARE(f.ui.Texts(), QStringList{QStringLiteral("The index of last channel: 5")});
        QCOMPARE(img.GroupCapacity(2), 10);
        QCOMPARE(img.ReadFrequency(1, 4, true), std::string("150.00000"));
        // On closing, the re-pack puts group 2 after group 1's 20 slots, so channel 5 sits at slot
        // 20 + 4 = 24.
        QCOMPARE(img.ChannelRecordOffset(1, 4), kChannelArea + kChannelRecordSize * 24);
    }
};

QTEST_MAIN(TestGroupDlg)
#include "tst_GroupDlg.moc"
