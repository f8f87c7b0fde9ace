/*
 * Small accessors for header fields of a CRadioImage. Three signaling types are on or off through
 * one bit each of kSignalingTypesByte, and single bytes hold the written-slot count and the
 * firmware code. ClearWriteMarks and ClearHeaderRefresh reset marks in fixed bytes and in each
 * group entry. Each function goes straight through the image's byte and flag calls and keeps no
 * state.
 */
#include "HeaderFields.h"

#include "RadioImage.h"

namespace k900 {

namespace {

constexpr int kClearedBeforeWrite = 88;
constexpr int kFlagsByte2 = 2;
constexpr int kFlagsByte89 = 89;
constexpr int kGroupMarkField = 2;         // inside a group entry
constexpr int kOptionByte4 = 4;
constexpr std::uint8_t kHeaderRefreshBit = 0x80;
constexpr int kSignalingTypes = 3;

}  // namespace

// A type outside 0..2 reads as off, and SetSignalingType ignores it, so no other bit of the byte
// is touched.
bool SignalingTypeOn(const CRadioImage& image, int type)
{
    return type >= 0 && type < kSignalingTypes && image.TestFlag(kSignalingTypesByte, static_cast<std::uint8_t>(1 << type));
}

void SetSignalingType(CRadioImage& image, int type, bool on)
{
    if (type >= 0 && type < kSignalingTypes) image.SetFlag(kSignalingTypesByte, static_cast<std::uint8_t>(1 << type), on);
}

int WrittenSlots(const CRadioImage& image) { return image.ReadByte(kTotalChannelsByte); }

// The count is stored in one byte, so a count above 255 wraps.
void SetWrittenSlots(CRadioImage& image, int count)
{
    image.WriteByte(kTotalChannelsByte, static_cast<std::uint8_t>(count));
}

void SetFirmwareCode(CRadioImage& image, std::uint8_t code) { image.WriteByte(kFirmwareByte, code); }

// Zeroes byte 88 and clears bit 0x40 of byte 2, bit 0x01 of byte 89 and the mark byte at offset 2
// of every group entry, 1 through kGroupCount.
void ClearWriteMarks(CRadioImage& image)
{
    image.WriteByte(kClearedBeforeWrite, 0);
    image.SetFlag(kFlagsByte2, 0x40, false);
    image.SetFlag(kFlagsByte89, 0x01, false);
    for (int g = 1; g <= kGroupCount; ++g) image.WriteByte(CRadioImage::GroupEntryOffset(g) + kGroupMarkField, 0);
}

void ClearHeaderRefresh(CRadioImage& image) { image.SetFlag(kOptionByte4, kHeaderRefreshBit, false); }

}  // namespace k900
