#include "ChannelRecord.h"

#include "image/FiveToneFormats.h"
#include "image/Models.h"
#include "image/RadioImage.h"
#include "image/ToneTables.h"

namespace k900 {

namespace {

const char* OnOff(bool on)
{
    return on ? "ON" : "OFF";
}

}  // namespace

std::uint8_t NextPower(int model, const std::string& shown, std::uint8_t flagsA)
{
    const auto set = [&](std::uint8_t bits) { return static_cast<std::uint8_t>(flagsA | bits); };
    const auto clear = [&](std::uint8_t bits) { return static_cast<std::uint8_t>(flagsA & ~bits); };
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
    if (IsNarrowModel(model)) return static_cast<std::uint8_t>(flagsA | kModelBit);
    if (model == kQV30DA || model == kQU30DA) return static_cast<std::uint8_t>(flagsA & ~kModelBit);
    return flagsA;
}

std::string SignalingText(int value)
{
    switch (value) {
    case kSignalingNone: return "None";
    case kSignalingDtmf: return "DTMF";
    case kSignaling2Tone: return "2-Tone";
    default: return "5-Tone";
    }
}

ChannelCells DecodeChannel(const CRadioImage& image, int groupIndex, int channelIndex)
{
    ChannelCells cells;
    const std::string rx = image.ReadFrequency(groupIndex, channelIndex, true);
    if (rx.empty()) return cells;
    const int model = image.ModelCode();
    const std::uint8_t a = image.ReadFlagByte(groupIndex, channelIndex, true);
    const std::uint8_t b = image.ReadFlagByte(groupIndex, channelIndex, false);
    cells[kColRxFreq] = rx;
    cells[kColRxTone] = ToneCodeText(image, groupIndex, channelIndex, true);
    cells[kColTxFreq] = image.ReadFrequency(groupIndex, channelIndex, false);
    cells[kColTxTone] = ToneCodeText(image, groupIndex, channelIndex, false);
    cells[kColSpace] = (b & kNarrowBit) ? "N" : "W";
    cells[kColPower] = PowerText(model, a);
    cells[kColScan] = OnOff(image.TestScanBit(groupIndex, channelIndex));
    cells[kColLookback] = OnOff(a & kLookbackBit);
    cells[kColName] = image.ReadChannelName(groupIndex, channelIndex);
    cells[kColSignaling] = SignalingText(b >> 4);
    cells[kColBclo] = OnOff(a & kBcloBit);
    cells[kColMIdle] = OnOff(a & kMIdleBit);
    cells[kColScr] = OnOff(a & kScrBit);
    return cells;
}

std::string ReadChannelId(const CRadioImage& image, int groupIndex, int channelIndex)
{
    const int rec = image.ChannelRecordOffset(groupIndex, channelIndex);
    return rec < 0 ? std::string() : image.ReadPackedDigits(rec + kRecChannelId, kChannelIdDigits, false);
}

void WriteChannelId(CRadioImage& image, int groupIndex, int channelIndex, const std::string& id)
{
    const int rec = image.ChannelRecordOffset(groupIndex, channelIndex);
    if (rec >= 0) image.WritePackedDigits(rec + kRecChannelId, id, kChannelIdDigits, false);
}

std::string ChannelStatusText(const CRadioImage& image, int groupIndex, int channelIndex,
                              const std::string& signalingCell)
{
    const std::uint8_t b = image.ReadFlagByte(groupIndex, channelIndex, false);
    if (signalingCell == "DTMF" || signalingCell == "5-Tone") {
        std::string text = "Channel ID: " + ReadChannelId(image, groupIndex, channelIndex);
        if (signalingCell == "5-Tone") text += " Format: " + FiveToneFormatName(b >> 4);
        return text;
    }
    if (signalingCell == "2-Tone") {
        std::string text = "2-Tone Type: ";
        if (b & kSuperGroupBit) text += "Super ";
        if (b & kGroupBit) text += "Group ";
        if (b & kIndividualBit) text += "Individual";
        return text;
    }
    return {};
}

}  // namespace k900
