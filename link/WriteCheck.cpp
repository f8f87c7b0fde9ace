#include "WriteCheck.h"

#include "image/HeaderFields.h"

namespace k900 {

namespace {

constexpr int kHeaderLast = 335;
constexpr int kTailFirst = 6711;

}  // namespace

bool WriteSends(int offset, int channelSlots)
{
    if (offset <= 0 || offset >= kImageSize) return false;
    return offset <= kHeaderLast || offset >= kTailFirst || offset < kChannelArea + kChannelRecordSize * channelSlots;
}

std::vector<Difference> CompareWritten(const CRadioImage& sent, const CRadioImage& radio)
{
    // The radio's bytes where the write sends, the sent ones elsewhere: what
    // the write did not send cannot differ.
    CRadioImage held;
    held.CopyIn(sent.ImageData(), 0, 0, kImageSize);
    const int slots = WrittenSlots(sent);
    for (int offset = 0; offset < kImageSize; ++offset)
        if (WriteSends(offset, slots)) held.WriteByte(offset, radio.ReadByte(offset));
    return Compare(sent, held);
}

std::vector<std::string> DescribeWriteDifferences(const std::vector<Difference>& differences)
{
    std::vector<std::string> lines;
    for (const Difference& d : differences) lines.push_back(d.name + ": radio " + d.after + ", sent " + d.before);
    return lines;
}

}  // namespace k900
