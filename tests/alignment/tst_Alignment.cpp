// The Alignment Window: its fields per model, Apply adjustments, the
// alignment files, and the alignment read and write against the virtual radio.
#include "alignment/AlignmentLayout.h"
#include "alignment/AsicDlg.h"
#include "app/MainFrm.h"
#include "app/ProgressDlg.h"
#include "app/Resource.h"
#include "cli/VirtualRadio.h"
#include "tests/fixtures/ScriptedUi.h"
#include "tests/fixtures/TestFiles.h"
#include "ui/NumSpin.h"

#include <QtTest>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace k900;
using namespace k900::test;

namespace {

// Every row a gentle slope: byte 16r + p = base + p.
AlignmentBlock Block(int base = 60)
{
    // Example with the default base 60: byte 40 is 60 + 8 = 68 and byte 37 is 65; the tests below
    // rely on these values.
    AlignmentBlock block{};
    for (int i = 0; i < kAlignmentSize; ++i) block[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(base + i % 16);
    return block;
}

QString Text(CAsicDlg& d, int id)
{
    return d.Field(id)->text();
}

}  // namespace

// Each test builds a CAsicDlg on the shared image. init restores the image's block before every
// test, and a fresh CScriptedUi answers and records the dialogs the windows raise.
class TestAlignment : public QObject {
    Q_OBJECT
private:
    // Supplies queued answers, file paths and modal handlers, and collects the messages shown
    // during the test running.
    std::unique_ptr<CScriptedUi> ui;
    CRadioImage image;
    // Holds the files of the save and restore tests.
    QTemporaryDir dir;

    // The window edits image in place, so tests check image after acting; the port function gives
    // the window its port, empty by default.
    std::unique_ptr<CAsicDlg> Window(int model, std::uint8_t firmware = 0x19, const QString& port = {})
    {
        image.radioModel = static_cast<std::uint8_t>(model);
        image.radioFirmware = firmware;
        return std::make_unique<CAsicDlg>(image, [port] { return port; });
    }

private slots:
    void init()
    {
        ui = std::make_unique<CScriptedUi>();
        // Every byte is known, so a comparison with Block() shows whether anything was written.
        image.alignment = Block();
    }
    void cleanup() { ui.reset(); }

