// The header, the group table and the channel records in the catalogue.
#include "CatalogueParts.h"
#include "ChannelArea.h"
#include "ChannelFields.h"
#include "ChannelValues.h"
#include "Firmware.h"
#include "GroupRepack.h"
#include "FiveToneFormats.h"
#include "HeaderFields.h"
#include "Models.h"
#include "Printf.h"
#include "RadioImage.h"
#include "SettingKinds.h"
#include "ToneTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace k900 {

namespace {


// --- header ------------------------------------------------------------------

Setting Firmware()
{
    // Owns the whole firmware byte, which the write fills from the two characters after "1.".
    Setting s = Custom({"firmware", "Firmware", SettingArea::Header}, SettingKind::Text, "1. followed by two digits",
                       {{kFirmwareByte, 0xFF}});
    // Four is the only text length the write accepts.
    s.high = 4;
    s.read = [](const CRadioImage& image) -> std::optional<std::string> {
        return FirmwareText(image.FirmwareCode());
    };
    // The two characters after "1." are read as hex nibbles, digits or lowercase a-f, so "1.19"
    // stores 0x19 and "1.A9" is refused. One reason text serves every refusal.
    s.write = [](CRadioImage& image, const std::string& text) -> std::string {
        const std::string reason = "\"" + text + "\" is not a firmware version such as 1.19";
        if (text.size() != 4 || text.compare(0, 2, "1.") != 0) return reason;
        unsigned value = 0;
        for (char c : text.substr(2)) {
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0) return reason;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        image.WriteByte(kFirmwareByte, static_cast<std::uint8_t>(value));
        return {};
    };
    return s;
}

// One text per value of a three-bit field, the value's index in the list: bit 0 DTMF, bit 1
// 2-Tone, bit 2 5-Tone. Value 5 gives "DTMF, 5-Tone", value 0 gives "None".
std::vector<std::string> SignalingTypeTexts()
{
    std::vector<std::string> texts;
    const char* names[] = {"DTMF", "2-Tone", "5-Tone"};
    for (int bits = 0; bits < 8; ++bits) {
        std::string text;
        for (int i = 0; i < 3; ++i)
            if (bits & (1 << i)) text += (text.empty() ? "" : ", ") + std::string(names[i]);
        texts.push_back(text.empty() ? "None" : text);
    }
    return texts;
}

// --- group table -------------------------------------------------------------

// A group's capacity. The capacities lay the channel slots out one group
// after another, so a changed capacity re-packs the channel area as the group
// table does: every group keeps its channels and their scan-list bits, and
// the priority, emergency and memory channels stay on theirs. A
// capacity below the group's last channel is refused, as the group table
// refuses it.
Setting Capacity(int group)
{
    // The capacity is the whole first byte of the group's table entry, taking 0 up to
    // kChannelSlots.
    const int at = CRadioImage::GroupEntryOffset(group);
    Setting s = Number({"groups[" + std::to_string(group - 1) + "].capacity", "Capacity", SettingArea::Groups},
                       {at, 0, 8}, 0, kChannelSlots);
    // The plain number write is kept and wrapped, so range checks stay with Number and the repack
    // runs only after them.
    auto write = s.write;
    s.write = [write, at, group](CRadioImage& image, const std::string& text) -> std::string {
        // The old byte and the whole layout are taken before the write: the byte undoes a refusal,
        // the layout says where the records lay.
        const std::uint8_t before = image.ReadByte(at);
        const GroupCapacities layout = ReadCapacities(image);
        std::string reason = write(image, text);
        // A failed write or an unchanged capacity leaves the channel area as it is.
        if (!reason.empty() || image.GroupCapacity(group) == layout[group]) return reason;
        // The last programmed channel is looked up under the old layout, where the records still
        // are.
        const int last = LastProgrammedChannel(image, layout, group);
        if (image.TotalCapacity() > kChannelSlots)
            reason = "the groups take more than " + std::to_string(kChannelSlots) + " channel slots";
        else if (image.GroupCapacity(group) < last)
            reason = "the group holds a channel in slot " + std::to_string(last) + ": clear it first, or keep " +
                     std::to_string(last) + " slots at least";
        // A refused capacity puts the old byte back, so the image is left as it was.
        if (!reason.empty()) {
            image.WriteByte(at, before);
            return reason;
        }
        // Restoring the old byte in a copy gives an image whose capacities still match where the
        // records lie; it is handed to the repack with the old layout while image carries the new
        // capacity.
        CRadioImage packed;  // the records where the old capacity put them
        packed.CopyIn(image.ImageData(), 0, 0, kImageSize);
        packed.WriteByte(at, before);
        RepackKeepingChannelChoices(image, packed, layout);
        return {};
    };
    return s;
}

// --- channel records -----------------------------------------------------------

struct Slot {
    // 0-based; the 1-based group number is groupIndex + 1.
    int groupIndex = 0;
    int channel = 0;   // 0-based in the group
    // The start of every setting name of this slot, such as "groups[0].channels[2].".
    std::string prefix;

