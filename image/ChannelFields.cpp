/*
 * Reads and writes the fields of channel records, each given as a byte offset inside the record
 * and a mask. Every bit read shifts the masked bits down to bit 0, and every bit write shifts the
 * value up and keeps the byte's other bits. The group and channel functions get the record's
 * offset from ChannelRecordOffset; a negative offset makes reads give 0 or an empty ID and writes
 * do nothing. The power functions keep the bits at their own places, and the slot functions walk
 * the records by slot number.
 */
#include "ChannelFields.h"

#include "FiveToneFormats.h"

namespace k900 {

namespace {

// Position of the mask's lowest set bit, used as the shift: 0xF0 gives 4 and 0x0F gives 0. A zero
// mask gives 8.
int Shift(std::uint8_t mask)
{
    int shift = 0;
    while (shift < 8 && !(mask & (1 << shift))) ++shift;
    return shift;
}

}  // namespace

int ReadBitsAt(const CRadioImage& image, int record, RecordBits bits)
{
    if (record < 0) return 0;
    // With mask 0xF0 and byte 0x3A: 0x3A & 0xF0 = 0x30, shifted down by 4 gives 3.
    return (image.ReadByte(record + bits.byte) & bits.mask) >> Shift(bits.mask);
}

void WriteBitsAt(CRadioImage& image, int record, RecordBits bits, int value)
{
    if (record < 0) return;
    const std::uint8_t kept = image.ReadByte(record + bits.byte) & ~bits.mask;
    // Masking after the shift drops bits the field cannot hold: value 0x13 into mask 0xF0 gives
    // 0x130 & 0xF0 = 0x30.
    image.WriteByte(record + bits.byte, static_cast<std::uint8_t>(kept | ((value << Shift(bits.mask)) & bits.mask)));
}

int ReadRecordBits(const CRadioImage& image, int groupIndex, int channelIndex, RecordBits bits)
{
    return ReadBitsAt(image, image.ChannelRecordOffset(groupIndex, channelIndex), bits);
}

void WriteRecordBits(CRadioImage& image, int groupIndex, int channelIndex, RecordBits bits, int value)
{
    WriteBitsAt(image, image.ChannelRecordOffset(groupIndex, channelIndex), bits, value);
}

std::uint8_t ReadPowerBits(const CRadioImage& image, int groupIndex, int channelIndex)
{
    const int rec = image.ChannelRecordOffset(groupIndex, channelIndex);
    // The power bits are returned unshifted, at the places PowerText tests kLowPowerBit and
    // kModelBit.
    return rec < 0 ? 0 : image.ReadByte(rec + kPowerBits.byte) & kPowerBits.mask;
}

void WritePowerBits(CRadioImage& image, int groupIndex, int channelIndex, std::uint8_t flagsA)
{
    const int rec = image.ChannelRecordOffset(groupIndex, channelIndex);
    if (rec < 0) return;
    const std::uint8_t kept = image.ReadByte(rec + kPowerBits.byte) & ~kPowerBits.mask;
    image.WriteByte(rec + kPowerBits.byte, static_cast<std::uint8_t>(kept | (flagsA & kPowerBits.mask)));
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

void ClearChannelIdOfSlot(CRadioImage& image, int slot)
{
    const int rec = CRadioImage::SlotRecordOffset(slot);
    if (rec >= 0) image.WritePackedDigits(rec + kRecChannelId, {}, kChannelIdDigits, false);
}

void ClearSignalingOfType(CRadioImage& image, int type)
{
    for (int slot = 0; slot < kChannelSlots; ++slot) {
        const int rec = CRadioImage::SlotRecordOffset(slot);
        const int signaling = ReadBitsAt(image, rec, kSignalingBits);
        // Type 2 matches every signaling value from kSignalingFirst5Tone up. Types 0 and 1 match
        // the value type + 1, so 2-Tone (1) matches value 2.
        const bool uses = type == 2 ? signaling >= kSignalingFirst5Tone : signaling == type + 1;
        if (uses) WriteBitsAt(image, rec, kSignalingBits, kSignalingNone);
    }
}

}  // namespace k900
