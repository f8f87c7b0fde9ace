#include "Verification.h"

#include "link/WriteCheck.h"

namespace k900 {

void RecordCheck(CSessionRecorder& recorder, const char* operation, bool readDone,
                 const std::vector<Difference>& differences)
{
    std::optional<LedgerEntry> entry = recorder.TakeHeldEntry();
    if (!entry) return;
    entry->operation = operation;
    if (readDone) {
        entry->result = differences.empty() ? "ok" : "differs";
        for (const Difference& d : differences) entry->details.push_back(d.name);
    }
    recorder.AddToLedger(*entry);
}

std::vector<Difference> FinishVerify(CSessionRecorder& recorder, const CRadioImage& sent, const CRadioImage* back)
{
    std::vector<Difference> differences;
    if (back) {
        differences = CompareWritten(sent, *back);
        std::vector<std::string> lines = DescribeWriteDifferences(differences);
        lines.insert(lines.begin(), differences.empty() ? "verified" : "verify failed");
        recorder.Note(lines);
    }
    RecordCheck(recorder, "verify", back != nullptr, differences);
    return differences;
}

}  // namespace k900
