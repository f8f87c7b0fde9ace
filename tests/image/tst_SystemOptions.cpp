// The turn-off code's stored forms: its BCD text and its period.
#include "image/SystemOptions.h"

#include <QtTest>

using namespace k900;

class TestSystemOptions : public QObject {
    Q_OBJECT
private slots:
    // The rows fit period = 500000 / frequency: 134.4 gives 3720.2, kept as 3720, and 250.0 gives
    // 2000.
    void turnOffPeriod_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<int>("period");
        QTest::newRow("134.4") << "134.4" << 3720;
        QTest::newRow("100.0") << "100.0" << 5000;
        QTest::newRow("250.0") << "250.0" << 2000;
        // No frequency has no period: nothing to divide by.
        QTest::newRow("empty") << "" << 0;
        // 00.0, the text shown for an all-zero store, also yields period 0.
        QTest::newRow("zero") << "00.0" << 0;
    }

    void turnOffPeriod()
    {
        QFETCH(QString, frequency);
        QTEST(TurnOffPeriod(frequency.toStdString()), "period");
    }

    // Each byte holds two BCD digits, hundreds and tens in the high byte and units and tenths in
    // the low one. A leading zero digit is dropped, so 0x09 0x99 reads 99.9, while 0x00 0x00 still
    // reads 00.0.
    void turnOffFrequencyText_data()
    {
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        QTest::addColumn<QString>("text");
        QTest::newRow("134.4") << 0x13 << 0x44 << "134.4";
        QTest::newRow("100.0") << 0x10 << 0x00 << "100.0";
        QTest::newRow("99.9") << 0x09 << 0x99 << "99.9";
        QTest::newRow("nothing stored") << 0x00 << 0x00 << "00.0";
    }

    void turnOffFrequencyText()
    {
        QFETCH(int, high);
        QFETCH(int, low);
        QTEST(QString::fromStdString(TurnOffFrequencyText(std::uint8_t(high), std::uint8_t(low))), "text");
    }
};

QTEST_GUILESS_MAIN(TestSystemOptions)
#include "tst_SystemOptions.moc"
