// The Option1 page through its controls: defaults, load and save of every
// byte, the priority and emergency choices, the User Set Mode boxes, the
// password default and the ID filters.
#include "image/Settings.h"
#include "image/SystemOptions.h"
#include "pages/options/OptionDlg.h"
#include "tests/fixtures/PageUnderTest.h"
#include "tests/fixtures/ScriptedUi.h"
#include "tests/fixtures/SettingPlaces.h"
#include "ui/Profile.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>

#include <map>
#include <memory>

using namespace k900;
using namespace k900::test;

namespace {

// Stands in for the channel page's links. It counts each request to rebuild the channel grid and
// ignores requests to refresh the signaling column, so tests can check how often a choice on this
// page reaches the grid.
class CGridCounter : public IChannelPageLinks {
public:
    // Set to zero in init and again just before a choice under test, so that a check such as 1
    // after a refused group counts only that choice.
    int rebuilds = 0;
    void RebuildGrid() override { ++rebuilds; }
    void RefreshSignalingColumn() override {}
};

// The bytes this page owns (each named by a setting in it), beside the
// Channel Scan No bits that the DTMF page writes.
const char* const kOption1Bytes[] = {"option1.password_on",
                                     "option1.tot_warning",
                                     "option1.beep",
                                     "option1.mic_sense",
                                     "option1.squelch",
                                     "option1.backlight_duration",
                                     "option1.vox_level",
                                     "option1.vox_delay",
                                     "option1.tot_time",
                                     "option1.penalty_time",
                                     "option1.emergency_channel",
                                     "option1.emergency_effect",
                                     "option1.cycle",
                                     "option1.rx_time",
                                     "option1.priority_channel",
                                     "option1.scan_range",
                                     "option1.scan_speed",
                                     "option1.scan_delay",
                                     "option1.lookback_time",
                                     "option1.ptt_id",
                                     "option1.user_set_mode.beep"};
// The byte of the eight User Set Mode boxes.
const char* const kUserSetMode = "option1.user_set_mode.beep";

}  // namespace

// Each test gets a fresh Option1 page from init, wired to the grid counter, over a profile emptied
// just before. cleanup destroys the page, so no choice carries over into the next test.
class TestOptionDlg : public QObject {
    Q_OBJECT
private:
    // Declared before f, so the page that holds a pointer to it is destroyed first.
    CGridCounter grid;
    // Kept in an optional so that init can build the fixture anew and cleanup can destroy it. It
    // holds the page, its host with the image, and the scripted UI that records messages.
    std::optional<PageUnderTest<COptionDlg>> f;
    // The temporary directory lives as long as the test object, and so does the profile written
    // under it.
    QTemporaryDir profileHome;

    // Ctl calls qFatal on a missing id, so a wrong id stops the whole run instead of failing one
    // test.
    CDropList* L(int id) { return List(*f->page, id); }
    QLineEdit* Edit(int id) { return Ctl<QLineEdit>(*f->page, id); }
    QCheckBox* Box(int id) { return Ctl<QCheckBox>(*f->page, id); }

    // emplace destroys any page still held before it builds the new one. The channel page link is
    // set only after the page has been constructed and its window has become active.
    void MakePage(int model = kQV30DB)
    {
        f.emplace(model);
        // The window must be active for the key clicks in ClickItem and for the focus checks to
        // reach the page.
        QVERIFY(f->active);
        f->host.channelPage = &grid;
    }

    // Groups 1 (16 slots) and 2 (10 slots), channels 1..3 programmed in each.
    void TwoGroups()
    {
        // Group 1 keeps the 16 slots the later numbers rely on. Channel 3 of group 2 therefore has
        // the global number 16 + 3 = 19, as the priority tests expect.
        CRadioImage& image = f->host.image;
        image.SetGroupCapacity(2, 10);
        for (int g = 1; g <= 2; ++g)
            for (int c = 1; c <= 3; ++c) Program(image, g, c);
    }

private slots:
    // A profile of its own, so that tests running beside it keep theirs.
    void initTestCase()
    {
        // XDG_CONFIG_HOME is set before the first OpenProfile. The check that the profile's file
        // lies under the temporary directory proves the variable took effect.
        QVERIFY(profileHome.isValid());
        qputenv("XDG_CONFIG_HOME", profileHome.path().toLocal8Bit());
        QVERIFY(OpenProfile()->fileName().startsWith(profileHome.path()));
    }

