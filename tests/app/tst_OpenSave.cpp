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
#include "image/ChannelFields.h"
#include "image/ConfigText.h"
#include "image/KeySettings.h"
#include "image/Models.h"
#include "image/RadioImage.h"
#include "image/SettingFields.h"
#include "image/Settings.h"
#include "image/SignalingLayout.h"
#include "image/SystemOptions.h"
#include "image/ToneTables.h"
#include "image/TwoToneCodes.h"
#include "pages/channels/ChannelDlg.h"
#include "report/ConfigurationReport.h"
#include "tests/fixtures/MainFrameUnderTest.h"
#include "tests/fixtures/RecordingCanvas.h"
#include "tests/fixtures/ScriptedUi.h"
#include "tests/fixtures/SettingPlaces.h"
#include "tests/fixtures/TestFiles.h"
#include "ui/MSFlexGrid.h"

#include <QtTest>
#include <QComboBox>
#include <QRandomGenerator>

#include <cstdio>

using namespace k900;
using namespace k900::test;

namespace {

// Parts of the file's layout that belong to no setting.
constexpr int kCopiedHeader = 2;  // bytes 2..9, copied to kHeaderCopy
constexpr int kCopiedHeaderBytes = 8;
constexpr int kScanListBytes = 32;   // one bit a slot, copied to kScanListCopy
constexpr int kWriteMarkByte = 88;   // a mark a radio leaves; a write clears it
constexpr int kGroupEntrySpare = 2;  // the byte of a group entry between its counts and its name
constexpr int kGroupTableBytes = kGroupCount * kGroupEntrySize;

// Runs of bytes that the pages do not edit: the firmware code, the radio's
// mark, the total of slots, the gaps of the layout and its tail. The files
// hold any values there, which must come back.
const std::pair<int, int> kUneditedBytes[] = {{kFirmwareByte, kFirmwareByte},
                                              {kWriteMarkByte, kWriteMarkByte},
                                              {kTotalChannelsByte, kTotalChannelsByte},
                                              {90, 105},
                                              {139, 144},
                                              {148, 158},
                                              {7926, 8191},
                                              {8232, 8239},
                                              {8241, 8447},
                                              {8572, 8576},
                                              {8579, 8703},
                                              {8764, 9599}};

// Bits that Save clears in a byte the page writes whole, in the byte of the
// setting named (of a list, in the actions byte of each of its entries).
struct ClearedBits {
    const char* setting;  // a setting of the byte, or a code list
    int count;            // entries of a list; 1 for a setting
    std::uint8_t bits;
    const char* why;
};

const ClearedBits kClearedBits[] = {
    {"option1.beep", 1, 0x80, "cleared by every header refresh"},
    {"option2.channel_display", 1, 0xC0, "Option2 writes the byte from its display and turn-off settings"},
    {"option1.emergency_effect", 1, 0xE0, "Option1 writes the byte from its emergency settings"},
    {"option1.scan_range", 1, 0xF8,
     "Option1 writes the byte from its scan settings; the priority-group bit is set "
     "only when a priority group is chosen"},
    {"keys.rotary_selector", 1, 0xC0, "Key Setting writes the byte from rotary, keypad and monitor"},
    {"option2.power_on_beep", 1, 0xF0, "beep control bits 4-7 are written 0"},
    {"dtmf.led_blinking", 1, 0xF0, "DTMF Selcall Action bits 4-7 are written 0"},
    {"dtmf.rx_codes", kDtmfCodeCount, 0xC8, "DTMF RX actions: bits 3, 6, 7 are written 0"},
    {"two_tone.rx_codes", kTwoToneRxCount, 0xC8, "2-tone RX actions: bits 3, 6, 7 are written 0"},
    {"two_tone.rx_codes.s.single_tone", 1, 0xF8, "2-tone single-tone flags: bits 3-7 are written 0"},
    {"five_tone.signaling_operation", 1, 0xFC, "5-tone flags: bits 2-7 are written 0"},
    {"five_tone.led_blinking", 1, 0xF0, "5-tone Selcall Action bits 4-7 are written 0"},
    {"five_tone.rx_codes", kFiveToneRxCount, 0xC8, "5-tone RX actions: bits 3, 6, 7 are written 0"},
};

std::string ClearedByte(const ClearedBits& c, int entry)
{
    return c.count == 1 ? std::string(c.setting) : CodeEntry(c.setting, entry) + "led";
}

// What Save gives back for a file: the file itself but for the bits above,
// the copies of bytes 2..9 and of the scan list refreshed, and the empty
// 2-tone rows, which the page writes back with both frequency fields empty
// (FF FF FF) where a new image has only the first one so. The periods of the
// 2-tone RX tones and of the turn-off code are recomputed from their
// frequencies too; the files hold them as computed, and a single 2-tone RX
// tone holds its duration halved as the page halves it.
QByteArray Recomputed(QByteArray file)
{
    for (const ClearedBits& c : kClearedBits)
        for (int n = 0; n < c.count; ++n) file[At(ClearedByte(c, n))] &= char(~c.bits);
    file.replace(kHeaderCopy, kCopiedHeaderBytes, file.mid(kCopiedHeader, kCopiedHeaderBytes));
    file.replace(kScanListCopy, kScanListBytes, file.mid(kScanListBitmap, kScanListBytes));
    for (int row = 0; row < kTwoToneTxCount + kTwoToneRxCount; ++row) {
        const bool rx = row >= kTwoToneTxCount;
        const std::string entry =
            rx ? CodeEntry("two_tone.rx_codes", row - kTwoToneTxCount) : CodeEntry("two_tone.tx_codes", row);
        const int textWidth = SettingWidth(entry + "text");
        if (file.mid(At(entry + "text"), textWidth) == QByteArray(textWidth, '\0'))
            file.replace(At(entry + "freq2"), kTwoToneFrequencyDigits / 2, "\xFF\xFF\xFF");
    }
    return file;
}

// Builds a legal configuration of one model. A full one uses all 255 slots
// and every code list entry and takes the last item of every list; a sparse
// one leaves gaps everywhere and draws the list items. Each setting is set by
// its name; a byte that holds several one-bit settings is drawn whole and
// each of them takes its bit of it.
class CFileMaker {
public:
    CFileMaker(int model, bool full) : m_model(model), m_full(full), m_rng(static_cast<quint32>(model * 2 + full)) {}

