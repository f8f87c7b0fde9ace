// The User Tone Setting dialog on its own image, with message boxes answered
// by a script.
#include "pages/signaling/UserToneSetting.h"
#include "tests/fixtures/ImageBytes.h"
#include "tests/fixtures/PageUnderTest.h"
#include "tests/fixtures/SettingPlaces.h"
#include "ui/UiServices.h"

#include <QtTest>
#include <QComboBox>
#include <QLineEdit>

using namespace k900;
using namespace k900::test;

namespace {

// The Tone Period is addressed in two parts. Part 0 is its high byte and part 1 its low byte, and
// the low byte does not sit right after the high one.
const char* const kTonePeriod = "user_tones.five_tone.tone_period";  // its high byte, then its low

// A user tone ("0".."9", "A".."E"): its frequency's two bytes, then its period's.
std::string Tone(int t)
{
    // Indexes into "0123456789ABCDE", so t must be 0 to 14; Tone(14) names
    // "user_tones.five_tone.tone_E".
    return std::string("user_tones.five_tone.tone_") + "0123456789ABCDE"[t];
}
QByteArray FrequencyBytes(const CRadioImage& image, int t)
{
    // The tone's first two bytes, which hold its frequency.
    return Bytes(image, At(Tone(t)), 2);
}
QByteArray PeriodBytes(const CRadioImage& image, int t)
{
    // Two bytes read from the tone's part 2, which hold its period.
    return Bytes(image, At(Tone(t), 2), 2);
}
// The block of the user format, from the first tone to Between Seq's high byte.
QByteArray UserFormatBytes(const CRadioImage& image)
{
    // Runs from the first tone's first byte through Between Seq's byte, hence the +1. Comparing
    // this block before and after shows whether a refused confirm wrote nothing.
    const int first = At(Tone(0));
    return Bytes(image, first, At("user_tones.five_tone.between_seq") - first + 1);
}

}  // namespace

class TestUserToneSetting : public QObject {
    Q_OBJECT
private:
    std::optional<PageUnderTest<CUserToneSetting>> f;

private slots:
    void init()
    {
        f.emplace();
        QVERIFY(f->active);
    }
    void cleanup() { f.reset(); }

    void opensWithZvei1AndTheUserFormat()
    {
        // The dialog offers eleven formats and opens with ZVEI1 selected.
        QCOMPARE(f->page->Format()->count(), 11);
        QCOMPARE(f->page->Format()->currentText(), QStringLiteral("ZVEI1"));
        QCOMPARE(f->page->StandardBox(11)->text(), QStringLiteral("810"));
        // The standard boxes show the chosen format's values and take no edits.
        QVERIFY(!f->page->StandardBox(0)->isEnabled());
        QCOMPARE(f->page->UserTone(0)->text(), QStringLiteral("2400"));
        QCOMPARE(f->page->UserTone(11)->text(), QStringLiteral("810"));
        QCOMPARE(f->page->TonePeriod()->text(), QStringLiteral("70"));
        QCOMPARE(f->page->BetweenSeq()->text(), QStringLiteral("140"));
        QCOMPARE(f->page->Tolerance()->currentText(), QStringLiteral("4.5"));

        // Selecting by text keeps the test independent of the list's order.
        f->page->Format()->setCurrentIndex(f->page->Format()->findText(QStringLiteral("Eurosignal")));
        QCOMPARE(f->page->StandardBox(0)->text(), QStringLiteral("979.8"));
        // A box shows "-" where the format has no value.
        for (int t = 10; t <= 13; ++t) QCOMPARE(f->page->StandardBox(t)->text(), QStringLiteral("-"));
        QCOMPARE(f->page->StandardBox(14)->text(), QStringLiteral("1062.9"));
        QCOMPARE(f->page->StandardBox(15)->text(), QStringLiteral("100"));
        QCOMPARE(f->page->StandardBox(16)->text(), QStringLiteral("-"));
        QCOMPARE(f->page->StandardBox(17)->text(), QStringLiteral("-"));
    }

    void confirmStoresTonesWithTheirPeriods()
    {
        f->page->UserTone(0)->setText(QStringLiteral("810"));
        f->page->UserTone(1)->setText(QStringLiteral("3000"));
        f->page->UserTone(14)->setText(QStringLiteral("300"));
        f->page->TonePeriod()->setText(QStringLiteral("1000"));
        f->page->BetweenSeq()->setText(QStringLiteral("300"));
        f->page->Tolerance()->setCurrentIndex(9);
        // accept checks the fields, stores them and closes the dialog; no message appears.
        f->page->accept();
        QCOMPARE(f->page->result(), int(QDialog::Accepted));
        QVERIFY(f->ui.messages.isEmpty());
        // Frequencies are stored as decimal digits, two to a byte: 810 as 08 10 and 3000 as 30 00.
        QCOMPARE(FrequencyBytes(f->Image(), 0) + FrequencyBytes(f->Image(), 1), QByteArray("\x08\x10\x30\x00", 4));
        // The period words are 617 (0x0269) for 810 Hz and 167 (0x00A7) for 3000 Hz, each 500000
        // divided by the frequency and rounded.
        QCOMPARE(PeriodBytes(f->Image(), 0) + PeriodBytes(f->Image(), 1), QByteArray("\x02\x69\x00\xA7", 4));
        QCOMPARE(FrequencyBytes(f->Image(), 14), QByteArray("\x03\x00", 2));
        // 500000 / 300 = 1666.7, which rounds to 1667.
        QCOMPARE(f->Image().ReadWord(At(Tone(14), 2)), 1667);
        QCOMPARE(f->Image().ReadWord(At(Tone(2), 2)), 431);  // tone 2 kept at 1160
        // Tone Period's high byte, Between Seq's low byte, Tolerance, Between Seq's high byte.
        QCOMPARE(Bytes(f->Image(), At(kTonePeriod), 4), QByteArray("\x03\x2C\x09\x01", 4));
        // Tone Period 1000 is 0x03E8: its high byte 0x03 sits at the start of the block and its
        // low byte 0xE8 here. Between Seq 300 is 0x012C, and Tolerance item 9 is stored as 0x09.
        QCOMPARE(ByteOf(f->Image(), kTonePeriod, 1), 0xE8);
    }

