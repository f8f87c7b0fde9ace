// The Fleet window against virtual radios: the checked ports are programmed
// (each with its unit row), the results can be saved, a bad units file
// touches no radio, and Stop ends a job.
#include "app/FleetDlg.h"
#include "app/MainFrm.h"
#include "app/QV30DAView.h"
#include "app/Resource.h"
#include "cli/VirtualRadio.h"
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "pages/PageHost.h"
#include "tests/fixtures/LedgerEntries.h"
#include "tests/fixtures/MainFrameUnderTest.h"
#include "tests/link/HostileLine.h"

#include <QtTest>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

using namespace k900;
using namespace k900::test;

class TestFleetDlg : public QObject, protected CMainFrameUnderTest {
    Q_OBJECT
private:
    std::vector<std::unique_ptr<CVirtualRadio>> radios;
    std::unique_ptr<QTemporaryDir> dir;

    // paced: the radio that holds every byte to the line's time (the slowest).
    void StartRadios(int n, bool silent = false, int paced = -1)
    {
        QStringList ports;
        for (int i = 0; i < n; ++i) {
            auto radio = std::make_unique<CVirtualRadio>();
            radio->responder.MakeNew(RadioImage().ModelCode(), 0x19);
            radio->responder.faults.silent = silent;
            radio->pace = i == paced;
            int error = 0;
            QVERIFY(radio->Start(error));
            ports << QString::fromStdString(radio->PortPath());
            radios.push_back(std::move(radio));
        }
        frame->BuildComPortMenu(ports);
    }

    // Runs the Fleet window from the Program menu; work gets it.
    void Fleet(const std::function<void(CFleetDlg&)>& work)
    {
        ui->modalHandlers << [work](QDialog& d) {
            auto& dialog = dynamic_cast<CFleetDlg&>(d);
            work(dialog);
            return dialog.result();
        };
        frame->Action(cmd::kFleetProgramming)->trigger();
        QCOMPARE(ui->modalTitles, QStringList{QStringLiteral("Fleet Programming")});
    }

    static void Check(CFleetDlg& d, std::initializer_list<int> rows)
    {
        for (int r : rows) d.Ports()->item(r)->setCheckState(Qt::Checked);
    }

    QString WriteUnits(const QByteArray& text)
    {
        const QString path = dir->filePath(QStringLiteral("units.csv"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(text);
        return path;
    }

    static std::string EmergencyId(CVirtualRadio& radio)
    {
        CRadioImage image;
        const auto memory = radio.Memory();
        image.CopyIn(memory.data(), 0, 0, kImageSize);
        for (const Setting& s : SettingsOf(image))
            if (s.name == "option1.emergency_id") return ValueOf(s, image).value_or("");
        return {};
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", dir->filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_STATE_HOME", dir->filePath(QStringLiteral("state")).toLocal8Bit());
        MakeFrame();
        frame->show();
        // A configuration a radio takes: one channel.
        MakeOneChannelConfiguration(RadioImage(), kQV30DB, "146.52000");
        frame->View()->ReloadPages();
    }

    void cleanup()
    {
        DropFrame();
        radios.clear();
    }

    // The checked ports are programmed and verified, each radio with the
    // unit row of its place among them; the unchecked one hears nothing.
    void checkedPortsAreProgrammed()
    {
        StartRadios(3, false, 0);   // the first port finishes last
        const QString units = WriteUnits("option1.emergency_id\n101\n102\n");
        const QString saved = dir->filePath(QStringLiteral("results.csv"));
        Fleet([&](CFleetDlg& d) {
            QCOMPARE(d.Ports()->count(), 3);
            Check(d, {0, 2});
            d.UnitsFile()->setText(units);
            QSignalSpy done(&d, &CFleetDlg::jobFinished);
            d.StartButton()->click();
            QVERIFY(d.Running());
            QVERIFY(!d.StartButton()->isEnabled() && d.StopButton()->isEnabled());
            QVERIFY(done.count() > 0 || done.wait(60000));
            QVERIFY(!d.Running() && d.StartButton()->isEnabled());
            QCOMPARE(d.Results()->rowCount(), 2);
            for (int r = 0; r < 2; ++r) QCOMPARE(d.Results()->item(r, 5)->text(), QStringLiteral("ok"));
            QCOMPARE(d.Progress()->item(1, 2)->text(), QStringLiteral("Radio 1: done"));
            // Ports by their short names, in port order; the full name in the tooltip.
            for (int r = 0; r < 2; ++r) {
                const QString port = QString::fromStdString(radios[r == 0 ? 0 : 2]->PortPath());
                for (QTableWidget* table : {d.Progress(), d.Results()}) {
                    QCOMPARE(table->item(r, 0)->text(), QStringLiteral("pts/") + QFileInfo(port).fileName());
                    QCOMPARE(table->item(r, 0)->toolTip(), port);
                }
            }
            ui->savePaths << saved;
            d.SaveButton()->click();
        });
        QVERIFY(ui->messages.isEmpty());
        QCOMPARE(EmergencyId(*radios[0]), std::string("101"));
        QCOMPARE(EmergencyId(*radios[2]), std::string("102"));
        QCOMPARE(radios[1]->responder.FramesReceived(), 0);
        // The window's job keeps its ledger lines as k900's does.
        QStringList ledger;
        for (const LedgerEntry& e : LedgerEntries(dir->filePath(QStringLiteral("data/k900/ledger.jsonl")).toStdString()))
            ledger << QString::fromStdString(e.operation + " " + e.result + " line " + std::to_string(e.unitLine));
        ledger.sort();
        QCOMPARE(ledger, (QStringList{"verify ok line 2", "verify ok line 3", "write ok line 2", "write ok line 3"}));
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("Port,Radio,Model,Firmware,Unit line,Result,Time (s)"));
        QVERIFY2(lines[1].contains(QRegularExpression(R"(,1,QV30D.,1\.19,2,ok,[0-9.]+$)")), qPrintable(lines[1]));
        QVERIFY(lines[1].startsWith(QString::fromStdString(radios[0]->PortPath()) + QLatin1Char(',')));
        QVERIFY(lines[2].startsWith(QString::fromStdString(radios[2]->PortPath()) + QLatin1Char(',')));
    }

