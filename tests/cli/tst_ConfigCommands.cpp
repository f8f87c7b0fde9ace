// k900 info, export, import, diff and channels, and the refusal of a wrong
// command line.
#include "image/ConfigText.h"
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "tests/fixtures/TestFiles.h"

#include <QtTest>

using namespace k900;
using namespace k900::test;

namespace {

// status stays -1 when the process did not exit normally, so a crash never matches an expected
// exit code.
struct Result {
    int status = -1;
    QString out;
    QString err;
};

// Waits up to 120 seconds for the built tool and decodes both streams with the local 8-bit
// encoding.
Result Run(const QStringList& arguments)
{
    QProcess k900;
    k900.start(QStringLiteral(K900_TOOL_PATH), arguments);
    k900.waitForFinished(120000);
    Result r;
    r.status = k900.exitStatus() == QProcess::NormalExit ? k900.exitCode() : -1;
    r.out = QString::fromLocal8Bit(k900.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(k900.readAllStandardError());
    return r;
}

QByteArray Bytes(const CRadioImage& image)
{
    // Copies exactly kImageSize bytes, the size of a saved configuration file.
    return QByteArray(reinterpret_cast<const char*>(image.ImageData()), kImageSize);
}

}  // namespace

class TestConfigCommands : public QObject {
    Q_OBJECT
private:
    // One temporary folder is shared by every slot of this object, so each test uses file names of
    // its own (a.qvd, c.qvd, ch.qvd, …) to keep them apart.
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // A QV30DB with a second group and two channels, saved as a data file.
    QString SavedConfiguration(const char* name)
    {
        // Group 1 gets one channel in a capacity of 16. Group 2, named FIRE, has capacity 8, with
        // slot 1 empty and slot 2 at 150.00000 MHz, power M. Import problems are only warned
        // about. PrepareForWrite runs before saving, so the file holds the prepared image.
        CRadioImage image;
        const std::string json = R"({"format": 1, "model": "QV30DB", "firmware": "1.19",
            "groups": [{"capacity": 16, "name": "GROUP 1", "channels": [{"rx": "146.52000", "rx_tone": "67.0"}]},
                       {"capacity": 8, "name": "FIRE", "channels": [null, {"rx": "150.00000", "power": "M"}]}]})";
        const auto problems = ImportJson(json, image);
        if (!problems.empty()) qWarning("%s: %s", problems[0].path.c_str(), problems[0].reason.c_str());
        image.PrepareForWrite();
        WriteAll(Path(name), Bytes(image));
        return Path(name);
    }

