// The Key Setting page through its lists: defaults, codes in the image, the
// refused choices and their undo, the rotary selector rules.
#include "tests/fixtures/PageUnderTest.h"
#include "image/KeySettings.h"
#include "image/SettingFields.h"
#include "pages/options/ProgrammableKeyDlg.h"
#include "tests/fixtures/ScriptedUi.h"

#include <memory>

using namespace k900;
using namespace k900::test;

namespace {

// The numbers below are control ids that L() passes to List() to find the page's drop lists; the
// names give the key and press each id is used for in these tests.
constexpr int kRotary = 1097;
constexpr int kP0Short = 1033, kP0Long = 1018, kP1Short = 1019, kP1Long = 1028, kP2Short = 1029, kP3Long = 1032;
constexpr int kUpShort = 1035, kUpLong = 1036, kDownShort = 1037, kDownLong = 1038;

// Message texts are compared word for word with what the scripted UI records, so any change of
// wording on the page must be made here too.
const QString kModelOnly = QStringLiteral("This function is available QV30DB/QU30DB only.");
const QString kChangeRotary = QStringLiteral("Change rotary selector operation");
const QString kChangeKeys = QStringLiteral("Change programmable key function");
const QString kNoScan = QStringLiteral("Scan function can't be assigned to UP and DOWN key.");
const QString kSixteen = QStringLiteral("You can only select up to 16th channel using rotary selector.");

// The key settings in the order of their bytes: each key's short press, then its long one.
const char* const kKeyCodes[12] = {"keys.p0.short", "keys.p0.long", "keys.p1.short",   "keys.p1.long",
                                   "keys.p2.short", "keys.p2.long", "keys.p3.short",   "keys.p3.long",
                                   "keys.up.short", "keys.up.long", "keys.down.short", "keys.down.long"};

// The byte of the rotary selector, the keypad and the monitor.
int GeneralByte()
{
    return SettingOffset("keys.rotary_selector");
}

// Reads the twelve key codes in kKeyCodes order, looking up each offset on its own, so a test can
// compare all of them against one 12-byte literal.
QByteArray KeyCodeBytes(const CRadioImage& image)
{
    QByteArray codes;
    for (const char* key : kKeyCodes) codes += static_cast<char>(image.ReadByte(SettingOffset(key)));
    return codes;
}

}  // namespace

// init() gives every test a new QV30DB page and cleanup() destroys it; a test that needs another
// model calls MakePage again, which replaces the page.
class TestProgrammableKeyDlg : public QObject {
    Q_OBJECT
private:
    // Kept in std::optional so the page is built per test; emplace destroys any page already held
    // before it builds the new one.
    std::optional<PageUnderTest<CProgrammableKeyDlg>> f;

    CDropList* L(int id) { return List(*f->page, id); }

    void MakePage(int model) { f.emplace(model);
        QVERIFY(f->active); }

private slots:
    void init()
    {
        MakePage(kQV30DB);
    }

    void cleanup()
    {
        f.reset();
    }

    void newConfigurationSavesItsDefaults()
    {
        // A short press offers 39 functions and a long press 35; Channel Up is one of those
        // missing from the long list.
        QCOMPARE(L(kP0Short)->count(), 39);
        QCOMPARE(L(kP0Long)->count(), 35);
        QCOMPARE(L(kP0Long)->findText(QStringLiteral("Channel Up")), -1);
        QVERIFY(!L(1039)->isEnabled());
        // P0's long list is open, while the UP and DOWN long lists start disabled because their
        // default short presses step channels, the rule stepFunctionsTakeTheLongPressAway shows
        // for P1.
        QVERIFY(L(kP0Long)->isEnabled() && !L(kUpLong)->isEnabled() && !L(kDownLong)->isEnabled());

        // Saving an untouched new configuration must write exactly these bytes, so any change to
        // the page's defaults shows up here.
        f->page->SaveToImage();
        QCOMPARE(int(f->host.image.ReadByte(GeneralByte())), 0x20);
        QCOMPARE(KeyCodeBytes(f->host.image), QByteArray("\x01\x00\x14\x00\x13\x00\x1C\x00\x05\x00\x04\x00", 12));
    }