    // A bad units row is shown with its line, and no radio hears a frame.
    void badUnitsFileTouchesNoRadio()
    {
        StartRadios(2);
        const QString units = WriteUnits("option1.emergency_id\n101\nABCDEFGHIJKLMNOPQ\n");
        Fleet([&](CFleetDlg& d) {
            Check(d, {0, 1});
            d.UnitsFile()->setText(units);
            d.StartButton()->click();
            QVERIFY(!d.Running());
        });
        QCOMPARE(ui->messages.size(), 1);
        QVERIFY2(ui->LastText().contains(QStringLiteral("line 3: option1.emergency_id: ")), qPrintable(ui->LastText()));
        QCOMPARE(radios[0]->responder.FramesReceived() + radios[1]->responder.FramesReceived(), 0);
    }

    // Stop ends a job that waits on radios that do not answer.
    void stopEndsTheJob()
    {
        StartRadios(2, true);
        Fleet([&](CFleetDlg& d) {
            Check(d, {0, 1});
            QSignalSpy done(&d, &CFleetDlg::jobFinished);
            d.StartButton()->click();
            QTest::qWait(300);
            QVERIFY(d.Running());   // the radios do not answer: the writes go on trying
            d.StopButton()->click();
            QVERIFY(done.count() > 0 || done.wait(10000));
            QCOMPARE(d.Results()->rowCount(), 2);
            for (int r = 0; r < 2; ++r) QCOMPARE(d.Results()->item(r, 5)->text(), QStringLiteral("cancelled"));
        });
    }

    // Stop in the middle of a write says what the Program Window says: the
    // radio holds part of the configuration. A new Start asks before the
    // results of the last run go.
    void stopMidwayAndStartAgain()
    {
        StartRadios(1, false, 0);
        Fleet([&](CFleetDlg& d) {
            Check(d, {0});
            d.Verify()->setChecked(false);
            QSignalSpy done(&d, &CFleetDlg::jobFinished);
            d.StartButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(radios[0]->responder.FramesReceived() > 8, 20000);
            d.StopButton()->click();
            QVERIFY(done.count() > 0 || done.wait(10000));
            QCOMPARE(d.Results()->rowCount(), 1);
            const QString incomplete = QStringLiteral("cancelled; The transceiver now holds an incomplete configuration. "
                                                      "Write the configuration again before using it.");
            QCOMPARE(d.Results()->item(0, 5)->text(), incomplete);
            QCOMPARE(d.Progress()->item(0, 2)->text(), QStringLiteral("Radio 1: ") + incomplete);

            ui->answers << MsgAnswer::No;
            d.StartButton()->click();
            QCOMPARE(ui->messages.size(), 1);
            QCOMPARE(ui->messages[0].defaultAnswer, MsgAnswer::No);
            QVERIFY(ui->LastText().startsWith(QStringLiteral("Starting again clears the results of the last run.")));
            QVERIFY(!d.Running());
            QCOMPARE(d.Results()->rowCount(), 1);

            ui->answers << MsgAnswer::Yes;
            d.StartButton()->click();
            QVERIFY(d.Running());
            QCOMPARE(d.Results()->rowCount(), 0);
            QVERIFY(done.wait(60000));
            QCOMPARE(d.Results()->rowCount(), 1);
            QCOMPARE(d.Results()->item(0, 5)->text(), QStringLiteral("ok"));
        });
    }
};

QTEST_MAIN(TestFleetDlg)
#include "tst_FleetDlg.moc"