    QByteArray Make()
    {
        m_img.MakeNew(m_model);
        for (auto [first, last] : kUneditedBytes)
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

    // The number a setting's bits hold, as the pages keep it.
    void Set(const std::string& name, int value) { WriteSettingField(m_img, name, value); }
    // A list setting at one of its items: the last in a full file.
    void SetItem(const std::string& name) { Set(name, Item(int(SettingChoices(name, m_model).size()) - 1)); }
    // One-bit settings of a byte, each at its bit of `drawn`.
    void Flags(int drawn, std::initializer_list<const char*> names)
    {
        for (const char* name : names) Set(name, (drawn & BitsOf(name).mask) != 0);
    }
    void SetBits(OwnedBits bits, bool on)
    {
        const int keep = m_img.ReadByte(bits.offset) & ~bits.mask;
        Put(bits.offset, on ? keep | bits.mask : keep);
    }
    // Bits of a setting's byte that no setting owns, set.
    void Spare(const std::string& beside, std::uint8_t bits) { SetBits({At(beside), bits}, true); }
    // A setting's value as its page would store it.
    void Write(const std::string& name, const std::string& text)
    {
        const std::string refused = WriteSetting(m_img, name, text);
        if (!refused.empty()) qFatal("%s: %s", name.c_str(), refused.c_str());
    }
    // A text field with any bytes, also those a page would refuse.
    void WriteText(const std::string& name, const std::string& text)
    {
        m_img.WriteText(At(name), text, SettingWidth(name));
    }
    void WriteDtmf(const std::string& name, const std::string& digits)
    {
        m_img.WriteDtmfDigits(At(name), digits, SettingWidth(name));
    }
    void SetFlags(int groupIndex, int c, int drawn, std::initializer_list<RecordBits> fields)
    {
        for (RecordBits field : fields) WriteRecordBits(m_img, groupIndex, c, field, (drawn & field.mask) != 0);
    }

    void Channels()
    {
        // Groups with gaps between them: 3, 7, 12 and 16 next to group 1.
        const int groups[] = {1, 3, 7, 12, 16};
        int left = kChannelSlots;
        for (int group : groups) {
            const int capacity = m_full ? (group == 16 ? left : 40 + group) : int(m_rng.bounded(1, 20));
            left -= capacity;
            m_img.SetGroupCapacity(group, capacity);
            m_img.WriteGroupName(group, Text(8, true));
            Put(CRadioImage::GroupEntryOffset(group) + kGroupEntrySpare, Any());
            int used = 0;
            for (int c = 0; c < capacity; ++c) {
                if (!m_full && c != capacity - 1 && Coin()) continue;
                Channel(group - 1, c);
                ++used;
            }
            m_img.SetGroupUsed(group, used);
        }
        // The slots left past the groups hold anything.
        for (int o = kChannelArea + kChannelRecordSize * (kChannelSlots - left); o <= kChannelAreaEnd; ++o)
            Put(o, Any());
        for (int o = kScanListBitmap; o < kScanListBitmap + kScanListBytes; ++o) Put(o, Any());
    }

    void Channel(int groupIndex, int c)
    {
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
        WriteRecordBits(m_img, groupIndex, c, kRxStepBits, stepCode);
        WriteRecordBits(m_img, groupIndex, c, kTxStepBits, stepCode);
        WriteRecordBits(m_img, groupIndex, c, kRxToneBits, Upto(214));
        WriteRecordBits(m_img, groupIndex, c, kTxToneBits, Upto(214));
        SetFlags(groupIndex, c, Any(),
                 {kLowPowerBits, kRxInvertedBits, kTxInvertedBits, kLookbackBits, kModelBits, kBcloBits, kMIdleBits,
                  kScrBits});
        if (IsNarrowModel(m_model)) WriteRecordBits(m_img, groupIndex, c, kModelBits, 1);
        else if (!HasMediumPower(m_model)) WriteRecordBits(m_img, groupIndex, c, kModelBits, 0);
        WriteRecordBits(m_img, groupIndex, c, kSignalingBits, Upto(14));
        SetFlags(groupIndex, c, Upto(15), {kNarrowBits, kSuperGroupBits, kGroupCallBits, kIndividualBits});
        m_img.WriteText(m_img.ChannelRecordOffset(groupIndex, c) + kRecName, Text(kNameWidth), kNameWidth);
        WriteChannelId(m_img, groupIndex, c, Digits(kChannelIdDigits, "0123456789"));
        const int global = m_img.GlobalChannelNumber(groupIndex + 1, c) + 1;
        m_programmed.push_back(global);
        if (!ReadRecordBits(m_img, groupIndex, c, kLookbackBits)) m_noLookback.push_back(global);
    }

    void Options()
    {
        const std::string logo = Text(8, true);
        WriteText("option1.start_logo", logo);
        WriteText("option1.password", Digits(4, "0123456789"));
        // More than one group, start logo present, and every other bit.
        PutByteOf(m_img, "option1.password_on", 0xFF);
        Flags(m_full ? 0xFF : Any(),
              {"option1.tot_warning", "option1.penalty_timer", "option2.lone_worker", "option2.ptt_id_position",
               "option2.turn_off_code", "option2.tx_delay", "option2.roger_beep", "option2.clear_to_talk"});
        Set("option1.beep", Upto(1));
        SetItem("option1.backlight");
        SetItem("option1.vox");
        Flags(Upto(3) << 5, {"option1.tot", "option1.compander"});
        Spare("option1.beep", 0x80);
        for (const char* list :
             {"option1.mic_sense", "option1.squelch", "option1.backlight_duration", "option1.vox_level",
              "option1.vox_delay", "option2.save_on_time", "option2.save_off_time", "option2.save_delay_time",
              "option1.tot_time", "option1.penalty_time", "option2.clear_time", "option1.cycle", "option1.scan_speed",
              "option1.scan_delay", "option1.lookback_time", "option2.check_interval", "option2.warning_duration"})
            SetItem(list);
        SetItem("option2.channel_display");
        SetItem("option2.group_name_length");
        SetBits(BitsOf("option2.turn_off_code", 1), IsNarrowModel(m_model) && Coin());  // "User"
        Spare("option2.channel_display", 0xC0);
        Set("option1.emergency_channel", Pick(m_programmed));
        Flags(Upto(3), {"option1.emergency_effect", "option1.emergency_type"});
        SetItem("option1.alert_beeps");
        Spare("option1.emergency_effect", 0xE0);
        SetItem("option1.rx_time");
        SetItem("option1.tx_time");
        WriteDtmf("option1.emergency_id", Digits(16, "0123456789*#ABCD"));
        const int priority = Pick(m_noLookback);
        Set("option1.priority_channel", priority);
        Flags(Upto(7), {"option1.scan_range", "option1.tx_channel_p", "option1.tx_channel_n"});
        SetBits({At("option1.scan_range"), kPriorityGroupChosenBit}, priority != 0);
        Spare("option1.scan_range", 0xF0);
        // PTT ID, 2-tone code squelch and bits no setting owns.
        PutByteOf(m_img, "option1.ptt_id", m_full ? 0xFF : Any());
        Flags(Any(), {"option1.user_set_mode.beep", "option1.user_set_mode.backlight", "option1.user_set_mode.vox",
                      "option1.user_set_mode.tot", "option1.user_set_mode.squelch", "option1.user_set_mode.mic_sense",
                      "option1.user_set_mode.compander", "option1.user_set_mode.ptt_id"});
        WriteDtmf("option1.lone_worker_id", Digits(16, "0123456789*#ABCD"));

        const int pttCode = m_full ? 14 : Coin() ? 1 : int(m_rng.bounded(3, 15));
        Set("option2.ptt_id_type", pttCode);
        Set("signaling_types", 0x07);
        const int pttDigits = SettingWidth("option2.ptt_id");
        if (pttCode == 1) WriteDtmf("option2.ptt_id", Digits(pttDigits, "0123456789*#ABCD"));
        else m_img.WritePackedDigits(At("option2.ptt_id"), Digits(pttDigits, "0123456789ABCDE"), pttDigits, false);
        for (int r = 0; r < kMemoryChannelCount; ++r)
            Set("option2.memory_channels[" + std::to_string(r) + "]", Pick(m_programmed));
        Flags(Upto(15),
              {"option2.power_on_beep", "option2.key_event_beep", "option2.warning_beep", "option2.error_beep"});
        Spare("option2.power_on_beep", 0xF0);
        const int tenths = 1000 + Upto(1500);  // 100.0 .. 250.0 Hz
        Write("option2.turn_off_frequency", std::to_string(tenths / 10) + "." + std::to_string(tenths % 10));
    }

    void Keys()
    {
        auto code = [&](bool longKey, int key) {
            for (;;) {
                const int c = kKeyFunctions[m_rng.bounded(kKeyFunctionCount)].code;
                if (c == kKeySubToneCodeList && !HasMediumPower(m_model)) continue;  // QV30DB and QU30DB only
                if (key >= 4 && c == kKeyScan) continue;                             // no scan on UP and DOWN
                if (longKey && UpDown(c)) continue;
                return c;
            }
        };
        static const char* const kKeys[kProgrammableKeyCount] = {"p0", "p1", "p2", "p3", "up", "down"};
        bool channelKeys = false, groupKeys = false;
        for (int key = 0; key < kProgrammableKeyCount; ++key) {
            const int shortCode = code(false, key);
            channelKeys |= shortCode == kKeyChannelDown || shortCode == kKeyChannelUp;
            groupKeys |= shortCode == kKeyGroupDown || shortCode == kKeyGroupUp;
            const std::string name = std::string("keys.") + kKeys[key];
            Set(name + ".short", shortCode);
            Set(name + ".long", UpDown(shortCode) ? kKeyNone : code(true, key));
        }
        const int rotary = channelKeys ? (groupKeys ? 0 : 1) : groupKeys ? 2 : Item(2);
        Set("keys.rotary_selector", rotary);
        SetItem("keys.keypad");
        Set("keys.monitor", Upto(1));
        Spare("keys.rotary_selector", 0xC0);
    }
    static bool UpDown(int code)
    {
        return code == kKeyChannelDown || code == kKeyChannelUp || code == kKeyGroupDown || code == kKeyGroupUp;
    }

    // Actions of an RX code: LED, Icon, Alert, Stun or Revive, and the bits no
    // setting owns.
    void Actions(const std::string& entry)
    {
        const int stunOrRevive = Upto(2);
        Flags(Upto(7), {"led", "icon", "alert"}, entry);
        Set(entry + "stun", stunOrRevive == 1);
        Set(entry + "revive", stunOrRevive == 2);
        Spare(entry + "led", 0xC8);
    }
    void Flags(int drawn, std::initializer_list<const char*> keys, const std::string& entry)
    {
        for (const char* key : keys) Set(entry + key, (drawn & BitsOf(entry + key).mask) != 0);
    }

    void Signaling()
    {
        Flags(Upto(7), {"dtmf.side_tone", "dtmf.transponder", "dtmf.signaling_operation"});
        SetItem("option1.channel_scan_no");
        Flags(Upto(15), {"dtmf.led_blinking", "dtmf.icon_blinking", "dtmf.alert_tone", "dtmf.code_squelch"});
        Spare("dtmf.led_blinking", 0xF0);
        for (const char* list :
             {"dtmf.first_tone_delay", "dtmf.first_tone_time", "dtmf.tx_hold_time", "dtmf.mark_time", "dtmf.space_time",
              "dtmf.auto_reset_time", "dtmf.remind_time", "two_tone.first_tone_delay", "two_tone.auto_reset_time",
              "two_tone.remind_time", "five_tone.first_tone_delay", "five_tone.auto_reset_time",
              "five_tone.remind_time", "five_tone.auto_open", "five_tone.first_tone_time"})
            SetItem(list);
        for (int k = 0; k < 2 * kDtmfCodeCount; ++k) {
            const bool rx = k >= kDtmfCodeCount;
            const std::string entry =
                rx ? CodeEntry("dtmf.rx_codes", k - kDtmfCodeCount) : CodeEntry("dtmf.tx_codes", k);
            if (!m_full && Coin()) continue;
            WriteDtmf(entry + "code", Digits(16, "0123456789*#ABCD"));
            WriteText(entry + "text", Text(8));
            if (rx) Actions(entry);
        }

        auto tone = [&] { return QString::number((2885 + Upto(31060 - 2885)) / 10.0, 'f', 1).toStdString(); };
        for (int k = 0; k < kTwoToneTxCount; ++k) {
            const std::string entry = CodeEntry("two_tone.tx_codes", k);
            if (!m_full && Coin()) continue;
            const bool two = Coin();
            Write(entry + "freq1", tone());
            Write(entry + "freq2", two ? tone() : std::string());
            Set(entry + "dur1", Upto(99));
            Set(entry + "dur2", two ? Upto(99) : 0);
            Set(entry + "gap", two ? Upto(10) : 0);
            WriteText(entry + "text", Text(8, true));
        }
        bool single[kTwoToneRxCount] = {};
        for (int k = 0; k < kTwoToneRxCount; ++k) {
            const std::string entry = CodeEntry("two_tone.rx_codes", k);
            if (!m_full && Coin()) continue;
            const std::string f1 = tone(), f2 = Coin() ? tone() : std::string();
            Write(entry + "freq1", f1);
            Write(entry + "freq2", f2.empty() ? f1 : f2);
            if (f2.empty()) {  // one tone, its duration halved as the page stores it
                const DurationSplit split = SplitDuration((1 + Upto(99)) / 10.0);
                Set(entry + "dur1", split.first - 1);
                Set(entry + "dur2", split.second - 1);
                single[k] = true;
            } else {
                Set(entry + "dur1", Upto(99));
                Set(entry + "dur2", Upto(99));
                Set(entry + "gap", Upto(10));
            }
            Set(entry + "tolerance", 1 + Upto(19));
            WriteText(entry + "text", Text(8, true));
            Actions(entry);
        }
        for (int k = 0; k < kTwoToneRxCount; ++k) Set(CodeEntry("two_tone.rx_codes", k) + "single_tone", single[k]);
        Spare("two_tone.rx_codes.s.single_tone", 0xF8);

        Flags(Upto(3), {"five_tone.signaling_operation", "five_tone.display_type"});
        Spare("five_tone.signaling_operation", 0xFC);
        Flags(Upto(15),
              {"five_tone.led_blinking", "five_tone.icon_blinking", "five_tone.alert_tone", "five_tone.code_squelch"});
        Spare("five_tone.led_blinking", 0xF0);
        for (int k = 0; k < kFiveToneTxCount + kFiveToneRxCount; ++k) {
            const bool rx = k >= kFiveToneTxCount;
            const std::string entry =
                rx ? CodeEntry("five_tone.rx_codes", k - kFiveToneTxCount) : CodeEntry("five_tone.tx_codes", k);
            // Editable digits stay even on an empty row.
            if (rx) PutByteOf(m_img, entry + "led", 0);
            else Set(entry + "editable_digits", Any());
            if (!m_full && Coin()) continue;
            m_img.WritePackedDigits(At(entry + "code"), Digits(kFiveToneCodeDigits, "0123456789ABCDE"),
                                    kFiveToneCodeDigits, false);
            WriteText(entry + "text", Text(8));
            if (rx) Actions(entry);
        }
        // User 5-tone format, user CTCSS and DCS tones: odd values, no page rewrites them.
        for (int t = 0; t < kFiveToneDigitCount; ++t)
            Write(std::string("user_tones.five_tone.tone_") + "0123456789ABCDE"[t], std::to_string(300 + Upto(2700)));
        const std::pair<const char*, std::size_t> format[] = {{"user_tones.five_tone.tone_period", 0},
                                                              {"user_tones.five_tone.between_seq", 1},
                                                              {"user_tones.five_tone.tolerance", 0},
                                                              {"user_tones.five_tone.between_seq", 0},
                                                              {"user_tones.five_tone.tone_period", 1}};
        for (auto [name, part] : format) PutByteOf(m_img, name, Any(), part);
        for (int s = 0; s < 30; ++s) {
            const int tenths = 300 + Upto(2400);
            const std::string slot = "[" + std::to_string(s) + "]";
            Write("user_tones.ctcss" + slot, std::to_string(tenths / 10) + "." + std::to_string(tenths % 10));
            char octal[8];
            std::snprintf(octal, sizeof octal, "%03o", Upto(511));
            Write("user_tones.dcs" + slot, octal);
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
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(RadioImage().ImageData()), kImageSize)
                         .mid(kGroupTable, kGroupTableBytes),
                     file.mid(kGroupTable, kGroupTableBytes));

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
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(RadioImage().ImageData()), kImageSize)
                         .mid(kGroupTable, kGroupTableBytes),
                     file.mid(kGroupTable, kGroupTableBytes));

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