    // Looked up from the image's current layout at each call; negative for a slot outside the
    // channel area.
    int Record(const CRadioImage& image) const { return image.ChannelRecordOffset(groupIndex, channel); }
    bool Programmed(const CRadioImage& image) const { return image.HoldsChannel(groupIndex, channel); }
};

const char* kNoChannel = "this slot holds no channel: give its RX frequency first";

// A channel field: nothing to read in an empty slot, nothing to write there.
Setting Field(const Slot& slot, const std::string& key, const std::string& label, SettingKind kind,
              std::function<std::optional<std::string>(const CRadioImage&, int rec)> read,
              std::function<std::string(CRadioImage&, int rec, const std::string&)> write)
{
    // Built with no domain and no owned bytes; callers fill them in.
    Setting s = Custom({slot.prefix + key, label, SettingArea::Channels}, kind, {}, {});
    s.present = [slot](const CRadioImage& image) { return slot.Programmed(image); };
    // The record offset is worked out again at each read or write, so the field follows the slot
    // after a capacity change moves its record.
    s.read = [slot, read](const CRadioImage& image) -> std::optional<std::string> {
        if (!slot.Programmed(image)) return std::nullopt;
        return read(image, slot.Record(image));
    };
    s.write = [slot, write](CRadioImage& image, const std::string& text) -> std::string {
        if (!slot.Programmed(image)) return kNoChannel;
        return write(image, slot.Record(image), text);
    };
    return s;
}

// A field that is one bit of the record, with the texts of its two states.
Setting BitField(const Slot& slot, int rec, const std::string& key, const std::string& label, RecordBits bits,
                 const std::string& clear, const std::string& set, std::string fallback)
{
    // Reads set whenever the bits are nonzero, clear otherwise.
    Setting s = Field(
        slot, key, label, SettingKind::Choice,
        [=](const CRadioImage& image, int r) -> std::optional<std::string> {
            return ReadBitsAt(image, r, bits) ? set : clear;
        },
        [=](CRadioImage& image, int r, const std::string& text) -> std::string {
            // Only the two exact texts are taken; the set text writes 1, the clear text 0.
            if (text != set && text != clear) return "\"" + text + "\" is neither " + clear + " nor " + set;
            WriteBitsAt(image, r, bits, text == set);
            return {};
        });
    s.choices = {clear, set};
    // The owned place uses the record offset at catalogue time.
    s.owned = {{rec + bits.byte, bits.mask}};
    s.fallback = [fallback](const CRadioImage&) { return fallback; };
    return s;
}

Setting Frequency(const Slot& slot, int rec, bool receive)
{
    // The frequency's four bytes and its step bits sit at different places in the record for RX
    // and TX.
    const int at = receive ? kRecRxFrequency : kRecTxFrequency;
    const RecordBits step = receive ? kRxStepBits : kTxStepBits;
    Setting s = Field(
        slot, receive ? "rx" : "tx", receive ? "RX Freq." : "TX Freq.", SettingKind::Frequency,
        [=](const CRadioImage& image, int) -> std::optional<std::string> {
            // Read through the image by group and channel rather than the record offset handed in.
            return image.ReadFrequency(slot.groupIndex, slot.channel, receive);
        },
        [=](CRadioImage& image, int r, const std::string& text) -> std::string {
            // Only TX may be blanked: the empty text clears the TX frequency and zeroes its step
            // code.
            if (text.empty() && !receive) {
                image.WriteFrequency(slot.groupIndex, slot.channel, false, "");
                WriteBitsAt(image, r, step, 0);
                return {};
            }
            // The text is checked against the image's model; its problem text is returned as the
            // refusal.
            const FrequencyReading f = ReadFrequencyText(image.ModelCode(), text);
            if (!f.problem.empty()) return f.problem;
            image.WriteFrequency(slot.groupIndex, slot.channel, receive, f.digits);
            image.WriteStepCode(slot.groupIndex, slot.channel, receive, f.step);
            return {};
        });
    s.domain = "MHz with up to 5 decimals, inside the model's band, on a 2.5, 3.125, 5 or 6.25 kHz step";
    s.owned = {{rec + step.byte, step.mask}};
    // The owned list is the step bits followed by the four frequency bytes.
    for (int i = 0; i < 4; ++i) s.owned.push_back({rec + at + i, 0xFF});
    if (receive) {
        // The RX frequency makes the channel: it may be written into an empty slot.
        s.write = [slot, write = s.write](CRadioImage& image, const std::string& text) -> std::string {
            // A negative record offset means the slot lies outside the channel area.
            if (slot.Record(image) < 0) return "this slot lies beyond the 255 channel slots";
            if (text.empty()) return "a channel needs its RX frequency";
            if (slot.Programmed(image)) return write(image, text);
            // Marks the slot so the wrapped write, which refuses empty slots, goes through.
            image.WriteByte(slot.Record(image), 0x01);   // a placeholder until the frequency lands
            std::string reason = write(image, text);
            // A refused frequency clears the mark, so the slot stays empty.
            if (!reason.empty()) image.WriteByte(slot.Record(image), 0);
            return reason;
        };
    } else {
        // A TX frequency with no value falls back to the channel's RX frequency.
        s.fallback = [slot](const CRadioImage& image) {
            return image.ReadFrequency(slot.groupIndex, slot.channel, true);
        };
    }
    return s;
}

std::string DcsText(int code, bool inverted)
{
    return Printf("D%03d", DcsCode(code - kFirstDcsCode + 1)) + (inverted ? "I" : "N");
}

}  // namespace

