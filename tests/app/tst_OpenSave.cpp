// A data file made by a radio or by another copy of the program, opened and
// saved again without a change, comes back byte for byte, except for the
// bytes that the program recomputes on every save (listed below with their
// reasons). The files hold every kind of setting at legal but unusual values:
// list indexes up to the last item, flag bytes with every bit set, full code
// lists, texts of 8 bytes with bytes of 0x80 and above, 5-tone and user
// tones, all 255 channel slots in use, and bytes that no setting owns.
// Files of the right size that hold random bytes open, show on every page,
// print and save without harm.
#include "app/MainFrm.h"
#include "app/QV30DAView.h"
#include "app/ReportCommands.h"
#include "app/Resource.h"
#include "image/ConfigText.h"
#include "image/KeySettings.h"
#include "image/Models.h"
#include "image/RadioImage.h"
#include "image/SystemOptions.h"
#include "image/ToneTables.h"
#include "pages/channels/ChannelDlg.h"
#include "image/TwoToneCodes.h"
#include "report/ConfigurationReport.h"
#include "tests/fixtures/MainFrameUnderTest.h"
#include "tests/fixtures/RecordingCanvas.h"
#include "tests/fixtures/ScriptedUi.h"
#include "tests/fixtures/TestFiles.h"
#include "ui/MSFlexGrid.h"

#include <QtTest>
#include <QComboBox>
#include <QRandomGenerator>

#include <cstdio>

using namespace k900;
using namespace k900::test;

namespace {

// Bits that Save clears in a byte the page writes whole.
struct ClearedBits {
    int offset;
    int count;   // entries of a list
    int stride;  // bytes between entries
    std::uint8_t bits;
    const char* why;
};

const ClearedBits kClearedBits[] = {
    {4, 1, 0, 0x80, "cleared by every header refresh"},
    {10, 1, 0, 0xC0, "Option2 writes the byte from its display and turn-off settings"},
    {30, 1, 0, 0xE0, "Option1 writes the byte from its emergency settings"},
    {50, 1, 0, 0xF8, "Option1 writes the byte from its scan settings; the priority-group bit is set only "
                     "when a priority group is chosen"},
    {122, 1, 0, 0xC0, "Key Setting writes the byte from rotary, keypad and monitor"},
    {146, 1, 0, 0xF0, "beep control bits 4-7 are written 0"},
    {6712, 1, 0, 0xF0, "DTMF Selcall Action bits 4-7 are written 0"},
    {6912 + 24, 8, 25, 0xC8, "DTMF RX actions: bits 3, 6, 7 are written 0"},
    {7251 + 22, 3, 23, 0xC8, "2-tone RX actions: bits 3, 6, 7 are written 0"},
    {8240, 1, 0, 0xF8, "2-tone single-tone flags: bits 3-7 are written 0"},
    {7320, 1, 0, 0xFC, "5-tone flags: bits 2-7 are written 0"},
    {7321, 1, 0, 0xF0, "5-tone Selcall Action bits 4-7 are written 0"},
    {7533 + 12, 24, 13, 0xC8, "5-tone RX actions: bits 3, 6, 7 are written 0"},
};

// What Save gives back for a file: the file itself but for the bits above,
// the copies of bytes 2..9 and 56..87 refreshed at 8192..8231, and the
// empty 2-tone rows, which the page writes back with both frequency fields
// empty (FF FF FF) where a new image has only the first one so. The periods
// of the 2-tone RX tones and of the turn-off code are recomputed from their
// frequencies too; the files hold them as computed, and a single 2-tone RX
// tone holds its duration halved as the page halves it.
QByteArray Recomputed(QByteArray file)
{
    for (const ClearedBits& c : kClearedBits)
        for (int n = 0; n < c.count; ++n) file[c.offset + n * c.stride] &= char(~c.bits);
    file.replace(8192, 8, file.mid(2, 8));
    file.replace(8200, 32, file.mid(56, 32));
    for (int row = 0; row < 8 + 3; ++row) {
        const bool rx = row >= 8;
        const int entry = rx ? 7251 + 23 * (row - 8) : 7115 + 17 * row;
        if (file.mid(entry + (rx ? 14 : 9), 8) == QByteArray(8, '\0')) file.replace(entry + (rx ? 5 : 3), 3, "\xFF\xFF\xFF");
    }
    return file;
}

// Builds a legal configuration of one model. A full one uses all 255 slots
// and every code list entry and takes the last item of every list; a sparse
// one leaves gaps everywhere and draws the list items.
class CFileMaker {
public:
    CFileMaker(int model, bool full) : m_model(model), m_full(full), m_rng(static_cast<quint32>(model * 2 + full)) {}

