#include "RadioSession.h"

#include "PortAccess.h"
#include "Trace.h"
#include "image/HeaderFields.h"
#include "image/ImageCheck.h"
#include "image/Models.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace k900 {

namespace {

constexpr int kBlockSize = kMaxFrameData;

// The ranges that sessions move, in blocks of 32 bytes.
constexpr int kWriteHeaderLast = 335;       // header and group table
constexpr int kReadHeaderLast = 351;
constexpr int kWriteTailFirst = 6711;       // DTMF area to the end of the image
constexpr int kReadTailFirst = 6656;
constexpr int kWriteHeaderBlocks = 11;
constexpr int kWriteTailBlocks = 91;
constexpr int kReadHeaderBlocks = 11;
constexpr int kReadTailBlocks = 92;
constexpr int kIdentifyLast = 31;
constexpr int kCountRequestFirst = 128;     // the first read asks for 128..159
constexpr int kCountRequestLast = 159;
constexpr int kAlignmentBlocks = kAlignmentSize / kBlockSize;
constexpr int kAlignmentPauseMs = 100;
// After an answer the next frame goes at the event loop's next turn: the radio
// listens again as soon as its answer has ended, and a pause of a millisecond
// a frame only made a read a few per cent slower than its line. The pause
// stays a timer, so a window still handles its events in between.
constexpr int kAnswerPauseMs = 0;
constexpr int kAlignmentSettleMs = 2000;
constexpr int kBarLeft = 12;
constexpr int kBarRight = 330;

const char* const kConnectionError = "Please check COM port setting and the line condition.";
const char* const kIncompleteWrite =
    "The transceiver now holds an incomplete configuration. Write the configuration again before using it.";
const char* const kIncompleteAlignment =
    "The transceiver now holds an incomplete alignment. Write the alignment again before using it.";

}  // namespace

void PrepareWriteImage(CRadioImage& image)
{
    image.PrepareForWrite();
    ClearWriteMarks(image);
    SetWrittenSlots(image, image.TotalCapacity() % 256);
}

int BlockCount(int first, int last)
{
    return last < first ? 0 : (last - first + kBlockSize) / kBlockSize;
}

namespace {

struct Range {
    int first;
    int last;
};

struct BlockOf {
    int start;
    int end;
};

BlockOf Nth(Range r, int j)
{
    const int start = r.first + kBlockSize * j;
    return {start, std::min(start + kBlockSize - 1, r.last)};
}

}  // namespace

CRadioSession::CRadioSession(CRadioImage& image, CCommQueue& queue, ISessionHost& host)
    : m_image(image), m_queue(queue), m_host(host)
{
}

const char* CRadioSession::IncompleteWriteText()
{
    return kIncompleteWrite;
}

std::string CRadioSession::ModelSentence(int model)
{
    const std::string name = ModelName(model);
    return name.empty() ? std::string() : "The transceiver is " + name + ".";
}

int CRadioSession::ProgressX() const
{
    if (m_answers < 1) return kBarLeft;
    if (m_op == Op::AlignmentRead) return kBarRight;
    if (m_planned <= 0) return kBarLeft;
    return m_answers * kBarRight / m_planned;
}

// --- starting ----------------------------------------------------------------

bool CRadioSession::Open()
{
    if (Running()) return false;
    const int error = m_host.OpenLink();
    if (error != 0) {
        std::string text = "Failed to open COM port.";
        const std::string hint = PortAccessHint(error, m_host.PortName());
        if (!hint.empty()) text += "\n\n" + hint;
        m_host.ShowError(text, "Error");
        return false;
    }
    m_linkOpen = true;
    return true;
}

void CRadioSession::Tell(SessionEvent event) const
{
    if (m_observer) m_observer->OnSessionEvent(event);
}

void CRadioSession::SendFrame(const FrameBytes& frame)
{
    SessionEvent sent;
    sent.type = SessionEvent::Type::Sent;
    sent.bytes = frame.data();
    sent.size = static_cast<int>(frame.size());
    Tell(sent);
    m_host.Send(frame);
}