// The tone code and inverted bit of a tone text (the catalogue's reading): "OFF", "67.0", "D023N",
// "D023I", "USER-C1".."USER-C30", "USER-D1".."USER-D30", and the texts of the
// Channel tab's cells ("CTCSS: 67.0", "IDCS: 023", "USER: 30.0").
bool ParseToneText(const CRadioImage& image, const std::string& text, int& code, bool& inverted)
{
    // Cleared first, so every non-DCS result reports false.
    inverted = false;
    if (text == "OFF") {
        code = 0;
        return true;
    }
    // CTCSS texts must match the one-decimal form, so "67" alone matches nothing.
    for (int c = 1; c <= kCtcssCodeCount; ++c) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", CtcssTone(c));
        if (text == buf || text == std::string("CTCSS: ") + buf) {
            code = c;
            return true;
        }
    }
    // Every DCS code is tried in both polarities, in the short form and the Channel tab form
    // ("DCS: " normal, "IDCS: " inverted).
    for (int c = kFirstDcsCode; c < kFirstUserCtcssCode; ++c) {
        const std::string digits = Printf("%03d", DcsCode(c - kFirstDcsCode + 1));
        for (bool inv : {false, true}) {
            if (text == DcsText(c, inv) || text == (inv ? "IDCS: " : "DCS: ") + digits) {
                code = c;
                inverted = inv;
                return true;
            }
        }
    }
    // USER-Cn and USER-Dn name user slots by number, for n from 1 to kUserToneSlots.
    for (int slot = 1; slot <= kUserToneSlots; ++slot) {
        if (text == "USER-C" + std::to_string(slot)) code = kFirstUserCtcssCode + slot - 1;
        else if (text == "USER-D" + std::to_string(slot)) code = kFirstUserDcsCode + slot - 1;
        else continue;
        return true;
    }
    // The Channel tab form names the tone itself, so it is matched against what this image's user
    // slots hold. The first slot matching wins, its CTCSS text before its DCS text.
    if (text.compare(0, 6, "USER: ") == 0) {
        const std::string tone = text.substr(6);
        for (int slot = 1; slot <= kUserToneSlots; ++slot) {
            if (tone == UserCtcssText(image, slot)) code = kFirstUserCtcssCode + slot - 1;
            else if (tone == UserDcsText(image, slot)) code = kFirstUserDcsCode + slot - 1;
            else continue;
            return true;
        }
    }
    // On refusal code is left as it was.
    return false;
}

