// k900 report: a data file's report as a PDF, from the command line.
#include "image/RadioImage.h"
#include "tests/fixtures/TestFiles.h"

#include <QtTest>

using namespace k900;
using namespace k900::test;

// Each test function runs the built k900 tool as a child process. It then checks the exit status,
// the standard error text and the files the tool leaves in one temporary folder.
class TestReportCommand : public QObject {
    Q_OBJECT
private:
    // This one folder serves the whole test object, so files written for earlier data rows are
    // still there later. The check in refusals relies on no row ever creating x.pdf here.
    QTemporaryDir dir;

    // Waits up to a minute for the tool to finish. Standard error is copied only when the caller
    // asks for it.
    int Run(const QStringList& arguments, QString* errors = nullptr)
    {
        QProcess k900;
        k900.start(QStringLiteral(K900_TOOL_PATH), arguments);
        k900.waitForFinished(60000);
        if (errors) *errors = QString::fromLocal8Bit(k900.readAllStandardError());
        // A crashed tool gives -1, so it cannot match any expected status.
        return k900.exitStatus() == QProcess::NormalExit ? k900.exitCode() : -1;
    }

private slots:
    void writesThePdf()
    {
        CRadioImage image;
        image.MakeNew(kQU30DA);
        image.SetGroupCapacity(2, 100);  // 116 slots: two channel pages
        const QString data = dir.filePath(QStringLiteral("radio.qvd"));
        WriteAll(data, QByteArray(reinterpret_cast<const char*>(image.ImageData()), kImageSize));
        const QString pdf = dir.filePath(QStringLiteral("radio.pdf"));
        QCOMPARE(Run({QStringLiteral("report"), data, QStringLiteral("--output"), pdf}), 0);
        // The report is expected to hold the two channel pages set up above plus four further
        // pages.
        QCOMPARE(PdfPageCount(ReadAll(pdf)), 2 + 4);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString bad = dir.filePath(QStringLiteral("short.qvd"));
        // The 100 zero bytes are too short to be a data file. The same file serves the "no output"
        // row, which must fail on usage alone with status 64.
        WriteAll(bad, QByteArray(100, 0));
        QTest::newRow("no output") << QStringList{QStringLiteral("report"), bad} << 64 << "usage";
        // A missing input gives status 1. The message joins the path with the system's error text.
        QTest::newRow("missing file") << QStringList{QStringLiteral("report"), dir.filePath(QStringLiteral("none.qvd")),
                                                     QStringLiteral("--output"), dir.filePath(QStringLiteral("x.pdf"))}
                                      << 1 << "Fail to open this file! " + dir.filePath(QStringLiteral("none.qvd")) +
                                                   ": No such file or directory";
        QTest::newRow("not a data file") << QStringList{QStringLiteral("report"), bad, QStringLiteral("--output"),
                                                        dir.filePath(QStringLiteral("x.pdf"))}
                                         << 65 << "100 bytes";
        const QString longFile = dir.filePath(QStringLiteral("long.qvd"));
        WriteAll(longFile, QByteArray(20000, 0));
        // A file of the wrong length is refused with 65 whether it is shorter or longer. The
        // message gives both sizes.
        QTest::newRow("a longer file") << QStringList{QStringLiteral("report"), longFile, QStringLiteral("--output"),
                                                      dir.filePath(QStringLiteral("x.pdf"))}
                                       << 65 << "it holds 20000 bytes instead of 9600";
        CRadioImage image;
        image.MakeNew(kQV30DA);
        const QString good = dir.filePath(QStringLiteral("good.qvd"));
        WriteAll(good, QByteArray(reinterpret_cast<const char*>(image.ImageData()), kImageSize));
        // The folder "none" is never made, so the PDF cannot be created there. The expected
        // message stops at ": " so the system's wording does not matter.
        const QString nowhere = dir.filePath(QStringLiteral("none/x.pdf"));
        QTest::newRow("output in no folder") << QStringList{QStringLiteral("report"), good, QStringLiteral("--output"), nowhere}
                                             << 1 << "Fail to save! " + nowhere + ": ";
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        QString errors;
        QCOMPARE(Run(arguments, &errors), status);
        QVERIFY2(errors.contains(message), qPrintable(errors));
        // No refused command may leave an output file behind.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.pdf"))));
    }
};

QTEST_GUILESS_MAIN(TestReportCommand)
#include "tst_ReportCommand.moc"