void CRadioSession::Begin(Op op, SessionKind kind, int timer)
{
    SessionEvent started;
    started.op = op == Op::Write ? SessionOp::Write
                 : op == Op::Read ? SessionOp::Read
                 : op == Op::AlignmentRead ? SessionOp::AlignmentRead
                 : op == Op::Identify      ? SessionOp::Identify
                                           : SessionOp::AlignmentWrite;
    Tell(started);
    m_op = op;
    m_kind = kind;
    m_answers = 0;
    m_furthest = 0;
    m_planned = 0;
    m_timeouts = 0;
    m_pausing = false;
    m_dataWhilePausing = false;
    m_identified = false;
    m_leftIncomplete = false;
    m_endReasons.clear();
    m_buffer.Clear();
    m_queue.Reset();
    m_host.SetButtonsEnabled(false);
    m_host.StartTimer(timer, kFirstAnswerTimeoutMs);
}

bool CRadioSession::StartWrite()
{
    if (Running()) return false;
    if (m_image.HasEmptyGroup() == 100) {
        m_host.ShowError("The empty group exists.", "Error");
        return false;
    }
    m_image.PrepareForWrite();
    if (!Open()) return false;
    m_host.SetStatus("Writing...");
    m_host.SetLog("Start to write");
    ClearWriteMarks(m_image);
    Begin(Op::Write, SessionKind::Identify, kAnswerTimer);
    SendFirstFrame();
    return true;
}

bool CRadioSession::StartRead()
{
    return StartReadInto(m_image, false);
}

bool CRadioSession::StartVerifyRead(CRadioImage& into)
{
    return StartReadInto(into, true);
}

bool CRadioSession::StartReadInto(CRadioImage& into, bool verify)
{
    if (Running() || !Open()) return false;
    m_readInto = &into;
    std::memcpy(m_incoming.data(), into.ImageData(), kImageSize);
    if (verify) {
        m_host.SetStatus("Verifying...");
        m_host.AppendLog("\r\nReading back to verify");
    } else {
        m_host.SetStatus("Reading...");
        m_host.SetLog("Start to read");
    }
    Begin(Op::Read, SessionKind::Read, kAnswerTimer);
    SendFirstFrame();
    return true;
}

bool CRadioSession::StartAlignmentRead()
{
    if (Running() || !Open()) return false;
    m_incomingAlignment = m_image.alignment;
    Begin(Op::AlignmentRead, SessionKind::Read, kAlignmentTimer);
    SendFirstFrame();
    return true;
}

bool CRadioSession::StartAlignmentWrite(const std::function<void()>& prepare)
{
    if (Running()) return false;
    if (m_image.radioFirmware < kMinAlignmentFirmware) {
        m_host.ShowError("Firmware version must be 1.19 or higher.", "Error");
        return false;
    }
    if (prepare) prepare();
    if (!Open()) return false;
    Begin(Op::AlignmentWrite, SessionKind::Write, kAlignmentTimer);
    TellSending(m_image.alignment.data(), kAlignmentSize, m_image.radioModel);
    SendFirstFrame();
    return true;
}

bool CRadioSession::StartIdentify()
{
    if (Running() || !Open()) return false;
    Begin(Op::Identify, SessionKind::Identify, kAnswerTimer);
    SendFirstFrame();
    return true;
}

// --- frames out --------------------------------------------------------------

void CRadioSession::SendRequest(Block block)
{
    m_owed = block;
    SendFrame(BuildRequestFrame(static_cast<std::uint8_t>(m_kind), block.start, block.end));
}

void CRadioSession::SendWriteBlock(Block block)
{
    if (m_op == Op::AlignmentWrite) {
        m_owed = {kAlignmentAddress + block.start, kAlignmentAddress + block.end};
        SendFrame(BuildAlignmentWriteFrame(m_image.alignment, block.start, block.end));
    } else {
        m_owed = block;
        SendFrame(BuildWriteFrame(m_image, block.start, block.end));
    }
}