const std::vector<std::string>& ToneTexts()
{
    // Built once, on the first call. It holds only the short forms: OFF, the CTCSS tones, each DCS
    // code as N then I, then USER-C and USER-D slots. The Channel tab and "USER: " forms are left
    // out.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out{"OFF"};
        for (int c = 1; c <= kCtcssCodeCount; ++c) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%.1f", CtcssTone(c));
            out.push_back(buf);
        }
        for (int c = kFirstDcsCode; c < kFirstUserCtcssCode; ++c) {
            out.push_back(DcsText(c, false));
            out.push_back(DcsText(c, true));
        }
        for (int slot = 1; slot <= kUserToneSlots; ++slot) out.push_back("USER-C" + std::to_string(slot));
        for (int slot = 1; slot <= kUserToneSlots; ++slot) out.push_back("USER-D" + std::to_string(slot));
        return out;
    }();
    return texts;
}

namespace {

Setting Tone(const Slot& slot, int rec, bool receive)
{
    // The tone code and the inverted bit lie in different bits for RX and TX.
    const RecordBits tone = ToneBits(receive);
    const RecordBits inverted = InvertedBits(receive);
    Setting s = Field(
        slot, receive ? "rx_tone" : "tx_tone", receive ? "RX Sub-audio" : "TX Sub-audio", SettingKind::Tone,
        [=](const CRadioImage& image, int r) -> std::optional<std::string> {
            // The code's range picks the text: 0 is OFF, then CTCSS, DCS, user CTCSS and user DCS
            // up to kLastToneCode. A code beyond that has no text.
            const int code = ReadBitsAt(image, r, tone);
            if (code == 0) return std::string("OFF");
            if (code < kFirstDcsCode) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%.1f", CtcssTone(code));
                return std::string(buf);
            }
            // The inverted bit is read only for DCS codes.
            if (code < kFirstUserCtcssCode) return DcsText(code, ReadBitsAt(image, r, inverted));
            if (code < kFirstUserDcsCode) return "USER-C" + std::to_string(code - kFirstUserCtcssCode + 1);
            if (code <= kLastToneCode) return "USER-D" + std::to_string(code - kFirstUserDcsCode + 1);
            return std::nullopt;
        },
        [=](CRadioImage& image, int r, const std::string& text) -> std::string {
            int code = 0;
            bool dcsInverted = false;
            if (!ParseToneText(image, text, code, dcsInverted)) return "\"" + text + "\" is not a sub-audio tone";
            // Both are written each time; a non-CTCSS, non-DCS text clears the inverted bit, since
            // the parse leaves it false.
            WriteBitsAt(image, r, tone, code);
            WriteBitsAt(image, r, inverted, dcsInverted);
            return {};
        });
    s.domain = "OFF, a CTCSS tone (67.0), a DCS code (D023N, D023I inverted), USER-C1..30, USER-D1..30";
    s.owned = {{rec + tone.byte, tone.mask}, {rec + inverted.byte, inverted.mask}};
    s.fallback = [](const CRadioImage&) { return std::string("OFF"); };
    return s;
}