    void codesLoadAndSaveThroughTheTable()
    {
        CRadioImage& image = f->host.image;
        // 2 | (5 << 2) is 22: the value 2 in the low bits and 5 shifted up by two, with monitor
        // off adding nothing.
        image.WriteByte(GeneralByte(), 2 | (5 << 2));  // channel selection, keypad "Memory Ch.", monitor off
        // Written in kKeyCodes order, so the last code, 4, belongs to the DOWN long press.
        const std::uint8_t codes[12] = {52, 67, 20, 31, 56, 32, 30, 11, 3, 0, 24, 4};
        for (int i = 0; i < 12; ++i) image.WriteByte(SettingOffset(kKeyCodes[i]), codes[i]);
        f->page->LoadFromImage();
        // No message on load means none of these codes breaks a rule that
        // loadedKeysThatBreakTheRulesFallBackToNone shows raising one.
        QVERIFY(f->ui.messages.isEmpty());
        QCOMPARE(L(kRotary)->currentText(), QStringLiteral("Channel Selection"));
        QCOMPARE(L(1039)->currentText(), QStringLiteral("Memory Ch."));
        QCOMPARE(L(1050)->currentText(), QStringLiteral("OFF"));
        QCOMPARE(L(kP0Short)->currentText(), QStringLiteral("MAX DEV. UP"));
        QCOMPARE(L(kP2Short)->currentText(), QStringLiteral("TONE DEV. UP"));
        QCOMPARE(L(kP1Long)->currentText(), QStringLiteral("5TONE SEND"));
        // A long press cannot hold channel down: no selection, saved as 0.
        QCOMPARE(L(kDownLong)->currentIndex(), -1);

        // Clearing before the save means the bytes read back below come from SaveToImage and not
        // from the writes above.
        image.ClearRange(GeneralByte(), SettingOffset("keys.down.long"));
        f->page->SaveToImage();
        QCOMPARE(int(image.ReadByte(GeneralByte())), 2 | (5 << 2));
        // The first eleven codes round-trip unchanged; only the DOWN long press, which had no
        // selection, comes back as 0.
        QCOMPARE(KeyCodeBytes(image).left(11), QByteArray(reinterpret_cast<const char*>(codes), 11));
        QCOMPARE(int(image.ReadByte(SettingOffset("keys.down.long"))), 0);
    }