private slots:
    // Export must give the same bytes on standard output and through --output. Importing that JSON
    // back must rebuild the original .qvd byte for byte.
    void exportThenImportGivesTheSameBytes()
    {
        const QString qvd = SavedConfiguration("a.qvd");
        const Result exported = Run({QStringLiteral("export"), qvd});
        QCOMPARE(exported.status, 0);
        QVERIFY(exported.out.contains(QLatin1String("\"rx\": \"150.00000\"")));
        WriteAll(Path("a.json"), exported.out.toUtf8());
        QCOMPARE(Run({QStringLiteral("export"), qvd, QStringLiteral("--output"), Path("b.json")}).status, 0);
        QCOMPARE(ReadAll(Path("b.json")), exported.out.toUtf8());

        QCOMPARE(Run({QStringLiteral("import"), Path("a.json"), QStringLiteral("--output"), Path("back.qvd")}).status, 0);
        QCOMPARE(ReadAll(Path("back.qvd")), ReadAll(qvd));
    }

    void importRefusesBadDataAndWritesNothing()
    {
        const QString qvd = SavedConfiguration("c.qvd");
        QByteArray json = Run({QStringLiteral("export"), qvd}).out.toUtf8();
        // Two independent faults are made, so the check shows that import reports every problem
        // rather than stopping at the first. JSON paths are zero-based: groups[1].channels[1] is
        // FIRE's second slot, the 150.00000 channel.
        json.replace("\"150.00000\"", "\"180.00000\"");
        json.replace("\"scan_speed\": \"0.10\"", "\"scan_speed\": \"fast\"");
        WriteAll(Path("bad.json"), json);
        const Result r = Run({QStringLiteral("import"), Path("bad.json"), QStringLiteral("--output"), Path("bad.qvd")});
        // Exit status 65 is expected for bad input data, and no output file may be created.
        QCOMPARE(r.status, 65);
        QVERIFY2(r.err.contains(QLatin1String("groups[1].channels[1].rx: 180.00000 is outside 136~174 MHz")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QLatin1String("option1.scan_speed: \"fast\" is not one of")), qPrintable(r.err));
        QVERIFY(!QFile::exists(Path("bad.qvd")));
    }

    // A file far larger than any configuration is refused without reading it.
    void importRefusesAHugeFile()
    {
        QFile huge(Path("huge.json"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // resize() makes a 100 MiB file without writing its content. The tool must refuse it by
        // its size.
        QVERIFY(huge.resize(100LL * 1024 * 1024));
        huge.close();
        const Result r = Run({QStringLiteral("import"), Path("huge.json"), QStringLiteral("--output"), Path("huge.qvd")});
        QCOMPARE(r.status, 65);
        QVERIFY2(r.err.contains(QLatin1String("larger than")), qPrintable(r.err));
        QVERIFY(!QFile::exists(Path("huge.qvd")));
    }

    void channelsRoundTripThroughAPlan()
    {
        const QString qvd = SavedConfiguration("ch.qvd");
        const Result exported = Run({QStringLiteral("channels"), qvd});
        QCOMPARE(exported.status, 0);
        // The CSV numbers groups and slots from 1, so FIRE's second slot appears as "2,2", while
        // the JSON path for the same channel is groups[1].channels[1].
        QVERIFY2(exported.out.contains(QLatin1String("\n2,2,CH 2,150.00000,150.00000,OFF,OFF,W,M,ON,")), qPrintable(exported.out));
        QCOMPARE(Run({QStringLiteral("channels"), qvd, QStringLiteral("--output"), Path("ch.csv")}).status, 0);
        QCOMPARE(ReadAll(Path("ch.csv")), exported.out.toUtf8());

        const Result imported = Run({QStringLiteral("channels"), qvd, QStringLiteral("--import"), Path("ch.csv"),
                                     QStringLiteral("--output"), Path("ch-back.qvd")});
        QCOMPARE(imported.status, 0);
        QCOMPARE(ReadAll(Path("ch-back.qvd")), ReadAll(qvd));
    }

    void channelsImportRefusesBadRowsAndWritesNothing()
    {
        const QString qvd = SavedConfiguration("chbad.qvd");
        WriteAll(Path("bad.csv"), "Group,Slot,RX,Power\n1,1,146.52,H\n2,2,180,M\n1,3,147,Q\n");
        const Result r = Run({QStringLiteral("channels"), qvd, QStringLiteral("--import"), Path("bad.csv"),
                              QStringLiteral("--output"), Path("chbad-out.qvd")});
        QCOMPARE(r.status, 65);
        QVERIFY2(r.err.contains(Path("bad.csv") + QLatin1String(": line 3, RX: 180 is outside 136~174 MHz\n")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QLatin1String(": line 4, Power: \"Q\" is not a power level of this model\n")), qPrintable(r.err));
        QVERIFY(r.err.contains(QLatin1String("nothing written")));
        QVERIFY(!QFile::exists(Path("chbad-out.qvd")));
    }

    // Exit status 0 means the configurations are equal, 1 means they differ, and 2 means the
    // comparison could not be made, here because none.qvd is missing. Only the group name differs,
    // so "--area option1", which limits the comparison to that area, reports no difference.
    void diffExitsAsDiffDoes()
    {
        const QString a = SavedConfiguration("d1.qvd");
        QByteArray json = Run({QStringLiteral("export"), a}).out.toUtf8();
        WriteAll(Path("d1.json"), json);
        QCOMPARE(Run({QStringLiteral("diff"), a, Path("d1.json")}).status, 0);

        json.replace("\"FIRE\"", "\"RESCUE\"");
        WriteAll(Path("d2.json"), json);
        const Result r = Run({QStringLiteral("diff"), a, Path("d2.json")});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, QStringLiteral("groups[1].name: FIRE -> RESCUE\n"));
        const Result asJson = Run({QStringLiteral("diff"), QStringLiteral("--json"), a, Path("d2.json")});
        QCOMPARE(asJson.status, 1);
        QVERIFY(asJson.out.contains(QLatin1String("\"setting\": \"groups[1].name\"")));
        QCOMPARE(Run({QStringLiteral("diff"), QStringLiteral("--area"), QStringLiteral("option1"), a, Path("d2.json")}).status, 0);

        QCOMPARE(Run({QStringLiteral("diff"), a, Path("none.qvd")}).status, 2);
    }

    void infoSummarises()
    {
        const Result r = Run({QStringLiteral("info"), SavedConfiguration("i.qvd")});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.startsWith(QLatin1String("Model: QV30DB (136~174 MHz)\nFirmware: 1.19\n")), qPrintable(r.out));
        // 24 slots is the sum of the two groups' capacities, 16 + 8. FIRE has one channel because
        // slot 1 is null.
        QVERIFY2(r.out.contains(QLatin1String("Groups: 2, 24 of 255 channel slots")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QLatin1String(" 2 FIRE       8 slots,   1 channels")), qPrintable(r.out));
    }

    // A wrong command line is refused with the usage before anything is opened.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        QTest::newRow("unknown command") << QStringList{QStringLiteral("flash")} << "unknown command flash";
        QTest::newRow("unknown option") << QStringList{QStringLiteral("read"), QStringLiteral("--port"), QStringLiteral("/dev/k900-none"),
                                                       QStringLiteral("--output"), QStringLiteral("x.qvd"), QStringLiteral("--tarce"),
                                                       QStringLiteral("t")}
                                        << "unknown option --tarce for read";
        QTest::newRow("option without value") << QStringList{QStringLiteral("write"), QStringLiteral("x.qvd"), QStringLiteral("--port")}
                                              << "option --port needs a value";
        QTest::newRow("value for a flag") << QStringList{QStringLiteral("diff"), QStringLiteral("--json=yes"), QStringLiteral("a"),
                                                         QStringLiteral("b")}
                                          << "option --json takes no value";
        QTest::newRow("missing argument") << QStringList{QStringLiteral("import"), QStringLiteral("x.json")} << "usage: k900 import";
        QTest::newRow("channels import without output")
            << QStringList{QStringLiteral("channels"), QStringLiteral("x.qvd"), QStringLiteral("--import"), QStringLiteral("p.csv")}
            << "usage: k900 channels";
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        const Result r = Run(arguments);
        // Every usage error exits with 64.
        QCOMPARE(r.status, 64);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        // "Fail" would come from text such as "Failed to open COM port", which would mean a port
        // was opened before the command line was checked.
        QVERIFY2(!r.err.contains(QLatin1String("Fail")), qPrintable(r.err));
    }

    void helpListsEveryCommand()
    {
        const Result r = Run({QStringLiteral("--help")});
        QCOMPARE(r.status, 0);
        for (const char* c : {"radio-sim", "read", "write", "align-read", "align-write", "report", "info", "export", "import", "diff",
                              "channels"})
            QVERIFY2(r.out.contains(QStringLiteral("  %1 ").arg(QLatin1String(c))), c);
    }
};

QTEST_GUILESS_MAIN(TestConfigCommands)
#include "tst_ConfigCommands.moc"
