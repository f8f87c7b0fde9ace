// What a radio session does, as it happens, for whoever keeps a record of it
// (the trace of the line, the backups): frames out and in, time-outs, wrong
// frames, the end. The session has no clock; the observer keeps the time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace k900 {

// Identify: the radio is only asked who it is (the fleet's repeat mode waits
// with it for a radio to come and to go).
enum class SessionOp { Write, Read, AlignmentRead, AlignmentWrite, Identify };

enum class SessionOutcome {
    Written,           // the whole image went to the radio
    ReadDone,          // the radio's image replaced the program's
    AlignmentRead,     // alignment block, model and firmware are in the image
    AlignmentWritten,  // the alignment block went to the radio
    ReadRefused,       // a complete read whose bytes cannot be a configuration
    ModelMismatch,
    Failed,            // no answer after the retries
    Cancelled,         // the window closed while the session ran
    Identified,        // a radio answered who it is
};

// "Written", "Failed", ... for records.
const char* OutcomeName(SessionOutcome outcome);
const char* OpName(SessionOp op);

struct SessionEvent {
    enum class Type {
        Started,     // op
        Sent,        // bytes: a whole frame
        Received,    // bytes: a whole frame; accepted: it was the answer owed
        Dropped,     // a frame longer than the receive buffer was swallowed
        Timeout,     // count: time-outs since the session last got further; last: it gives up
        Sending,     // a write is about to send: bytes are what it sends (image or alignment block)
        Ended,       // outcome; after a read, bytes are what came in (image or alignment block)
    };
    Type type = Type::Started;
    SessionOp op = SessionOp::Read;
    const std::uint8_t* bytes = nullptr;
    int size = 0;
    bool accepted = false;
    int count = 0;
    bool last = false;
    SessionOutcome outcome = SessionOutcome::Failed;
    int model = -1;   // Sending, Ended: the model byte of the configuration or radio the bytes belong to
    int firmware = -1;   // Ended: the radio's firmware byte, where the session learnt it
    // Ended: why the session did not succeed ("no answer from the radio", ...); null or empty when it did.
    const std::vector<std::string>* reasons = nullptr;
};

class ISessionObserver {
public:
    virtual ~ISessionObserver() = default;
    virtual void OnSessionEvent(const SessionEvent& event) = 0;
};

}  // namespace k900