    void toneOutOfRangeIsCorrectedAndNothingSaved_data()
    {
        QTest::addColumn<QString>("tone3");
        QTest::addColumn<QString>("corrected");
        QTest::newRow("below") << "299" << "300";
        QTest::newRow("above") << "3001" << "3000";
        // An empty tone is corrected to the lower limit.
        QTest::newRow("empty") << "" << "300";
    }
    void toneOutOfRangeIsCorrectedAndNothingSaved()
    {
        QFETCH(QString, tone3);
        QFETCH(QString, corrected);
        const QByteArray before = UserFormatBytes(f->Image());
        f->page->UserTone(3)->setText(tone3);
        // A second tone out of range shows that one confirm corrects only the first bad tone.
        f->page->UserTone(7)->setText(QStringLiteral("5000"));
        f->page->accept();
        // A single message appears, with the application's title as its caption.
        QCOMPARE(f->ui.Texts(), QStringList{QStringLiteral("Frequency Range: 300 ~ 3000 Hz")});
        QCOMPARE(f->ui.messages.first().caption, AppTitle());
        QCOMPARE(f->page->UserTone(3)->text(), corrected);
        QCOMPARE(f->page->UserTone(7)->text(), QStringLiteral("5000"));  // the first one only
        // The dialog stays open and the image keeps its bytes.
        QVERIFY(f->page->isVisible());
        QCOMPARE(UserFormatBytes(f->Image()), before);

        f->page->UserTone(7)->setText(QStringLiteral("777"));
        // On the second confirm tone 3 is in range, and tone 7 at 777 passes and is stored as 07
        // 77.
        f->page->accept();
        QCOMPARE(f->page->result(), int(QDialog::Accepted));
        QCOMPARE(FrequencyBytes(f->Image(), 7), QByteArray("\x07\x77", 2));
    }

    // Confirm stores an emptied time as 0 and one over its limit as the
    // limit; a time the image holds outside its range opens empty and keeps
    // its bytes.
    void timesOnConfirm_data()
    {
        QTest::addColumn<QByteArray>("stored");  // Tone Period's high and low byte
        QTest::addColumn<QString>("typed");      // null: left as it opened
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("emptied") << QByteArray("\x00\x46", 2) << "" << "0" << QByteArray(2, 0);
        QTest::newRow("over the limit") << QByteArray("\x00\x46", 2) << "1200" << "1000" << QByteArray("\x03\xE8", 2);
        // 0xFFFF lies outside the range, so the field opens empty and the confirm leaves the
        // stored bytes as they were.
        QTest::newRow("outside the range") << QByteArray("\xFF\xFF", 2) << QString() << "" << QByteArray("\xFF\xFF", 2);
    }
    void timesOnConfirm()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QByteArray, saved);
        PutByteOf(f->Image(), kTonePeriod, stored[0]);
        PutByteOf(f->Image(), kTonePeriod, stored[1], 1);
        // The page is rebuilt after the bytes are placed, so that the new dialog reads the changed
        // image.
        f->page = std::make_unique<CUserToneSetting>(f->Image());
        // A null string leaves the field as the dialog filled it.
        if (!typed.isNull()) f->page->TonePeriod()->setText(typed);
        f->page->accept();
        QCOMPARE(f->page->result(), int(QDialog::Accepted));
        QCOMPARE(f->page->TonePeriod()->text(), shown);
        QCOMPARE(Bytes(f->Image(), At(kTonePeriod), 1) + Bytes(f->Image(), At(kTonePeriod, 1), 1), saved);
    }

    void timesAreCappedAsTheFocusLeaves()
    {
        f->page->TonePeriod()->setFocus();
        // A letter is refused, so the default 70 stays.
        QTest::keyClicks(f->page->TonePeriod(), QStringLiteral("x"));  // digits only
        QCOMPARE(f->page->TonePeriod()->text(), QStringLiteral("70"));
        f->page->TonePeriod()->selectAll();
        QTest::keyClicks(f->page->TonePeriod(), QStringLiteral("1200"));
        // Leaving the field caps 1200 to the limit of 1000.
        QTest::keyClick(f->page->TonePeriod(), Qt::Key_Tab);
        QCOMPARE(f->page->TonePeriod()->text(), QStringLiteral("1000"));
        f->page->BetweenSeq()->setFocus();
        f->page->BetweenSeq()->selectAll();
        // The field takes three digits, so "4500" goes in as 450, which leaving the field caps to
        // 300.
        QTest::keyClicks(f->page->BetweenSeq(), QStringLiteral("4500"));  // three digits at most
        QTest::keyClick(f->page->BetweenSeq(), Qt::Key_Tab);
        QCOMPARE(f->page->BetweenSeq()->text(), QStringLiteral("300"));
    }
};

QTEST_MAIN(TestUserToneSetting)
#include "tst_UserToneSetting.moc"
