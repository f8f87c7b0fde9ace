// The option pages in the main form: the channel page marks and protects the
// channels they name, and the file commands carry their values, the Channel
// Scan No through the DTMF page into byte 6711 included.
#include "app/MainFrm.h"
#include "app/QV30DAView.h"
#include "app/Resource.h"
#include "image/SettingFields.h"
#include "image/SystemOptions.h"
#include "pages/channels/ChannelDlg.h"
#include "pages/channels/ChannelRecord.h"
#include "pages/options/ImageOptionLinks.h"
#include "pages/options/OptionDlg.h"
#include "pages/options/OptionDlg2.h"
#include "tests/fixtures/MainFrameUnderTest.h"
#include "tests/fixtures/PageUnderTest.h"
#include "tests/fixtures/ScriptedUi.h"
#include "tests/fixtures/SettingPlaces.h"
#include "tests/fixtures/TestFiles.h"
#include "ui/MSFlexGrid.h"
#include "ui/Profile.h"

#include <memory>

using namespace k900;
using namespace k900::test;

namespace {

// The exact message texts the Channel page must show when it refuses an action on a priority,
// emergency or memory channel. They are compared verbatim, spelling included.
const QString kPriorityText = QStringLiteral("This channel is priority channel.");
const QString kEmergencyText = QStringLiteral("This channel is emergency channel.");
const QString kMemoryText = QStringLiteral("This channel is registerd in Memory Channel.\r\n"
                                           "Delete this channel in Memory Channel first.");

}  // namespace

class TestOptionsInMainForm : public QObject, protected CMainFrameUnderTest {
    Q_OBJECT
private:
    // Lives for the whole run and holds the configuration directory that initTestCase points the
    // profile into.
    QTemporaryDir dir;

    // Looks a page up by its tab index in the frame's page list; the view's tab constants choose
    // which page type is expected.
    template <class Page>
    Page& PageAt(int tab) { return *dynamic_cast<Page*>(frame->PageObjects()[static_cast<std::size_t>(tab)]); }
    CChannelDlg& Channels() { return PageAt<CChannelDlg>(CQV30DAView::kTabChannel); }
    COptionDlg& Option1() { return PageAt<COptionDlg>(CQV30DAView::kTabOption1); }
    COptionDlg2& Option2() { return PageAt<COptionDlg2>(CQV30DAView::kTabOption2); }
    // Label and RX Frequency cells of a channel row, where the "P" and "E" marks and any deletion
    // show.
    QString Label(int row) { return Channels().Grid().TextMatrix(row, kColLabel); }
    QString Rx(int row) { return Channels().Grid().TextMatrix(row, kColRxFreq); }

    // Channels 1..6 of group 1 programmed, shown by every page.
    void SixChannels()
    {
        for (int c = 1; c <= 6; ++c) Program(RadioImage(), 1, c);
        // ReloadPages makes every page read the image again, so the channel grid and the option
        // lists see the new channels.
        frame->View()->ReloadPages();
    }

    void PressDelete(int row)
    {
        // The Channel tab is made current and the row's RX Frequency cell selected, so the Delete
        // key reaches the grid on the row under test.
        CMSFlexGrid& grid = Channels().Grid();
        frame->View()->SelectTab(CQV30DAView::kTabChannel);
        grid.setFocus();
        grid.SetRow(row);
        grid.SetCol(kColRxFreq);
        QTest::keyClick(&grid, Qt::Key_Delete);
    }

    void DoubleClick(int row, int col)
    {
        CMSFlexGrid& grid = Channels().Grid();
        frame->View()->SelectTab(CQV30DAView::kTabChannel);
        // A single click first selects the cell; the double click at its center then acts on it.
        const QPoint at = grid.CellRect(row, col).center();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // XDG_CONFIG_HOME points inside the temporary directory before the profile is opened, and
        // the check proves the profile file lands there.
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        QVERIFY(OpenProfile()->fileName().startsWith(dir.path()));
    }

    void init()
    {
        // Each test gets a freshly shown frame, which cleanup drops.
        QVERIFY(ShowFrame());
    }

    void cleanup()
    {
        DropFrame();
    }

    void channelRowsShowThePriorityAndEmergencyChoices()
    {
        SixChannels();
        frame->View()->SelectTab(CQV30DAView::kTabOption1);
        Pick(List(Option1(), COptionDlg::IDC_PRIORITY_GROUP), QStringLiteral("1"));
        Pick(List(Option1(), COptionDlg::IDC_PRIORITY_CHANNEL), QStringLiteral("2"));
        Pick(List(Option1(), COptionDlg::IDC_EMERGENCY_GROUP), QStringLiteral("1"));
        Pick(List(Option1(), COptionDlg::IDC_EMERGENCY_CHANNEL), QStringLiteral("4"));
        // Marks are prefixed to the label: "P" for the priority channel, "E" for the emergency
        // channel, and the plain number otherwise.
        QCOMPARE(Label(1), QStringLiteral("1"));
        QCOMPARE(Label(2), QStringLiteral("P 2"));
        QCOMPARE(Label(4), QStringLiteral("E 4"));

        // "Current Channel" has no fixed channel to mark.
        Pick(List(Option1(), COptionDlg::IDC_EMERGENCY_TYPE), QStringLiteral("Current Channel"));
        QCOMPARE(Label(4), QStringLiteral("4"));
        // Setting the priority group to None removes its mark as well.
        Pick(List(Option1(), COptionDlg::IDC_PRIORITY_GROUP), QStringLiteral("None"));
        QCOMPARE(Label(2), QStringLiteral("2"));
    }

