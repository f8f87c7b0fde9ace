// The frames of the cable protocol, in one place:
//   C9, length high, length low, command, start (low, high), end (low, high),
//   data, checksum, BC
// L = data bytes + 8 counts every byte except the two length bytes; the
// checksum is the sum of command, addresses and data modulo 256.
#pragma once

#include "image/RadioImage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace k900 {

constexpr std::uint8_t START_BYTE = 0xC9;
constexpr std::uint8_t END_BYTE = 0xBC;

constexpr int kMaxFrameData = 32;
constexpr int kMaxFrameSize = kMaxFrameData + 10;   // 42
constexpr int kRequestFrameSize = 11;

// Radio addresses of the alignment block, beside the 9600-byte image.
constexpr int kAlignmentAddress = kImageSize;                          // 9600
constexpr int kAlignmentLastAddress = kImageSize + kAlignmentSize - 1; // 9727

enum FrameCommand : std::uint8_t {
    kCmdIdentify = 0,
    kCmdData = 1,
    kCmdRead = 2,
    kCmdAck = 3,
    kCmdEnd = 7,
};

using FrameBytes = std::vector<std::uint8_t>;

// Any frame: command, range and data (data may be empty for none).
FrameBytes BuildFrame(std::uint8_t command, int start, int end, const std::uint8_t* data, int count);
// Write frame for image offsets start..end (1..32 bytes).
FrameBytes BuildWriteFrame(const CRadioImage& image, int start, int end);
// Write frame for bytes of the alignment block, to radio addresses 9600 + first ..
FrameBytes BuildAlignmentWriteFrame(const std::array<std::uint8_t, kAlignmentSize>& block, int first, int last);
// Request (command 0 or 2) for start..end: 11 bytes with one filler data byte.
FrameBytes BuildRequestFrame(std::uint8_t command, int start, int end);
// End of session: C9 00 09 07 00 00 00 00 00 07 BC.
FrameBytes BuildEndFrame();

// A frame taken apart.
struct FrameView {
    std::uint8_t command = 0;
    int start = 0;
    int end = 0;
    const std::uint8_t* data = nullptr;
    int dataSize = 0;
    bool checksumOk = false;   // the checksum byte is the sum of command, addresses and data
};
// frame must be a whole frame (as the receive buffer delivers it).
FrameView ParseFrame(const std::uint8_t* frame, int size);

// The window's receive buffer: bytes taken from the receive queue are put
// together here until a frame is complete. A frame that would not fit in the
// buffer is swallowed to its end and reported as dropped.
class CFrameBuffer {
public:
    static constexpr int kCapacity = 128;
    enum class Result { Incomplete, Complete, Dropped };

    Result Append(std::uint8_t byte);
    void Clear();
    int Count() const { return m_count; }
    const std::uint8_t* Data() const { return m_buffer.data(); }
    // The last complete frame stays readable until Clear or the next Append.
    int FrameSize() const { return m_frameSize; }

private:
    std::array<std::uint8_t, kCapacity> m_buffer{};
    int m_count = 0;       // bytes of the frame being put together
    int m_frameSize = 0;
    int m_discard = 0;     // bytes still to swallow of an oversize frame
};

}  // namespace k900