    QByteArray Make()
    {
        m_img.MakeNew(m_model);
        for (int o : {0, 88, 159}) Put(o, Any());
        for (auto [first, last] : {std::pair{90, 105}, {139, 144}, {148, 158}, {7926, 8191}, {8232, 8239},
                                   {8241, 8447}, {8572, 8576}, {8579, 8703}, {8764, 9599}})
            for (int o = first; o <= last; ++o) Put(o, Any());
        Channels();
        Options();
        Keys();
        Signaling();
        return QByteArray(reinterpret_cast<const char*>(m_img.ImageData()), kImageSize);
    }

private:
    int m_model;
    bool m_full;
    QRandomGenerator m_rng;
    CRadioImage m_img;
    std::vector<int> m_programmed;  // global channel numbers
    std::vector<int> m_noLookback;

    int Any() { return int(m_rng.bounded(256)); }
    int Upto(int max) { return int(m_rng.bounded(max + 1)); }
    // A list index: the last item in a full file.
    int Item(int last) { return m_full ? last : Upto(last); }
    bool Coin() { return m_rng.bounded(2); }
    void Put(int offset, int value) { m_img.WriteByte(offset, static_cast<std::uint8_t>(value)); }
    std::string Text(int length, bool nonEmpty = false)
    {
        std::string s;
        const int n = m_full ? length : int(m_rng.bounded(nonEmpty ? 1 : 0, length + 1));
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(m_rng.bounded(0x20, 0x100)));
        return s;
    }
    std::string Digits(int length, const char* alphabet)
    {
        std::string s;
        const int n = m_full ? length : int(m_rng.bounded(1, length + 1));
        for (int i = 0; i < n; ++i) s.push_back(alphabet[m_rng.bounded(int(std::strlen(alphabet)))]);
        return s;
    }
    int Pick(const std::vector<int>& channels) { return channels.empty() || !Coin() ? 0 : channels[m_rng.bounded(int(channels.size()))]; }

    void Channels()
    {
        // Groups with gaps between them: 3, 7, 12 and 16 next to group 1.
        const int groups[] = {1, 3, 7, 12, 16};
        int left = 255;
        for (int group : groups) {
            const int capacity = m_full ? (group == 16 ? left : 40 + group) : int(m_rng.bounded(1, 20));
            left -= capacity;
            m_img.SetGroupCapacity(group, capacity);
            m_img.WriteGroupName(group, Text(8, true));
            Put(CRadioImage::GroupEntryOffset(group) + 2, Any());
            int used = 0;
            for (int c = 0; c < capacity; ++c) {
                if (!m_full && c != capacity - 1 && Coin()) continue;
                Channel(group - 1, c);
                ++used;
            }
            m_img.SetGroupUsed(group, used);
        }
        for (int o = 336 + 25 * (255 - left); o < 336 + 25 * 255; ++o) Put(o, Any());  // leftovers past the groups
        for (int o = 56; o <= 87; ++o) Put(o, Any());
    }

    void Channel(int groupIndex, int c)
    {
        const int rec = m_img.ChannelRecordOffset(groupIndex, c);
        Band band;
        ModelBand(m_model, band);
        // A multiple of 6.25 or 5 kHz in the band, with its step code.
        const int step = Coin() ? 6250 : 5000;
        const qint64 hz = (qint64(band.lowMHz * 1e6) / step + 1 + m_rng.bounded(1000)) * step;
        char digits[24];
        std::snprintf(digits, sizeof digits, "%08lld", static_cast<long long>(hz / 10));
        m_img.WriteFrequency(groupIndex, c, true, digits);
        if (Coin()) m_img.WriteFrequency(groupIndex, c, false, digits);
        const int stepCode = hz % 6250 == 0 ? 0 : 1;
        Put(rec + 8, stepCode << 4 | stepCode);
        Put(rec + 9, Upto(214));
        Put(rec + 10, Upto(214));
        int flags = Any();
        if (IsNarrowModel(m_model)) flags |= 0x08;
        else if (!HasMediumPower(m_model)) flags &= ~0x08;
        Put(rec + 11, flags);
        Put(rec + 12, Upto(14) << 4 | Upto(15));
        m_img.WriteText(rec + 13, Text(8), 8);
        m_img.WritePackedDigits(rec + 21, Digits(8, "0123456789"), 8, false);
        const int global = m_img.GlobalChannelNumber(groupIndex + 1, c) + 1;
        m_programmed.push_back(global);
        if (!(flags & 0x10)) m_noLookback.push_back(global);
    }