void CRadioSession::SendFirstFrame()
{
    m_sent = 0;
    switch (m_op) {
    case Op::Write:
        if (m_kind == SessionKind::Identify) SendRequest({0, kIdentifyLast});
        else SendFrameAfter(0);
        break;
    case Op::Identify:
        SendRequest({0, kIdentifyLast});
        break;
    case Op::Read:
    case Op::AlignmentRead:
    case Op::AlignmentWrite:
        SendFrameAfter(0);
        break;
    case Op::None:
        break;
    }
}

// The frame that follows the given number of answers.
void CRadioSession::SendFrameAfter(int c)
{
    m_sent = c;
    auto block = [](Range r, int j) {
        const BlockOf b = Nth(r, j);
        return Block{b.start, b.end};
    };
    const Range channels{kChannelArea, m_channelEnd};
    switch (m_op) {
    case Op::Write:
        if (m_kind != SessionKind::Write) return;
        if (c < kWriteHeaderBlocks) SendWriteBlock(block({0, kWriteHeaderLast}, c));
        else if (c < kWriteHeaderBlocks + kWriteTailBlocks)
            SendWriteBlock(block({kWriteTailFirst, kImageSize - 1}, c - kWriteHeaderBlocks));
        else SendWriteBlock(block(channels, c - kWriteHeaderBlocks - kWriteTailBlocks));
        break;
    case Op::Read:
        if (c == 0) SendRequest({kCountRequestFirst, kCountRequestLast});
        else if (c <= kReadHeaderBlocks) SendRequest(block({0, kReadHeaderLast}, c - 1));
        else if (c <= kReadHeaderBlocks + kReadTailBlocks)
            SendRequest(block({kReadTailFirst, kImageSize - 1}, c - 1 - kReadHeaderBlocks));
        else SendRequest(block(channels, c - 1 - kReadHeaderBlocks - kReadTailBlocks));
        break;
    case Op::AlignmentRead:
        if (c < kAlignmentBlocks) SendRequest(block({kAlignmentAddress, kAlignmentLastAddress}, c));
        else SendRequest({0, kIdentifyLast});
        break;
    case Op::AlignmentWrite:
        SendWriteBlock(block({0, kAlignmentSize - 1}, c));
        break;
    case Op::Identify:
    case Op::None:
        break;
    }
}

// --- frames in ---------------------------------------------------------------

void CRadioSession::OnDataArrived()
{
    if (m_pausing) {
        m_dataWhilePausing = true;
        return;
    }
    int available = m_queue.Count();
    std::uint8_t b = 0;
    while (available-- > 0 && m_queue.GetByte(b)) {
        switch (m_buffer.Append(b)) {
        case CFrameBuffer::Result::Incomplete:
            continue;
        case CFrameBuffer::Result::Complete:
            HandleFrame();
            return;
        case CFrameBuffer::Result::Dropped:
            Trace("Dropped a frame longer than the receive buffer\n");
            Tell({SessionEvent::Type::Dropped});
            WrongFrame();
            return;
        }
    }
}

// Any frame that comes in counts as the answer to the frame last sent, so a
// wrong one leaves the counter where the time-out steps back to the owed
// exchange. Counting each frame instead would let two wrong frames, or a wrong
// one followed by the real answer, skip blocks that were never sent or asked
// for, and a read would end with the old bytes in them.
void CRadioSession::CountAnswer()
{
    m_answers = m_sent + 1;
}

// A frame that is not the answer owed: dropped, and the queue starts over.
// It neither restarts the answer timer nor the retry count, so no stream of
// wrong frames can keep a session from its time-out, and the time-out sends
// again the frame that is owed.
void CRadioSession::WrongFrame()
{
    Trace("Received the wrong frame\n");
    m_buffer.Clear();
    m_queue.Reset();
    if (m_op != Op::None) CountAnswer();
}

