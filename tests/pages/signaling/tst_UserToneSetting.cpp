// The User Tone Setting dialog on its own image, with message boxes answered
// by a script.
#include "pages/signaling/UserToneSetting.h"
#include "tests/fixtures/FakePageHost.h"
#include "tests/fixtures/ImageBytes.h"
#include "tests/fixtures/ScriptedUi.h"
#include "ui/UiServices.h"

#include <QtTest>
#include <QComboBox>
#include <QLineEdit>

using namespace k900;
using namespace k900::test;

class TestUserToneSetting : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<CScriptedUi> ui;
    std::unique_ptr<CFakePageHost> host;
    std::unique_ptr<CUserToneSetting> dialog;

    CRadioImage& Image() { return host->image; }

private slots:
    void init()
    {
        ui = std::make_unique<CScriptedUi>();
        host = std::make_unique<CFakePageHost>();
        dialog = std::make_unique<CUserToneSetting>(Image());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    }
    void cleanup()
    {
        dialog.reset();
        host.reset();
        ui.reset();
    }

    void opensWithZvei1AndTheUserFormat()
    {
        QCOMPARE(dialog->Format()->count(), 11);
        QCOMPARE(dialog->Format()->currentText(), QStringLiteral("ZVEI1"));
        QCOMPARE(dialog->StandardBox(11)->text(), QStringLiteral("810"));
        QVERIFY(!dialog->StandardBox(0)->isEnabled());
        QCOMPARE(dialog->UserTone(0)->text(), QStringLiteral("2400"));
        QCOMPARE(dialog->UserTone(11)->text(), QStringLiteral("810"));
        QCOMPARE(dialog->TonePeriod()->text(), QStringLiteral("70"));
        QCOMPARE(dialog->BetweenSeq()->text(), QStringLiteral("140"));
        QCOMPARE(dialog->Tolerance()->currentText(), QStringLiteral("4.5"));

        dialog->Format()->setCurrentIndex(dialog->Format()->findText(QStringLiteral("Eurosignal")));
        QCOMPARE(dialog->StandardBox(0)->text(), QStringLiteral("979.8"));
        for (int t = 10; t <= 13; ++t) QCOMPARE(dialog->StandardBox(t)->text(), QStringLiteral("-"));
        QCOMPARE(dialog->StandardBox(14)->text(), QStringLiteral("1062.9"));
        QCOMPARE(dialog->StandardBox(15)->text(), QStringLiteral("100"));
        QCOMPARE(dialog->StandardBox(16)->text(), QStringLiteral("-"));
        QCOMPARE(dialog->StandardBox(17)->text(), QStringLiteral("-"));
    }

    void confirmStoresTonesWithTheirPeriods()
    {
        dialog->UserTone(0)->setText(QStringLiteral("810"));
        dialog->UserTone(1)->setText(QStringLiteral("3000"));
        dialog->UserTone(14)->setText(QStringLiteral("300"));
        dialog->TonePeriod()->setText(QStringLiteral("1000"));
        dialog->BetweenSeq()->setText(QStringLiteral("300"));
        dialog->Tolerance()->setCurrentIndex(9);
        dialog->accept();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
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
        dialog->UserTone(3)->setText(tone3);
        dialog->UserTone(7)->setText(QStringLiteral("5000"));
        dialog->accept();
        QCOMPARE(ui->Texts(), QStringList{QStringLiteral("Frequency Range: 300 ~ 3000 Hz")});
        QCOMPARE(ui->messages.first().caption, AppTitle());
        QCOMPARE(dialog->UserTone(3)->text(), corrected);
        QCOMPARE(dialog->UserTone(7)->text(), QStringLiteral("5000"));  // the first one only
        QVERIFY(dialog->isVisible());
        QCOMPARE(Bytes(Image(), 7845, 64), before);

        dialog->UserTone(7)->setText(QStringLiteral("777"));
        dialog->accept();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(Bytes(Image(), 7845 + 14, 2), QByteArray("\x07\x77", 2));
    }

    void timesAreCappedAsTheFocusLeaves()
    {
        dialog->TonePeriod()->setFocus();
        QTest::keyClicks(dialog->TonePeriod(), QStringLiteral("x"));  // digits only
        QCOMPARE(dialog->TonePeriod()->text(), QStringLiteral("70"));
        dialog->TonePeriod()->selectAll();
        QTest::keyClicks(dialog->TonePeriod(), QStringLiteral("1200"));
        QTest::keyClick(dialog->TonePeriod(), Qt::Key_Tab);
        QCOMPARE(dialog->TonePeriod()->text(), QStringLiteral("1000"));
        dialog->BetweenSeq()->setFocus();
        dialog->BetweenSeq()->selectAll();
        QTest::keyClicks(dialog->BetweenSeq(), QStringLiteral("4500"));  // three digits at most
        QTest::keyClick(dialog->BetweenSeq(), Qt::Key_Tab);
        QCOMPARE(dialog->BetweenSeq()->text(), QStringLiteral("300"));
    }
};

QTEST_MAIN(TestUserToneSetting)
#include "tst_UserToneSetting.moc"
