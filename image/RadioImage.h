// The radio's 9600-byte memory image and the primitives through which every
// other part of the program reads and writes its fields.
//
// Plain C++: no Qt here. Every primitive stays inside the 9600 bytes whatever
// offset or width it is given, so that a damaged file or a misbehaving radio
// can never make the program touch memory outside the image.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace k900 {

constexpr int kImageSize = 9600;
constexpr int kAlignmentSize = 128;
constexpr int kGroupCount = 16;
constexpr int kChannelSlots = 255;
constexpr int kChannelRecordSize = 25;

// Byte map landmarks shared by several pages.
constexpr int kFirmwareByte = 0;
constexpr int kModelByte = 1;
constexpr int kPasswordText = 11;          // 4 bytes
constexpr int kScanListBitmap = 56;        // 32 bytes, one bit per global channel index
constexpr int kTotalChannelsByte = 159;    // sum of the group capacities, set by a write
constexpr int kGroupTable = 160;           // 16 entries of kGroupEntrySize bytes
constexpr int kGroupEntrySize = 11;
constexpr int kChannelArea = 336;          // 255 records of kChannelRecordSize bytes
constexpr int kChannelAreaEnd = kChannelArea + kChannelSlots * kChannelRecordSize - 1;  // 6710
constexpr int kHeaderCopy = 8192;          // copy of bytes 2..9
constexpr int kScanListCopy = 8200;        // copy of the scan-list bitmap

// Offsets inside a channel record.
constexpr int kRecRxFrequency = 0;
constexpr int kRecTxFrequency = 4;
constexpr int kRecStepCodes = 8;
constexpr int kRecRxTone = 9;
constexpr int kRecTxTone = 10;
constexpr int kRecFlagsA = 11;
constexpr int kRecFlagsB = 12;
constexpr int kRecName = 13;
constexpr int kRecChannelId = 21;
constexpr int kNameWidth = 8;

// Models, as stored in byte 1.
enum Model : int { kQV30DA = 0, kQV30DB = 1, kQU30DA = 2, kQU30DB = 3, kQV30NA = 4, kQU30NA = 5 };
constexpr int kModelCount = 6;

class CRadioImage {
public:
    CRadioImage();

    // --- raw access -------------------------------------------------------
    std::uint8_t ReadByte(int offset) const;
    void WriteByte(int offset, std::uint8_t value);
    void ClearRange(int first, int last);
    // TestBits/SetBits address the byte AFTER their offset argument: to reach
    // byte 2 pass 1. TestFlag/SetFlag address the byte itself.
    bool TestBits(int offset, std::uint8_t mask) const { return TestFlag(offset + 1, mask); }
    void SetBits(int offset, std::uint8_t mask, bool on) { SetFlag(offset + 1, mask, on); }
    bool TestFlag(int offset, std::uint8_t mask) const;
    void SetFlag(int offset, std::uint8_t mask, bool on);
    void CopyIn(const std::uint8_t* source, int sourceOffset, int imageOffset, int count);
    const std::uint8_t* ImageData() const { return image_.data(); }
    // Reads a big-endian 16-bit number.
    int ReadWord(int offset) const;
    void WriteWord(int offset, int value);

    // --- text and digit fields -------------------------------------------
    void WriteText(int offset, const std::string& text, int width);
    std::string ReadText(int offset, int width) const;
    void WriteDtmfDigits(int offset, const std::string& text, int width);
    std::string ReadDtmfDigits(int offset, int width) const;
    void WritePackedDigits(int offset, const std::string& text, int width, bool decimal);
    std::string ReadPackedDigits(int offset, int width, bool decimal) const;
    std::string ReadBcdWord(int offset) const;

    // --- group table (group numbers 1..16) --------------------------------
    static int GroupEntryOffset(int groupNumber) { return kGroupTable + kGroupEntrySize * (groupNumber - 1); }
    int GroupCapacity(int groupNumber) const;
    int GroupUsed(int groupNumber) const;
    void SetGroupCapacity(int groupNumber, int value);
    void SetGroupUsed(int groupNumber, int value);
    void WriteGroupName(int groupNumber, const std::string& text);
    std::string ReadGroupName(int groupNumber) const;
    int HasEmptyGroup() const;  // 100 when a group has capacity but no channel, else 0
    std::uint8_t GlobalChannelNumber(int groupNumber, int channelIndex) const;
    int TotalCapacity() const;  // sum of the 16 capacities, not wrapped

    // --- channel records (group index and channel index 0-based) ----------
    // Start of the record, or -1 when the slot lies beyond the 255 records.
    int ChannelRecordOffset(int groupIndex, int channelIndex) const;
    // Start of the record of slot 0..254 of the channel area, or -1.
    static int SlotRecordOffset(int slot);
    // Whether the slot holds a channel: its RX frequency is there.
    bool HoldsChannel(int groupIndex, int channelIndex) const;
    bool SlotHoldsChannel(int slot) const;
    // Empties the record (a deleted channel: every byte 0).
    void ClearChannelRecord(int groupIndex, int channelIndex);
    void ClearSlotRecord(int slot);
    std::uint8_t ReadRecordByte(int groupIndex, int channelIndex, int field) const;
    void WriteRecordByte(int groupIndex, int channelIndex, int field, std::uint8_t value);
    void WriteFrequency(int groupIndex, int channelIndex, bool receive, const std::string& text);
    std::string ReadFrequency(int groupIndex, int channelIndex, bool receive) const;
    void WriteStepCode(int groupIndex, int channelIndex, bool receive, int value);
    void WriteToneCode(int groupIndex, int channelIndex, bool receive, std::uint8_t code);
    void WriteChannelName(int groupIndex, int channelIndex, const std::string& text);
    std::string ReadChannelName(int groupIndex, int channelIndex) const;
    int TestScanBit(int groupIndex, int channelIndex) const;
    void SetScanBit(int groupIndex, int channelIndex, bool on);
    // The byte and bit of the scan list that hold a global channel index's bit.
    static int ScanListByte(int globalIndex) { return kScanListBitmap + globalIndex / 8; }
    static std::uint8_t ScanListMask(int globalIndex) { return static_cast<std::uint8_t>(0x80 >> (globalIndex % 8)); }
    // The scan-list bit by global channel index 0..254.
    bool TestScanBitGlobal(int globalIndex) const;
    void SetScanBitGlobal(int globalIndex, bool on);

    // --- identity ---------------------------------------------------------
    int ModelCode() const { return image_[kModelByte]; }      // a Model, or what a damaged file holds
    int FirmwareCode() const { return image_[kFirmwareByte]; }

    // --- whole image ------------------------------------------------------
    void ApplyNewDefaults();
    void PrepareForWrite();
    // Clear, defaults, model byte and group 1 "GROUP 1" with 16 slots.
    void MakeNew(int model);

    // --- companions of the image -----------------------------------------
    std::uint8_t radioModel = 0;      // byte 1 of the radio's image, from the alignment read
    std::uint8_t radioFirmware = 0;   // byte 0 of the radio's image, from the alignment read
    std::array<std::uint8_t, kAlignmentSize> alignment{};
    // 1 while the Alignment Window owns the serial link.
    std::atomic<int> alignmentRouting{0};

private:
    static bool InImage(int offset) { return offset >= 0 && offset < kImageSize; }
    std::array<std::uint8_t, kImageSize> image_{};
};

// The one image of the program.
CRadioImage& RadioImage();

// "GROUP 3": the name a group gets when it is made.
std::string NewGroupName(int groupNumber);

}  // namespace k900
