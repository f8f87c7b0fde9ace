/*
 * Simulates the serial line between the program's session and a simulated radio responder, with
 * faults picked through an IChoices source that is either random or replayed from a byte buffer.
 * Send echoes each frame to the program and may lose, delay, corrupt or prefix it on its way to
 * the radio. ToProgram does the same, with more kinds of fault, for bytes coming back. Run steps
 * through the scheduled arrivals and timers in virtual milliseconds until the session records an
 * outcome. RunHostileSession builds two differing images, runs one session kind under the bound
 * from SessionTimeBound and checks what each side then holds.
 */
#include "HostileLine.h"

#include "image/Settings.h"

#include <algorithm>

namespace k900::test {

namespace {

// After this long without a byte the radio gives up on a frame in hand.
constexpr long long kFrameGapMs = 100;

}  // namespace

// Returns 0, meaning no fault, unless there is more than one kind and a roll of 0 to 99 falls
// under m_faultPercent. A kind from 1 to kinds - 1 is then picked evenly, so with kinds 5 and 20
// percent, each of faults 1 to 4 has a 5 percent chance.
int CRandomChoices::Fault(int kinds)
{
    if (kinds <= 1 || Any(100) >= m_faultPercent) return 0;
    return 1 + Any(kinds - 1);
}

// Draws evenly from 0 to n - 1. For n of 0 or 1 it returns 0 without drawing, so the generator
// does not advance.
int CRandomChoices::Any(int n)
{
    if (n <= 1) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(m_random);
}

// Each choice over more than one value consumes one byte, reduced modulo n; once the buffer is
// spent, every choice is 0.
int CByteChoices::Any(int n)
{
    if (n <= 1 || m_at >= m_size) return 0;
    return m_data[m_at++] % n;
}

CHostileLine::CHostileLine(CRadioImage& image, IChoices& choices)
    : session(image, queue, *this), m_choices(choices)
{
}

// Until this is called, Send only counts and journals frames, and Run discards bytes bound for the
// program.
int CHostileLine::OpenLink()
{
    m_linkOpen = true;
    return 0;
}

// Empty byte runs are never scheduled. Arrivals due at the same moment are delivered in the order
// they were put here.
void CHostileLine::Put(long long at, bool toRadio, std::vector<std::uint8_t> bytes)
{
    if (!bytes.empty()) m_line.push_back({at, toRadio, std::move(bytes)});
}

// XOR with 1 to 255 always changes the chosen byte, and the vector needs at least one byte.
// bytesChanged lets the caller skip content checks.
void CHostileLine::FlipOne(std::vector<std::uint8_t>& bytes)
{
    bytesChanged = true;
    const int at = m_choices.Any(static_cast<int>(bytes.size()));
    bytes[static_cast<std::size_t>(at)] ^= static_cast<std::uint8_t>(1 + m_choices.Any(255));
}

// Makes one to nine random bytes.
std::vector<std::uint8_t> CHostileLine::Noise()
{
    bytesChanged = true;
    std::vector<std::uint8_t> noise(static_cast<std::size_t>(1 + m_choices.Any(8)));
    for (std::uint8_t& b : noise) b = static_cast<std::uint8_t>(m_choices.Any(256));
    return noise;
}

void CHostileLine::Note(const std::string& text) const
{
    if (journal) journal(std::to_string(now) + " " + text);
}

void CHostileLine::Send(const FrameBytes& frame)
{
    ++framesSent;
    const FrameView v = ParseFrame(frame.data(), static_cast<int>(frame.size()));
    Note("send " + std::to_string(v.command) + " " + std::to_string(v.start) + ".." + std::to_string(v.end));
    // A closed link still counts and journals the frame, but nothing reaches either side.
    if (!m_linkOpen) return;
    // The half-duplex line returns what was sent, whatever becomes of it on
    // the way to the radio.
    ToProgram(frame.data(), static_cast<int>(frame.size()), 0);
    std::vector<std::uint8_t> out(frame.begin(), frame.end());
    // kClean is 0 to match the no-fault result of Fault, and kKinds counts the cases.
    enum { kClean, kLost, kLate, kFlip, kNoise, kKinds };
    const int fault = m_choices.Fault(kKinds);
    if (fault) Note("fault to radio " + std::to_string(fault));
    switch (fault) {
    case kLost:
        return;
    case kLate:
        // A late frame arrives 1 to 1500 ms later and is not also sent now.
        Put(now + 1 + m_choices.Any(1500), true, out);
        return;
    case kFlip:
        FlipOne(out);
        break;
    case kNoise: {
        // The noise goes ahead of the frame in the same arrival.
        std::vector<std::uint8_t> noisy = Noise();
        noisy.insert(noisy.end(), out.begin(), out.end());
        out = noisy;
        break;
    }
    default:
        break;
    }
    Put(now, true, out);
}

void CHostileLine::ToRadio(const FrameBytes& bytes)
{
    // A pause longer than kFrameGapMs since the last bytes sent to the radio makes the responder
    // drop any partial frame.
    if (now - m_lastToRadio > kFrameGapMs) radio.BreakOff();
    m_lastToRadio = now;
    radio.Feed(bytes.data(), static_cast<int>(bytes.size()),
               [this](const std::uint8_t* b, int count, int delayMs, bool answer) {
                   // The responder returns each byte as the line does; this
                   // line has sent the program's copy already.
                   if (answer) ToProgram(b, count, delayMs);
               });
}

// Bytes from the responder are due delayMs from now. Drop and Late replace the normal delivery,
// and Split replaces it with pieces. Flip corrupts the bytes in place, while Noise, Twice and
// Stray add an arrival and still deliver the bytes.
void CHostileLine::ToProgram(const std::uint8_t* bytes, int count, long long delayMs)
{
    std::vector<std::uint8_t> in(bytes, bytes + count);
    const long long at = now + delayMs;
    enum { kClean, kDrop, kLate, kSplit, kFlip, kNoise, kTwice, kStray, kKinds };
    const int fault = m_choices.Fault(kKinds);
    if (fault) Note("fault to program " + std::to_string(fault));
    switch (fault) {
    case kDrop:
        return;
    case kLate:
        // The bytes arrive 900 to 2099 ms late.
        Put(at + 900 + m_choices.Any(1200), false, in);
        return;
    case kSplit: {
        long long t = at;
        std::size_t from = 0;
        while (from < in.size()) {
            // Pieces are 1 to 12 bytes, each due 0 to 29 ms after the one before, so 20 bytes
            // might arrive as 12 then 8.
            const std::size_t n = std::min(in.size() - from, static_cast<std::size_t>(1 + m_choices.Any(12)));
            Put(t, false, std::vector<std::uint8_t>(in.begin() + static_cast<long>(from),
                                                    in.begin() + static_cast<long>(from + n)));
            from += n;
            t += m_choices.Any(30);
        }
        return;
    }
    case kFlip:
        FlipOne(in);
        break;
    case kNoise:
        Put(at, false, Noise());
        break;
    case kTwice:
        // The copy comes 0 to 2499 ms after the first, possibly at the same moment.
        Put(at + m_choices.Any(2500), false, in);
        break;
    case kStray: {
        // An extra request frame for a random image address is due with the real bytes but queued
        // ahead of them.
        const FrameBytes stray = BuildRequestFrame(5, m_choices.Any(kImageSize), 0);
        Put(at, false, std::vector<std::uint8_t>(stray.begin(), stray.end()));
        break;
    }
    default:
        break;
    }
    Put(at, false, in);
}

// Loops until the session sets outcome, then returns true. It returns false when nothing is
// pending or the next event lies beyond limitMs. Virtual time jumps straight to the earliest event
// and never moves back.
bool CHostileLine::Run(long long limitMs)
{
    outcome.reset();
    while (!outcome) {
        long long next = -1;
        for (const Arrival& a : m_line) next = next < 0 ? a.at : std::min(next, a.at);
        for (const auto& t : m_timers) next = next < 0 ? t.second : std::min(next, t.second);
        if (next < 0 || next > limitMs) return false;   // waiting for nothing, or too long
        now = std::max(now, next);

        // Among entries due together, the first in list order is taken.
        const auto arrival = std::find_if(m_line.begin(), m_line.end(), [this](const Arrival& a) { return a.at <= now; });
        const auto timer = std::find_if(m_timers.begin(), m_timers.end(), [this](const auto& t) { return t.second <= now; });
        // A timer and bytes due together come in either order.
        const bool bytesFirst = arrival != m_line.end() && (timer == m_timers.end() || m_choices.Any(2) == 0);
        if (bytesFirst) {
            const Arrival a = *arrival;
            m_line.erase(arrival);
            Note(std::string(a.toRadio ? "to radio " : "to program ") + std::to_string(a.bytes.size()) + " bytes");
            if (a.toRadio) {
                ToRadio(a.bytes);
            } else if (m_linkOpen) {
                // Bytes for the program are queued only while the link is open. A whole arrival is
                // queued before the session is told, once.
                for (std::uint8_t b : a.bytes) queue.PutByte(b);
                session.OnDataArrived();
            }
            continue;
        }
        const int id = timer->first;
        // The timer is erased before OnTimer runs, so any entry the handler adds survives.
        m_timers.erase(timer);
        Note("timer " + std::to_string(id));
        session.OnTimer(id);
    }
    return true;
}

// Fills bytes from the channel area onward with i * 7 + seed, wrapping in a byte, so images made
// with different seeds differ. It then empties every group and hands out n channels in groups of
// up to 200, starting at group 1: 450 gives 200, 200 and 50, and 0 leaves all groups empty.
void MakeTestConfiguration(CRadioImage& image, int model, int n, std::uint8_t seed)
{
    image.MakeNew(model);
    for (int i = kChannelArea; i < kImageSize; ++i) image.WriteByte(i, static_cast<std::uint8_t>(i * 7 + seed));
    for (int g = 1; g <= kGroupCount; ++g) {
        image.SetGroupCapacity(g, 0);
        image.SetGroupUsed(g, 0);
    }
    const int total = n;
    for (int g = 1; n > 0; ++g) {
        const int capacity = std::min(n, 200);
        image.SetGroupCapacity(g, capacity);
        image.SetGroupUsed(g, 1);
        n -= capacity;
    }
    image.WriteByte(kTotalChannelsByte, static_cast<std::uint8_t>(total));
}

// Sets the RX and TX of the first channel to the frequency text through the settings table. It
// then reruns every derived-byte computation so bytes derived from those fields follow.
void MakeOneChannelConfiguration(CRadioImage& image, int model, const std::string& frequency)
{
    MakeNewConfiguration(image, model);
    for (const char* field : {"groups[0].channels[0].rx", "groups[0].channels[0].tx"})
        for (const Setting& setting : SettingsOf(image))
            if (setting.name == field) setting.write(image, frequency);
    for (const DerivedBytes& derived : Derived()) derived.compute(image);
}

long long SessionTimeBound(int planned)
{
    // Time-outs: the count starts again only when a session gets further, at
    // most once an answer, and in the two phases of a write (identification
    // and data) the count may reach the limit before the first answer.
    const long long phases = 2;
    const long long timeouts = (planned + phases) * (kRetriesBeforeFirstAnswer + 1);
    // Every time-out steps back one exchange at most, whose answer comes again.
    const long long answers = planned + phases + timeouts;
    // Between two of these events at most an answer time-out and the pause
    // after an alignment answer; the alignment write settles once at the end.
    const long long longestGap = kAnswerTimeoutMs + 100;
    // With planned 5 and R for kRetriesBeforeFirstAnswer, timeouts is 7(R + 1) and answers is 7 +
    // 7(R + 1). The bound is then (8 + 14(R + 1)) gaps plus 2000 ms.
    return (answers + timeouts + 1) * longestGap + 2000;
}

namespace {

// Compares the inclusive range first..last; an empty range counts as equal.
bool Same(const std::uint8_t* a, const std::uint8_t* b, int first, int last)
{
    return last < first || std::equal(a + first, a + last + 1, b + first);
}

// Gives a fixed count for each session kind, plus, for reads and writes, the blocks covering n
// channel records. Alignment sessions do not depend on n.
int PlannedAnswers(SessionKindUnderTest kind, int n)
{
    const int channelBlocks = BlockCount(kChannelArea, kChannelArea - 1 + kChannelRecordSize * n);
    switch (kind) {
    case SessionKindUnderTest::Write: return 1 + 11 + 91 + channelBlocks;
    case SessionKindUnderTest::Read: return 1 + 11 + 92 + channelBlocks;
    case SessionKindUnderTest::AlignmentRead: return 5;
    case SessionKindUnderTest::AlignmentWrite: return 4;
    }
    return 0;
}

}  // namespace

// Returns an empty string when the session ends as its outcome allows, otherwise the text of the
// first failed check. Seeds 3 and 11 make the program and radio images differ, so a match
// afterwards means bytes did travel.
std::string RunHostileSession(const HostileRun& run, IChoices& choices, SessionOutcome* outcome)
{
    CRadioImage image;
    MakeTestConfiguration(image, run.model, run.channels, 3);
    for (int i = 0; i < kAlignmentSize; ++i) image.alignment[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(3 * i);
    // The program's firmware byte 0x20 differs from the responder's 0x21, so an alignment read has
    // to replace it.
    image.radioFirmware = 0x20;
    image.radioModel = static_cast<std::uint8_t>(run.model);

    CHostileLine line(image, choices);
    line.journal = run.journal;
    // Another model is the next model number, wrapping at kModelCount.
    const int radioModel = run.radioOfAnotherModel ? (run.model + 1) % kModelCount : run.model;
    line.radio.MakeNew(radioModel, 0x21);
    CRadioImage radioImage;
    MakeTestConfiguration(radioImage, radioModel, run.channels, 11);
    // Only the first kImageSize bytes of the responder's memory are replaced; its alignment block
    // is read from after them.
    std::copy_n(radioImage.ImageData(), kImageSize, line.radio.memory.begin());

    bool started = false;
    switch (run.kind) {
    case SessionKindUnderTest::Write: started = line.session.StartWrite(); break;
    case SessionKindUnderTest::Read: started = line.session.StartRead(); break;
    case SessionKindUnderTest::AlignmentRead: started = line.session.StartAlignmentRead(); break;
    case SessionKindUnderTest::AlignmentWrite: started = line.session.StartAlignmentWrite(); break;
    }
    if (!started) return "the session did not start";
    // What the program holds once the session has begun: a write prepares
    // the image before it sends anything.
    CRadioImage before;
    before.CopyIn(image.ImageData(), 0, 0, kImageSize);
    const auto alignmentBefore = image.alignment;
    const auto firmwareBefore = image.radioFirmware;
    const auto modelBefore = image.radioModel;

    const long long bound = SessionTimeBound(PlannedAnswers(run.kind, run.channels));
    if (!line.Run(bound)) return "the session did not end within " + std::to_string(bound) + " ms";
    if (outcome) *outcome = *line.outcome;
    // When the line altered bytes, content checks run only if asked for. The failure branch still
    // always checks that the configuration is untouched.
    const bool checkBytes = run.checkBytesEvenIfChanged || !line.bytesChanged;

    const std::uint8_t* radio = line.radio.memory.data();
    const std::uint8_t* mine = image.ImageData();
    const int channelEnd = kChannelArea - 1 + kChannelRecordSize * run.channels;
    switch (*line.outcome) {
    case SessionOutcome::Written:
        if (checkBytes && run.radioOfAnotherModel) return "written to a radio of another model";
        // Byte 0, and the span from the end of the used channel records up to 6711, are left out
        // of the comparison.
        if (checkBytes && !(Same(radio, mine, 1, channelEnd) && Same(radio, mine, 6711, kImageSize - 1)))
            return "written, but the radio holds other bytes";
        return {};
    case SessionOutcome::ReadDone: {
        // The expected image is the snapshot from the start, with the radio's bytes laid over 0 to
        // at least 351 (further when the channel records end later) and over 6656 to the end.
        std::vector<std::uint8_t> expected(before.ImageData(), before.ImageData() + kImageSize);
        std::copy_n(radio, std::max(352, channelEnd + 1), expected.begin());
        std::copy(radio + 6656, radio + kImageSize, expected.begin() + 6656);
        if (checkBytes && !std::equal(expected.begin(), expected.end(), mine))
            return "read, but the image holds other bytes";
        return {};
    }
    case SessionOutcome::AlignmentRead:
        if (checkBytes && !(std::equal(image.alignment.begin(), image.alignment.end(), radio + kImageSize) &&
                            image.radioModel == radio[kModelByte] && image.radioFirmware == radio[kFirmwareByte]))
            return "alignment read, but the block, model or firmware differ";
        return {};
    case SessionOutcome::AlignmentWritten:
        if (checkBytes && !std::equal(image.alignment.begin(), image.alignment.end(), radio + kImageSize))
            return "alignment written, but the radio holds another block";
        return {};
    // A mismatch is expected only from a radio of another model, and even then it passes through
    // the failure checks.
    case SessionOutcome::ModelMismatch:
        if (checkBytes && !run.radioOfAnotherModel) return "model mismatch with a radio of the same model";
        [[fallthrough]];
    default:
        // Every failure, a mismatch included, must leave the image, alignment, firmware and model
        // exactly as they were once the session began.
        if (!Same(before.ImageData(), mine, 0, kImageSize - 1) || image.alignment != alignmentBefore ||
            image.radioFirmware != firmwareBefore || image.radioModel != modelBefore)
            return "failed, and the configuration changed";
        // For a failed write to a radio of another model, the responder's memory must still equal
        // radioImage, the bytes it was loaded with.
        if (checkBytes && run.kind == SessionKindUnderTest::Write && run.radioOfAnotherModel) {
            // Nothing of the configuration reached a radio of another model.
            if (!Same(radio, radioImage.ImageData(), 0, kImageSize - 1)) return "a radio of another model was changed";
        }
        return {};
    }
}

}  // namespace k900::test