// Whether the frame is the answer to the frame last sent:
// - a data answer must carry exactly the bytes asked for, under a checksum
//   that matches them; where its address fields describe the data (not
//   blank), they must name the range asked for, so that an answer that comes
//   late, after its request was sent again, is not stored one block on;
// - an acknowledge, where the radio fills its address fields, must name the
//   block just sent under a matching checksum, so that a late acknowledge of
//   an earlier block never moves a write past a block the radio did not get.
// A sound radio answers every frame this way; anything else is a wrong frame.
bool CRadioSession::IsOwedAnswer(const FrameView& frame) const
{
    const bool blankAddresses = frame.start == 0 && frame.end == 0;
    const bool namesOwed = frame.start == m_owed.start && frame.end == m_owed.end;
    const bool wantsData = m_op == Op::Read || m_op == Op::AlignmentRead || m_op == Op::Identify ||
                           (m_op == Op::Write && m_kind == SessionKind::Identify);
    if (wantsData) {
        if (frame.command != kCmdData || !frame.checksumOk) return false;
        if (frame.dataSize != m_owed.end - m_owed.start + 1) return false;
        const bool describesData = frame.end - frame.start + 1 == frame.dataSize;
        return blankAddresses || !describesData || namesOwed;
    }
    if (frame.command != kCmdAck) return false;
    return blankAddresses || (namesOwed && frame.checksumOk);
}

void CRadioSession::HandleFrame()
{
    // The frame is taken out of the receive buffer, which starts over now.
    std::array<std::uint8_t, CFrameBuffer::kCapacity> bytes{};
    const int size = m_buffer.FrameSize();
    std::copy_n(m_buffer.Data(), size, bytes.begin());
    m_buffer.Clear();
    const FrameView frame = ParseFrame(bytes.data(), size);
    SessionEvent received;
    received.type = SessionEvent::Type::Received;
    received.bytes = bytes.data();
    received.size = size;
    received.accepted = m_op != Op::None && IsOwedAnswer(frame);
    Tell(received);
    if (!received.accepted) {
        WrongFrame();
        return;
    }
    CountAnswer();
    if (m_answers > m_furthest) {
        m_furthest = m_answers;
        m_timeouts = 0;
    }
    AcceptAnswer(frame);
}

void CRadioSession::AcceptAnswer(const FrameView& frame)
{
    const auto store = [&frame](std::uint8_t* to) {
        std::memcpy(to, frame.data, static_cast<std::size_t>(frame.dataSize));
    };
    if (m_op == Op::AlignmentRead) {
        m_host.StopTimer(kAlignmentTimer);
        if (m_answers <= kAlignmentBlocks) {
            store(m_incomingAlignment.data() + (m_owed.start - kAlignmentAddress));
        } else {
            m_firmwareAnswer = frame.data[kFirmwareByte];
            m_answerModel = frame.data[kModelByte];
            m_identified = true;
        }
        Pause(kAlignmentPauseMs);
        return;
    }
    if (m_op == Op::Identify) {
        m_firmwareAnswer = frame.data[kFirmwareByte];
        m_answerModel = frame.data[kModelByte];
        m_identified = true;
        m_kind = SessionKind::Idle;
        EndSession();
        Finish(SessionOutcome::Identified);
        return;
    }

    m_host.StartTimer(AnswerTimer(), kAnswerTimeoutMs);
    switch (m_op) {
    case Op::Write:
        if (m_kind == SessionKind::Identify) {
            m_answerModel = frame.data[kModelByte];
            m_firmwareAnswer = frame.data[kFirmwareByte];
            m_identified = true;
            Pause(kAnswerPauseMs);
            return;
        }
        if (m_answers == 1) m_host.AppendLog("\r\nSending data to the transceiver");
        if (m_answers < m_planned) {
            SendFrameAfter(m_answers);
            m_host.ProgressChanged();
        } else {
            m_host.AppendLog("\r\nEnd of writing");
            EndSession();
            Finish(SessionOutcome::Written);
        }
        return;
    case Op::Read:
        store(m_incoming.data() + m_owed.start);
        Pause(kAnswerPauseMs);
        return;
    case Op::AlignmentWrite:
        if (m_answers < kAlignmentBlocks) {
            SendFrameAfter(m_answers);
            return;
        }
        SendFrame(BuildEndFrame());
        m_host.StopTimer(kAlignmentTimer);
        m_answers = 0;
        m_queue.Reset();
        m_host.CloseLink();
        m_linkOpen = false;
        Pause(kAlignmentSettleMs);
        return;
    case Op::AlignmentRead:
    case Op::Identify:
    case Op::None:
        return;
    }
}

