// Data files of the right size that hold anything at all: random bytes under
// a group table that passes the open check (capacities up to 255 in all,
// names without terminators, tone codes outside the tables, frequencies that
// are not BCD, any model byte). Each is opened through the main window, every
// page and every group is shown, the report is drawn and the file is saved;
// none of it may crash, read outside the image or hang.
#include "app/MainFrm.h"
#include "app/QV30DAView.h"
#include "app/ReportCommands.h"
#include "app/Resource.h"
#include "image/RadioImage.h"
#include "pages/channels/ChannelDlg.h"
#include "report/ConfigurationReport.h"
#include "tests/fixtures/MainFrameUnderTest.h"
#include "tests/fixtures/RecordingCanvas.h"
#include "tests/fixtures/ScriptedUi.h"
#include "tests/fixtures/TestFiles.h"
#include "ui/MSFlexGrid.h"

#include <QtTest>
#include <QComboBox>
#include <QRandomGenerator>

using namespace k900;
using namespace k900::test;

namespace {

// Random bytes, then a group table the open check lets through: capacities
// that add up to at most 255 (to exactly 255 in every third file), each
// group's count of channels within its capacity.
QByteArray DamagedFile(quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray bytes(kImageSize, Qt::Uninitialized);
    for (char& b : bytes) b = static_cast<char>(rng.bounded(256));
    if (seed % 2) bytes[kModelByte] = static_cast<char>(rng.bounded(kModelCount));

    int capacities[kGroupCount + 1] = {};
    int left = kChannelSlots;
    for (int g = 1; g <= kGroupCount; ++g) {
        const int pick = int(rng.bounded(4));
        capacities[g] = pick == 0 ? 0 : pick == 1 ? int(rng.bounded(left + 1)) : int(rng.bounded(std::min(left, 40) + 1));
        left -= capacities[g];
    }
    if (seed % 3 == 0) capacities[1 + int(rng.bounded(kGroupCount))] += left;
    for (int g = 1; g <= kGroupCount; ++g) {
        const int entry = CRadioImage::GroupEntryOffset(g);
        bytes[entry] = static_cast<char>(capacities[g]);
        bytes[entry + 1] = static_cast<char>(rng.bounded(capacities[g] + 1));
    }
    return bytes;
}

}  // namespace

class TestDamagedFiles : public QObject, protected CMainFrameUnderTest {
    Q_OBJECT
private:
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(ShowFrame());
    }
    void cleanupTestCase() { DropFrame(); }

    void openShowPrintAndSave()
    {
        CQV30DAView& view = *frame->View();
        auto* channels = qobject_cast<CChannelDlg*>(frame->PageObjects()[CQV30DAView::kTabChannel]);
        CReportCommands reports(*frame);
        const QString path = dir.filePath(QStringLiteral("damaged.qvd"));
        const QString saved = dir.filePath(QStringLiteral("saved.qvd"));
        for (quint32 seed = 1; seed <= 100; ++seed) {
            const QByteArray file = DamagedFile(seed);
            WriteAll(path, file);
            ui->Clear();
            ui->openPaths << path;
            frame->Action(cmd::kOpen)->trigger();
            // The pages may refuse settings they load, as when a user picks them.
            for (const ShownMessage& m : ui->messages)
                QVERIFY2(m.caption == QLatin1String("Warning"), qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(m.text)));
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(RadioImage().ImageData()), kImageSize).mid(160, 176),
                     file.mid(160, 176));

            for (int tab = 0; tab < CQV30DAView::kTabCount; ++tab) view.SelectTab(tab);
            view.SelectTab(CQV30DAView::kTabChannel);
            QComboBox* groups = channels->GroupCombo();
            for (int i = 0; i < groups->count(); ++i) {
                groups->setCurrentIndex(i);
                emit groups->activated(i);
                CMSFlexGrid& grid = channels->Grid();
                QCOMPARE(grid.Rows(), RadioImage().GroupCapacity(groups->itemText(i).toInt()) + 1);
                for (int row = 1; row < grid.Rows(); ++row) {
                    grid.SetRow(row);
                    channels->UpdateStatusLine();
                    if (grid.TextMatrix(row, 1).isEmpty() || row > 4) continue;
                    // The tone and signaling dialogs open on what the record holds.
                    for (int col : {2, 4, 10}) {
                        grid.SetCol(col);
                        emit grid.DblClick();
                    }
                }
            }
            channels->OnGroupButton();
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(RadioImage().ImageData()), kImageSize).mid(160, 176),
                     file.mid(160, 176));

            view.SavePages();
            const ReportInputs inputs = reports.GatherInputs();
            for (int lines : {60, 7}) {
                PageMetrics metrics = PageMetrics::For(9583, 13699, 1200);
                metrics.L = lines;
                const CConfigurationReport report(RadioImage(), inputs, metrics);
                CRecordingCanvas canvas;
                for (int page = 1; page <= report.PageCount(); ++page) report.DrawPage(canvas, page);
                QVERIFY(canvas.Find(QStringLiteral("%1 / %1").arg(report.PageCount()).toStdString()));
            }

            ui->Clear();
            ui->savePaths << saved;
            frame->Action(cmd::kSave)->trigger();
            if (RadioImage().HasEmptyGroup() == 100) {
                QCOMPARE(ui->LastText(), QStringLiteral("The empty group exists."));
            } else {
                QVERIFY2(ui->messages.isEmpty(), qPrintable(ui->LastText()));
                QCOMPARE(ReadAll(saved).size(), kImageSize);
            }
        }
    }
};

QTEST_MAIN(TestDamagedFiles)
#include "tst_DamagedFiles.moc"