Setting Power(const Slot& slot, int rec, int model)
{
    // A model with an empty name counts as unknown.
    const bool known = ModelName(model).size() != 0;
    // Without a known model the model bit means nothing: only the low-power bit is the level.
    const std::uint8_t mask = known ? kPowerBits.mask : kLowPowerBit;
    // The bits of each level on this model.
    std::vector<std::pair<std::string, std::uint8_t>> levels;
    // The bits of each level depend on the model. On narrow models the model bit is set at both
    // levels; on medium-power models it marks M alongside the low-power bit.
    if (HasMediumPower(model)) levels = {{"H", 0}, {"M", kLowPowerBit | kModelBit}, {"L", kLowPowerBit}};
    else if (IsNarrowModel(model)) levels = {{"H", kModelBit}, {"L", kLowPowerBit | kModelBit}};
    else levels = {{"H", 0}, {"L", kLowPowerBit}};
    Setting s = Field(
        slot, "power", "Power", SettingKind::Choice,
        [=](const CRadioImage& image, int r) -> std::optional<std::string> {
            // The byte is masked to this model's bits; a combination matching no level reads as no
            // value.
            const std::uint8_t bits = image.ReadByte(r + kPowerBits.byte) & mask;
            for (const auto& [text, value] : levels)
                if (value == bits) return text;
            return std::nullopt;
        },
        [=](CRadioImage& image, int r, const std::string& text) -> std::string {
            for (const auto& [name, value] : levels) {
                if (name != text) continue;
                const std::uint8_t a = image.ReadByte(r + kPowerBits.byte);
                // Bits outside the mask are kept as they were.
                image.WriteByte(r + kPowerBits.byte, static_cast<std::uint8_t>((a & ~mask) | value));
                return {};
            }
            return "\"" + text + "\" is not a power level of this model";
        });
    for (const auto& level : levels) s.choices.push_back(level.first);
    s.owned = {{rec + kPowerBits.byte, mask}};
    // Narrow models fall back to L, others to H.
    s.fallback = [model](const CRadioImage&) { return std::string(IsNarrowModel(model) ? "L" : "H"); };
    return s;
}

std::vector<std::string> SignalingTexts()
{
    // The stored value is the index: 0 None, 1 DTMF, 2 2-Tone, then one entry per five-tone format
    // from 3.
    std::vector<std::string> texts{"None", "DTMF", "2-Tone"};
    for (const char* format : kFiveToneFormats) texts.push_back(std::string("5-Tone ") + format);
    return texts;
}