// --- after the pause -----------------------------------------------------------

void CRadioSession::Pause(int ms)
{
    m_pausing = true;
    m_host.StartTimer(kPauseTimer, ms);
}

void CRadioSession::OnPauseOver()
{
    if (!m_pausing) return;
    m_pausing = false;
    switch (m_op) {
    case Op::Write:
        ContinueIdentify();
        break;
    case Op::Read:
        ContinueRead();
        break;
    case Op::AlignmentRead:
        ContinueAlignmentRead();
        break;
    case Op::AlignmentWrite:
        m_host.SetButtonsEnabled(true);
        Finish(SessionOutcome::AlignmentWritten);
        break;
    case Op::Identify:
    case Op::None:
        break;
    }
    if (m_dataWhilePausing && Running()) {
        m_dataWhilePausing = false;
        OnDataArrived();
    }
}

void CRadioSession::ContinueIdentify()
{
    if (m_answerModel != m_image.ModelCode()) {
        m_host.AppendLog("\r\nFail to program. " + ModelSentence(m_answerModel));
        EndSession();
        m_host.ShowError("Please check model information.", "Model Check Error");
        const auto name = [](int model) {
            const std::string known = ModelName(model);
            return known.empty() ? "radio of model byte " + std::to_string(model) : known;
        };
        m_endReasons = {"the radio is a " + name(m_answerModel) + ", the configuration is for a " +
                        name(m_image.ModelCode())};
        Finish(SessionOutcome::ModelMismatch);
        return;
    }
    m_answers = 0;
    m_furthest = 0;
    m_timeouts = 0;
    m_kind = SessionKind::Write;
    SetWrittenSlots(m_image, m_image.TotalCapacity() % 256);
    const int n = WrittenSlots(m_image);
    m_channelEnd = kChannelArea - 1 + kChannelRecordSize * n;
    m_planned = kWriteHeaderBlocks + kWriteTailBlocks + BlockCount(kChannelArea, m_channelEnd);
    TellSending(m_image.ImageData(), kImageSize, m_image.ModelCode());
    SendFrameAfter(0);
}

void CRadioSession::ContinueRead()
{
    const int k = m_answers;
    if (k == 1) {
        const int n = m_incoming[kTotalChannelsByte];
        m_channelEnd = kChannelArea - 1 + kChannelRecordSize * n;
        m_planned = 1 + kReadHeaderBlocks + kReadTailBlocks + BlockCount(kChannelArea, m_channelEnd);
        m_host.AppendLog("\r\nReceiving data from the transceiver");
    }
    if (k < m_planned) {
        SendFrameAfter(k);
        m_host.ProgressChanged();
        return;
    }
    m_host.AppendLog("\r\nEnd of reading");
    m_host.ProgressChanged();
    EndSession();
    const ImageCheck check = CheckImage(m_incoming.data(), m_incoming.size());
    if (!check) {
        m_host.ShowError("The transceiver's data were not taken over.\n\n" + DescribeImageProblem(check), "Error");
        m_endReasons = {DescribeImageProblem(check)};
        Finish(SessionOutcome::ReadRefused);
        return;
    }
    m_readInto->CopyIn(m_incoming.data(), 0, 0, kImageSize);
    Finish(SessionOutcome::ReadDone);
}