    // Each row gives an adjustment's value id, the value set, the band of bytes it moves, the
    // representative byte its field shows, and that byte's value before.
    void applyAdjustments_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("valueId");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("first");        // the band's bytes
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("representative");
        QTest::addColumn<int>("before");       // its byte before
        // Example: byte 40 set to 70 and value 73 shift bytes 37 to 42 by +3, so byte 37 goes from
        // 65 to 68.
        QTest::newRow("MAX DEV N middle 70 to 73") << int(kQV30DA) << 1390 << 73 << 37 << 42 << 40 << 70;
        QTest::newRow("a value equal to its byte") << int(kQV30DA) << 1389 << 60 << 32 << 36 << 32 << 60;
        // Example: the shift is 250 - 10 = 240; byte 27 was 71 and becomes 311 mod 256 = 55.
        QTest::newRow("wrap past 255") << int(kQU30DA) << 1394 << 250 << 27 << 31 << 31 << 10;
        // The shift is 1 - 3 = -2, so bytes 16 to 20 drop by 2 (byte 17 goes from 61 to 59).
        QTest::newRow("wrap below 0") << int(kQU30DA) << 1392 << 1 << 16 << 20 << 16 << 3;
        QTest::newRow("QV30NA TX POWER(LOW) on TXTUNE2_M") << int(kQV30NA) << 1395 << 20 << 64 << 68 << 64 << 60;
        QTest::newRow("QV30DA TX POWER(LOW) on TXTUNE2_L") << int(kQV30DA) << 1397 << 20 << 91 << 95 << 95 << 60;
        // Middle power exists only on some models, and QU30DB is one (see fieldsPerModel).
        QTest::newRow("QU30DB TX POWER(MIDDLE)") << int(kQU30DB) << 1430 << 50 << 69 << 74 << 72 << 60;
    }
    void applyAdjustments()
    {
        QFETCH(int, model);
        QFETCH(int, valueId);
        QFETCH(int, value);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, representative);
        QFETCH(int, before);
        AlignmentBlock block = Block();
        block[static_cast<std::size_t>(representative)] = static_cast<std::uint8_t>(before);
        const AlignmentBlock original = block;
        ApplyAdjustments(block, model, {{valueId, value}});
        QCOMPARE(int(block[static_cast<std::size_t>(representative)]), value);
        for (int i = 0; i < kAlignmentSize; ++i) {
            // Outside the band the expected shift is 0, so every other byte must be unchanged;
            // adding 256 keeps the expected sum non-negative before mod 256.
            const int shift = i >= first && i <= last ? value - before : 0;
            QCOMPARE(int(block[static_cast<std::size_t>(i)]), (original[static_cast<std::size_t>(i)] + shift + 256) % 256);
        }
        // Applied a second time (Save, then Write) it changes nothing more.
        const AlignmentBlock once = block;
        // The representative now equals the value, so the expected shift is zero, as in the row "a
        // value equal to its byte".
        ApplyAdjustments(block, model, {{valueId, value}});
        QVERIFY(block == once);
    }

    void toneValuesAreStoredAsTheyAre()
    {
        AlignmentBlock block = Block();
        // Tone values go into their own bytes unshifted, unlike the banded adjustments: 1362 to
        // 1365 into bytes 13, 14, 15 and 1, and 1361 into byte 2.
        ApplyAdjustments(block, kQV30DA, {{1362, 100}, {1363, 101}, {1364, 102}, {1365, 103}, {1361, 30}});
        QCOMPARE(int(block[13]), 100);
        QCOMPARE(int(block[14]), 101);
        QCOMPARE(int(block[15]), 102);
        QCOMPARE(int(block[1]), 103);
        QCOMPARE(int(block[2]), 30);
        // Byte 0 keeps its Block value 60, so no neighbour was moved.
        QCOMPARE(int(block[0]), 60);
    }

    void fieldsPerModel_data()
    {
        // Per model: its name, the low band text, whether middle power exists, the byte low power
        // shows, and the range of spin 1407.
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("modelText");
        QTest::addColumn<QString>("lowBand");
        QTest::addColumn<bool>("middlePower");
        QTest::addColumn<int>("lowPowerByte");
        QTest::addColumn<int>("lowPowerLow");
        QTest::addColumn<int>("lowPowerHigh");
        QTest::newRow("QV30DA") << int(kQV30DA) << "QV30DA" << "136 ~ 146.25" << false << 80 << 2 << 22;
        QTest::newRow("QV30DB") << int(kQV30DB) << "QV30DB" << "136 ~ 146.25" << true << 80 << 2 << 22;
        QTest::newRow("QV30NA") << int(kQV30NA) << "QV30NA" << "136 ~ 146.25" << false << 64 << 10 << 30;
        QTest::newRow("QU30DB") << int(kQU30DB) << "QU30DB" << "400 ~ 422.5" << true << 80 << 5 << 25;
        QTest::newRow("QU30NA") << int(kQU30NA) << "QU30NA" << "400 ~ 422.5" << false << 64 << 13 << 33;
        // Model 9 has no name: the name and band fields are empty, with the byte and range of the
        // QU30DB row.
        QTest::newRow("unknown") << 9 << "" << "" << false << 80 << 5 << 25;
    }
    void fieldsPerModel()
    {
        QFETCH(int, model);
        QFETCH(QString, modelText);
        QFETCH(QString, lowBand);
        QFETCH(bool, middlePower);
        QFETCH(int, lowPowerByte);
        QFETCH(int, lowPowerLow);
        QFETCH(int, lowPowerHigh);
        // Each byte holds its own index, so each field's text is the index of the byte it shows.
        for (int i = 0; i < kAlignmentSize; ++i) image.alignment[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        auto d = Window(model, 0x19);
        QCOMPARE(d->windowTitle(), QStringLiteral("Alignment Window"));
        // Routing is 1 while the window is open and back to 0 once it is rejected, as checked at
        // the end.
        QCOMPARE(int(image.alignmentRouting), 1);
        QCOMPARE(Text(*d, 1384), modelText);
        // Firmware 0x19 reads as 1.19.
        QCOMPARE(Text(*d, 1385), QStringLiteral("1.19"));
        QCOMPARE(Text(*d, 1386), lowBand);
        QVERIFY(!d->Group(AlignmentGroup::ToneDevN)->isHidden());
        QVERIFY(!d->Group(AlignmentGroup::ToneDevS)->isHidden());
        // Value and reference fields show their block bytes.
        QCOMPARE(Text(*d, 1362), QStringLiteral("13"));
        QCOMPARE(Text(*d, 1375), QStringLiteral("13"));
        QCOMPARE(Text(*d, 1365), QStringLiteral("1"));
        QCOMPARE(Text(*d, 1361), QStringLiteral("2"));
        QCOMPARE(Text(*d, 1390), QStringLiteral("40"));
        QCOMPARE(Text(*d, 1393), QStringLiteral("24"));
        QCOMPARE(Text(*d, 1400), QStringLiteral("63"));
        QCOMPARE(Text(*d, 1395), QString::number(lowPowerByte));
        QCOMPARE(Text(*d, 1419), QString::number(lowPowerByte));
        // Empty where the model has no middle power.
        QCOMPARE(Text(*d, 1430), middlePower ? QStringLiteral("72") : QString());
        QCOMPARE(d->Spin(1407)->Low(), double(lowPowerLow));
        QCOMPARE(d->Spin(1407)->High(), double(lowPowerHigh));
        d->reject();
        QCOMPARE(int(image.alignmentRouting), 0);
    }

    void spinStaysInItsRange()
    {
        auto d = Window(kQV30DA);
        CNumSpin* spin = d->Spin(1401);   // MAX DEV N LOW, 74..114
        d->Field(1389)->setText(QStringLiteral("113"));
        // From 113, one step reaches the top, 114, and a further step stays there.
        spin->StepUp();
        QCOMPARE(Text(*d, 1389), QStringLiteral("114"));
        spin->StepUp();
        QCOMPARE(Text(*d, 1389), QStringLiteral("114"));
        d->Field(1389)->setText(QStringLiteral("60"));   // a byte below the range
        // From 60, below the range, a step down lands on the low end 74 rather than 59.
        spin->StepDown();
        QCOMPARE(Text(*d, 1389), QStringLiteral("74"));
        // Byte 32 of Block() is 60: the reference shows the byte as loaded, not the edited value.
        QCOMPARE(Text(*d, 1413), QStringLiteral("60"));   // the reference keeps the loaded value
    }

    // The value fields take typed numbers and the arrow keys where their spin
    // works; a typed number is brought into the range before it is used.
    void valueFieldsTakeTypedNumbers()
    {
        auto d = Window(kQV30DA);
        d->show();
        QLineEdit* value = d->Field(1389);   // MAX DEV N LOW, 74..114
        QVERIFY(!value->isReadOnly());
        value->setFocus();
        value->selectAll();
        QTest::keyClicks(value, QStringLiteral("200"));
        d->ApplyAdjustments();                 // as Write and Save do
        // Applying clamps the typed 200 to 114 in the field and stores it in byte 32.
        QCOMPARE(Text(*d, 1389), QStringLiteral("114"));
        QCOMPARE(int(image.alignment[32]), 114);
        QTest::keyClick(value, Qt::Key_Down);
        // The down arrow steps from the clamped 114.
        QCOMPARE(Text(*d, 1389), QStringLiteral("113"));
        // No middle power on this model: nothing to type into.
        QVERIFY(d->Field(1430)->isReadOnly());
    }

    void firmwareBelow119IsRefused()
    {
        // A port that does not exist: if the firmware check did not come first, an open failure
        // would be the message instead.
        auto d = Window(kQV30DA, 0x18, QStringLiteral("/dev/k900-no-such-port"));
        d->Field(1390)->setText(QStringLiteral("80"));
        d->WriteButton()->click();
        QCOMPARE(ui->Texts(), QStringList{QStringLiteral("Firmware version must be 1.19 or higher.")});
        QVERIFY(image.alignment == Block());   // not even the adjustments were applied
    }

    void saveAndRestore()
    {
        auto d = Window(kQV30DA);
        const QString path = dir.filePath(QStringLiteral("radio.qva"));
        // A 128-byte file is already there, so the replace question must appear, and the answer
        // Yes lets the save replace it.
        WriteAll(path, QByteArray(128, 'x'));   // an older file, replaced
        d->Field(1390)->setText(QStringLiteral("80"));
        ui->savePaths << path;
        ui->answers << MsgAnswer::Yes;   // replace it
        d->findChild<QPushButton*>(QStringLiteral("save1427"))->click();
        QCOMPARE(ui->Texts(), QStringList{QStringLiteral("radio.qva already exists.\nDo you want to replace it?")});
        const QByteArray saved = ReadAll(path);
        QCOMPARE(saved.size(), kAlignmentSize);
        // Byte 40 was 68, so 80 is a shift of +12, and byte 37 goes from 65 to 77, that is 80 - 3.
        QCOMPARE(int(std::uint8_t(saved[40])), 80);
        QCOMPARE(int(std::uint8_t(saved[37])), 80 - 3);
        // Only radio.qva remains: the save leaves no second or temporary file behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("radio.qva")});

        // A file of another radio replaces all 128 bytes.
        QByteArray other(kAlignmentSize, 0);
        // Byte i is 200 - i, so field 1390 and reference 1414 must both show 160 after the
        // restore.
        for (int i = 0; i < kAlignmentSize; ++i) other[i] = char(200 - i);
        const QString otherPath = dir.filePath(QStringLiteral("other.qva"));
        WriteAll(otherPath, other);
        ui->openPaths << otherPath;
        d->findChild<QPushButton*>(QStringLiteral("restore1426"))->click();
        QVERIFY(std::equal(image.alignment.begin(), image.alignment.end(), reinterpret_cast<const std::uint8_t*>(other.constData())));
        QCOMPARE(Text(*d, 1390), QString::number(200 - 40));
        QCOMPARE(Text(*d, 1414), QString::number(200 - 40));

        ui->openPaths << path;
        // Restoring the saved file brings back exactly the 128 bytes saved earlier.
        d->findChild<QPushButton*>(QStringLiteral("restore1426"))->click();
        QVERIFY(std::equal(image.alignment.begin(), image.alignment.end(), reinterpret_cast<const std::uint8_t*>(saved.constData())));
    }

    void restoreRefusesAFileNotOf128Bytes_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("shorter") << 100;
        QTest::newRow("longer") << 129;
        // An empty file is refused like any other size but 128.
        QTest::newRow("empty") << 0;
    }
    void restoreRefusesAFileNotOf128Bytes()
    {
        QFETCH(int, size);
        auto d = Window(kQV30DA);
        const QString path = dir.filePath(QStringLiteral("bad.qva"));
        WriteAll(path, QByteArray(size, 'z'));
        ui->openPaths << path;
        d->findChild<QPushButton*>(QStringLiteral("restore1426"))->click();
        // Nothing is loaded from a refused file.
        QVERIFY(image.alignment == Block());
        QCOMPARE(ui->messages.size(), 1);
        QVERIFY(ui->messages[0].text.startsWith(QStringLiteral("Fail to open this file!")));
        QCOMPARE(ui->messages[0].caption, QStringLiteral("Error"));
        // 68 is byte 40 of Block(): the field keeps the block it had.
        QCOMPARE(Text(*d, 1390), QStringLiteral("68"));
    }

    void saveFailureSaysSo()
    {
        auto d = Window(kQV30DA);
        // The folder does not exist, so the save fails with ENOENT.
        ui->savePaths << dir.filePath(QStringLiteral("no-such-folder/radio.qva"));
        d->findChild<QPushButton*>(QStringLiteral("save1427"))->click();
        // Two message texts: the failure, then the exception with the error number.
        QCOMPARE(ui->Texts(), (QStringList{QStringLiteral("Fail to save!"), QStringLiteral("CFileException: %1").arg(ENOENT)}));
    }

    // Program Window, Alignment: the block is read from the virtual radio, the
    // window opens with it, a change is written back.
    void alignmentReadAndWriteThroughTheWindows()
    {
        // QStandardPaths then gives test locations instead of the user's own.
        QStandardPaths::setTestModeEnabled(true);
        CVirtualRadio radio;
        // A QU30DB with firmware 0x1A, shown as 1.1a.
        radio.responder.MakeNew(kQU30DB, 0x1A);
        int error = 0;
        QVERIFY(radio.Start(error));
        CMainFrame frame;
        // The virtual radio's port is the only one in the menu, so SelectPort(0) chooses it.
        frame.BuildComPortMenu({QString::fromStdString(radio.PortPath())});
        frame.SelectPort(0);
        const auto before = radio.Memory();
        // The alignment block follows the kImageSize image in the radio's memory; middle is its
        // byte 40.
        const int middle = before[kImageSize + 40];

        bool windowSeen = false;
        // Clicking Alignment opens the Alignment window, taken by the second modal handler, which
        // sets windowSeen; on a timeout the failure lists the messages shown so far.
        auto inProgramWindow = [&](CProgressDlg& program) {
            program.AlignmentButton()->click();
            // Generous: the machine may be loaded; the wait ends as soon as the window is there.
            QTRY_VERIFY2_WITH_TIMEOUT(windowSeen, qPrintable(ui->Texts().join(QStringLiteral("; "))), 30000);
        };
        auto inAlignmentWindow = [&](CAsicDlg& alignment) {
            windowSeen = true;
            QCOMPARE(Text(alignment, 1384), QStringLiteral("QU30DB"));
            QCOMPARE(Text(alignment, 1385), QStringLiteral("1.1a"));
            QCOMPARE(Text(alignment, 1390), QString::number(middle));
            QCOMPARE(int(RadioImage().alignmentRouting), 1);
            // One step up on the middle value; the write must then move bytes 37 to 42 in the
            // radio by 1.
            alignment.Spin(1402)->StepUp();
            alignment.WriteButton()->click();
            // Disabled while the write runs, and enabled again once it ends.
            QVERIFY(!alignment.WriteButton()->isEnabled());
            QTRY_VERIFY_WITH_TIMEOUT(alignment.WriteButton()->isEnabled(), 30000);
            QCOMPARE(Text(alignment, 1414), QString::number(middle + 1));   // the reference shows what the radio has
            QVERIFY(ui->messages.isEmpty());

            // The cable pulled: the write says which port is missing.
            radio.Stop();
            // With the radio stopped and a device change announced, the port is missing for the
            // next write.
            frame.OnDeviceChange({});
            alignment.WriteButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(alignment.WriteButton()->isEnabled(), 30000);
            QCOMPARE(ui->messages.size(), 1);
            const QString port = QString::fromStdString(radio.PortPath());
            QVERIFY2(ui->LastText().startsWith(QStringLiteral("Failed to open COM port.\n") + port + QStringLiteral(": ")),
                     qPrintable(ui->LastText()));
            QVERIFY(ui->LastText().endsWith(QStringLiteral("\n\n") + frame.MissingPortNote()));
            QVERIFY(frame.MissingPortNote().startsWith(QString::fromStdString(radio.PortPath()) +
                                                       QStringLiteral(" is not connected.")));
            alignment.reject();
        };
        // Handlers are used in the order the modal windows open: first the Program window, then
        // the Alignment window it opens.
        ui->modalHandlers << [&](QDialog& d) {
            inProgramWindow(dynamic_cast<CProgressDlg&>(d));
            return d.result();
        };
        ui->modalHandlers << [&](QDialog& d) {
            inAlignmentWindow(dynamic_cast<CAsicDlg&>(d));
            // Rejected closes the Alignment window, after which routing must be back to 0.
            return int(QDialog::Rejected);
        };
        frame.Action(cmd::kProgram)->trigger();
        QVERIFY(windowSeen);
        QCOMPARE(int(RadioImage().alignmentRouting), 0);
        const auto after = radio.Memory();
        // Each byte of the band 37 to 42 gained 1, mod 256, while byte 36, just outside the band,
        // is unchanged.
        for (int p = 37; p <= 42; ++p) QCOMPARE(int(after[kImageSize + p]), (before[kImageSize + p] + 1) % 256);
        QCOMPARE(int(after[kImageSize + 36]), int(before[kImageSize + 36]));
    }
};

// Qt Test runs every private slot as a test, with init before it and cleanup after it, and each
// _data slot supplying the rows of its test.
QTEST_MAIN(TestAlignment)
#include "tst_Alignment.moc"