void AddChannel(const CRadioImage& image, const Slot& slot, std::vector<Setting>& out)
{
    // Taken once for the owned places, which keep this layout's offsets.
    const int rec = slot.Record(image);
    const int model = image.ModelCode();
    out.push_back(Frequency(slot, rec, true));
    out.push_back(Frequency(slot, rec, false));
    out.push_back(Tone(slot, rec, true));
    out.push_back(Tone(slot, rec, false));
    out.push_back(BitField(slot, rec, "space", "Space", kNarrowBits, "W", "N", IsNarrowModel(model) ? "N" : "W"));
    out.push_back(Power(slot, rec, model));

    // Takes the 1-based group number.
    const int global = image.GlobalChannelNumber(slot.groupIndex + 1, slot.channel);
    // Built with no bits: its owned place, read and write are all replaced below, since the
    // scan-list bit sits outside the record, placed by the global channel number.
    Setting scan = BitField(slot, rec, "sl", "SL", {}, "OFF", "ON", "ON");
    const int scanByte = CRadioImage::ScanListByte(global);
    const std::uint8_t scanMask = CRadioImage::ScanListMask(global);
    scan.owned = {{scanByte, scanMask}};
    // Keeps the Field rules: no value in an empty slot and no writing there.
    scan.present = [slot](const CRadioImage& image) { return slot.Programmed(image); };
    scan.read = [slot, scanByte, scanMask](const CRadioImage& image) -> std::optional<std::string> {
        if (!slot.Programmed(image)) return std::nullopt;
        return std::string((image.ReadByte(scanByte) & scanMask) ? "ON" : "OFF");
    };
    scan.write = [slot, scanByte, scanMask](CRadioImage& image, const std::string& text) -> std::string {
        if (!slot.Programmed(image)) return kNoChannel;
        if (text != "ON" && text != "OFF") return "\"" + text + "\" is neither OFF nor ON";
        image.SetFlag(scanByte, scanMask, text == "ON");
        return {};
    };
    out.push_back(std::move(scan));

    out.push_back(BitField(slot, rec, "lb", "LB", kLookbackBits, "OFF", "ON", "OFF"));

    Setting name = Field(
        slot, "name", "Name", SettingKind::Text,
        [](const CRadioImage& image, int r) -> std::optional<std::string> { return image.ReadText(r + kRecName, kNameWidth); },
        [](CRadioImage& image, int r, const std::string& text) -> std::string {
            // Eight is kNameWidth, checked before any byte is written.
            if (text.size() > kNameWidth) return "\"" + text + "\" is longer than 8 characters";
            if (!std::all_of(text.begin(), text.end(), IsPrintable)) return "\"" + text + "\" holds a character outside ASCII";
            image.WriteText(r + kRecName, text, kNameWidth);
            return {};
        });
    name.domain = "at most 8 characters";
    name.high = kNameWidth;
    for (int i = 0; i < kNameWidth; ++i) name.owned.push_back({rec + kRecName + i, 0xFF});
    // The fallback numbers channels from 1 within the group: the third slot gives "CH 3".
    name.fallback = [slot](const CRadioImage&) { return "CH " + std::to_string(slot.channel + 1); };
    out.push_back(std::move(name));

    // Static so the capture-less lambdas can reach it.
    static const std::vector<std::string> signaling = SignalingTexts();
    Setting sig = Field(
        slot, "signaling", "Signaling", SettingKind::Choice,
        [](const CRadioImage& image, int r) -> std::optional<std::string> {
            const int value = ReadBitsAt(image, r, kSignalingBits);
            // A stored value past the list reads as no value.
            if (value >= static_cast<int>(signaling.size())) return std::nullopt;
            return signaling[value];
        },
        [](CRadioImage& image, int r, const std::string& text) -> std::string {
            const auto it = std::find(signaling.begin(), signaling.end(), text);
            if (it == signaling.end()) return "\"" + text + "\" is not one of the values of the list";
            WriteBitsAt(image, r, kSignalingBits, static_cast<int>(it - signaling.begin()));
            return {};
        });
    sig.choices = signaling;
    sig.owned = {{rec + kSignalingBits.byte, kSignalingBits.mask}};
    sig.fallback = [](const CRadioImage&) { return std::string("None"); };
    out.push_back(std::move(sig));

    out.push_back(BitField(slot, rec, "bclo", "BCLO", kBcloBits, "OFF", "ON", "OFF"));
    out.push_back(BitField(slot, rec, "m_idle", "M.IDLE", kMIdleBits, "OFF", "ON", "OFF"));
    out.push_back(BitField(slot, rec, "scr", "SCR", kScrBits, "OFF", "ON", "OFF"));

    // PackedDigits knows nothing of the slot, so its read and write are wrapped below with the
    // same empty-slot rules as Field.
    Setting id = PackedDigits({slot.prefix + "channel_id", "Channel ID", SettingArea::Channels}, rec + kRecChannelId,
                              kChannelIdDigits, 3, kChannelIdDigits, IsDecimalDigit, "0-9");
    id.read = [slot, read = id.read](const CRadioImage& image) -> std::optional<std::string> {
        if (!slot.Programmed(image)) return std::nullopt;
        return read(image);
    };
    id.write = [slot, write = id.write](CRadioImage& image, const std::string& text) -> std::string {
        if (!slot.Programmed(image)) return kNoChannel;
        return write(image, text);
    };
    // A missing channel ID falls back to the empty text.
    id.fallback = [](const CRadioImage&) { return std::string(); };
    id.present = [slot](const CRadioImage& image) { return slot.Programmed(image); };
    out.push_back(std::move(id));

    out.push_back(
        BitField(slot, rec, "two_tone_super_group", "2-Tone Super Group", kSuperGroupBits, "OFF", "ON", "OFF"));
    out.push_back(BitField(slot, rec, "two_tone_group", "2-Tone Group", kGroupCallBits, "OFF", "ON", "OFF"));
    out.push_back(BitField(slot, rec, "two_tone_individual", "2-Tone Individual", kIndividualBits, "OFF", "ON", "OFF"));
}

}  // namespace

