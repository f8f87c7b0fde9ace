#include "RadioSession.h"

#include "Trace.h"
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
constexpr int kAnswerPauseMs = 1;
constexpr int kAlignmentSettleMs = 2000;
constexpr int kBarLeft = 12;
constexpr int kBarRight = 330;

// Image bytes a write clears before it starts.
constexpr int kClearedBeforeWrite = 88;
constexpr int kFlagsByte2 = 2;
constexpr int kFlagsByte89 = 89;

const char* const kConnectionError = "Please check COM port setting and the line condition.";

}  // namespace

std::string PortAccessHint(int error)
{
    if (error != EACCES && error != EPERM) return {};
    return "You have no permission to use this port. Serial ports belong to the dialout group: "
           "add your user to it with\n    sudo usermod -aG dialout $USER\nthen log out and log in again.";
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
        const std::string hint = PortAccessHint(error);
        if (!hint.empty()) text += "\n\n" + hint;
        m_host.ShowError(text, "Error");
        return false;
    }
    m_linkOpen = true;
    return true;
}

void CRadioSession::Begin(Op op, SessionKind kind, int timer)
{
    m_op = op;
    m_kind = kind;
    m_answers = 0;
    m_planned = 0;
    m_timeouts = 0;
    m_pausing = false;
    m_dataWhilePausing = false;
    m_buffer.Clear();
    m_queue.Reset();
    m_host.SetButtonsEnabled(false);
    m_host.StartTimer(timer, op == Op::AlignmentRead ? kAlignmentPauseMs : kFirstAnswerTimeoutMs);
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
    m_image.WriteByte(kClearedBeforeWrite, 0);
    m_image.SetFlag(kFlagsByte2, 0x40, false);
    m_image.SetFlag(kFlagsByte89, 0x01, false);
    for (int g = 1; g <= kGroupCount; ++g) m_image.WriteByte(CRadioImage::GroupEntryOffset(g) + 2, 0);
    Begin(Op::Write, SessionKind::Identify, kAnswerTimer);
    SendFirstFrame();
    return true;
}

bool CRadioSession::StartRead()
{
    if (Running() || !Open()) return false;
    std::memcpy(m_incoming.data(), m_image.ImageData(), kImageSize);
    m_host.SetStatus("Reading...");
    m_host.SetLog("Start to read");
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
    SendFirstFrame();
    return true;
}

// --- frames out --------------------------------------------------------------

void CRadioSession::SendRequest(Block block)
{
    m_request = block;
    m_host.Send(BuildRequestFrame(static_cast<std::uint8_t>(m_kind), block.start, block.end));
}

void CRadioSession::SendWriteBlock(Block block)
{
    if (m_op == Op::AlignmentWrite)
        m_host.Send(BuildAlignmentWriteFrame(m_image.alignment, block.start, block.end));
    else
        m_host.Send(BuildWriteFrame(m_image, block.start, block.end));
}

void CRadioSession::SendFirstFrame()
{
    m_sent = 0;
    switch (m_op) {
    case Op::Write:
        if (m_kind == SessionKind::Identify) SendRequest({0, kIdentifyLast});
        else SendFrameAfter(0);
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
            HandleDropped();
            return;
        }
    }
}

