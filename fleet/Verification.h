// Reading a radio back and comparing it: the verify after a write (and, with
// the fleet, the audit of a radio against a reference). Both are a read into
// an image of their own, then a setting-by-setting comparison; each leaves
// one ledger line with its result instead of the read's own.
#pragma once

#include "image/ConfigText.h"
#include "link/SessionRunner.h"
#include "store/SessionRecorder.h"

#include <set>
#include <string>
#include <vector>

namespace k900 {

// After the read back that checks a write, which ran with the recorder's
// ledger line held (CSessionRecorder::HoldNextEntry): back is what came in, or null
// when the read failed. Compares back with sent (the image as the write sent
// it), notes the outcome in the trace and writes the "verify" ledger line.
std::vector<Difference> FinishVerify(CSessionRecorder& recorder, const CRadioImage& sent, const CRadioImage* back);

struct VerifyResult {
    CSessionRunner::Result read = CSessionRunner::Result::Failed;
    std::vector<Difference> differences;   // sent as "before", the radio's as "after"
};

// After a write on runner: reads the radio back and compares it with sent,
// the image as the write sent it. Its ledger line says "verify"; the
// differences also go into the trace.
VerifyResult VerifyWrite(CSessionRunner& runner, const CRadioImage& sent, CSessionRecorder& recorder);

// The settings of radio that differ from the reference as a write of it
// would have left them, but for those named in ignored. The alignment block
// is no part of a configuration read, so it never differs.
std::vector<Difference> AuditDifferences(const CRadioImage& reference, const CRadioImage& radio,
                                         const std::set<std::string>& ignored);

// Names in names that are no setting of the reference; empty when all are.
std::vector<std::string> UnknownSettings(const CRadioImage& reference, const std::set<std::string>& names);

// The ledger line of a read whose line was held back for a comparison:
// operation "verify" or "audit", result "ok" or "differs" with the settings'
// names, or the read's own failure. Nothing when no session ran (the port did
// not open).
void RecordCheck(CSessionRecorder& recorder, const char* operation, bool readDone,
                 const std::vector<Difference>& differences);

}  // namespace k900
