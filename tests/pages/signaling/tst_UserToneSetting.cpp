// The User Tone Setting dialog on its own image, with message boxes answered
// by a script.
#include "SignalingTestKit.h"
#include "pages/signaling/UserToneSetting.h"
#include "tests/fixtures/ImageBytes.h"
#include "ui/UiServices.h"

#include <QtTest>
#include <QComboBox>
#include <QLineEdit>

using namespace k900;
using namespace k900::test;

class TestUserToneSetting : public QObject, ShownOnItsOwn<CUserToneSetting> {
    Q_OBJECT
private:


private slots:
    void init() { QVERIFY(Start()); }
    void cleanup() { Stop(); }

    void opensWithZvei1AndTheUserFormat()
    {
        QCOMPARE(page->Format()->count(), 11);
        QCOMPARE(page->Format()->currentText(), QStringLiteral("ZVEI1"));
        QCOMPARE(page->StandardBox(11)->text(), QStringLiteral("810"));
        QVERIFY(!page->StandardBox(0)->isEnabled());
        QCOMPARE(page->UserTone(0)->text(), QStringLiteral("2400"));
        QCOMPARE(page->UserTone(11)->text(), QStringLiteral("810"));
        QCOMPARE(page->TonePeriod()->text(), QStringLiteral("70"));
        QCOMPARE(page->BetweenSeq()->text(), QStringLiteral("140"));
        QCOMPARE(page->Tolerance()->currentText(), QStringLiteral("4.5"));

        page->Format()->setCurrentIndex(page->Format()->findText(QStringLiteral("Eurosignal")));
        QCOMPARE(page->StandardBox(0)->text(), QStringLiteral("979.8"));
        for (int t = 10; t <= 13; ++t) QCOMPARE(page->StandardBox(t)->text(), QStringLiteral("-"));
        QCOMPARE(page->StandardBox(14)->text(), QStringLiteral("1062.9"));
        QCOMPARE(page->StandardBox(15)->text(), QStringLiteral("100"));
        QCOMPARE(page->StandardBox(16)->text(), QStringLiteral("-"));
        QCOMPARE(page->StandardBox(17)->text(), QStringLiteral("-"));
    }

    void confirmStoresTonesWithTheirPeriods()
    {
        page->UserTone(0)->setText(QStringLiteral("810"));
        page->UserTone(1)->setText(QStringLiteral("3000"));
        page->UserTone(14)->setText(QStringLiteral("300"));
        page->TonePeriod()->setText(QStringLiteral("1000"));
        page->BetweenSeq()->setText(QStringLiteral("300"));
        page->Tolerance()->setCurrentIndex(9);
        page->accept();
        QCOMPARE(page->result(), int(QDialog::Accepted));
        QVERIFY(ui->messages.isEmpty());
        QCOMPARE(Bytes(Image(), 7845, 4), QByteArray("\x08\x10\x30\x00", 4));
        QCOMPARE(Bytes(Image(), 7875, 4), QByteArray("\x02\x69\x00\xA7", 4));
        QCOMPARE(Bytes(Image(), 7845 + 28, 2), QByteArray("\x03\x00", 2));
        QCOMPARE(Image().ReadWord(7875 + 28), 1667);
        QCOMPARE(Image().ReadWord(7875 + 4), 431);  // tone 2 kept at 1160
        QCOMPARE(Bytes(Image(), 7905, 4), QByteArray("\x03\x2C\x09\x01", 4));
        QCOMPARE(int(Image().ReadByte(8577)), 0xE8);
    }

    void toneOutOfRangeIsCorrectedAndNothingSaved_data()
    {
        QTest::addColumn<QString>("tone3");
        QTest::addColumn<QString>("corrected");
        QTest::newRow("below") << "299" << "300";
        QTest::newRow("above") << "3001" << "3000";
        QTest::newRow("empty") << "" << "300";
    }
    void toneOutOfRangeIsCorrectedAndNothingSaved()
    {
        QFETCH(QString, tone3);
        QFETCH(QString, corrected);
        const QByteArray before = Bytes(Image(), 7845, 64);
        page->UserTone(3)->setText(tone3);
        page->UserTone(7)->setText(QStringLiteral("5000"));
        page->accept();
        QCOMPARE(ui->Texts(), QStringList{QStringLiteral("Frequency Range: 300 ~ 3000 Hz")});
        QCOMPARE(ui->messages.first().caption, AppTitle());
        QCOMPARE(page->UserTone(3)->text(), corrected);
        QCOMPARE(page->UserTone(7)->text(), QStringLiteral("5000"));  // the first one only
        QVERIFY(page->isVisible());
        QCOMPARE(Bytes(Image(), 7845, 64), before);

        page->UserTone(7)->setText(QStringLiteral("777"));
        page->accept();
        QCOMPARE(page->result(), int(QDialog::Accepted));
        QCOMPARE(Bytes(Image(), 7845 + 14, 2), QByteArray("\x07\x77", 2));
    }

    void timesAreCappedAsTheFocusLeaves()
    {
        page->TonePeriod()->setFocus();
        QTest::keyClicks(page->TonePeriod(), QStringLiteral("x"));  // digits only
        QCOMPARE(page->TonePeriod()->text(), QStringLiteral("70"));
        page->TonePeriod()->selectAll();
        QTest::keyClicks(page->TonePeriod(), QStringLiteral("1200"));
        QTest::keyClick(page->TonePeriod(), Qt::Key_Tab);
        QCOMPARE(page->TonePeriod()->text(), QStringLiteral("1000"));
        page->BetweenSeq()->setFocus();
        page->BetweenSeq()->selectAll();
        QTest::keyClicks(page->BetweenSeq(), QStringLiteral("4500"));  // three digits at most
        QTest::keyClick(page->BetweenSeq(), Qt::Key_Tab);
        QCOMPARE(page->BetweenSeq()->text(), QStringLiteral("300"));
    }
};

QTEST_MAIN(TestUserToneSetting)
#include "tst_UserToneSetting.moc"