void AddHeaderSettings(const CRadioImage&, std::vector<Setting>& out)
{
    // The list index is the model code written to the whole model byte.
    std::vector<std::string> models;
    for (int m = 0; m < kModelCount; ++m) models.push_back(ModelName(m));
    out.push_back(Choice({"model", "Model", SettingArea::Header}, {kModelByte, 0, 8}, models));
    out.push_back(Firmware());
    out.push_back(Choice({"signaling_types", "Signaling types", SettingArea::Header}, {kSignalingTypesByte, 0, 3},
                         SignalingTypeTexts()));
}

void AddGroupSettings(const CRadioImage&, std::vector<Setting>& out)
{
    // Groups are numbered from 1 here and from 0 in setting names: group 1 is "groups[0]".
    for (int g = 1; g <= kGroupCount; ++g) {
        out.push_back(Capacity(g));
        // The group name begins three bytes into the group's table entry.
        out.push_back(Text({"groups[" + std::to_string(g - 1) + "].name", "Group Name", SettingArea::Groups},
                           CRadioImage::GroupEntryOffset(g) + 3, kNameWidth, kNameWidth, IsPrintable, "ASCII"));
    }
}

namespace {

std::string SlotPrefix(int groupIndex, int channelIndex)
{
    return "groups[" + std::to_string(groupIndex) + "].channels[" + std::to_string(channelIndex) + "].";
}

}  // namespace

void AddChannelSettings(const CRadioImage& image, std::vector<Setting>& out)
{
    // Each slot inside a group's capacity is listed, holding a channel or not, so an empty slot
    // still offers its RX frequency.
    for (int g = 0; g < kGroupCount; ++g) {
        for (int c = 0; c < image.GroupCapacity(g + 1); ++c) {
            // A slot without a record offset ends that group's list; the slots after it go
            // unlisted.
            if (image.ChannelRecordOffset(g, c) < 0) break;
            AddChannel(image, {g, c, SlotPrefix(g, c)}, out);
        }
    }
}

// A slot outside the channel area gets no settings, so every lookup on it fails.
ChannelSlotSettings::ChannelSlotSettings(const CRadioImage& image, int groupIndex, int channelIndex)
    : prefix_(SlotPrefix(groupIndex, channelIndex))
{
    if (image.ChannelRecordOffset(groupIndex, channelIndex) >= 0)
        AddChannel(image, {groupIndex, channelIndex, prefix_}, rows_);
}

const Setting* ChannelSlotSettings::Find(const std::string& key) const
{
    // Every row shares prefix_, so only the tail is compared; the length test makes the tail
    // exactly key and keeps compare's start inside the name.
    for (const Setting& s : rows_)
        if (s.name.size() == prefix_.size() + key.size() && s.name.compare(prefix_.size(), std::string::npos, key) == 0)
            return &s;
    return nullptr;
}

std::optional<std::string> ChannelSlotSettings::Read(const CRadioImage& image, const std::string& key) const
{
    const Setting* s = Find(key);
    // An unknown key reads as no value, just as an empty slot does.
    return s ? s->read(image) : std::nullopt;
}

std::string ChannelSlotSettings::Write(CRadioImage& image, const std::string& key, const std::string& text) const
{
    const Setting* s = Find(key);
    // An unknown key is refused with a reason instead of a write.
    return s ? s->write(image, text) : "the channel has no setting " + key;
}

}  // namespace k900