void CRadioSession::ContinueAlignmentRead()
{
    const int k = m_answers;
    if (k <= kAlignmentBlocks) {
        SendFrameAfter(k);
        // After the first answer a lost one is asked for again, as in a read.
        m_host.StartTimer(kAlignmentTimer, kAnswerTimeoutMs);
        m_host.ProgressChanged();
        return;
    }
    m_image.alignment = m_incomingAlignment;
    m_image.radioFirmware = m_firmwareAnswer;
    m_image.radioModel = m_answerModel;
    m_kind = SessionKind::Idle;
    EndSession();
    Finish(SessionOutcome::AlignmentRead);
}

// --- time-outs -----------------------------------------------------------------

int CRadioSession::AnswerTimer() const
{
    return m_op == Op::AlignmentRead || m_op == Op::AlignmentWrite ? kAlignmentTimer : kAnswerTimer;
}

void CRadioSession::OnTimer(int id)
{
    if (id == kPauseTimer) {
        OnPauseOver();
    } else if (id == kAnswerTimer && (m_op == Op::Write || m_op == Op::Read || m_op == Op::Identify)) {
        OnAnswerTimeout(kAnswerTimer);
    } else if (id == kAlignmentTimer && m_linkOpen && (m_op == Op::AlignmentWrite || m_op == Op::AlignmentRead)) {
        OnAnswerTimeout(kAlignmentTimer);
    }
}

// How many time-outs in a row a session takes before it gives up. The count
// starts again only when the session gets further than it has been, so a
// block that is never answered (whose previous block is answered every time
// the session steps back to it) cannot keep a session going for ever. The
// alignment sessions give up at the first time-out while nothing came back.
int CRadioSession::RetryLimit() const
{
    if (m_op == Op::Identify) return kIdentifyRetries;
    if (m_answers > 0) return kRetriesAfterAnswer;
    const bool alignment = m_op == Op::AlignmentRead || m_op == Op::AlignmentWrite;
    return alignment ? 0 : kRetriesBeforeFirstAnswer;
}

void CRadioSession::OnAnswerTimeout(int timer)
{
    m_host.StopTimer(timer);
    ++m_timeouts;
    SessionEvent timeout;
    timeout.type = SessionEvent::Type::Timeout;
    timeout.count = m_timeouts;
    timeout.last = m_timeouts > RetryLimit();
    Tell(timeout);
    if (timeout.last) {
        FailAfterRetries();
        return;
    }
    if (m_op != Op::AlignmentWrite && m_op != Op::Identify) {
        if (m_timeouts >= 2) m_host.AppendLog(".");
        else m_host.AppendLog(m_answers == 0 ? "\r\nConnecting.." : "\r\nRetry..");
    }
    m_buffer.Clear();
    m_queue.Reset();
    m_pausing = false;
    m_host.StopTimer(kPauseTimer);
    if (m_answers == 0) {
        m_host.StartTimer(timer, kFirstAnswerTimeoutMs);
        SendFirstFrame();
    } else {
        m_host.StartTimer(timer, kAnswerTimeoutMs);
        --m_answers;
        SendFrameAfter(m_answers);
    }
}

void CRadioSession::FailAfterRetries()
{
    m_timeouts = 0;
    std::string text = kConnectionError;
    m_endReasons = {m_answers == 0 && !m_identified ? "no answer from the radio" : "the radio stopped answering"};
    switch (m_op) {
    case Op::AlignmentRead:
        OnAlignmentReadTimeout();
        return;
    case Op::Identify:
        m_kind = SessionKind::Idle;
        EndSession();
        Finish(SessionOutcome::Failed);
        return;
    case Op::AlignmentWrite:
        if (m_furthest > 0) {
            text += std::string("\n\n") + kIncompleteAlignment;
            m_leftIncomplete = true;
            m_endReasons.push_back(kIncompleteAlignment);
        }
        EndAlignmentWrite();
        break;
    default: {
        const bool incomplete = WriteStarted();
        m_host.AppendLog("\r\nFailed to program");
        if (incomplete) {
            m_host.AppendLog(std::string("\r\n") + kIncompleteWrite);
            text += std::string("\n\n") + kIncompleteWrite;
            m_leftIncomplete = true;
            m_endReasons.push_back(kIncompleteWrite);
        }
        m_kind = SessionKind::Idle;
        EndSession();
        break;
    }
    }
    m_host.ShowError(text, "Connection Error");
    Finish(SessionOutcome::Failed);
}