    // Each row gives a model, a rotary setting, the list and item clicked, the expected warning
    // (empty for none) and what the list then shows; a refused click returns to the prior item,
    // such as the Backlight picked on UP.
    void refusedChoicesAreUndone_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("rotary");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("sub tone list on QV30DA") << int(kQV30DA) << "None" << kP1Short << "SUB TONE CODE LIST" << kModelOnly << "Scan";
        QTest::newRow("sub tone list long on QU30NA") << int(kQU30NA) << "None" << kP3Long << "SUB TONE CODE LIST" << kModelOnly << "None";
        // On QV30DB and QU30DB the sub tone list is accepted; on QV30DA and QU30NA it is refused
        // with kModelOnly.
        QTest::newRow("sub tone list on QV30DB") << int(kQV30DB) << "None" << kP1Short << "SUB TONE CODE LIST" << QString() << "SUB TONE CODE LIST";
        QTest::newRow("sub tone list on QU30DB") << int(kQU30DB) << "None" << kUpLong << "SUB TONE CODE LIST" << QString() << "SUB TONE CODE LIST";
        // A step in the rotary's own mode is refused, while a step of the other kind, Group Up
        // under Channel Selection, is kept.
        QTest::newRow("channel up with channel rotary") << int(kQV30DB) << "Channel Selection" << kP0Short << "Channel Up" << kChangeRotary << "Backlight";
        QTest::newRow("group down with group rotary") << int(kQV30DB) << "Group Selection" << kP2Short << "Group Down" << kChangeRotary << "Scan List Setting";
        QTest::newRow("group up with channel rotary") << int(kQV30DB) << "Channel Selection" << kP2Short << "Group Up" << QString() << "Group Up";
        QTest::newRow("scan on UP") << int(kQV30DB) << "None" << kUpShort << "Scan" << kNoScan << "Backlight";
        QTest::newRow("scan on DOWN long") << int(kQV30DB) << "None" << kDownLong << "Scan" << kNoScan << "None";
        QTest::newRow("scan on P0") << int(kQV30DB) << "None" << kP0Short << "Scan" << QString() << "Scan";
    }

    void refusedChoicesAreUndone()
    {
        QFETCH(int, model);
        QFETCH(QString, rotary);
        QFETCH(int, id);
        QFETCH(QString, message);
        // Replaces the QV30DB page that init() built with one for the row's model.
        MakePage(model);
        // UP and DOWN step nothing, so that their long lists are open.
        Pick(L(kUpShort), QStringLiteral("Backlight"));
        Pick(L(kDownShort), QStringLiteral("Beep"));
        Pick(L(kRotary), rotary);
        // The setup itself must raise nothing, so any message seen after the click comes from the
        // click.
        QVERIFY(f->ui.messages.isEmpty());

        QFETCH(QString, choice);
        ClickItem(L(id), choice);
        QCOMPARE(f->ui.Texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!message.isEmpty()) QCOMPARE(f->ui.messages[0].caption, QStringLiteral("Warning"));
        QTEST(L(id)->currentText(), "shown");
    }

    void stepFunctionsTakeTheLongPressAway()
    {
        // A step function on a short press sets its long press to None and disables it, dropping
        // this Beep; a non-step function such as Scan opens it again, and moving UP off its
        // default step opens UP long.
        Pick(L(kP1Long), QStringLiteral("Beep"));
        Pick(L(kP1Short), QStringLiteral("Group Up"));
        QCOMPARE(L(kP1Long)->currentText(), QStringLiteral("None"));
        QVERIFY(!L(kP1Long)->isEnabled());
        Pick(L(kP1Short), QStringLiteral("Scan"));
        QVERIFY(L(kP1Long)->isEnabled());
        Pick(L(kUpShort), QStringLiteral("Beep"));
        QVERIFY(L(kUpLong)->isEnabled());
    }

    void rotarySelectorClashesWithStepKeys()
    {
        CRadioImage& image = f->host.image;
        // The default UP and DOWN keys step channels.
        ClickItem(L(kRotary), QStringLiteral("Channel Selection"));
        // The rotary change is refused while UP and DOWN step channels, so the list goes back to
        // None.
        QCOMPARE(f->ui.Texts(), QStringList{kChangeKeys});
        QCOMPARE(L(kRotary)->currentText(), QStringLiteral("None"));

        // Clear() empties the recorded messages so the next Texts() check sees only what follows.
        f->ui.Clear();
        Pick(L(kUpShort), QStringLiteral("Key Lock"));
        Pick(L(kDownShort), QStringLiteral("Call"));
        Pick(L(kRotary), QStringLiteral("Channel Selection"));
        QVERIFY(f->ui.messages.isEmpty());

        // A group of more than 16 channels warns once and keeps the choice.
        Pick(L(kRotary), QStringLiteral("None"));
        // Two groups exceed 16 channels, yet only one warning may appear, and unlike a refusal the
        // choice stays.
        image.SetGroupCapacity(2, 20);
        image.SetGroupCapacity(3, 17);
        Pick(L(kRotary), QStringLiteral("Channel Selection"));
        QCOMPARE(f->ui.Texts(), QStringList{kSixteen});
        QCOMPARE(L(kRotary)->currentText(), QStringLiteral("Channel Selection"));

        f->ui.Clear();
        // Group Down on P0 now clashes with group selection, so that switch is refused and the
        // list returns to Channel Selection, not None.
        Pick(L(kP0Short), QStringLiteral("Group Down"));
        ClickItem(L(kRotary), QStringLiteral("Group Selection"));
        QCOMPARE(f->ui.Texts(), QStringList{kChangeKeys});
        QCOMPARE(L(kRotary)->currentText(), QStringLiteral("Channel Selection"));
    }

    void keyboardChangeIsUndoneToo()
    {
        L(kUpShort)->setCurrentIndex(KeyFunctionIndex(19));  // "Scan List Setting", the item before "Scan"
        // Down moves the list from Scan List Setting to Scan, and that keyboard change must be
        // refused and undone just like a click.
        QTest::keyClick(L(kUpShort), Qt::Key_Down);
        QCOMPARE(f->ui.Texts(), QStringList{kNoScan});
        QCOMPARE(L(kUpShort)->currentText(), QStringLiteral("Scan List Setting"));
    }

    void loadedKeysThatBreakTheRulesFallBackToNone()
    {
        // QV30DA refuses the sub tone list, and the group rotary written below clashes with Group
        // Up on P2.
        MakePage(kQV30DA);
        CRadioImage& image = f->host.image;
        image.WriteByte(GeneralByte(), 1);  // group selection
        image.WriteByte(SettingOffset("keys.p0.short"), kKeySubToneCodeList);
        image.WriteByte(SettingOffset("keys.p2.short"), kKeyGroupUp);
        image.WriteByte(SettingOffset("keys.up.short"), kKeyScan);
        image.WriteByte(SettingOffset("keys.down.short"), kKeyChannelDown);
        Pick(L(kP0Short), QStringLiteral("Beep"));  // leaves a previous selection behind
        // Loading raises one message per broken key, in key order, and sets each of those lists to
        // None; the Beep picked on P0 must not survive.
        f->page->LoadFromImage();
        QCOMPARE(f->ui.Texts(), (QStringList{kModelOnly, kChangeRotary, kNoScan}));
        QCOMPARE(L(kP0Short)->currentText(), QStringLiteral("None"));
        QCOMPARE(L(kP2Short)->currentText(), QStringLiteral("None"));
        QCOMPARE(L(kUpShort)->currentText(), QStringLiteral("None"));
        // UP long opens because UP short fell back to None.
        QVERIFY(L(kUpLong)->isEnabled());
        QVERIFY(!L(kDownLong)->isEnabled());  // DOWN keeps channel down
    }
};

QTEST_MAIN(TestProgrammableKeyDlg)
#include "tst_ProgrammableKeyDlg.moc"