    void Options()
    {
        const std::string logo = Text(8, true);
        m_img.WriteText(15, logo, 8);
        m_img.WriteHeaderText(Digits(4, "0123456789"));
        Put(2, 0xFF);  // more than one group, start logo present, and every other bit
        Put(3, m_full ? 0xFF : Any());
        Put(4, Upto(1) | Item(2) << 1 | Item(2) << 3 | Upto(3) << 5 | 0x80);
        const std::pair<int, int> lists[] = {{5, 3},    {6, 8},   {7, 59},  {8, 3},   {9, 7},   {23, 195},
                                             {24, 195}, {25, 99}, {26, 59}, {27, 59}, {28, 19}, {31, 255},
                                             {51, 59},  {52, 19}, {53, 9},  {54, 59}, {55, 59}};
        for (auto [offset, last] : lists) Put(offset, Item(last));
        Put(10, Item(3) | Item(7) << 2 | (IsNarrowModel(m_model) && Coin() ? 0x20 : 0) | 0xC0);
        Put(29, Pick(m_programmed));
        Put(30, Upto(3) | Item(7) << 2 | 0xE0);
        Put(32, Item(11) << 4 | Item(11));
        m_img.WriteDtmfDigits(33, Digits(16, "0123456789*#ABCD"), 16);
        const int priority = Pick(m_noLookback);
        Put(49, priority);
        Put(50, Upto(7) | (priority ? 0x08 : 0) | 0xF0);
        Put(89, m_full ? 0xFF : Any());
        Put(145, Any());
        m_img.WriteDtmfDigits(7910, Digits(16, "0123456789*#ABCD"), 16);

        const int pttCode = m_full ? 14 : Coin() ? 1 : int(m_rng.bounded(3, 15));
        Put(147, pttCode << 3 | 0x07);
        if (pttCode == 1) m_img.WriteDtmfDigits(106, Digits(16, "0123456789*#ABCD"), 16);
        else m_img.WritePackedDigits(106, Digits(16, "0123456789ABCDE"), 16, false);
        for (int r = 0; r < 4; ++r) Put(135 + r, Pick(m_programmed));
        Put(146, Upto(15) | 0xF0);
        const int tenths = 1000 + Upto(1500);  // 100.0 .. 250.0 Hz
        m_img.WritePackedDigits(8508, std::to_string(tenths + 10000).substr(1), 4, false);
        m_img.WriteWord(8570, TurnOffPeriod(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10)));
    }

    void Keys()
    {
        auto code = [&](bool longKey, int key) {
            for (;;) {
                const int c = kKeyFunctions[m_rng.bounded(kKeyFunctionCount)].code;
                if (c == kKeySubToneCodeList && !HasMediumPower(m_model)) continue;  // QV30DB and QU30DB only
                if (key >= 4 && c == 20) continue;                                   // no scan on UP and DOWN
                if (longKey && (c == 4 || c == 5 || c == 7 || c == 8)) continue;
                return c;
            }
        };
        bool channelKeys = false, groupKeys = false;
        for (int key = 0; key < kProgrammableKeyCount; ++key) {
            const int shortCode = code(false, key);
            const bool upDown = shortCode == 4 || shortCode == 5 || shortCode == 7 || shortCode == 8;
            channelKeys |= shortCode == 4 || shortCode == 5;
            groupKeys |= shortCode == 7 || shortCode == 8;
            Put(kKeyCodeBytes + 2 * key, shortCode);
            Put(kKeyCodeBytes + 2 * key + 1, upDown ? 0 : code(true, key));
        }
        const int rotary = channelKeys ? (groupKeys ? 0 : 1) : groupKeys ? 2 : Item(2);
        Put(kKeyGeneralByte, rotary | Item(6) << 2 | Upto(1) << 5 | 0xC0);
    }

    // Actions of an RX code: LED, Icon, Alert, Stun or Revive, and the bits no
    // setting owns.
    int Actions()
    {
        const int stunOrRevive = Upto(2);
        return Upto(7) | (stunOrRevive == 1 ? 0x10 : stunOrRevive == 2 ? 0x20 : 0) | 0xC8;
    }

    void Signaling()
    {
        Put(6711, Upto(7) | Item(16) << 3);
        Put(6712, Upto(15) | 0xF0);
        for (auto [offset, last] : {std::pair{6713, 20}, {6714, 20}, {6715, 25}, {6716, 25}, {6717, 25}, {6718, 255},
                                    {6719, 255}, {7112, 20}, {7113, 255}, {7114, 255}, {7322, 20}, {7323, 255},
                                    {7324, 255}, {7909, 12}, {8578, 20}})
            Put(offset, Item(last));
        for (int k = 0; k < 16; ++k) {
            const bool rx = k >= 8;
            const int entry = rx ? 6912 + 25 * (k - 8) : 6720 + 24 * k;
            if (!m_full && Coin()) continue;
            m_img.WriteDtmfDigits(entry, Digits(16, "0123456789*#ABCD"), 16);
            m_img.WriteText(entry + 16, Text(8), 8);
            if (rx) Put(entry + 24, Actions());
        }

        auto tone = [&] { return QString::number((2885 + Upto(31060 - 2885)) / 10.0, 'f', 1).toStdString(); };
        for (int k = 0; k < 8; ++k) {
            const int entry = 7115 + 17 * k;
            if (!m_full && Coin()) continue;
            const bool two = Coin();
            m_img.WritePackedDigits(entry, tone(), 6, true);
            m_img.WritePackedDigits(entry + 3, two ? tone() : std::string(), 6, true);
            Put(entry + 6, Upto(99));
            Put(entry + 7, two ? Upto(99) : 0);
            Put(entry + 8, two ? Upto(10) : 0);
            m_img.WriteText(entry + 9, Text(8, true), 8);
        }
        int single = 0;
        for (int k = 0; k < 3; ++k) {
            const int entry = 7251 + 23 * k;
            if (!m_full && Coin()) continue;
            const std::string f1 = tone(), f2 = Coin() ? tone() : std::string();
            m_img.WritePackedDigits(entry, f1, 6, true);
            m_img.WriteWord(entry + 3, TonePeriod(std::stod(f1)));
            m_img.WritePackedDigits(entry + 5, f2.empty() ? f1 : f2, 6, true);
            m_img.WriteWord(entry + 8, TonePeriod(std::stod(f2.empty() ? f1 : f2)));
            if (f2.empty()) {  // one tone, its duration halved as the page stores it
                const DurationSplit split = SplitDuration((1 + Upto(99)) / 10.0);
                Put(entry + 10, split.first - 1);
                Put(entry + 11, split.second - 1);
                single |= 4 >> k;
            } else {
                Put(entry + 10, Upto(99));
                Put(entry + 11, Upto(99));
                Put(entry + 12, Upto(10));
            }
            Put(entry + 13, 1 + Upto(19));
            m_img.WriteText(entry + 14, Text(8, true), 8);
            Put(entry + 22, Actions());
        }
        Put(8240, single | 0xF8);

        Put(7320, Upto(3) | 0xFC);
        Put(7321, Upto(15) | 0xF0);
        for (int k = 0; k < 40; ++k) {
            const bool rx = k >= 16;
            const int entry = rx ? 7533 + 13 * (k - 16) : 7325 + 13 * k;
            Put(entry + 12, rx ? 0 : Any());  // editable digits stay even on an empty row
            if (!m_full && Coin()) continue;
            m_img.WritePackedDigits(entry, Digits(8, "0123456789ABCDE"), 8, false);
            m_img.WriteText(entry + 4, Text(8), 8);
            if (rx) Put(entry + 12, Actions());
        }
        // User 5-tone format, user CTCSS and DCS tones: odd values, no page rewrites them.
        for (int t = 0; t < 15; ++t) {
            const int hz = 300 + Upto(2700);
            m_img.WritePackedDigits(7845 + 2 * t, std::to_string(hz + 10000).substr(1), 4, false);
            m_img.WriteWord(7875 + 2 * t, int(5e5 / hz + 0.5));
        }
        for (int o : {7905, 7906, 7907, 7908, 8577}) Put(o, Any());
        for (int s = 0; s < 30; ++s) {
            const int tenths = 300 + Upto(2400);
            m_img.WritePackedDigits(8448 + 2 * s, std::to_string(tenths + 10000).substr(1), 4, false);
            m_img.WriteWord(8510 + 2 * s, int(5e6 / tenths + 0.5));
            m_img.WriteWord(8704 + 2 * s, Upto(511));
        }
    }
};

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

