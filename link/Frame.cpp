/*
 * Builds and takes apart frames of the cable protocol. Every builder goes through BuildFrame,
 * which lays out header, data, checksum and end byte. CFrameBuffer collects received bytes until
 * the low length byte says a frame is complete, and ParseFrame then reads its fields back.
 */
#include "Frame.h"

namespace k900 {

namespace {

// Sum of command, addresses and data (frame bytes 3 .. end - 1) modulo 256.
std::uint8_t Checksum(const std::uint8_t* frame, int end)
{
    unsigned sum = 0;
    for (int i = 3; i < end; ++i) sum += frame[i];
    return static_cast<std::uint8_t>(sum & 0xFF);
}

}  // namespace

FrameBytes BuildFrame(std::uint8_t command, int start, int end, const std::uint8_t* data, int count)
{
    // Eight counts the command, four address bytes, checksum, start and end bytes: 32 data bytes
    // give 40, a 42-byte frame.
    const int length = count + 8;
    FrameBytes frame;
    frame.reserve(static_cast<std::size_t>(count) + 10);
    frame.push_back(START_BYTE);
    // The length goes high byte first, while the addresses that follow go low byte first.
    frame.push_back(static_cast<std::uint8_t>(length >> 8));
    frame.push_back(static_cast<std::uint8_t>(length & 0xFF));
    frame.push_back(command);
    frame.push_back(static_cast<std::uint8_t>(start & 0xFF));
    frame.push_back(static_cast<std::uint8_t>((start >> 8) & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(end & 0xFF));
    frame.push_back(static_cast<std::uint8_t>((end >> 8) & 0xFF));
    for (int i = 0; i < count; ++i) frame.push_back(data[i]);
    // Taken before the end byte is added, so it covers indices 3 to the last data byte.
    frame.push_back(Checksum(frame.data(), static_cast<int>(frame.size())));
    frame.push_back(END_BYTE);
    return frame;
}

FrameBytes BuildWriteFrame(const CRadioImage& image, int start, int end)
{
    std::uint8_t data[kMaxFrameData] = {};
    const int count = end - start + 1;
    // A range outside 1..32 bytes yields an empty frame and reads nothing from the image.
    if (count < 1 || count > kMaxFrameData) return {};
    for (int i = 0; i < count; ++i) data[i] = image.ReadByte(start + i);
    return BuildFrame(kCmdData, start, end, data, count);
}

FrameBytes BuildAlignmentWriteFrame(const std::array<std::uint8_t, kAlignmentSize>& block, int first, int last)
{
    const int count = last - first + 1;
    if (first < 0 || last >= kAlignmentSize || count < 1 || count > kMaxFrameData) return {};
    return BuildFrame(kCmdData, kAlignmentAddress + first, kAlignmentAddress + last, block.data() + first, count);
}

FrameBytes BuildRequestFrame(std::uint8_t command, int start, int end)
{
    // One zero byte keeps a request at 1 + 10 = 11 bytes.
    const std::uint8_t filler = 0;
    return BuildFrame(command, start, end, &filler, 1);
}

FrameBytes BuildEndFrame()
{
    return BuildRequestFrame(kCmdEnd, 0, 0);
}

FrameView ParseFrame(const std::uint8_t* frame, int size)
{
    FrameView view;
    if (size >= 4) view.command = frame[3];
    if (size >= 8) {
        view.start = frame[4] | (frame[5] << 8);
        view.end = frame[6] | (frame[7] << 8);
    }
    if (size >= 10) {
        view.data = frame + 8;
        // Data lies between the 8 header bytes and the checksum and end byte; an 11-byte request
        // gives one data byte.
        view.dataSize = size - 10;
        view.checksumOk = Checksum(frame, size - 2) == frame[size - 2];
    }
    return view;
}

// --- receive buffer ----------------------------------------------------------

void CFrameBuffer::Clear()
{
    m_buffer.fill(0);
    m_count = 0;
    m_frameSize = 0;
    m_discard = 0;
}

CFrameBuffer::Result CFrameBuffer::Append(std::uint8_t byte)
{
    if (m_discard > 0) {
        // The last swallowed byte reports Dropped, the ones before it Incomplete.
        if (--m_discard == 0) return Result::Dropped;
        return Result::Incomplete;
    }
    m_buffer[static_cast<std::size_t>(m_count++)] = byte;
    if (m_count < 3) return Result::Incomplete;
    // Only the low length byte is used; the high byte is ignored.
    const int frameSize = m_buffer[2] + 2;
    if (frameSize > kCapacity) {
        // Longer than the buffer: swallow the rest of it.
        m_discard = frameSize - m_count;
        m_count = 0;
        return m_discard == 0 ? Result::Dropped : Result::Incomplete;
    }
    if (m_count < frameSize) return Result::Incomplete;
    if (m_count == frameSize && byte == END_BYTE) {
        m_frameSize = frameSize;
        // Only the count is reset, so the frame stays in m_buffer until the next Append overwrites
        // it.
        m_count = 0;
        return Result::Complete;
    }
    // No end byte where the length says: not a frame.
    m_count = 0;
    return Result::Dropped;
}

}  // namespace k900
