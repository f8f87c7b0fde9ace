/*
 * Holds the radio's image and the byte-level codecs over it. Every access goes through ReadByte
 * and WriteByte, which ignore offsets outside the image (a read there gives 0), so the text,
 * digit, group and record helpers built on them may be given any offset. A channel's slot is the
 * sum of the capacities of the groups before it plus its channel index, so changing one capacity
 * moves every later group's records. RadioImage() returns one shared instance, built on first use.
 */
#include "RadioImage.h"

#include "CatalogueDefaults.h"
#include "ChannelFields.h"
#include "SignalingLayout.h"
#include "ToneTables.h"

#include <algorithm>
#include <cstdio>

namespace k900 {

namespace {

// Fills unused digit bytes; both digit readers stop at it.
constexpr std::uint8_t kFiller = 0xFF;
constexpr std::uint8_t kBadDigit = 204;  // stored for a character outside a digit alphabet

// DTMF key to code 0..15: digits to themselves, * to 10, # to 11, A..D to 12..15. Lowercase
// letters and any other character give kBadDigit, which ReadDtmfDigits skips.
std::uint8_t DtmfCode(char c)
{
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    switch (c) {
    case '*': return 10;
    case '#': return 11;
    case 'A': return 12;
    case 'B': return 13;
    case 'C': return 14;
    case 'D': return 15;
    default: return kBadDigit;
    }
}

constexpr char kDtmfChars[] = "0123456789*#ABCD";
constexpr char kHexUpper[] = "0123456789ABCDEF";

// In decimal mode the character's low four bits are taken as they are. In hex mode only 0-9 and
// uppercase A-F are known.
int PackedNibble(char c, bool decimal)
{
    if (decimal) return (c - '0') & 0x0F;
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return kBadDigit;
}

// Two lowercase hex digits of a byte: 0x4A gives "4a".
std::string Hex2(std::uint8_t b)
{
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02x", b);
    return buf;
}

}  // namespace

CRadioImage::CRadioImage() = default;

// A function-local static, so it is built on the first call and is the same object on every call
// after.
CRadioImage& RadioImage()
{
    static CRadioImage image;
    return image;
}

// --- raw access --------------------------------------------------------------

std::uint8_t CRadioImage::ReadByte(int offset) const
{
    return InImage(offset) ? image_[offset] : 0;
}

void CRadioImage::WriteByte(int offset, std::uint8_t value)
{
    // Writes outside the image are dropped, so every helper built on this stays inside the 9600
    // bytes.
    if (InImage(offset)) image_[offset] = value;
}

void CRadioImage::ClearRange(int first, int last)
{
    // Clamped to the image; first greater than last clears nothing.
    first = std::max(first, 0);
    last = std::min(last, kImageSize - 1);
    for (int i = first; i <= last; ++i) image_[i] = 0;
}

bool CRadioImage::TestFlag(int offset, std::uint8_t mask) const
{
    // True only when every bit of the mask is set, so a zero mask always tests true.
    return (ReadByte(offset) & mask) == mask;
}

void CRadioImage::SetFlag(int offset, std::uint8_t mask, bool on)
{
    const std::uint8_t b = ReadByte(offset);
    WriteByte(offset, on ? (b | mask) : (b & ~mask));
}

void CRadioImage::CopyIn(const std::uint8_t* source, int sourceOffset, int imageOffset, int count)
{
    // The caller must supply count bytes from source + sourceOffset; only the image side is
    // clipped.
    for (int i = 0; i < count; ++i) WriteByte(imageOffset + i, source[sourceOffset + i]);
}

int CRadioImage::ReadWord(int offset) const
{
    // Big-endian: bytes 0x12 and 0x34 give 0x1234 (4660).
    return (ReadByte(offset) << 8) | ReadByte(offset + 1);
}

void CRadioImage::WriteWord(int offset, int value)
{
    WriteByte(offset, static_cast<std::uint8_t>((value >> 8) & 0xFF));
    WriteByte(offset + 1, static_cast<std::uint8_t>(value & 0xFF));
}

// --- text and digit fields ---------------------------------------------------

void CRadioImage::WriteText(int offset, const std::string& text, int width)
{
    // The whole width is zeroed first so a shorter text leaves no tail of the old one. A longer
    // text is cut to the width.
    ClearRange(offset, offset + width - 1);
    const int n = std::min<int>(static_cast<int>(text.size()), width);
    for (int i = 0; i < n; ++i) WriteByte(offset + i, static_cast<std::uint8_t>(text[i]));
}

std::string CRadioImage::ReadText(int offset, int width) const
{
    std::string out;
    for (int i = 0; i < width; ++i) {
        const std::uint8_t b = ReadByte(offset + i);
        // Zero bytes are skipped rather than ending the text, so the characters after a zero
        // inside the field are still read.
        if (b != 0) out.push_back(static_cast<char>(b));
    }
    return out;
}

void CRadioImage::WriteDtmfDigits(int offset, const std::string& text, int width)
{
    for (int i = 0; i < width; ++i) WriteByte(offset + i, kFiller);
    const int n = std::min<int>(static_cast<int>(text.size()), width);
    for (int i = 0; i < n; ++i) WriteByte(offset + i, DtmfCode(text[i]));
}

std::string CRadioImage::ReadDtmfDigits(int offset, int width) const
{
    std::string out;
    for (int i = 0; i < width; ++i) {
        const std::uint8_t b = ReadByte(offset + i);
        // Reading stops at the first filler byte. Codes of 16 and above, such as kBadDigit, are
        // dropped.
        if (b == kFiller) break;
        if (b < 16) out.push_back(kDtmfChars[b]);
    }
    return out;
}

void CRadioImage::WritePackedDigits(int offset, const std::string& text, int width, bool decimal)
{
    // Width counts digits, two per byte, so an odd width loses its last digit: width 5 gives 2
    // bytes.
    const int bytes = width / 2;
    for (int i = 0; i < bytes; ++i) WriteByte(offset + i, kFiller);

    std::string t = text;
    // The dot is removed, and four or three digits get a leading zero: "12.34" becomes "01234",
    // and "123" becomes "0123".
    if (decimal) {
        const auto dot = t.find('.');
        if (dot != std::string::npos) {
            t.erase(dot, 1);
            if (t.size() == 4) t.insert(0, "0");
        } else if (t.size() == 3) {
            t.insert(0, "0");
        }
    }

    int out = 0;
    // Digits are packed high nibble first. An odd last digit gets 0xF as its low nibble. Example:
    // "01234" with width 6 gives bytes 0x01, 0x23, 0x4F.
    for (std::size_t i = 0; i < t.size() && out < bytes; i += 2, ++out) {
        const int high = PackedNibble(t[i], decimal) & 0x0F;
        const int low = i + 1 < t.size() ? PackedNibble(t[i + 1], decimal) & 0x0F : 0x0F;
        WriteByte(offset + out, static_cast<std::uint8_t>((high << 4) | low));
    }
}

std::string CRadioImage::ReadPackedDigits(int offset, int width, bool decimal) const
{
    std::string out;
    for (int i = 0; i < width / 2; ++i) {
        const std::uint8_t b = ReadByte(offset + i);
        // A high nibble of 0xF ends the digits; a low nibble of 0xF only marks a missing last
        // digit.
        if ((b >> 4) == 0x0F) break;
        out.push_back(kHexUpper[b >> 4]);
        if ((b & 0x0F) != 0x0F) out.push_back(kHexUpper[b & 0x0F]);
    }
    // A dot goes after the fourth digit, then one leading zero is removed: bytes 0x12, 0x34, 0x5F
    // read "12345", then "1234.5".
    if (decimal && !out.empty()) {
        out.insert(std::min<std::size_t>(4, out.size()), ".");
        if (out[0] == '0') out.erase(0, 1);
    }
    return out;
}

std::string CRadioImage::ReadBcdWord(int offset) const
{
    const std::uint8_t high = ReadByte(offset);
    // A zero first byte means no value. The first byte's leading zero is dropped: 0x01 0x23 gives
    // "123", and 0x12 0x34 gives "1234".
    if (high == 0) return {};
    std::string first = Hex2(high);
    if (first[0] == '0') first.erase(0, 1);
    return first + Hex2(ReadByte(offset + 1));
}

// --- group table -------------------------------------------------------------

int CRadioImage::GroupCapacity(int groupNumber) const
{
    // A group number outside 1..16 reads as capacity 0, so sums over it add nothing.
    if (groupNumber < 1 || groupNumber > kGroupCount) return 0;
    return ReadByte(GroupEntryOffset(groupNumber));
}

int CRadioImage::GroupUsed(int groupNumber) const
{
    if (groupNumber < 1 || groupNumber > kGroupCount) return 0;
    return ReadByte(GroupEntryOffset(groupNumber) + 1);
}

void CRadioImage::SetGroupCapacity(int groupNumber, int value)
{
    if (groupNumber < 1 || groupNumber > kGroupCount) return;
    WriteByte(GroupEntryOffset(groupNumber), static_cast<std::uint8_t>(value));
}

void CRadioImage::SetGroupUsed(int groupNumber, int value)
{
    if (groupNumber < 1 || groupNumber > kGroupCount) return;
    WriteByte(GroupEntryOffset(groupNumber) + 1, static_cast<std::uint8_t>(value));
}

void CRadioImage::WriteGroupName(int groupNumber, const std::string& text)
{
    if (groupNumber < 1 || groupNumber > kGroupCount) return;
    // The name starts at byte 3 of the entry; capacity is byte 0 and used is byte 1.
    WriteText(GroupEntryOffset(groupNumber) + 3, text, kNameWidth);
}

std::string CRadioImage::ReadGroupName(int groupNumber) const
{
    if (groupNumber < 1 || groupNumber > kGroupCount) return {};
    return ReadText(GroupEntryOffset(groupNumber) + 3, kNameWidth);
}

int CRadioImage::HasEmptyGroup() const
{
    // The result is 100 or 0, not a bool.
    for (int g = 1; g <= kGroupCount; ++g)
        if (GroupCapacity(g) != 0 && GroupUsed(g) == 0) return 100;
    return 0;
}

std::uint8_t CRadioImage::GlobalChannelNumber(int groupNumber, int channelIndex) const
{
    int sum = 0;
    // Sums the capacities of the groups before the 1-based group, adds the 0-based index, and cuts
    // the result to 8 bits. With capacities 16 and 10, group 3 channel 2 is 28.
    for (int g = 1; g < groupNumber && g <= kGroupCount; ++g) sum += GroupCapacity(g);
    return static_cast<std::uint8_t>(sum + channelIndex);
}

int CRadioImage::TotalCapacity() const
{
    int sum = 0;
    // Not cut to 8 bits, so a total over 255 shows here.
    for (int g = 1; g <= kGroupCount; ++g) sum += GroupCapacity(g);
    return sum;
}

// --- channel records ---------------------------------------------------------

int CRadioImage::ChannelRecordOffset(int groupIndex, int channelIndex) const
{
    // groupIndex is 0-based, so the loop adds groups 1..groupIndex, which are those before it.
    // channelIndex is checked only against the end of the area, not against its group's capacity.
    if (groupIndex < 0 || groupIndex >= kGroupCount || channelIndex < 0) return -1;
    int slot = channelIndex;
    for (int g = 1; g <= groupIndex; ++g) slot += GroupCapacity(g);
    return SlotRecordOffset(slot);
}

int CRadioImage::SlotRecordOffset(int slot)
{
    if (slot < 0 || slot >= kChannelSlots) return -1;
    // Slot 254 starts at 336 + 25 × 254 = 6686 and ends at 6710.
    return kChannelArea + kChannelRecordSize * slot;
}

bool CRadioImage::HoldsChannel(int groupIndex, int channelIndex) const
{
    const int rec = ChannelRecordOffset(groupIndex, channelIndex);
    // A record counts as a channel when its first RX frequency byte is non-zero; a cleared record
    // has a zero there.
    return rec >= 0 && ReadByte(rec + kRecRxFrequency) != 0;
}

bool CRadioImage::SlotHoldsChannel(int slot) const
{
    const int rec = SlotRecordOffset(slot);
    return rec >= 0 && ReadByte(rec + kRecRxFrequency) != 0;
}

void CRadioImage::ClearChannelRecord(int groupIndex, int channelIndex)
{
    const int rec = ChannelRecordOffset(groupIndex, channelIndex);
    if (rec >= 0) ClearRange(rec, rec + kChannelRecordSize - 1);
}

void CRadioImage::ClearSlotRecord(int slot)
{
    const int rec = SlotRecordOffset(slot);
    if (rec >= 0) ClearRange(rec, rec + kChannelRecordSize - 1);
}

std::uint8_t CRadioImage::ReadRecordByte(int groupIndex, int channelIndex, int field) const
{
    const int rec = ChannelRecordOffset(groupIndex, channelIndex);
    return rec < 0 ? 0 : ReadByte(rec + field);
}

void CRadioImage::WriteRecordByte(int groupIndex, int channelIndex, int field, std::uint8_t value)
{
    const int rec = ChannelRecordOffset(groupIndex, channelIndex);
    if (rec >= 0) WriteByte(rec + field, value);
}

void CRadioImage::WriteFrequency(int groupIndex, int channelIndex, bool receive, const std::string& text)
{
    const int rec = ChannelRecordOffset(groupIndex, channelIndex);
    if (rec < 0) return;
    std::string digits;
    // Dots are dropped, and the first eight digits are packed as BCD, two per byte. A missing or
    // non-digit character packs as 0. Example: "146.52500" gives 0x14 0x65 0x25 0x00.
    for (char c : text)
        if (c != '.') digits.push_back(c);
    auto digit = [&](std::size_t i) {
        return i < digits.size() && digits[i] >= '0' && digits[i] <= '9' ? digits[i] - '0' : 0;
    };
    const int field = rec + (receive ? kRecRxFrequency : kRecTxFrequency);
    for (int i = 0; i < 4; ++i)
        WriteByte(field + i, static_cast<std::uint8_t>((digit(2 * i) << 4) | digit(2 * i + 1)));
}

std::string CRadioImage::ReadFrequency(int groupIndex, int channelIndex, bool receive) const
{
    const int rec = ChannelRecordOffset(groupIndex, channelIndex);
    if (rec < 0) return {};
    const int field = rec + (receive ? kRecRxFrequency : kRecTxFrequency);
    // A zero first byte means no frequency. Otherwise the eight digits get a dot after the third:
    // 0x14 0x65 0x25 0x00 gives "146.52500".
    if (ReadByte(field) == 0) return {};
    std::string hex;
    for (int i = 0; i < 4; ++i) hex += Hex2(ReadByte(field + i));
    hex.insert(3, ".");
    return hex;
}

void CRadioImage::WriteStepCode(int groupIndex, int channelIndex, bool receive, int value)
{
    WriteRecordBits(*this, groupIndex, channelIndex, receive ? kRxStepBits : kTxStepBits, value);
}

void CRadioImage::WriteToneCode(int groupIndex, int channelIndex, bool receive, std::uint8_t code)
{
    WriteRecordBits(*this, groupIndex, channelIndex, ToneBits(receive), code);
}

void CRadioImage::WriteChannelName(int groupIndex, int channelIndex, const std::string& text)
{
    const int rec = ChannelRecordOffset(groupIndex, channelIndex);
    if (rec >= 0) WriteText(rec + kRecName, text, kNameWidth);
}

std::string CRadioImage::ReadChannelName(int groupIndex, int channelIndex) const
{
    const int rec = ChannelRecordOffset(groupIndex, channelIndex);
    return rec < 0 ? std::string() : ReadText(rec + kRecName, kNameWidth);
}

bool CRadioImage::TestScanBitGlobal(int globalIndex) const
{
    if (globalIndex < 0 || globalIndex >= kChannelSlots) return false;
    // Bit 7 of a byte holds the lowest index: global index 9 is byte 57, mask 0x40.
    return TestFlag(ScanListByte(globalIndex), ScanListMask(globalIndex));
}

void CRadioImage::SetScanBitGlobal(int globalIndex, bool on)
{
    if (globalIndex < 0 || globalIndex >= kChannelSlots) return;
    SetFlag(ScanListByte(globalIndex), ScanListMask(globalIndex), on);
}

int CRadioImage::TestScanBit(int groupIndex, int channelIndex) const
{
    // Adds 1 because GlobalChannelNumber takes a 1-based group. A global number of 255 is outside
    // the bitmap and reads as off.
    return TestScanBitGlobal(GlobalChannelNumber(groupIndex + 1, channelIndex)) ? 1 : 0;
}

void CRadioImage::SetScanBit(int groupIndex, int channelIndex, bool on)
{
    SetScanBitGlobal(GlobalChannelNumber(groupIndex + 1, channelIndex), on);
}

// --- whole image -------------------------------------------------------------

void CRadioImage::ApplyNewDefaults()
{
    WriteNewConfigurationDefaults(*this);
}

void CRadioImage::PrepareForWrite()
{
    // Copies bytes 2..9 to 8192 and the 32-byte scan bitmap to 8200, so the copies match those
    // fields as they are at the time of the write.
    for (int i = 0; i < 8; ++i) WriteByte(kHeaderCopy + i, ReadByte(2 + i));
    for (int i = 0; i < 32; ++i) WriteByte(kScanListCopy + i, ReadByte(kScanListBitmap + i));
}

void CRadioImage::MakeNew(int model)
{
    // The clear comes first so the defaults land on zeros. The model byte and group 1 are written
    // after the defaults so that they hold over whatever the defaults put there.
    ClearRange(0, kImageSize - 1);
    ApplyNewDefaults();
    WriteByte(kModelByte, static_cast<std::uint8_t>(model));
    SetGroupCapacity(1, 16);
    WriteGroupName(1, NewGroupName(1));
}

std::string NewGroupName(int groupNumber)
{
    return "GROUP " + std::to_string(groupNumber);
}

}  // namespace k900
