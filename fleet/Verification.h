// Reading a radio back and comparing it: the verify after a write (and, with
// the fleet, the audit of a radio against a reference). Both are a read into
// an image of their own, then a setting-by-setting comparison; each leaves
// one ledger line with its result instead of the read's own.
#pragma once

#include "image/ConfigText.h"
#include "store/SessionRecorder.h"

#include <vector>

namespace k900 {

// After the read back that checks a write, which ran with the recorder's
// ledger line held (CSessionRecorder::HoldNextEntry): back is what came in, or null
// when the read failed. Compares back with sent (the image as the write sent
// it), notes the outcome in the trace and writes the "verify" ledger line.
std::vector<Difference> FinishVerify(CSessionRecorder& recorder, const CRadioImage& sent, const CRadioImage* back);

// The ledger line of a read whose line was held back for a comparison:
// operation "verify" or "audit", result "ok" or "differs" with the settings'
// names, or the read's own failure. Nothing when no session ran (the port did
// not open).
void RecordCheck(CSessionRecorder& recorder, const char* operation, bool readDone,
                 const std::vector<Difference>& differences);

}  // namespace k900
