#include "RadioResponder.h"

#include "image/ChannelCsv.h"
#include "image/HeaderFields.h"

#include <algorithm>
#include <cassert>

namespace k900 {

namespace {

constexpr std::uint8_t kStrayCommand = 5;   // no command of the protocol
constexpr int kMinFrameLength = 9;           // L of a frame with one data byte
constexpr int kMaxFrameLength = kMaxFrameData + 8;

// Middle of each tuning value's range on the 136~174 MHz models, and the
// 400~470 MHz ones; rows 6 and 7 are not edited and get a slope.
struct AlignmentDefaults {
    std::uint8_t dcs, variation, ctcss100, ctcss173, ctcss225;
    std::uint8_t maxDevN, maxDevS, powerHigh, powerMiddle, powerLow;
};
constexpr AlignmentDefaults kVhf{115, 32, 118, 108, 95, 75, 154, 36, 50, 14};
constexpr AlignmentDefaults kUhf{126, 37, 107, 103, 135, 89, 187, 48, 50, 15};

}  // namespace

CRadioResponder::CRadioResponder()
{
    MakeNew(kQV30DA, 0x19);
}

void CRadioResponder::MakeNew(int model, std::uint8_t firmware)
{
    const bool vhf = model == kQV30DA || model == kQV30DB || model == kQV30NA;
    // A radio that has been programmed once: four channels in group 1, made
    // as the Channel tab makes them (each frequency with its step), so that
    // what is read from it shows, exports and imports as any dealer's file.
    CRadioImage image;
    image.MakeNew(model);
    SetFirmwareCode(image, firmware);
    std::string plan = "Group,Slot,Name,RX\n";
    for (int ch = 0; ch < 4; ++ch)
        plan += "1," + std::to_string(ch + 1) + ",CH " + std::to_string(ch + 1) + "," + (vhf ? "146.0" : "440.0") +
                std::to_string(ch) + "000\n";
    [[maybe_unused]] const std::vector<CsvProblem> problems = ImportChannelsCsv(plan, image);
    assert(problems.empty());
    SetWrittenSlots(image, image.TotalCapacity());
    std::copy_n(image.ImageData(), kImageSize, memory.begin());

    const AlignmentDefaults& d = vhf ? kVhf : kUhf;
    std::uint8_t* block = memory.data() + kImageSize;
    auto row = [&](int r, int middle) {
        // A gentle curve across the 16 points around the middle value.
        for (int p = 0; p < 16; ++p) block[16 * r + p] = static_cast<std::uint8_t>(middle - 8 + p);
    };
    row(0, 60);
    block[1] = d.dcs;
    block[2] = d.variation;
    block[13] = d.ctcss100;
    block[14] = d.ctcss173;
    block[15] = d.ctcss225;
    row(1, d.maxDevS);
    row(2, d.maxDevN);
    row(3, d.powerHigh);
    row(4, model == kQV30NA || model == kQU30NA ? d.powerLow + 6 : d.powerMiddle);
    row(5, d.powerLow);
    row(6, 128);
    row(7, 140);
}

void CRadioResponder::Feed(const std::uint8_t* bytes, int count, const Emit& emit)
{
    if (faults.silent) return;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t b = bytes[i];
        emit(&b, 1, 0, false);
        if (m_count == 0 && b != START_BYTE) continue;
        m_frame[static_cast<std::size_t>(m_count++)] = b;
        if (m_count < 3) continue;
        // No frame of the protocol is longer: this start byte began none.
        if (m_frame[2] < kMinFrameLength || m_frame[2] > kMaxFrameLength) {
            m_count = 0;
            continue;
        }
        const int size = m_frame[2] + 2;
        if (m_count < size) continue;
        if (b == END_BYTE) Answer(m_frame.data(), size, emit);
        m_count = 0;
    }
}

void CRadioResponder::Answer(const std::uint8_t* frame, int size, const Emit& emit)
{
    const FrameView view = ParseFrame(frame, size);
    if (onFrame) onFrame(view);
    if (m_replaying) {
        const auto answers = m_replay.find(++m_replayed);
        if (answers == m_replay.end()) return;
        for (const TracedAnswer& a : answers->second)
            emit(a.bytes.data(), static_cast<int>(a.bytes.size()), a.delayMs, true);
        return;
    }
    if (view.command == kCmdEnd) {
        ++m_endFrames;
        return;
    }
    const int k = ++m_frames;
    if (faults.unplugAfter > 0 && k > faults.unplugAfter) {
        faults.silent = true;
        return;
    }
    const auto instead = faults.replace.find(k);
    if (faults.lost.count(k) || !view.checksumOk) {
        if (instead != faults.replace.end()) emit(instead->second.data(), static_cast<int>(instead->second.size()), 0, true);
        return;
    }
    if (faults.drop.count(k) || faults.unanswered.count(view.start)) return;
    if (const auto strays = faults.strays.find(k); strays != faults.strays.end()) {
        const FrameBytes stray = BuildRequestFrame(kStrayCommand, 0, 0);
        for (int i = 1; i <= strays->second; ++i) emit(stray.data(), static_cast<int>(stray.size()), 10 * i, true);
    }

    FrameBytes answer;
    const bool request = view.command == kCmdIdentify || view.command == kCmdRead;
    const bool write = view.command == kCmdData;
    if ((request && !faults.wrong.count(k)) || (write && faults.wrong.count(k))) {
        const int first = std::clamp(view.start, 0, kMemorySize - 1);
        int last = std::clamp(view.end, first, kMemorySize - 1);
        last = std::min(last, first + kMaxFrameData - 1);
        if (faults.oversize.count(k)) last = std::min(last + 1, kMemorySize - 1);
        const bool blank = faults.blankAddresses;
        answer = BuildFrame(kCmdData, blank ? 0 : view.start, blank ? 0 : view.end, memory.data() + first,
                            last - first + 1);
    } else if (write) {
        const int first = std::clamp(view.start, 0, kMemorySize);
        const int n = std::min(view.dataSize, kMemorySize - first);
        // The firmware version is the radio's own: a configuration written
        // to it does not change it.
        const std::uint8_t firmware = memory[kFirmwareByte];
        std::copy_n(view.data, std::max(n, 0), memory.begin() + first);
        memory[kFirmwareByte] = firmware;
        for (int address : faults.storeWrong)
            if (address >= first && address < first + n) memory[static_cast<std::size_t>(address)] ^= 0x01;
        answer = BuildRequestFrame(kCmdAck, view.start, view.end);
    } else if (request) {
        answer = BuildRequestFrame(kCmdAck, view.start, view.end);
    } else {
        return;   // not a command the radio knows
    }
    if (instead != faults.replace.end()) answer = instead->second;
    if (faults.corrupt.count(k)) answer.back() = 0x00;
    if (faults.badChecksum.count(k)) answer[answer.size() - 3] ^= 0x5A;   // a byte that no longer matches the checksum
    const auto late = faults.lateMs.find(k);
    emit(answer.data(), static_cast<int>(answer.size()), late == faults.lateMs.end() ? 0 : late->second, true);
}

}  // namespace k900