    void channelPageKeepsTheChannelsTheOptionsName()
    {
        SixChannels();
        frame->View()->SelectTab(CQV30DAView::kTabOption1);
        Pick(List(Option1(), COptionDlg::IDC_PRIORITY_GROUP), QStringLiteral("1"));
        Pick(List(Option1(), COptionDlg::IDC_PRIORITY_CHANNEL), QStringLiteral("2"));
        Pick(List(Option1(), COptionDlg::IDC_EMERGENCY_GROUP), QStringLiteral("1"));
        Pick(List(Option1(), COptionDlg::IDC_EMERGENCY_CHANNEL), QStringLiteral("3"));
        frame->View()->SelectTab(CQV30DAView::kTabOption2);
        CMSFlexGrid& memory = Option2().MemoryGrid();
        memory.setFocus();
        memory.SetRow(1);
        memory.SetCol(COptionDlg2::kColGroup);
        // Return opens the picker, group 1 is chosen and Escape keeps it. The Channel cell's
        // picker then takes channel 5, which the frame's memory channel query confirms.
        QTest::keyClick(&memory, Qt::Key_Return);
        Option2().MemoryPicker()->setCurrentIndex(Option2().MemoryPicker()->findText(QStringLiteral("1")));
        QTest::keyClick(Option2().MemoryPicker(), Qt::Key_Escape);
        memory.SetCol(COptionDlg2::kColChannel);
        QTest::keyClick(&memory, Qt::Key_Return);
        Option2().MemoryPicker()->setCurrentIndex(Option2().MemoryPicker()->findText(QStringLiteral("5")));
        QVERIFY(frame->MemoryChannels()->IsMemoryChannel(1, 5));

        // Rows 2 to 5 are the priority, emergency, unnamed and memory channels. Only row 4 is
        // emptied without a message; the others keep their frequency and show one text each.
        const QString texts[] = {kPriorityText, kEmergencyText, QString(), kMemoryText};
        for (int row = 2; row <= 5; ++row) {
            ui->Clear();
            PressDelete(row);
            if (row == 4) {
                QVERIFY(ui->messages.isEmpty());
                QCOMPARE(Rx(4), QString());
            } else {
                QCOMPARE(ui->Texts(), QStringList{texts[row - 2]});
                QCOMPARE(Rx(row), QStringLiteral("146.52000"));
            }
        }

        // Lookback cannot be switched on for the priority channel.
        ui->Clear();
        // Double-clicking the priority channel's lookback cell is refused with the same priority
        // text, and the cell stays OFF.
        DoubleClick(2, kColLookback);
        QCOMPARE(ui->Texts(), QStringList{kPriorityText});
        QCOMPARE(Channels().Grid().TextMatrix(2, kColLookback), QStringLiteral("OFF"));
    }

    void lookbackSetOnTheChannelPageRefusesThePriority()
    {
        SixChannels();
        // Lookback is switched on for channel 1 first. The later choice of priority group 1, whose
        // channel would be channel 1, is then refused and leaves no priority and no mark.
        DoubleClick(1, kColLookback);
        QCOMPARE(Channels().Grid().TextMatrix(1, kColLookback), QStringLiteral("ON"));
        frame->View()->SelectTab(CQV30DAView::kTabOption1);
        ClickItem(List(Option1(), COptionDlg::IDC_PRIORITY_GROUP), QStringLiteral("1"));
        QCOMPARE(ui->Texts(), QStringList{QStringLiteral("This channel is lookback-ON channel.")});
        QCOMPARE(Option1().PriorityChannel(), ChannelRef{});
        QCOMPARE(Label(1), QStringLiteral("1"));
    }

    void fileSaveAndOpenCarryTheOptions()
    {
        SixChannels();
        frame->View()->SelectTab(CQV30DAView::kTabOption1);
        Pick(List(Option1(), COptionDlg::IDC_CHANNEL_SCAN_NO), QStringLiteral("16"));
        Pick(List(Option1(), COptionDlg::IDC_PRIORITY_GROUP), QStringLiteral("1"));
        // The save runs with the Key Setting tab current, so the option values must reach the file
        // while their pages are hidden.
        frame->View()->SelectTab(CQV30DAView::kTabKeySetting);
        const QString path = dir.filePath(QStringLiteral("options.qvd"));
        ui->savePaths << path;
        frame->Action(cmd::kSave)->trigger();
        QVERIFY2(ui->messages.isEmpty(), qPrintable(ui->LastText()));
        const QByteArray saved = ReadAll(path);
        // Channel Scan No sits in the upper five bits of its byte, so shifting right by 3 gives
        // back 16. Choosing only priority group 1 stores 1, which reads back as group 1 channel 1.
        QCOMPARE(int(quint8(saved[At("option1.channel_scan_no")])) >> 3, 16);
        QCOMPARE(int(saved[At("option1.priority_channel")]), 1);

        // New asks a question; after the Yes answer it resets Channel Scan No to OFF and clears
        // the priority channel.
        ui->answers << MsgAnswer::Yes;
        frame->Action(cmd::kNew)->trigger();
        QCOMPARE(List(Option1(), COptionDlg::IDC_CHANNEL_SCAN_NO)->currentText(), QStringLiteral("OFF"));
        QCOMPARE(Option1().PriorityChannel(), ChannelRef{});

        ui->openPaths << path;
        frame->Action(cmd::kOpen)->trigger();
        QCOMPARE(List(Option1(), COptionDlg::IDC_CHANNEL_SCAN_NO)->currentText(), QStringLiteral("16"));
        QCOMPARE(Option1().PriorityChannel(), (ChannelRef{1, 1}));
        QCOMPARE(Label(1), QStringLiteral("P 1"));
    }