void CRadioSession::HandleDropped()
{
    Trace("Dropped a frame longer than the receive buffer\n");
    if (m_op == Op::AlignmentRead) {
        OnAlignmentReadTimeout();
        return;
    }
    if (m_op == Op::None) {
        m_queue.Reset();
        return;
    }
    // As a wrong frame: the time-out repeats the exchange that is owed.
    m_timeouts = 0;
    CountAnswer();
    m_host.StartTimer(m_op == Op::AlignmentWrite ? kAlignmentTimer : kAnswerTimer, kAnswerTimeoutMs);
    WrongFrame();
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

void CRadioSession::WrongFrame()
{
    Trace("Received the wrong frame\n");
    m_queue.Reset();
}

void CRadioSession::HandleFrame()
{
    const FrameView frame = ParseFrame(m_buffer.Data(), m_buffer.FrameSize());
    if (m_op == Op::None) {
        WrongFrame();
        return;
    }
    // An answer must fit the block that was asked for. During a read, an
    // answer whose address fields name another block is not ours either: one
    // that comes late, after its request was sent again, would otherwise be
    // stored one block further on. Address fields that do not describe the
    // data they carry (a radio that leaves them blank) are not looked at.
    const int requested = m_request.end - m_request.start + 1;
    const bool data = frame.command == kCmdData;
    const bool oversize = data && frame.dataSize > requested && (m_op == Op::Read || m_op == Op::AlignmentRead);
    const bool namesABlock = frame.end - frame.start + 1 == frame.dataSize;
    const bool misplaced = data && m_op == Op::Read && namesABlock &&
                           (frame.start != m_request.start || frame.end != m_request.end);
    if (oversize || misplaced) {
        HandleDropped();
        return;
    }
    m_timeouts = 0;
    CountAnswer();

    if (m_op == Op::AlignmentRead) {
        m_host.StopTimer(kAlignmentTimer);
        if (m_answers <= kAlignmentBlocks) {
            const int at = kBlockSize * (m_answers - 1);
            if (frame.dataSize > 0)
                std::memcpy(m_incomingAlignment.data() + at, frame.data, static_cast<std::size_t>(frame.dataSize));
            m_buffer.Clear();
        } else {
            m_answerModel = m_buffer.Data()[9];
            m_firmwareAnswer = m_buffer.Data()[8];
        }
        Pause(kAlignmentPauseMs);
        return;
    }

    const int timer = m_op == Op::AlignmentWrite ? kAlignmentTimer : kAnswerTimer;
    m_host.StartTimer(timer, kAnswerTimeoutMs);

    if (m_kind == SessionKind::Identify && frame.command == kCmdData) {
        m_answerModel = m_buffer.Data()[9];
        Pause(kAnswerPauseMs);
    } else if (m_op == Op::Write && m_kind == SessionKind::Write && frame.command == kCmdAck) {
        m_buffer.Clear();
        if (m_answers == 1) m_host.AppendLog("\r\nSending data to the transceiver");
        if (m_answers < m_planned) {
            SendFrameAfter(m_answers);
            m_host.ProgressChanged();
        } else {
            m_host.AppendLog("\r\nEnd of writing");
            EndSession();
            Finish(SessionOutcome::Written);
        }
    } else if (m_op == Op::Read && frame.command == kCmdData) {
        if (frame.dataSize > 0)
            std::memcpy(m_incoming.data() + m_request.start, frame.data, static_cast<std::size_t>(frame.dataSize));
        m_buffer.Clear();
        Pause(kAnswerPauseMs);
    } else if (m_op == Op::AlignmentWrite && frame.command == kCmdAck) {
        m_buffer.Clear();
        if (m_answers < kAlignmentBlocks) {
            SendFrameAfter(m_answers);
        } else {
            m_host.Send(BuildEndFrame());
            m_host.StopTimer(kAlignmentTimer);
            m_answers = 0;
            m_queue.Reset();
            m_host.CloseLink();
            m_linkOpen = false;
            Pause(kAlignmentSettleMs);
        }
    } else {
        WrongFrame();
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
    if (m_answerModel != m_image.ReadByte(kModelByte)) {
        m_host.AppendLog("\r\nFail to program. " + ModelSentence(m_answerModel));
        EndSession();
        m_host.ShowError("Please check model information.", "Model Check Error");
        Finish(SessionOutcome::ModelMismatch);
        return;
    }
    m_answers = 0;
    m_kind = SessionKind::Write;
    const int n = m_image.TotalCapacity() % 256;
    m_image.WriteByte(kTotalChannelsByte, static_cast<std::uint8_t>(n));
    m_channelEnd = kChannelArea - 1 + kChannelRecordSize * n;
    m_planned = kWriteHeaderBlocks + kWriteTailBlocks + BlockCount(kChannelArea, m_channelEnd);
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
        Finish(SessionOutcome::ReadRefused);
        return;
    }
    m_image.CopyIn(m_incoming.data(), 0, 0, kImageSize);
    Finish(SessionOutcome::ReadDone);
}

void CRadioSession::ContinueAlignmentRead()
{
    const int k = m_answers;
    if (k <= kAlignmentBlocks) {
        SendFrameAfter(k);
        // A radio that stops answering now ends the read as one that never
        // answered, after the time an answer may take, instead of leaving it
        // waiting for ever.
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

void CRadioSession::OnTimer(int id)
{
    if (id == kPauseTimer) {
        OnPauseOver();
    } else if (id == kAnswerTimer && (m_op == Op::Write || m_op == Op::Read)) {
        OnAnswerTimeout(kAnswerTimer);
    } else if (id == kAlignmentTimer && m_op == Op::AlignmentWrite && m_linkOpen) {
        OnAnswerTimeout(kAlignmentTimer);
    } else if (id == kAlignmentTimer && m_op == Op::AlignmentRead) {
        OnAlignmentReadTimeout();
    }
}

void CRadioSession::OnAnswerTimeout(int timer)
{
    const bool programWindow = m_op != Op::AlignmentWrite;
    m_host.StopTimer(timer);
    ++m_timeouts;
    const int limit = m_answers > 0 ? kRetriesAfterAnswer : kRetriesBeforeFirstAnswer;
    if (m_timeouts > limit) {
        m_timeouts = 0;
        if (programWindow) {
            m_host.AppendLog("\r\nFailed to program");
            m_kind = SessionKind::Idle;
            EndSession();
        } else {
            EndAlignmentWrite();
        }
        m_host.ShowError(kConnectionError, "Connection Error");
        Finish(SessionOutcome::Failed);
        return;
    }
    if (programWindow) {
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

void CRadioSession::OnAlignmentReadTimeout()
{
    m_host.StopTimer(kAlignmentTimer);
    m_kind = SessionKind::Idle;
    EndSession();
    m_host.ShowError(kConnectionError, "Connection Error");
    Finish(SessionOutcome::Failed);
}

// --- the end -------------------------------------------------------------------

void CRadioSession::EndSession()
{
    if (m_linkOpen) m_host.Send(BuildEndFrame());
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
    m_kind = SessionKind::Idle;
    if (m_op == Op::AlignmentWrite) {
        if (m_linkOpen) m_host.Send(BuildEndFrame());
        EndAlignmentWrite();
    } else {
        EndSession();
    }
    Finish(SessionOutcome::Cancelled);
}

void CRadioSession::Finish(SessionOutcome outcome)
{
    m_op = Op::None;
    m_kind = SessionKind::Idle;
    m_host.Finished(outcome);
}

}  // namespace k900
