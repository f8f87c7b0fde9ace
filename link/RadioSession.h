// The radio sessions as one state machine, apart from any window: the write,
// read and alignment-read sessions of the Program Window and the alignment
// write of the Alignment Window. It takes events (data arrived, a timer fired,
// a button) and emits effects through ISessionHost (frames to send, timers,
// log and status texts, progress, messages, the end). It keeps no clock: the
// host runs the timers, so tests drive time by hand.
#pragma once

#include "CommQueue.h"
#include "Frame.h"
#include "SessionEvents.h"
#include "image/RadioImage.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace k900 {

// Timer ids.
constexpr int kPauseTimer = 1;       // "let n ms pass" between an answer and the next frame
constexpr int kAnswerTimer = 11;     // write and read answers: 100 ms, 1000 ms after the first
constexpr int kAlignmentTimer = 13;  // alignment read answers; alignment write answers

constexpr int kFirstAnswerTimeoutMs = 100;
constexpr int kAnswerTimeoutMs = 1000;
constexpr int kRetriesBeforeFirstAnswer = 50;
constexpr int kRetriesAfterAnswer = 5;
constexpr std::uint8_t kMinAlignmentFirmware = 0x19;
constexpr int kIdentifyRetries = 2;   // an identification asks three times, 100 ms each

enum class SessionKind { Idle = -1, Identify = 0, Write = 1, Read = 2 };

class ISessionHost {
public:
    virtual ~ISessionHost() = default;
    // Opens the selected port at 19200 baud; 0 or the errno of the failure.
    virtual int OpenLink() = 0;
    // The port OpenLink opens, for the message when it is refused.
    virtual std::string PortName() const { return {}; }
    virtual void CloseLink() = 0;
    virtual void Send(const FrameBytes& frame) = 0;
    // Starts (or restarts) timer id to fire once after ms.
    virtual void StartTimer(int id, int ms) = 0;
    virtual void StopTimer(int id) = 0;
    virtual void SetLog(const std::string& text) = 0;
    virtual void AppendLog(const std::string& text) = 0;
    virtual void SetStatus(const std::string& text) = 0;
    // A message box with the error icon and OK.
    virtual void ShowError(const std::string& text, const std::string& caption) = 0;
    virtual void SetButtonsEnabled(bool enabled) = 0;
    virtual void ProgressChanged() = 0;
    virtual void Finished(SessionOutcome outcome) = 0;
};

class CRadioSession {
public:
    CRadioSession(CRadioImage& image, CCommQueue& queue, ISessionHost& host);

    // Each returns false when the session did not start (it has said why).
    bool StartWrite();
    bool StartRead();
    // A read into another image, its log added to the window's: the read
    // that checks a write.
    bool StartVerifyRead(CRadioImage& into);
    bool StartAlignmentRead();
    // Refuses firmware below 1.19; then runs prepare (the window applies its
    // adjustments to the block), opens the port and writes the block.
    bool StartAlignmentWrite(const std::function<void()>& prepare = {});
    // Asks the radio who it is and ends with Identified (AnsweredModel and
    // AnsweredFirmware tell), or Failed after three tries of 100 ms, without a
    // message: nobody answering is an answer here. Nothing is written or read.
    bool StartIdentify();

    // The receive thread said that data arrived.
    void OnDataArrived();
    void OnTimer(int id);
    // The window closes: a running session ends first (end frame, port closed).
    void Cancel();

    // Told of every frame and event from now on; nullptr for none.
    void SetObserver(ISessionObserver* observer) { m_observer = observer; }

    bool Running() const { return m_op != Op::None; }
    SessionKind Kind() const { return m_kind; }
    bool AlignmentReading() const { return m_op == Op::AlignmentRead; }
    int AnswerCounter() const { return m_answers; }
    int PlannedCount() const { return m_planned; }
    int ChannelEnd() const { return m_channelEnd; }
    // The right end of the progress bar (12 .. 330) and its colour.
    int ProgressX() const;
    bool ProgressIsWrite() const { return m_op == Op::Write; }
    // The model and firmware bytes of the radio's identification answer in
    // the last write, alignment read or identification; -1 when none came.
    int AnsweredModel() const { return m_identified ? m_answerModel : -1; }
    int AnsweredFirmware() const { return m_identified ? m_firmwareAnswer : -1; }

    static std::string ModelSentence(int model);
    // The last session ended with the radio holding part of what was being
    // written (stopped or cut off after the first block went out).
    bool LeftIncomplete() const { return m_leftIncomplete; }
    // What the radio holds then, as the log says it.
    static const char* IncompleteWriteText();

private:
    enum class Op { None, Write, Read, AlignmentRead, AlignmentWrite, Identify };
    struct Block {
        int start = 0;
        int end = -1;
    };

    bool Open();
    bool StartReadInto(CRadioImage& into, bool verify);
    void Begin(Op op, SessionKind kind, int timer);
    void SendFrame(const FrameBytes& frame);
    void Tell(SessionEvent event) const;
    void TellSending(const std::uint8_t* bytes, int size, int model) const;
    void SendRequest(Block block);
    void SendWriteBlock(Block block);
    void SendFirstFrame();
    void SendFrameAfter(int answers);
    void HandleFrame();
    bool IsOwedAnswer(const FrameView& frame) const;
    void AcceptAnswer(const FrameView& frame);
    void WrongFrame();
    void OnPauseOver();
    void OnAnswerTimeout(int timer);
    int RetryLimit() const;
    void FailAfterRetries();
    void OnAlignmentReadTimeout();
    void ContinueRead();
    void ContinueIdentify();
    void ContinueAlignmentRead();
    void CountAnswer();
    void EndSession();
    void EndAlignmentWrite();
    void CloseDown();
    void Finish(SessionOutcome outcome);
    void Pause(int ms);
    int AnswerTimer() const;
    bool WriteStarted() const;

    CRadioImage& m_image;
    CCommQueue& m_queue;
    ISessionHost& m_host;
    ISessionObserver* m_observer = nullptr;

    Op m_op = Op::None;
    SessionKind m_kind = SessionKind::Idle;
    int m_answers = 0;
    int m_sent = 0;       // the frame last sent follows this many answers
    int m_furthest = 0;   // the most answers this session (or its write phase) has had
    int m_planned = 0;
    int m_channelEnd = 0;
    int m_timeouts = 0;   // time-outs since the session last got further
    bool m_linkOpen = false;
    CFrameBuffer m_buffer;
    Block m_owed;         // radio addresses of the frame last sent, whose answer is owed

    bool m_pausing = false;
    bool m_dataWhilePausing = false;
    std::uint8_t m_answerModel = 0;  // model byte of the identification answer
    std::uint8_t m_firmwareAnswer = 0;
    bool m_identified = false;
    bool m_leftIncomplete = false;
    // Why the session did not succeed, for the records: its Ended event
    // carries them.
    std::vector<std::string> m_endReasons;       // the two above hold this session's answer

    // A read is gathered here and replaces the image only when it is complete
    // and can be a configuration.
    std::array<std::uint8_t, kImageSize> m_incoming{};
    CRadioImage* m_readInto = nullptr;   // where a complete read goes
    std::array<std::uint8_t, kAlignmentSize> m_incomingAlignment{};
};

// What a write does to the configuration before it sends it, all at once:
// the image as a write of it leaves the radio (but for the firmware byte,
// which the radio keeps). The audit compares a radio with a file this way.
void PrepareWriteImage(CRadioImage& image);

// How many blocks of 32 bytes cover first..last.
int BlockCount(int first, int last);

}  // namespace k900
