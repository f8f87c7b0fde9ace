// The fields of a channel record: which bits of the record hold each value
// of a channel. The catalogue's channel rows are built on these, and the
// Channel tab and the report read and write a record through them, so that
// every bit of a record is named here and nowhere else.
#pragma once

#include "RadioImage.h"

#include <cstdint>
#include <string>

namespace k900 {

// Bits of one byte of a channel record.
struct RecordBits {
    int byte = 0;  // offset inside the record (kRec...)
    std::uint8_t mask = 0;
};

// Flags byte A.
constexpr std::uint8_t kLowPowerBit = 0x80;
constexpr std::uint8_t kModelBit = 0x08;  // medium power on QV30DB/QU30DB; always set on QV30NA/QU30NA
constexpr RecordBits kPowerBits{kRecFlagsA, kLowPowerBit | kModelBit};
constexpr RecordBits kLowPowerBits{kRecFlagsA, kLowPowerBit};
constexpr RecordBits kModelBits{kRecFlagsA, kModelBit};
constexpr RecordBits kRxInvertedBits{kRecFlagsA, 0x40};
constexpr RecordBits kTxInvertedBits{kRecFlagsA, 0x20};
constexpr RecordBits kLookbackBits{kRecFlagsA, 0x10};
constexpr RecordBits kBcloBits{kRecFlagsA, 0x04};
constexpr RecordBits kMIdleBits{kRecFlagsA, 0x02};
constexpr RecordBits kScrBits{kRecFlagsA, 0x01};
// Flags byte B.
constexpr RecordBits kSignalingBits{kRecFlagsB, 0xF0};  // a signaling value (kSignaling...)
constexpr RecordBits kNarrowBits{kRecFlagsB, 0x08};
constexpr RecordBits kSuperGroupBits{kRecFlagsB, 0x04};  // 2-Tone types
constexpr RecordBits kGroupCallBits{kRecFlagsB, 0x02};
constexpr RecordBits kIndividualBits{kRecFlagsB, 0x01};
// The step codes of the two frequencies, and the tone codes.
constexpr RecordBits kRxStepBits{kRecStepCodes, 0xF0};
constexpr RecordBits kTxStepBits{kRecStepCodes, 0x0F};
constexpr RecordBits kRxToneBits{kRecRxTone, 0xFF};
constexpr RecordBits kTxToneBits{kRecTxTone, 0xFF};
constexpr int kChannelIdDigits = 8;  // packed, two to a byte, from kRecChannelId

inline RecordBits ToneBits(bool receive)
{
    return receive ? kRxToneBits : kTxToneBits;
}
inline RecordBits InvertedBits(bool receive)
{
    return receive ? kRxInvertedBits : kTxInvertedBits;
}

// The number the bits hold, shifted down to bit 0 (a flag: 0 or 1), and
// storing one there; the byte's other bits stay. Group and channel index
// 0-based; a slot beyond the 255 records reads 0 and takes nothing.
int ReadRecordBits(const CRadioImage& image, int groupIndex, int channelIndex, RecordBits bits);
void WriteRecordBits(CRadioImage& image, int groupIndex, int channelIndex, RecordBits bits, int value);
// The same by the record's offset in the image.
int ReadBitsAt(const CRadioImage& image, int record, RecordBits bits);
void WriteBitsAt(CRadioImage& image, int record, RecordBits bits, int value);

// Flags byte A with only the power bits, as PowerText and NextPower take it,
// and storing such a byte's power bits.
std::uint8_t ReadPowerBits(const CRadioImage& image, int groupIndex, int channelIndex);
void WritePowerBits(CRadioImage& image, int groupIndex, int channelIndex, std::uint8_t flagsA);

// The channel ID of a record: packed decimal digits, "" when empty.
std::string ReadChannelId(const CRadioImage& image, int groupIndex, int channelIndex);
void WriteChannelId(CRadioImage& image, int groupIndex, int channelIndex, const std::string& id);
// The channel ID of a slot (0..254) as a new record has it: no digits.
void ClearChannelIdOfSlot(CRadioImage& image, int slot);

// Every channel slot that uses a signaling type (0 DTMF, 1 2-Tone, 2 any
// 5-Tone format) goes back to no signaling, as when the type is turned off.
void ClearSignalingOfType(CRadioImage& image, int type);

}  // namespace k900
