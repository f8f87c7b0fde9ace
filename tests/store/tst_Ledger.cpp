// The programming ledger: its lines, its times, reading it back, and the
// SHA-256 that names each image in it.
#include "store/Ledger.h"
#include "store/Sha256.h"

#include <QtTest>

#include <fstream>

using namespace k900;
namespace fs = std::filesystem;

class TestLedger : public QObject {
    Q_OBJECT
private slots:
    // The FIPS 180-4 examples, a message that ends right at a block's
    // padding edge, and one fed in uneven pieces.
    void sha256MatchesTheStandardVectors_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << QByteArray() << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
        QTest::newRow("abc") << QByteArray("abc") << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
        QTest::newRow("448 bits") << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
                                  << "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
        QTest::newRow("896 bits")
            << QByteArray("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu")
            << "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1";
        QTest::newRow("million a") << QByteArray(1000000, 'a')
                                   << "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
    }
    void sha256MatchesTheStandardVectors()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, digest);
        QCOMPARE(QString::fromStdString(Sha256Hex(message.constData(), std::size_t(message.size()))), digest);
        CSha256 pieces;
        for (qsizetype at = 0, step = 1; at < message.size(); at += step, step = step * 3 % 97 + 1)
            pieces.Add(message.constData() + at, std::size_t(std::min(step, message.size() - at)));
        QString hex;
        for (std::uint8_t b : pieces.Digest()) hex += QString::asprintf("%02x", b);
        QCOMPARE(hex, digest);
    }

    // A line keeps every field, also unit values with quotes, commas and
    // bytes that are no UTF-8, and it stays one line.
    void lineComesBackWhole()
    {
        LedgerEntry e;
        e.time = 1796000000;
        e.port = "/dev/ttyUSB0";
        e.operation = "write";
        e.model = "QV30DB";
        e.firmware = "1.19";
        e.sha256 = std::string(64, 'a');
        e.unitLine = 7;
        e.unit = {{"option1.start_logo", "A \"B\", C"}, {"option1.emergency_id", "1\n2"}};
        e.result = "differs";
        e.details = {"option2.ptt_id"};
        const std::string line = LedgerLine(e);
        QVERIFY(line.find('\n') == std::string::npos);
        LedgerEntry back;
        QVERIFY(ParseLedgerLine(line, back));
        QCOMPARE(back.time, e.time);
        QCOMPARE(back.port, e.port);
        QCOMPARE(back.operation, e.operation);
        QCOMPARE(back.model, e.model);
        QCOMPARE(back.firmware, e.firmware);
        QCOMPARE(back.sha256, e.sha256);
        QCOMPARE(back.unitLine, 7);
        QCOMPARE(back.unit, e.unit);
        QCOMPARE(back.result, e.result);
        QCOMPARE(back.details, e.details);

        e.unitLine = 0;
        e.unit = {{"name", std::string("\xff\xfe", 2)}};
        QVERIFY(ParseLedgerLine(LedgerLine(e), back));
        QVERIFY(back.unit.empty());
        QVERIFY(!ParseLedgerLine("{\"time\":\"yesterday\",\"operation\":\"read\",\"result\":\"ok\"}", back));
        QVERIFY(!ParseLedgerLine("{\"time\":\"2026-12-13T06:40:00+01:00\"", back));
    }

    void times_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("utc");   // -1: local time, compared with mktime
        QTest::newRow("with offset") << "2026-12-13T06:40:00+01:00" << true << qint64(1797140400);
        QTest::newRow("negative offset") << "2026-12-13T00:40:00-05:00" << true << qint64(1797140400);
        QTest::newRow("utc") << "2026-12-13T05:40:00Z" << true << qint64(1797140400);
        QTest::newRow("leap day") << "2024-02-29T12:00:00Z" << true << qint64(1709208000);
        QTest::newRow("after a century's missing leap day") << "2100-03-01T00:00:00Z" << true << qint64(4107542400);
        QTest::newRow("date") << "2026-12-13" << true << qint64(-1);
        QTest::newRow("minutes") << "2026-12-13 06:40" << true << qint64(-1);
        QTest::newRow("month 13") << "2026-13-01" << false << qint64(0);
        QTest::newRow("words") << "last week" << false << qint64(0);
        QTest::newRow("tail") << "2026-12-13T06:40:00+01:00x" << false << qint64(0);
        QTest::newRow("negative hour and minute") << "2026-12-13T-1:-1" << false << qint64(0);
        QTest::newRow("signed day") << "2026-12-+3" << false << qint64(0);
        QTest::newRow("spaces for digits") << "2026-12-13 6:40" << false << qint64(0);
        QTest::newRow("offset out of range") << "2026-12-13T06:40:00+25:00" << false << qint64(0);
    }
    void times()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, utc);
        std::time_t when = 0;
        QCOMPARE(ParseLedgerTime(text.toStdString(), when), valid);
        if (!valid) return;
        if (utc >= 0) {
            QCOMPARE(qint64(when), utc);
        } else {
            const QDateTime local = QDateTime::fromString(text, text.size() == 10 ? "yyyy-MM-dd" : "yyyy-MM-dd HH:mm");
            QCOMPARE(qint64(when), local.toSecsSinceEpoch());
        }
        // What the ledger writes reads back as the same moment.
        std::time_t again = 0;
        QVERIFY(ParseLedgerTime(LedgerTime(when), again));
        QCOMPARE(again, when);
    }

    // Reading filters by time and port and skips what is no entry; a line
    // cut short before (a crash) does not swallow the next one appended.
    void readingFiltersAndSurvivesABrokenLine()
    {
        QTemporaryDir dir;
        const fs::path path = fs::path(dir.path().toStdString()) / "k900" / "ledger.jsonl";
        std::vector<LedgerEntry> entries;
        int skipped = -1;
        std::string error;
        QVERIFY(ReadLedger(path, {}, entries, skipped, error));   // none yet: empty
        QVERIFY(entries.empty());

        const auto entry = [](std::time_t time, const char* port) {
            LedgerEntry e;
            e.time = time;
            e.port = port;
            e.operation = "write";
            e.result = "ok";
            return e;
        };
        QVERIFY(AppendLedger(path, entry(1000000, "/dev/a")).empty());
        QVERIFY(AppendLedger(path, entry(2000000, "/dev/b")).empty());
        std::ofstream(path, std::ios::app) << "{\"time\":\"2026-";   // cut short
        QVERIFY(AppendLedger(path, entry(3000000, "/dev/a")).empty());

        QVERIFY(ReadLedger(path, {}, entries, skipped, error));
        QCOMPARE(entries.size(), std::size_t(3));
        QCOMPARE(skipped, 1);
        QVERIFY(ReadLedger(path, {1500000, {}}, entries, skipped, error));
        QCOMPARE(entries.size(), std::size_t(2));
        QCOMPARE(entries[0].port, std::string("/dev/b"));
        QVERIFY(ReadLedger(path, {0, "/dev/a"}, entries, skipped, error));
        QCOMPARE(entries.size(), std::size_t(2));
        QCOMPARE(entries[1].time, std::time_t(3000000));
    }

    // A ledger that is a folder would read as an empty one: it is refused.
    void aFolderIsNoLedger()
    {
        QTemporaryDir dir;
        const fs::path path = fs::path(dir.path().toStdString()) / "ledger.jsonl";
        fs::create_directory(path);
        std::vector<LedgerEntry> entries;
        int skipped = 0;
        std::string error;
        QVERIFY(!ReadLedger(path, {}, entries, skipped, error));
        QVERIFY2(error.find("is a folder") != std::string::npos, error.c_str());
    }
};

QTEST_APPLESS_MAIN(TestLedger)
#include "tst_Ledger.moc"
