// Export Channels, Import Channels and Compare With from the File menu, in the
// real main window.
#include "app/CompareDlg.h"
#include "app/MainFrm.h"
#include "app/QV30DAView.h"
#include "app/Resource.h"
#include "image/ConfigText.h"
#include "image/RadioImage.h"
#include "pages/channels/ChannelDlg.h"
#include "pages/DropList.h"
#include "pages/options/OptionDlg.h"
#include "tests/fixtures/MainFrameUnderTest.h"
#include "tests/fixtures/ScriptedUi.h"
#include "tests/fixtures/TestFiles.h"

#include <QtTest>
#include <QComboBox>
#include <QListWidget>

using namespace k900;
using namespace k900::test;

namespace {

QByteArray ImageBytes()
{
    return QByteArray(reinterpret_cast<const char*>(RadioImage().ImageData()), kImageSize);
}

// A QV30DB: group 1 of 16 slots with two channels, group 2 "FIRE" of 4 slots
// with channel 2 as the priority channel.
const char* kFleet = R"({"format": 1, "model": "QV30DB",
    "groups": [{"capacity": 16, "channels": [{"rx": "146.52000"}, {"rx": "147.00000", "name": "TAC"}]},
               {"capacity": 4, "name": "FIRE", "channels": [null, {"rx": "150.00000"}]}],
    "option1": {"priority_channel": "2/2"}})";

}  // namespace

class TestConfigTextCommands : public QObject, protected CMainFrameUnderTest {
    Q_OBJECT
private:
    QTemporaryDir dir;

    void Trigger(int command) { frame->Action(command)->trigger(); }
    QString Path(const QString& name) { return dir.filePath(name); }

    // Opens a configuration built from JSON as a data file, so that nothing
    // is modified to begin with.
    void OpenJson(const char* json)
    {
        CRadioImage image;
        QVERIFY(ImportJson(json, image).empty());
        image.PrepareForWrite();
        const QString path = Path(QStringLiteral("fleet.qvd"));
        WriteAll(path, QByteArray(reinterpret_cast<const char*>(image.ImageData()), kImageSize));
        frame->View()->OpenDataFile(path);
        QCoreApplication::processEvents();
        QVERIFY2(ui->messages.isEmpty(), qPrintable(ui->LastText()));
        QVERIFY(!frame->IsModified());
    }

    // The lines Compare With lists; empty when it showed no list.
    QStringList CompareWith(const QString& path)
    {
        QStringList lines;
        ui->openPaths << path;
        ui->modalHandlers << [&lines](QDialog& dialog) {
            const QListWidget* list = static_cast<CCompareDlg&>(dialog).List();
            for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
            return int(QDialog::Rejected);
        };
        Trigger(cmd::kCompareWith);
        ui->modalHandlers.clear();   // not called when no list was shown
        return lines;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        MakeFrame();
        OpenJson(kFleet);
    }
    void cleanup() { DropFrame(); }

    // The plan goes out and comes back byte for byte; an import is one step
    // that Undo takes back, and it marks the configuration modified.
    void channelsGoOutAndComeBack()
    {
        const QByteArray opened = ImageBytes();
        const QString plan = Path(QStringLiteral("plan.csv"));
        ui->savePaths << plan;
        Trigger(cmd::kExportChannels);
        QVERIFY2(ui->messages.isEmpty(), qPrintable(ui->LastText()));
        const QByteArray csv = ReadAll(plan);
        QVERIFY(csv.startsWith("# QV30DB channels"));
        QVERIFY2(csv.contains("\n2,2,CH 2,150.00000,150.00000,"), csv.constData());

        // A spreadsheet edits the plan: the second channel moves to 146.55.
        WriteAll(plan, QByteArray(csv).replace("1,2,TAC,147.00000,147.00000", "1,2,TAC,146.55000,146.55000"));
        ui->openPaths << plan;
        Trigger(cmd::kImportChannels);
        QVERIFY2(ui->messages.isEmpty(), qPrintable(ui->LastText()));
        QCOMPARE(RadioImage().ReadFrequency(0, 1, true), std::string("146.55000"));
        QVERIFY(frame->IsModified());

        Trigger(cmd::kUndo);
        QCOMPARE(ImageBytes(), opened);
        QVERIFY(!frame->IsModified());

        // The unchanged plan gives back the same bytes.
        WriteAll(plan, csv);
        ui->openPaths << plan;
        Trigger(cmd::kImportChannels);
        QCOMPARE(ImageBytes(), opened);

        Trigger(cmd::kExportChannels);   // cancelled: nothing written, nothing said
        Trigger(cmd::kImportChannels);
        QVERIFY(ui->messages.isEmpty());
    }

    // A plan with bad rows changes nothing and one message lists every bad
    // row with its line and column.
    void badPlanIsRefusedWhole()
    {
        const QByteArray opened = ImageBytes();
        const QString plan = Path(QStringLiteral("bad.csv"));
        WriteAll(plan, "Group,Slot,RX,Power\n1,1,146.52,H\n1,2,180,H\n2,2,150,X\n3,1,146.5213,L\n");
        ui->openPaths << plan;
        Trigger(cmd::kImportChannels);
        QCOMPARE(ui->messages.size(), 1);
        const QString text = ui->LastText();
        QVERIFY2(text.contains(QStringLiteral("line 3, RX: 180 is outside 136~174 MHz")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("line 4, Power: \"X\"")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("line 5, RX:")), qPrintable(text));
        QCOMPARE(ui->messages.last().icon, MsgIcon::Error);
        QCOMPARE(ImageBytes(), opened);
        QVERIFY(!frame->IsModified());

        ui->Clear();
        WriteAll(plan, QByteArray(2 * 1024 * 1024, ','));
        ui->openPaths << plan;
        Trigger(cmd::kImportChannels);
        QVERIFY2(ui->LastText().contains(QStringLiteral("larger than")), qPrintable(ui->LastText()));
        QCOMPARE(ImageBytes(), opened);
    }

