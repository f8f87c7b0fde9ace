// The signaling pages in the main form: the file commands' save and reload
// sequences reach them, and the DTMF save takes the frame's Channel Scan No.
#include "app/MainFrm.h"
#include "app/QV30DAView.h"
#include "app/Resource.h"
#include "image/RadioImage.h"
#include "pages/signaling/2ToneDlg.h"
#include "pages/signaling/5ToneDlg.h"
#include "pages/signaling/CodeListGrid.h"
#include "pages/signaling/DTMFDlg.h"
#include "tests/fixtures/ImageBytes.h"
#include "tests/fixtures/MainFrameUnderTest.h"
#include "tests/fixtures/PageUnderTest.h"
#include "tests/fixtures/ScriptedUi.h"
#include "tests/fixtures/SettingPlaces.h"
#include "tests/fixtures/TestFiles.h"

#include <QtTest>
#include <QComboBox>

using namespace k900;
using namespace k900::test;

// The base class builds and drops the main frame, and gives each test the frame, its scripted UI
// and its radio image.
class TestSignalingInMainForm : public QObject, protected CMainFrameUnderTest {
    Q_OBJECT
private:
    // Holds the files that the save writes and the open reads, and is removed together with the
    // test object.
    QTemporaryDir dir;

    // Takes the page object at a tab index and casts it to the page class that tab holds.
    template <class Page>
    Page& PageAt(int tab) { return *dynamic_cast<Page*>(frame->PageObjects()[static_cast<std::size_t>(tab)]); }
    CDTMFDlg& Dtmf() { return PageAt<CDTMFDlg>(CQV30DAView::kTabDtmf); }
    C2ToneDlg& TwoTone() { return PageAt<C2ToneDlg>(CQV30DAView::kTabTwoTone); }
    C5ToneDlg& FiveTone() { return PageAt<C5ToneDlg>(CQV30DAView::kTabFiveTone); }

private slots:
    // Test mode points the standard paths at test locations, so the run leaves the user's own
    // settings alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // Each test gets a newly shown frame, which cleanup drops again.
        QVERIFY(ShowFrame());
    }
    void cleanup()
    {
        DropFrame();
    }

    void dtmfSaveWritesTheFramesChannelScanNo()
    {
        // The DTMF save writes the frame's stored number, not a value of its own.
        frame->StoredChannelScanNo() = 16;
        Dtmf().SignalingOperation()->setCurrentIndex(0);
        Dtmf().SaveToImage();
        // With ANI (item 0) and no flag bits set, the byte is just the number shifted left by 3:
        // 16 << 3 = 0x80.
        QCOMPARE(ByteOf(RadioImage(), "option1.channel_scan_no"), 16 << 3);  // ANI, no DTMF flags
    }

    void saveCarriesWhatThePagesShow()
    {
        RadioImage().WriteFrequency(0, 0, true, "146.52000");
        RadioImage().SetGroupUsed(1, 1);
        // Each page is selected before its grid is typed on.
        View().SelectTab(CQV30DAView::kTabDtmf);
        CCodeListGrid& dtmf = Dtmf().TxList();
        TypeOnGrid(dtmf.Grid(), dtmf.Edit(), 1, 1, QStringLiteral("123"));
        View().SelectTab(CQV30DAView::kTabTwoTone);
        const C2ToneDlg::CodeList& twoTone = TwoTone().RxList();
        // The 2-Tone list exposes its grid and editor as pointers rather than through methods.
        TypeOnGrid(*twoTone.grid, *twoTone.edit, 1, 1, QStringLiteral("1000"));
        View().SelectTab(CQV30DAView::kTabFiveTone);
        CCodeListGrid& fiveTone = FiveTone().RxList();
        TypeOnGrid(fiveTone.Grid(), fiveTone.Edit(), 2, 1, QStringLiteral("12345"));

        const QString path = dir.filePath(QStringLiteral("signaling.qvd"));
        // The scripted UI answers the save dialog with this path.
        ui->savePaths << path;
        frame->Action(cmd::kSave)->trigger();
        // Any message box fails the test, and the failure shows the last message text.
        QVERIFY2(ui->messages.isEmpty(), qPrintable(ui->LastText()));
        const QByteArray saved = ReadAll(path);
        // The typed "123" is stored one digit per byte and ended by 0xFF.
        QCOMPARE(saved.mid(At("dtmf.tx_codes[0].code"), 4), QByteArray("\x01\x02\x03\xFF", 4));
        // The label comes from typing the code into row 1.
        QCOMPARE(saved.mid(At("dtmf.tx_codes[0].text"), 8), QByteArray("DTMF 1\0\0", 8));
        QCOMPARE(saved.mid(At("two_tone.rx_codes.s.freq1"), 5), QByteArray("\x10\x00\x0F\x01\xF4", 5));
        QCOMPARE(int(saved[At("two_tone.rx_codes.s.single_tone")]), 0x04);
        // The 5-Tone code packs two digits into each byte: "12345" becomes 12 34 5F, with F in the
        // unused half and 0xFF after it.
        QCOMPARE(saved.mid(At("five_tone.rx_codes[1].code"), 4), QByteArray("\x12\x34\x5F\xFF", 4));
        QCOMPARE(int(saved[At("five_tone.signaling_operation")]), 0x01);
    }

    void openFillsThePagesAndNewEmptiesThem()
    {
        CRadioImage img;
        img.MakeNew(kQV30DA);
        img.WriteFrequency(0, 0, true, "146.52000");
        img.SetGroupUsed(1, 1);
        PutByteOf(img, "dtmf.signaling_operation", 0x00);  // DTMF "ANI"
        img.WriteDtmfDigits(At("dtmf.rx_codes[0].code"), "42", 16);
        img.WriteText(At("dtmf.rx_codes[0].text"), "GATE", 8);
        img.WritePackedDigits(At("two_tone.tx_codes[0].freq1"), "2200.0", 6, true);
        img.WriteText(At("two_tone.tx_codes[0].text"), "CALL", 8);
        img.WritePackedDigits(At("five_tone.tx_codes[15].code"), "E1", 8, false);
        PutByteOf(img, "five_tone.tx_codes[15].editable_digits", 0x02);
        img.WriteText(At("five_tone.tx_codes[15].text"), "LAST", 8);
        const QString path = dir.filePath(QStringLiteral("radio.qvd"));
        // The file holds the raw image bytes, so opening it reads back exactly what the image was
        // given.
        WriteAll(path, QByteArray(reinterpret_cast<const char*>(img.ImageData()), kImageSize));

        ui->openPaths << path;
        frame->Action(cmd::kOpen)->trigger();
        QVERIFY2(ui->messages.isEmpty(), qPrintable(ui->LastText()));
        QCOMPARE(Dtmf().SignalingOperation()->currentText(), QStringLiteral("ANI"));
        // RxRow(1) is the first grid row, which is rx_codes[0].
        QCOMPARE(Dtmf().RxRow(1).code, std::string("42"));
        QCOMPARE(Dtmf().RxRow(1).text, std::string("GATE"));
        QCOMPARE(TwoTone().TxRow(1).freq1, std::string("2200.0"));
        // Only the first frequency was written, so the duration shown comes from the new image's
        // bytes.
        QCOMPARE(TwoTone().TxRow(1).dur1, std::string("0.1"));
        QCOMPARE(FiveTone().TxRow(16).code, std::string("E1"));
        // One mark per code digit: with 0x02 written, the second digit of "E1" shows as O.
        QCOMPARE(FiveTone().TxRow(16).editable, std::string("XO"));

        // The queued answer Yes replies to the message that New raises.
        ui->answers << MsgAnswer::Yes;
        frame->Action(cmd::kNew)->trigger();
        // After New, every page shows the new configuration's empty rows and defaults again.
        QCOMPARE(Dtmf().SignalingOperation()->currentText(), QStringLiteral("Selcall"));
        QCOMPARE(Dtmf().RxRow(1).code, std::string());
        QCOMPARE(TwoTone().TxRow(1).freq1, std::string());
        QCOMPARE(FiveTone().TxRow(16).code, std::string());
    }

private:
    // The frame's view, whose tabs SelectTab switches between.
    CQV30DAView& View() { return *frame->View(); }
};

QTEST_MAIN(TestSignalingInMainForm)
#include "tst_SignalingInMainForm.moc"