class TestOpenSave : public QObject, protected CMainFrameUnderTest {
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

    // The pages save for a new configuration of each model what the
    // settings catalogue calls one, setting by setting; and so does the
    // window as it starts, a new QV30DB. Every page is made first, so that
    // each saves its own defaults: a page not made yet leaves the catalogue's
    // value in the image, which must be just what the page would save.
    void newConfigurationIsTheCatalogues()
    {
        frame->PageObjects();
        QStringList differences;
        auto compareWithNew = [&](int model) {
            frame->View()->SavePages();
            RadioImage().PrepareForWrite();
            CRadioImage expected;
            MakeNewConfiguration(expected, model);
            for (const Difference& d : Compare(expected, RadioImage()))
                differences << QString::fromStdString(ModelName(model) + " " + d.name + ": " + d.before + " -> " + d.after);
        };
        compareWithNew(kQV30DB);
        for (int model = 0; model < kModelCount; ++model) {
            QComboBox* combo = frame->View()->ModelCombo();
            for (int pick : {(model + 1) % kModelCount, model}) {
                ui->answers.clear();
                ui->answers << MsgAnswer::Yes;
                DiscardUnsavedChanges();
                combo->setCurrentIndex(pick);
                emit combo->activated(pick);
            }
            compareWithNew(model);
        }
        ui->Clear();
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
    }