    void init()
    {
        // Empties the profile, so a Default Password written by one data row is gone before the
        // next.
        OpenProfile()->clear();
        grid.rebuilds = 0;
        MakePage();
    }

    void cleanup()
    {
        // Destroys the page before the next init builds another. The counter stays, because it is
        // a member of the test object.
        f.reset();
    }

    // The row lambda takes count, first and last from the catalogue's choices, so each list must
    // match its setting exactly. The group lists hold only "None" in a new configuration. The
    // channel lists stay empty and disabled until a group is chosen.
    void listsHoldTheirItemsAndDefaults_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("enabled");
        // A list of a setting holds the setting's list; the group and channel
        // lists are the page's own.
        const auto row = [](const char* tag, int id, const char* setting, const char* shown, bool enabled) {
            const QStringList items = ToItems(SettingChoices(setting));
            QTest::newRow(tag) << id << int(items.size()) << items.value(0) << items.value(items.size() - 1)
                               << QString(shown) << enabled;
        };
        row("password", 1277, "option1.password_on", "OFF", true);
        QTest::newRow("priority group") << 1082 << 1 << "None" << "None" << "None" << true;
        QTest::newRow("priority channel") << 1084 << 0 << "" << "" << "" << false;
        row("channel scan no", 1054, "option1.channel_scan_no", "OFF", true);
        row("scan speed", 1049, "option1.scan_speed", "0.10", true);
        row("scan delay", 1050, "option1.scan_delay", "4.0", true);
        row("lookback", 1051, "option1.lookback_time", "3.0", true);
        row("tx channel p", 1100, "option1.tx_channel_p", "Priority Scan TX", true);
        row("tx channel n", 1102, "option1.tx_channel_n", "Normal Scan TX", true);
        row("emergency type", 1214, "option1.emergency_type", "Fixed Channel", true);
        QTest::newRow("emergency group") << 1085 << 1 << "None" << "None" << "None" << true;
        QTest::newRow("emergency channel") << 1086 << 0 << "" << "" << "" << false;
        row("cycle", 1063, "option1.cycle", "1", true);
        row("rx time", 1064, "option1.rx_time", "5", true);
        row("tx time", 1065, "option1.tx_time", "5", true);
        row("alert beeps", 1331, "option1.alert_beeps", "1", true);
        row("beep", 1013, "option1.beep", "ON", true);
        row("backlight", 1018, "option1.backlight", "AUTO", true);
        row("duration", 1020, "option1.backlight_duration", "5", true);
        row("vox level", 1053, "option1.vox_level", "1", true);
        row("vox", 1028, "option1.vox", "OFF", true);
        row("vox delay", 1045, "option1.vox_delay", "1", true);
        row("tot", 1046, "option1.tot", "OFF", true);
        // Disabled because TOT starts OFF. The penalty time also waits on the penalty timer.
        row("tot time", 1055, "option1.tot_time", "5", false);
        row("tot warning", 1097, "option1.tot_warning", "OFF", false);
        row("penalty timer", 1048, "option1.penalty_timer", "OFF", false);
        row("penalty time", 1061, "option1.penalty_time", "5", false);
        row("squelch", 1022, "option1.squelch", "2", true);
        row("mic sense", 1026, "option1.mic_sense", "2", true);
        row("compander", 1281, "option1.compander", "OFF", true);
        row("ptt id", 1282, "option1.ptt_id", "ON", true);
    }

    void listsHoldTheirItemsAndDefaults()
    {
        QFETCH(int, id);
        QFETCH(int, count);
        CDropList* list = L(id);
        QCOMPARE(list->count(), count);
        // An empty list has no first or last item to compare.
        if (count > 0) {
            QTEST(list->itemText(0), "first");
            QTEST(list->itemText(count - 1), "last");
        }
        QTEST(list->currentText(), "shown");
        QTEST(list->isEnabled(), "enabled");
    }

    // The edits, the first box and the radio button already show the new configuration's values
    // before any save. The 8 is the count of all User Set Mode boxes checked.
    void newConfigurationSavesItsDefaults()
    {
        QCOMPARE(Edit(1008)->text(), QStringLiteral("  KORVA "));
        QVERIFY(Box(1087)->isChecked());
        QVERIFY(Ctl<QRadioButton>(*f->page, 1098)->isChecked());
        QCOMPARE(f->page->UserSetCount(), 8);

        // A snapshot taken before the save. Only the listed bytes and the start logo are then
        // patched, so any other byte the save touches makes the final comparison fail.
        QByteArray expected = Bytes(f->host.image, 0, kImageSize);
        f->page->SaveToImage();
        // Only the page's own bytes change.
        for (const auto& [setting, value] :
             std::initializer_list<std::pair<const char*, int>>{{"option1.password_on", 0x20},
                                                                {"option1.beep", 0x05},
                                                                {"option1.mic_sense", 1},
                                                                {"option1.squelch", 1},
                                                                {"option1.backlight_duration", 4},
                                                                {"option1.emergency_effect", 0x01},
                                                                {"option1.scan_speed", 1},
                                                                {"option1.scan_delay", 7},
                                                                {"option1.lookback_time", 5},
                                                                {kUserSetMode, 0xFF}})
            expected[At(setting)] = char(value);
        // The logo is eight bytes, spaces included, with no terminator.
        expected.replace(At("option1.start_logo"), 8, "  KORVA ");
        QCOMPARE(SettingBytes(f->host.image, "option1.start_logo"), QByteArray("  KORVA "));
        QCOMPARE(Bytes(f->host.image, 0, kImageSize), expected);
        // Channel Scan No goes to the host, not to the image, and its default reaches the host as
        // 0.
        QCOMPARE(f->host.storedChannelScanNo, 0);
    }

    // Loads unusual values into every byte the page owns and checks the controls. It then
    // scrambles the image and checks that a save restores every byte exactly from the controls.
    void everyOptionChangedSurvivesLoadAndSave()
    {
        CRadioImage& image = f->host.image;
        TwoGroups();
        const std::pair<const char*, int> bytes[] = {
            {"option1.password_on", 0x40 | 0x20 | 0x10 | 0x08 | 0x04 | 0x02},  // others' bits 1, 2, 6 set
            {"option1.tot_warning", 0xFC | 0x03},
            {"option1.beep", 0x80 | 0x40 | 0x20 | 0x10 | 0x02},  // backlight ON, external VOX
            {"option1.mic_sense", 3},
            {"option1.squelch", 8},
            {"option1.backlight_duration", 59},
            {"option1.vox_level", 3},
            {"option1.vox_delay", 7},
            {"option1.tot_time", 59},
            {"option1.penalty_time", 30},
            {"option1.emergency_channel", 2},  // group 1 channel 2
            {"option1.emergency_effect", 0x02 | (7 << 2)},
            {"option1.cycle", 255},
            {"option1.rx_time", (11 << 4) | 3},
            {"option1.priority_channel", 19},  // group 2 channel 3
            {"option1.scan_range", 0x07},
            {"option1.scan_speed", 59},
            {"option1.scan_delay", 19},
            {"option1.lookback_time", 9},
            {"option1.ptt_id", 0x80 | 0x02 | 0x01},
            {kUserSetMode, 0x5A},
            {"option1.channel_scan_no", (16 << 3) | 0x05}};
        // The channel scan byte holds 16 above its low three bits, which is why the list shows 16
        // and the host later stores 16.
        for (const auto& [setting, value] : bytes) PutByteOf(image, setting, value);
        image.WriteText(At("option1.password"), "1234", 4);
        image.WriteText(At("option1.start_logo"), "AB CD", 8);
        image.WriteDtmfDigits(At("option1.emergency_id"), "12*#ABCD", 16);
        image.WriteDtmfDigits(At("option1.lone_worker_id"), "0D9", 16);
        // The reference for the round trip, taken after the writes and before the load.
        const QByteArray loaded = Bytes(image, 0, kImageSize);
        auto loadedByte = [&](int offset) { return std::uint8_t(loaded[offset]); };

        // Priority byte 19 is 16 + 3, so group 1's sixteen slots are passed and it decodes to
        // group 2, channel 3. Emergency byte 2 decodes to group 1, channel 2.
        f->page->LoadFromImage();
        QCOMPARE(f->page->PriorityChannel(), (ChannelRef{2, 3}));
        QCOMPARE(f->page->EmergencyChannel(), (ChannelRef{1, 2}));
        QVERIFY(!f->page->EmergencyIsFixedChannel());
        QCOMPARE(L(1082)->currentText(), QStringLiteral("2"));
        QCOMPARE(L(1084)->currentText(), QStringLiteral("3"));
        QVERIFY(!L(1085)->isEnabled());
        QCOMPARE(L(1049)->currentText(), QStringLiteral("3.00"));
        QCOMPARE(L(1054)->currentText(), QStringLiteral("16"));
        QCOMPARE(L(1018)->currentText(), QStringLiteral("ON"));
        QCOMPARE(L(1028)->currentText(), QStringLiteral("External VOX"));
        QCOMPARE(L(1282)->currentText(), QStringLiteral("OFF"));
        QCOMPARE(Edit(1014)->text(), QStringLiteral("12*#ABCD"));
        QCOMPARE(Edit(1015)->text(), QStringLiteral("0D9"));
        QCOMPARE(Edit(1011)->text(), QStringLiteral("1234"));
        QCOMPARE(f->page->UserSetCount(), 4);
        QVERIFY(Ctl<QRadioButton>(*f->page, 1101)->isChecked());
        QVERIFY(!L(1331)->isEnabled());  // emergency effect off

        // Turn every bit of the page over; the save must write them all back
        // and keep the bits of others.
        const std::map<std::string, int> sharedMasks = {{"option1.password_on", 0x38},
                                                        {"option1.tot_warning", 0x03},
                                                        {"option1.beep", 0x7F},
                                                        {"option1.ptt_id", 0x02}};
        // Whole bytes are inverted. Shared bytes have only the page's bits inverted, so the
        // others' bits stay as loaded, and the save must leave them that way while rewriting the
        // page's bits from the controls.
        for (const char* setting : kOption1Bytes) {
            const auto shared = sharedMasks.find(setting);
            const int offset = At(setting);
            image.WriteByte(offset, loadedByte(offset) ^ (shared == sharedMasks.end() ? 0xFF : shared->second));
        }
        // The password, the start logo, the times up to the emergency ID and the ID itself; the lone worker ID.
        const int idsFirst = At("option1.password"), idsLast = LastAt("option1.emergency_id");
        const int loneFirst = At("option1.lone_worker_id"), loneLast = LastAt("option1.lone_worker_id");
        image.ClearRange(idsFirst, idsLast);
        image.ClearRange(loneFirst, loneLast);
        f->page->SaveToImage();
        QCOMPARE(f->host.storedChannelScanNo, 16);
        for (const char* setting : kOption1Bytes)
            QVERIFY2(image.ReadByte(At(setting)) == loadedByte(At(setting)), setting);
        QCOMPARE(SettingBytes(image, "option1.password", "option1.emergency_id"),
                 loaded.mid(idsFirst, idsLast - idsFirst + 1));
        QCOMPARE(SettingBytes(image, "option1.lone_worker_id"), loaded.mid(loneFirst, loneLast - loneFirst + 1));
    }

    // An emptied logo edit clears the derived presence bit and writes eight zero bytes.
    void startLogoEmptiedClearsItsBit()
    {
        Edit(1008)->clear();
        f->page->SaveToImage();
        const OwnedBits logo = DerivedBitsOf("start_logo_present");
        QVERIFY(!f->host.image.TestFlag(logo.offset, logo.mask));
        QCOMPARE(SettingBytes(f->host.image, "option1.start_logo"), QByteArray(8, '\0'));
    }

    // Group 1 channel 1 and group 2 channel 2 have lookback on. The group list holds None, 1 and
    // 2.
    void lookbackChannelCannotBePriority()
    {
        CRadioImage& image = f->host.image;
        image.SetGroupCapacity(2, 10);
        Program(image, 1, 1, true);
        Program(image, 1, 2);
        Program(image, 2, 1);
        Program(image, 2, 2, true);
        f->page->LoadFromImage();
        QCOMPARE(L(1082)->count(), 3);

        // The first channel of group 1 has lookback on.
        grid.rebuilds = 0;
        // ClickItem rather than Pick, because the page refuses the choice and shows "None" again.
        ClickItem(L(1082), QStringLiteral("1"));
        QCOMPARE(f->ui.Texts(), QStringList{QStringLiteral("This channel is lookback-ON channel.")});
        QCOMPARE(f->ui.messages[0].caption, QStringLiteral("Error"));
        QCOMPARE(L(1082)->currentText(), QStringLiteral("None"));
        QVERIFY(!L(1084)->isEnabled());
        QCOMPARE(L(1084)->count(), 0);
        QCOMPARE(f->page->PriorityChannel(), ChannelRef{});
        // The refusal leaves the priority-group bit set, and the single rebuild shows the grid was
        // still told once.
        QVERIFY(image.TestFlag(At("option1.scan_range"),
                               kPriorityGroupChosenBit));  // the group choice set it and nothing cleared it
        QCOMPARE(grid.rebuilds, 1);

        // Group 2 starts without lookback; its channel 2 has it.
        f->ui.Clear();
        // Group 2's first channel has no lookback, so the group is taken and the priority becomes
        // channel 1 of it.
        Pick(L(1082), QStringLiteral("2"));
        QVERIFY(f->ui.messages.isEmpty());
        QCOMPARE(f->page->PriorityChannel(), (ChannelRef{2, 1}));
        // Refusing a channel also resets the group to "None" and, unlike the refused group, clears
        // the priority-group bit.
        ClickItem(L(1084), QStringLiteral("2"));
        QCOMPARE(f->ui.LastText(), QStringLiteral("This channel is lookback-ON channel."));
        QCOMPARE(L(1082)->currentText(), QStringLiteral("None"));
        QCOMPARE(f->page->PriorityChannel(), ChannelRef{});
        QVERIFY(!image.TestFlag(At("option1.scan_range"), kPriorityGroupChosenBit));

        f->page->SaveToImage();
        QCOMPARE(ByteOf(image, "option1.priority_channel"), 0);
    }

    // Global numbers count every slot of the groups before. Group 2 channel 3 is 16 + 3 = 19, and
    // group 1 channel 2 is 2.
    void priorityAndEmergencyChoicesAreSavedAsGlobalNumbers()
    {
        TwoGroups();
        f->page->LoadFromImage();
        grid.rebuilds = 0;
        Pick(L(1082), QStringLiteral("2"));
        Pick(L(1084), QStringLiteral("3"));
        Pick(L(1085), QStringLiteral("1"));
        Pick(L(1086), QStringLiteral("2"));
        QCOMPARE(f->page->PriorityChannel(), (ChannelRef{2, 3}));
        QCOMPARE(f->page->EmergencyChannel(), (ChannelRef{1, 2}));
        QVERIFY(grid.rebuilds >= 4);

        // "Current Channel" disables the lists but keeps what they show.
        Pick(L(1214), QStringLiteral("Current Channel"));
        QVERIFY(!L(1085)->isEnabled() && !L(1086)->isEnabled());
        QVERIFY(!f->page->EmergencyIsFixedChannel());
        f->page->SaveToImage();
        QCOMPARE(ByteOf(f->host.image, "option1.priority_channel"), 19);
        QCOMPARE(ByteOf(f->host.image, "option1.emergency_channel"), 2);
        // With Current Channel chosen the emergency lists keep their values for the save, but the
        // scan range byte is written as zero.
        QCOMPARE(ByteOf(f->host.image, "option1.scan_range"), 0);  // bits 3-7 rewritten as zero

        Pick(L(1214), QStringLiteral("Fixed Channel"));
        QVERIFY(L(1085)->isEnabled() && L(1086)->isEnabled());
        Pick(L(1085), QStringLiteral("None"));
        QCOMPARE(f->page->EmergencyChannel(), ChannelRef{});
        QVERIFY(!L(1086)->isEnabled());
    }

    // Group 2 has no programmed channel yet, so the group list holds None, 1 and 3.
    void groupListKeepsItsGroupWhenGroupsChange()
    {
        CRadioImage& image = f->host.image;
        image.SetGroupCapacity(2, 4);
        image.SetGroupCapacity(3, 4);
        Program(image, 1, 1);
        Program(image, 3, 2);
        f->page->LoadFromImage();
        Pick(L(1082), QStringLiteral("3"));
        QCOMPARE(f->page->PriorityChannel(), (ChannelRef{3, 2}));

        Program(image, 2, 1);  // group 2 becomes eligible meanwhile
        // Moving focus to the channel list and back refills the group list. The fourth item is the
        // newly eligible group 2, and the choice of group 3 survives the refill.
        L(1084)->setFocus();
        L(1082)->setFocus();
        QCOMPARE(L(1082)->count(), 4);
        QCOMPARE(L(1082)->currentText(), QStringLiteral("3"));
        f->page->SaveToImage();
        // The empty group 2 still counts its four slots: 16 + 4 + 2 = 22.
        QCOMPARE(ByteOf(image, "option1.priority_channel"), 16 + 4 + 2);
    }

    // Group 1 keeps 16 slots and group 3 is given 8. Stored 17 decodes to group 3 channel 1, so
    // group 2 adds no slots here. Stored 30 is past 16 + 8 = 24 and decodes to none.
    void storedGlobalNumbersDecodeByCapacity_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("channel");
        QTest::newRow("none") << 0 << 0 << 0;
        QTest::newRow("first") << 1 << 1 << 1;
        QTest::newRow("last of group 1") << 16 << 1 << 16;
        QTest::newRow("group 3 after an empty group 2") << 17 << 3 << 1;
        QTest::newRow("beyond the last group") << 30 << 0 << 0;
    }

    void storedGlobalNumbersDecodeByCapacity()
    {
        QFETCH(int, stored);
        CRadioImage& image = f->host.image;
        image.SetGroupCapacity(3, 8);
        Program(image, 1, 16);
        Program(image, 3, 1);
        PutByteOf(image, "option1.priority_channel", stored);
        f->page->LoadFromImage();
        QFETCH(int, group);
        QFETCH(int, channel);
        QCOMPARE(f->page->PriorityChannel(), (ChannelRef{group, channel}));
    }

    // All eight boxes start checked, so seven clicks uncheck all but 1457.
    void lastUserSetModeBoxCannotBeUnchecked()
    {
        const int boxes[] = {1149, 1150, 1156, 1154, 1153, 1152, 1201, 1457};
        for (int i = 0; i < 7; ++i) Box(boxes[i])->click();
        QCOMPARE(f->page->UserSetCount(), 1);
        QVERIFY(!L(1013)->isEnabled() && !L(1018)->isEnabled() && !L(1020)->isEnabled());
        QVERIFY(!L(1028)->isEnabled() && !L(1046)->isEnabled() && !L(1281)->isEnabled());
        // The click on the last checked box is undone without a message, and the save shows it as
        // the byte's top bit, 0x80.
        Box(1457)->click();
        QVERIFY(Box(1457)->isChecked());
        QVERIFY(L(1282)->isEnabled());
        QCOMPARE(f->page->UserSetCount(), 1);
        QVERIFY(f->ui.messages.isEmpty());
        f->page->SaveToImage();
        QCOMPARE(ByteOf(f->host.image, kUserSetMode), 0x80);

        // With nothing checked in the image, the first box checked is the one that stays.
        PutByteOf(f->host.image, kUserSetMode, 0);
        f->page->LoadFromImage();
        QCOMPARE(f->page->UserSetCount(), 0);
        QVERIFY(!L(1022)->isEnabled());
        Box(1153)->click();
        QVERIFY(L(1022)->isEnabled());
        Box(1153)->click();
        QVERIFY(Box(1153)->isChecked());
    }

    void totAndBacklightValuesFollowTheirSwitches()
    {
        Pick(L(1046), QStringLiteral("ON"));
        QVERIFY(L(1055)->isEnabled() && L(1097)->isEnabled() && L(1048)->isEnabled());
        QVERIFY(!L(1061)->isEnabled());
        Pick(L(1048), QStringLiteral("ON"));
        QVERIFY(L(1061)->isEnabled());
        // Unchecking TOT disables all of them; checking it again restores the rule.
        Box(1154)->click();
        QVERIFY(!L(1046)->isEnabled() && !L(1061)->isEnabled());
        Box(1154)->click();
        QVERIFY(L(1061)->isEnabled());
        Pick(L(1046), QStringLiteral("OFF"));
        QVERIFY(!L(1055)->isEnabled() && !L(1061)->isEnabled());

        Pick(L(1018), QStringLiteral("ON"));
        QVERIFY(!L(1020)->isEnabled());
        Pick(L(1018), QStringLiteral("AUTO"));
        QVERIFY(L(1020)->isEnabled());

        // Box 1087 starts checked, so this click unchecks it, and the alert beeps list goes
        // disabled.
        Box(1087)->click();
        QVERIFY(!L(1331)->isEnabled());
    }

    // Without a profile value the password fills with 7146, otherwise with the profile's value.
    void passwordSwitchedOnGetsTheProfileDefault_data()
    {
        QTest::addColumn<QString>("profileValue");
        QTest::addColumn<QString>("filled");
        QTest::newRow("no setting") << QString() << "7146";
        QTest::newRow("dealer setting") << "2580" << "2580";
    }

    void passwordSwitchedOnGetsTheProfileDefault()
    {
        QFETCH(QString, profileValue);
        // A null value marks the row with no profile setting. Nothing is written for it.
        if (!profileValue.isNull())
            OpenProfile()->setValue(QStringLiteral("Settings/Default Password"), profileValue);
        Pick(L(1277), QStringLiteral("ON"));
        // QTRY waits, because the focus does not have to have moved to the password edit by the
        // time Pick returns.
        QTRY_VERIFY(Edit(1011)->hasFocus());
        L(1054)->setFocus();
        QTEST(Edit(1011)->text(), "filled");
        f->page->SaveToImage();
        QTEST(QString::fromLatin1(SettingBytes(f->host.image, "option1.password")), "filled");
        // The switch is saved as field value 1 beside the filled password.
        QCOMPARE(ReadSettingField(f->host.image, "option1.password_on"), 1);

        // Left empty while "OFF", it stays empty.
        Pick(L(1277), QStringLiteral("OFF"));
        Edit(1011)->clear();
        Edit(1011)->setFocus();
        L(1054)->setFocus();
        QVERIFY(Edit(1011)->text().isEmpty());
    }

    // The ID edits keep digits, A to D, * and #, upper-case letters and drop the rest, for both
    // typed and pasted text. The lone worker row is cut at 16 characters. The password keeps
    // digits only and stops at 4: 12 and 345 give 1234.
    void idAndPasswordEditsKeepOnlyCodedCharacters_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("emergency id") << 1014 << "1a*E#x" << "b2e-9d" << "1A*#B29D";
        QTest::newRow("lone worker id") << 1015 << "c" << "0123456789abcdef*#0123" << "C0123456789ABCD*";
        QTest::newRow("password") << 1011 << "1a2" << "3x45" << "1234";
        QTest::newRow("full edit refuses more") << 1011 << "98765" << "4" << "9876";
    }

    void idAndPasswordEditsKeepOnlyCodedCharacters()
    {
        QFETCH(int, id);
        QLineEdit* edit = Edit(id);
        edit->setFocus();
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QTest::keyClicks(edit, typed);
        QGuiApplication::clipboard()->setText(pasted);
        edit->paste();
        QTEST(edit->text(), "shown");
    }

    // E is dropped, so four codes are saved and the remaining bytes read 0xFF. The untouched lone
    // worker ID is 0xFF in all sixteen bytes.
    void idsAreSavedAsDtmfCodes()
    {
        Edit(1014)->setFocus();
        QTest::keyClicks(Edit(1014), QStringLiteral("a9E*#"));
        f->page->SaveToImage();
        QCOMPARE(SettingBytes(f->host.image, "option1.emergency_id").left(6),
                 QByteArray("\x0C\x09\x0A\x0B\xFF\xFF", 6));
        QCOMPARE(SettingBytes(f->host.image, "option1.lone_worker_id"), QByteArray(16, '\xFF'));
    }
};

// Builds the application and runs each private slot, with its data rows, between init and cleanup.
// The moc include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestOptionDlg)
#include "tst_OptionDlg.moc"