    // A CHIRP list goes into the group the Channel tab shows. Rows the radio
    // cannot hold are listed in a question; on Yes the others come in, as one
    // step of Undo, and a shortened name is told.
    void chirpListGoesIntoTheShownGroup()
    {
        const QByteArray opened = ImageBytes();
        const QString list = Path(QStringLiteral("chirp.csv"));
        WriteAll(list, "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep,"
                       "Skip,Comment,URCALL,RPT1CALL,RPT2CALL\r\n"
                       "1,MURS 1,151.820000,,0.000000,TSQL,88.5,100.0,023,NN,NFM,5.00,,,,,\r\n"
                       "2,AIR,121.500000,,0.000000,,88.5,88.5,023,NN,AM,5.00,,,,,\r\n"
                       "3,Blue Dot Long,154.570000,,0.000000,,88.5,88.5,023,NN,FM,5.00,S,,,,\r\n");
        qobject_cast<CChannelDlg*>(frame->PageObjects()[CQV30DAView::kTabChannel])->SelectGroup(2);

        ui->openPaths << list;
        Trigger(cmd::kImportChannels);   // the question answered No
        QCOMPARE(ui->messages.size(), 1);
        const QString question = ui->LastText();
        QVERIFY2(question.contains(QStringLiteral("line 3, Mode: AM is a mode this radio has not")), qPrintable(question));
        QVERIFY2(question.contains(QStringLiteral("Import the others (2 channels into group 2)?")), qPrintable(question));
        QCOMPARE(ui->messages.last().buttons, MsgButtons::YesNo);
        QCOMPARE(ImageBytes(), opened);
        QVERIFY(!frame->IsModified());

        ui->Clear();
        ui->answers << MsgAnswer::Yes;
        ui->openPaths << list;
        Trigger(cmd::kImportChannels);
        QCOMPARE(ui->messages.size(), 2);
        QVERIFY2(ui->LastText().contains(QStringLiteral("line 4, Name: channel 2/2 is named \"Blue Dot\"")),
                 qPrintable(ui->LastText()));
        QCOMPARE(RadioImage().ReadFrequency(1, 0, true), std::string("151.82000"));
        QCOMPARE(RadioImage().ReadFrequency(1, 1, true), std::string("154.57000"));
        QCOMPARE(RadioImage().ReadFrequency(0, 1, true), std::string("147.00000"));   // group 1 keeps its channels
        QVERIFY(frame->IsModified());

        Trigger(cmd::kUndo);
        QCOMPARE(ImageBytes(), opened);
        QVERIFY(!frame->IsModified());
    }

    // The save dialog offers both layouts; CHIRP's writes its columns, and
    // the list comes back as the same channels in one group.
    void channelsExportInCHIRPsLayout()
    {
        const QString path = Path(QStringLiteral("list.csv"));
        ui->savePaths << path;
        ui->saveFilters << QStringLiteral("CHIRP");
        Trigger(cmd::kExportChannels);
        QVERIFY2(ui->messages.isEmpty(), qPrintable(ui->LastText()));
        QCOMPARE(ui->saveFilterChoices.value(0), QStringLiteral("Channel Plan (*.csv);;CHIRP List (*.csv)"));
        const QByteArray csv = ReadAll(path);
        QVERIFY2(csv.startsWith("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
                                "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n"
                                "1,CH 1,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\n"
                                "2,TAC,147.000000,"),
                 csv.constData());
        QVERIFY2(csv.contains("\n3,CH 2,150.000000,"), csv.constData());
    }

    // The list names exactly the settings that differ, as k900 diff does,
    // with what the pages show though they are not saved yet; either a data
    // file or a JSON export can be the other side.
    void compareListsTheSettingsThatDiffer()
    {
        const QString qvd = Path(QStringLiteral("fleet.qvd"));
        const QString json = Path(QStringLiteral("fleet.json"));
        CRadioImage saved;
        saved.CopyIn(RadioImage().ImageData(), 0, 0, kImageSize);
        WriteAll(json, QByteArray::fromStdString(ExportJson(saved)));

        QCOMPARE(CompareWith(qvd), QStringList());
        QCOMPARE(ui->messages.last().icon, MsgIcon::Information);
        QVERIFY(ui->LastText().contains(QStringLiteral("same settings")));

        RadioImage().WriteFrequency(0, 0, true, "146.53000");
        auto* scanSpeed = frame->PageObjects()[CQV30DAView::kTabOption1]->findChild<QComboBox*>(
            ControlName(COptionDlg::IDC_SCAN_SPEED));
        QVERIFY(scanSpeed);
        scanSpeed->setCurrentIndex(5);
        const QByteArray before = ImageBytes();
        const QStringList expected{QStringLiteral("Group 1, channel 1: RX Freq.: 146.52000 -> 146.53000"),
                                   QStringLiteral("Option1: Scan Speed Time (s): 0.10 -> 0.30")};
        QCOMPARE(CompareWith(qvd), expected);
        QCOMPARE(CompareWith(json), expected);
        QCOMPARE(ImageBytes(), before);   // the pages' values were not saved into the open image

        ui->Clear();
        WriteAll(json, "{\"format\": 1, \"model\": \"QV30XX\"}");
        QCOMPARE(CompareWith(json), QStringList());
        QCOMPARE(ui->messages.size(), 1);
        QVERIFY2(ui->LastText().contains(QStringLiteral("model")), qPrintable(ui->LastText()));
    }
};

QTEST_MAIN(TestConfigTextCommands)
#include "tst_ConfigTextCommands.moc"
