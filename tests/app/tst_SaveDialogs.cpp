// Every command that writes a file the user names: an existing file is
// replaced only after the question (No opens the dialog again and leaves the
// file as it was), Save of the open file asks nothing, and the exports start
// at the open file's name with their own suffix.
#include "alignment/AsicDlg.h"
#include "app/FleetDlg.h"
#include "app/MainFrm.h"
#include "app/ProgressDlg.h"
#include "app/QV30DAView.h"
#include "app/Resource.h"
#include "image/RadioImage.h"
#include "tests/fixtures/MainFrameUnderTest.h"
#include "tests/fixtures/ScriptedUi.h"
#include "tests/fixtures/TestFiles.h"

#include <QtTest>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace k900;
using namespace k900::test;

namespace {

QByteArray ImageBytes()
{
    return QByteArray(reinterpret_cast<const char*>(RadioImage().ImageData()), kImageSize);
}

}  // namespace

class TestSaveDialogs : public QObject, protected CMainFrameUnderTest {
    Q_OBJECT
private:
    QTemporaryDir dir;

    QString Path(const QString& name) { return QFileInfo(dir.filePath(name)).absoluteFilePath(); }

    // A configuration with a channel (Save refuses an empty group), in a file.
    QString OpenFile(const QString& name)
    {
        RadioImage().WriteFrequency(0, 0, true, "146.52000");
        RadioImage().WriteFrequency(0, 0, false, "146.52000");
        RadioImage().SetGroupUsed(1, 1);
        const QString path = Path(name);
        WriteAll(path, ImageBytes());
        DiscardUnsavedChanges();
        frame->View()->OpenDataFile(path);
        ForgetSaveQuestion();
        return path;
    }

    // Runs the command that saves a file of the kind the row names.
    void Save(const QString& kind)
    {
        if (kind == QLatin1String("save as")) frame->Action(cmd::kSaveAs)->trigger();
        if (kind == QLatin1String("export channels")) frame->Action(cmd::kExportChannels)->trigger();
        if (kind == QLatin1String("export pdf")) frame->Action(cmd::kExportPdf)->trigger();
        if (kind == QLatin1String("save log")) {
            ui->modalHandlers << [](QDialog& d) {
                dynamic_cast<CProgressDlg&>(d).SaveLogButton()->click();
                return int(QDialog::Rejected);
            };
            frame->Action(cmd::kProgram)->trigger();
        }
        if (kind == QLatin1String("save results")) {
            ui->modalHandlers << [](QDialog& d) {
                dynamic_cast<CFleetDlg&>(d).SaveButton()->click();
                return int(QDialog::Rejected);
            };
            frame->Action(cmd::kFleetProgramming)->trigger();
        }
        if (kind == QLatin1String("alignment save")) {
            CAsicDlg alignment(RadioImage(), [] { return QString(); }, frame.get());
            alignment.OnSave();
        }
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_STATE_HOME", dir.filePath(QStringLiteral("state")).toLocal8Bit());
    }

    void init()
    {
        MakeFrame();
        frame->show();
    }

    void cleanup() { DropFrame(); }

    void anExistingFileIsReplacedOnlyAfterTheQuestion_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"save as", "export channels", "export pdf", "save log", "save results", "alignment save"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void anExistingFileIsReplacedOnlyAfterTheQuestion()
    {
        QFETCH(QString, kind);
        OpenFile(QStringLiteral("open.qvd"));
        const QString target = Path(QStringLiteral("existing.file"));
        const QByteArray old("a file of the user's");
        WriteAll(target, old);

        // No: the dialog comes again at the file; cancelled there, nothing is written.
        ui->savePaths << target;
        ui->answers << MsgAnswer::No;
        Save(kind);
        QCOMPARE(ui->Texts(), QStringList{QStringLiteral("existing.file already exists.\nDo you want to replace it?")});
        QCOMPARE(ui->messages[0].buttons, MsgButtons::YesNo);
        QCOMPARE(ui->messages[0].defaultAnswer, MsgAnswer::No);
        QCOMPARE(ui->saveDialogStarts.size(), 2);
        QCOMPARE(ui->saveDialogStarts[1], target);
        QCOMPARE(ReadAll(target), old);

        // Yes: replaced.
        ui->Clear();
        ui->savePaths << target;
        ui->answers << MsgAnswer::Yes;
        Save(kind);
        // (Export Channels may add that the bare test channel holds bytes no cell shows.)
        QCOMPARE(ui->messages.value(0).text, QStringLiteral("existing.file already exists.\nDo you want to replace it?"));
        QCOMPARE(ui->saveDialogStarts.size(), 1);
        QVERIFY(ReadAll(target) != old);
        QVERIFY(!ReadAll(target).isEmpty());

        // A name that is free is taken without a question.
        ui->Clear();
        const QString fresh = Path(QStringLiteral("fresh.file"));
        QFile::remove(fresh);
        ui->savePaths << fresh;
        Save(kind);
        QVERIFY(!ui->Texts().join(QLatin1Char('|')).contains(QStringLiteral("already exists")));
        QVERIFY(QFileInfo::exists(fresh));
    }

    // Save puts the configuration into its own file: that is no other file
    // to ask about.
    void saveOfTheOpenFileAsksNothing()
    {
        const QString path = OpenFile(QStringLiteral("own.qvd"));
        RadioImage().WriteChannelName(0, 0, "OWN");
        frame->ConfigurationChanged();
        ui->savePaths << path;
        frame->Action(cmd::kSave)->trigger();
        QVERIFY(ui->messages.isEmpty());
        QCOMPARE(ReadAll(path), ImageBytes());
    }

    void exportsStartAtTheOpenFilesName_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("suggested");
        QTest::newRow("channels") << cmd::kExportChannels << "five.csv";
        QTest::newRow("pdf") << cmd::kExportPdf << "five.pdf";
    }
    void exportsStartAtTheOpenFilesName()
    {
        QFETCH(int, command);
        QFETCH(QString, suggested);
        frame->Action(command)->trigger();
        QCOMPARE(ui->saveDialogStarts, QStringList{QDir::currentPath()});   // Untitled: no name to offer
        ui->Clear();
        OpenFile(QStringLiteral("five.qvd"));
        frame->Action(command)->trigger();
        QCOMPARE(ui->saveDialogStarts, QStringList{Path(suggested)});
    }
};

QTEST_MAIN(TestSaveDialogs)
#include "tst_SaveDialogs.moc"
