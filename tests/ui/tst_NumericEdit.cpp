// The numeric edit, typed into key by key.
#include "ui/NumericEdit.h"

#include <QtTest>

using namespace k900;

// Each _data slot feeds its paired slot one row at a time through QFETCH; every row builds a fresh
// CNumericEdit, so no case depends on another.
class TestNumericEdit : public QObject {
    Q_OBJECT
private slots:
    void typing_data()
    {
        QTest::addColumn<int>("whole");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        // Three whole and five decimal digits: the fourth typed digit is expected to arrive after
        // an automatic point, giving "136.02500" from "13602500".
        QTest::newRow("point comes after the whole digits") << 3 << 5 << "" << "13602500" << "136.02500";
        // Decimal digits beyond the fifth are expected to be refused, so the trailing "99" is
        // lost.
        QTest::newRow("decimals are limited") << 3 << 5 << "" << "136.0250099" << "136.02500";
        QTest::newRow("typed point") << 3 << 1 << "" << "67.5" << "67.5";
        QTest::newRow("second point refused") << 3 << 1 << "" << "6.7.5" << "6.7";
        QTest::newRow("letters and signs refused") << 4 << 1 << "" << "-1a2,5" << "125";
        QTest::newRow("interval") << 4 << 1 << "" << "125" << "125";
        QTest::newRow("interval point after four") << 4 << 1 << "" << "10005" << "1000.5";
        // With no decimals the point is expected to be refused, so "0.234" leaves "023" and the
        // fourth digit has no room.
        QTest::newRow("no decimals: no point") << 3 << 0 << "" << "0.234" << "023";
        // Digits named in refused are expected to be dropped: of "7189" only 7 and 1 remain.
        QTest::newRow("octal digits") << 3 << 0 << "89" << "7189" << "71";
    }
    void typing()
    {
        QFETCH(int, whole);
        QFETCH(int, decimals);
        QFETCH(QString, refused);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        CNumericEdit edit;
        edit.SetDigits(whole, decimals);
        edit.SetRefusedDigits(refused);
        edit.show();
        // keyClicks sends each character as its own press and release, so the limits apply key by
        // key.
        QTest::keyClicks(&edit, keys);
        QCOMPARE(edit.text(), text);
    }

    // With "100" and the caret after the first digit, a 5 would make a fourth whole digit, and no
    // point is expected to be inserted there; at the end the same key is expected to become ".5".
    void pointIsNotAddedInTheMiddle()
    {
        CNumericEdit edit;
        edit.SetDigits(3, 1);
        edit.setText(QStringLiteral("100"));
        edit.setCursorPosition(1);
        QTest::keyClicks(&edit, QStringLiteral("5"));
        QCOMPARE(edit.text(), QStringLiteral("100"));  // a fourth whole digit does not fit
        edit.setCursorPosition(3);
        QTest::keyClicks(&edit, QStringLiteral("5"));
        QCOMPARE(edit.text(), QStringLiteral("100.5"));
    }

    // Range 30 to 270: both bounds are expected valid, a trailing point to count as the whole
    // number, and an empty field or a lone point as invalid.
    void validity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("low bound") << "30.0" << true;
        QTest::newRow("high bound") << "270.0" << true;
        QTest::newRow("whole number") << "100" << true;
        QTest::newRow("trailing point") << "100." << true;
        QTest::newRow("below") << "29.9" << false;
        QTest::newRow("above") << "270.1" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("point only") << "." << false;
    }
    void validity()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        CNumericEdit edit;
        edit.SetDigits(3, 1);
        edit.SetRange(30.0, 270.0);
        edit.setText(text);
        QCOMPARE(edit.IsValid(), valid);
    }

    // insert() is expected to meet the same limits as typing: "12a" is refused whole, leaving the
    // field empty rather than "12".
    void pastedTextIsLimitedToo()
    {
        CNumericEdit edit;
        edit.SetDigits(3, 1);
        edit.insert(QStringLiteral("12a"));
        QCOMPARE(edit.text(), QString());
        edit.insert(QStringLiteral("123.4"));
        QCOMPARE(edit.text(), QStringLiteral("123.4"));
        double v = 0;
        QVERIFY(edit.Value(v));
        // QCOMPARE compares doubles fuzzily, so 123.4 matches despite rounding in the conversion.
        QCOMPARE(v, 123.4);
    }
};

QTEST_MAIN(TestNumericEdit)
#include "tst_NumericEdit.moc"