    void everyByteComesBack_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("full");
        for (int model = 0; model < kModelCount; ++model) {
            QTest::addRow("%s full", ModelName(model).c_str()) << model << true;
            QTest::addRow("%s sparse", ModelName(model).c_str()) << model << false;
        }
    }
    // One after another in the same window, so that nothing of one file
    // lingers into the next.
    void everyByteComesBack()
    {
        QFETCH(int, model);
        QFETCH(bool, full);
        const QByteArray file = CFileMaker(model, full).Make();
        const QString in = dir.filePath(QStringLiteral("in.qvd")), out = dir.filePath(QStringLiteral("out.qvd"));
        WriteAll(in, file);
        // The test before may leave a new configuration unsaved.
        DiscardUnsavedChanges();
        ui->openPaths << in;
        frame->View()->OnFileOpen();
        ForgetSaveQuestion();
        QFile::remove(out);  // the row before saved there; no question to replace it
        ui->savePaths << out;
        frame->View()->OnFileSave();
        QVERIFY2(ui->messages.isEmpty(), qPrintable(ui->Texts().join(QStringLiteral("; "))));

        const QByteArray saved = ReadAll(out), want = Recomputed(file);
        QCOMPARE(saved.size(), kImageSize);
        QStringList changed;
        for (int o = 0; o < kImageSize; ++o)
            if (saved[o] != want[o])
                changed << QString::asprintf("%d: %02X -> %02X", o, std::uint8_t(want[o]), std::uint8_t(saved[o]));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QStringLiteral(", "))));
    }

    // Files of the right size that hold anything at all: random bytes under
    // a group table that passes the open check (capacities up to 255 in all,
    // names without terminators, tone codes outside the tables, frequencies
    // that are not BCD, any model byte). Each is opened, every page and every
    // group is shown, the report is drawn and the file is saved; none of it
    // may crash, read outside the image or hang.
    void damagedFilesOpenShowPrintAndSave()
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
            ui->answers.clear();
            DiscardUnsavedChanges();  // the last one was not saved
            ui->openPaths << path;
            frame->Action(cmd::kOpen)->trigger();
            ForgetSaveQuestion();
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
            QFile::remove(saved);  // the case before saved there; no question to replace it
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

QTEST_MAIN(TestOpenSave)
#include "tst_OpenSave.moc"