    void modelChangeRebuildsTheModelLists()
    {
        CDropList* interval = List(Option2(), COptionDlg2::IDC_CHECK_INTERVAL);
        // QV30DB's default is 150; after the switch to QV30NA the default is 25 and Turn-off Code
        // has three choices.
        QCOMPARE(interval->currentText(), QStringLiteral("150"));
        ui->answers << MsgAnswer::Yes;
        auto* model = frame->findChild<QComboBox*>(QStringLiteral("modelCombo"));
        model->setCurrentIndex(kQV30NA);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
        // choice would emit it; the question the change asks is answered Yes.
        emit model->activated(kQV30NA);
        QCOMPARE(interval->currentText(), QStringLiteral("25"));
        QCOMPARE(List(Option2(), COptionDlg2::IDC_TURN_OFF_CODE)->count(), 3);
    }

    // Before the option pages are made, the Channel page's questions are
    // answered from the image; the answers must be the pages' own.
    void imageAnswersAreThePagesAnswers()
    {
        SixChannels();
        struct Case {
            int priority, emergency, emergencyType;
            std::array<int, kMemoryChannelCount> memory;
        };
        // The cases cover zero, values inside the six programmed channels, and values past both
        // the channels and the groups, where both sources must still agree.
        const Case cases[] = {
            {0, 0, 0, {0, 0, 0, 0}},
            {2, 4, 0, {3, 5, 0, 0}},
            {6, 1, 1, {1, 0, 0, 6}},
            {200, 250, 0, {250, 2, 17, 0}},   // beyond the programmed channels and the groups
        };
        for (const Case& c : cases) {
            WriteSettingField(RadioImage(), "option1.priority_channel", c.priority);
            WriteSettingField(RadioImage(), "option1.emergency_channel", c.emergency);
            WriteSettingField(RadioImage(), "option1.emergency_type", c.emergencyType);
            for (int r = 0; r < kMemoryChannelCount; ++r)
                WriteSettingField(RadioImage(), "option2.memory_channels[" + std::to_string(r) + "]", c.memory[r]);
            frame->View()->ReloadPages();

            // CImageOptionLinks is built from the frame and answers from the image. Each of its
            // answers is compared with what the freshly loaded pages answer.
            const CImageOptionLinks fromImage(*frame);
            QCOMPARE(fromImage.PriorityChannel(), Option1().PriorityChannel());
            QCOMPARE(fromImage.EmergencyChannel(), Option1().EmergencyChannel());
            QCOMPARE(fromImage.EmergencyIsFixedChannel(), Option1().EmergencyIsFixedChannel());
            // Groups 0..2 and channels 0..17 cover zero, the programmed channels and numbers past
            // them.
            for (int group = 0; group <= 2; ++group)
                for (int channel = 0; channel <= 17; ++channel)
                    QCOMPARE(fromImage.IsMemoryChannel(group, channel), Option2().IsMemoryChannel(group, channel));
        }
    }

    // A list is as wide as its widest item: when its page is first shown, and
    // when its items change afterwards.
    void listsFitTheirItemsBeforeAndAfterTheyAreShown()
    {
        CDropList* list = List(Option2(), COptionDlg2::IDC_CHECK_INTERVAL);
        const QString wide = QStringLiteral("A much wider item than any the list starts with");
        // A list fits a text when its size hint is wider than that text's advance in the list's
        // font.
        const auto fits = [list](const QString& text) {
            return list->sizeHint().width() > list->fontMetrics().horizontalAdvance(text);
        };
        QVERIFY(!list->isVisible());
        // The items are set while the page is hidden; showing the tab must still size the list to
        // them.
        list->SetItems({QStringLiteral("1"), wide});
        frame->View()->SelectTab(CQV30DAView::kTabOption2);
        QVERIFY(list->isVisible());
        QVERIFY(fits(wide));

        const QString wider = wide + wide;
        // Once the list has been shown, new items must widen it again.
        list->SetItems({wider});
        QVERIFY(fits(wider));
    }
};

QTEST_MAIN(TestOptionsInMainForm)
#include "tst_OptionsInMainForm.moc"
