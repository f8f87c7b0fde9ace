/*
 * Turns the session's operation and outcome enums into the short lowercase words that traces and
 * records print; OpName's word heads each trace.
 */
#include "SessionEvents.h"

namespace k900 {

const char* OutcomeName(SessionOutcome outcome)
{
    switch (outcome) {
    case SessionOutcome::Written: return "written";
    case SessionOutcome::ReadDone: return "read";
    case SessionOutcome::AlignmentRead: return "alignment read";
    case SessionOutcome::AlignmentWritten: return "alignment written";
    case SessionOutcome::ReadRefused: return "read refused";
    case SessionOutcome::ModelMismatch: return "model mismatch";
    case SessionOutcome::Failed: return "failed";
    case SessionOutcome::Cancelled: return "cancelled";
    case SessionOutcome::Identified: return "identified";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer, so a
    // record still gets a printable word.
    return "?";
}

const char* OpName(SessionOp op)
{
    switch (op) {
    case SessionOp::Write: return "write";
    case SessionOp::Read: return "read";
    case SessionOp::AlignmentRead: return "align-read";
    case SessionOp::AlignmentWrite: return "align-write";
    case SessionOp::Identify: return "identify";
    }
    return "?";
}

}  // namespace k900
