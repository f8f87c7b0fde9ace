/*
 * Turns a channel slot of the image into the grid's texts, and the shown power into a new flags
 * byte A. DecodeChannel reads the catalogued columns through ChannelSlotSettings by the keys in
 * kColumnSettings, then fills the tone, power and signaling cells from the record's bits.
 * ChannelStatusText builds the status line from the signaling cell's text plus the record.
 * NextPower and NormaliseModelBit only compute a byte; NormaliseModelBitOf reads, normalises and
 * writes it back.
 */
#include "ChannelRecord.h"

#include "image/FiveToneFormats.h"
#include "image/Models.h"
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "image/ToneTables.h"

#include <optional>

namespace k900 {

std::uint8_t NextPower(int model, const std::string& shown, std::uint8_t flagsA)
{
    const auto set = [&](std::uint8_t bits) { return static_cast<std::uint8_t>(flagsA | bits); };
    const auto clear = [&](std::uint8_t bits) { return static_cast<std::uint8_t>(flagsA & ~bits); };
    // In both branches a shown text outside the cycle returns the byte unchanged.
    if (HasMediumPower(model)) {
        if (shown == "H") return set(kLowPowerBit | kModelBit);
        if (shown == "M") return static_cast<std::uint8_t>(clear(kModelBit) | kLowPowerBit);
        if (shown == "L") return clear(kLowPowerBit);
        return flagsA;
    }
    if (shown == "H") return set(kLowPowerBit);
    if (shown == "L") return clear(kLowPowerBit);
    return flagsA;
}

std::uint8_t NormaliseModelBit(int model, std::uint8_t flagsA)
{
    // Narrow models always get the model bit, QV30DA and QU30DA always lose it, and any other
    // model keeps what it had.
    if (IsNarrowModel(model)) return static_cast<std::uint8_t>(flagsA | kModelBit);
    if (model == kQV30DA || model == kQU30DA) return static_cast<std::uint8_t>(flagsA & ~kModelBit);
    return flagsA;
}

void NormaliseModelBitOf(CRadioImage& image, int groupIndex, int channelIndex)
{
    WritePowerBits(image, groupIndex, channelIndex,
                   NormaliseModelBit(image.ModelCode(), ReadPowerBits(image, groupIndex, channelIndex)));
}

bool ChannelFlagOn(const CRadioImage& image, int groupIndex, int channelIndex, const char* key)
{
    return ChannelSlotSettings(image, groupIndex, channelIndex).On(image, key);
}

void SetChannelFlagOn(CRadioImage& image, int groupIndex, int channelIndex, const char* key, bool on)
{
    ChannelSlotSettings(image, groupIndex, channelIndex).Write(image, key, on ? "ON" : "OFF");
}

std::string SignalingText(int value)
{
    // Any value other than the three named, whatever five-tone format it holds, is shown as
    // "5-Tone".
    switch (value) {
    case kSignalingNone: return "None";
    case kSignalingDtmf: return "DTMF";
    case kSignaling2Tone: return "2-Tone";
    default: return "5-Tone";
    }
}

const char* ColumnSettingKey(int column)
{
    // Columns not in the table (label, tones, power, signaling) fall through to nullptr.
    for (const ColumnSetting& c : kColumnSettings)
        if (c.column == column) return c.key;
    return nullptr;
}

ChannelCells DecodeChannel(const CRadioImage& image, int groupIndex, int channelIndex)
{
    ChannelCells cells;
    // An empty slot gives all-empty cells.
    if (!image.HoldsChannel(groupIndex, channelIndex)) return cells;
    const ChannelSlotSettings settings(image, groupIndex, channelIndex);
    for (const ColumnSetting& c : kColumnSettings)
        cells[c.column] = settings.Read(image, c.key).value_or(std::string());
    cells[kColRxTone] = ToneCodeText(image, groupIndex, channelIndex, true);
    cells[kColTxTone] = ToneCodeText(image, groupIndex, channelIndex, false);
    cells[kColPower] = PowerText(image.ModelCode(), ReadPowerBits(image, groupIndex, channelIndex));
    cells[kColSignaling] = SignalingText(ReadRecordBits(image, groupIndex, channelIndex, kSignalingBits));
    return cells;
}

std::string ChannelStatusText(const CRadioImage& image, int groupIndex, int channelIndex,
                              const std::string& signalingCell)
{
    const auto on = [&](const char* key) { return ChannelFlagOn(image, groupIndex, channelIndex, key); };
    // The cell text must be exactly what SignalingText produced; any other text, "None" included,
    // gives an empty status line.
    if (signalingCell == "DTMF" || signalingCell == "5-Tone") {
        std::string text = "Channel ID: " + ReadChannelId(image, groupIndex, channelIndex);
        if (signalingCell == "5-Tone")
            text += " Format: " + FiveToneFormatName(ReadRecordBits(image, groupIndex, channelIndex, kSignalingBits));
        return text;
    }
    if (signalingCell == "2-Tone") {
        std::string text = "2-Tone Type: ";
        // Several flags can be on at once, e.g. group and individual give "2-Tone Type: Group
        // Individual"; with none on only the prefix remains.
        if (on("two_tone_super_group")) text += "Super ";
        if (on("two_tone_group")) text += "Group ";
        if (on("two_tone_individual")) text += "Individual";
        return text;
    }
    return {};
}

}  // namespace k900