// Whether blocks of the configuration went to the radio: a write that ends
// now leaves the radio with part of the new configuration.
bool CRadioSession::WriteStarted() const
{
    return m_op == Op::Write && m_kind == SessionKind::Write;
}

void CRadioSession::OnAlignmentReadTimeout()
{
    m_host.StopTimer(kAlignmentTimer);
    m_kind = SessionKind::Idle;
    EndSession();
    m_endReasons = {"no answer from the radio"};
    m_host.ShowError(kConnectionError, "Connection Error");
    Finish(SessionOutcome::Failed);
}

// --- the end -------------------------------------------------------------------

void CRadioSession::EndSession()
{
    if (m_linkOpen) SendFrame(BuildEndFrame());
    CloseDown();
    m_planned = 0;
    m_host.SetStatus("Ready");
    m_host.ProgressChanged();
}

// The alignment write gives up without an end frame, as after a first frame
// that was never answered.
void CRadioSession::EndAlignmentWrite()
{
    CloseDown();
}

void CRadioSession::CloseDown()
{
    m_host.StopTimer(kAnswerTimer);
    m_host.StopTimer(kAlignmentTimer);
    m_host.StopTimer(kPauseTimer);
    m_pausing = false;
    m_answers = 0;
    m_buffer.Clear();
    m_queue.Reset();
    if (m_linkOpen) m_host.CloseLink();
    m_linkOpen = false;
    m_host.SetButtonsEnabled(true);
}

void CRadioSession::Cancel()
{
    if (!Running()) return;
    m_endReasons = {"stopped before the end"};
    if (WriteStarted()) {
        m_host.AppendLog(std::string("\r\n") + kIncompleteWrite);
        m_leftIncomplete = true;
        m_endReasons.push_back(kIncompleteWrite);
    } else if (m_op == Op::AlignmentWrite && m_furthest > 0) {
        m_leftIncomplete = true;
        m_endReasons.push_back(kIncompleteAlignment);
    }
    m_kind = SessionKind::Idle;
    if (m_op == Op::AlignmentWrite) {
        if (m_linkOpen) SendFrame(BuildEndFrame());
        EndAlignmentWrite();
    } else {
        EndSession();
    }
    Finish(SessionOutcome::Cancelled);
}

void CRadioSession::TellSending(const std::uint8_t* bytes, int size, int model) const
{
    SessionEvent sending;
    sending.type = SessionEvent::Type::Sending;
    sending.bytes = bytes;
    sending.size = size;
    sending.model = model;
    Tell(sending);
}

void CRadioSession::Finish(SessionOutcome outcome)
{
    SessionEvent ended;
    ended.type = SessionEvent::Type::Ended;
    ended.outcome = outcome;
    ended.reasons = &m_endReasons;
    if (outcome == SessionOutcome::ReadDone) {
        ended.bytes = m_readInto->ImageData();
        ended.size = kImageSize;
        ended.model = m_readInto->ModelCode();
        ended.firmware = m_readInto->FirmwareCode();
    } else if (outcome == SessionOutcome::AlignmentRead) {
        ended.bytes = m_image.alignment.data();
        ended.size = kAlignmentSize;
        ended.model = m_image.radioModel;
    }
    // Who the radio was, for the records of sessions that move no image back.
    if (outcome == SessionOutcome::ReadDone) {
        // the image read names it
    } else if (m_op == Op::AlignmentWrite) {
        ended.model = m_image.radioModel;
        ended.firmware = m_image.radioFirmware;
    } else if (m_identified) {
        if (ended.model < 0) ended.model = m_answerModel;
        ended.firmware = m_firmwareAnswer;
    }
    Tell(ended);
    m_op = Op::None;
    m_kind = SessionKind::Idle;
    m_host.Finished(outcome);
}

}  // namespace k900
