/*
 * Builds the ledger entry and trace notes for the comparisons made after reading a radio back.
 * VerifyWrite holds the next ledger entry, runs the verify read, then hands the image or null to
 * FinishVerify, which compares, notes the outcome and rewrites the held entry through RecordCheck.
 * AuditDifferences compares a radio with the reference as prepared for a write, and
 * UnknownSettings lists names the reference's catalogue lacks.
 */
#include "Verification.h"

#include "image/Settings.h"
#include "link/RadioSession.h"
#include "link/WriteCheck.h"

namespace k900 {

void RecordCheck(CSessionRecorder& recorder, const char* operation, bool readDone,
                 const std::vector<Difference>& differences)
{
    std::optional<LedgerEntry> entry = recorder.TakeHeldEntry();
    // When no entry was held, nothing goes into the ledger.
    if (!entry) return;
    entry->operation = operation;
    // After a failed read the entry keeps the result the read gave it; only its operation changes.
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
        // The outcome heads the trace lines, above the descriptions of the differences.
        lines.insert(lines.begin(), differences.empty() ? "verified" : "verify failed");
        recorder.Note(lines);
    }
    RecordCheck(recorder, "verify", back != nullptr, differences);
    return differences;
}

VerifyResult VerifyWrite(CSessionRunner& runner, const CRadioImage& sent, CSessionRecorder& recorder)
{
    VerifyResult result;
    CRadioImage back;
    recorder.HoldNextEntry();
    result.read = runner.Run(CSessionRunner::Kind::VerifyRead, &back);
    // back is passed only when the read ended Done, so a failed read is never compared.
    result.differences = FinishVerify(recorder, sent, result.read == CSessionRunner::Result::Done ? &back : nullptr);
    return result;
}

std::vector<Difference> AuditDifferences(const CRadioImage& reference, const CRadioImage& radio,
                                         const std::set<std::string>& ignored)
{
    CRadioImage sent;
    sent.CopyIn(reference.ImageData(), 0, 0, kImageSize);
    // The reference is prepared as a write would send it, on a copy, leaving the reference itself
    // untouched.
    PrepareWriteImage(sent);
    std::vector<Difference> differences;
    for (Difference& d : CompareWritten(sent, radio))
        if (!ignored.count(d.name)) differences.push_back(std::move(d));
    return differences;
}

std::vector<std::string> UnknownSettings(const CRadioImage& reference, const std::set<std::string>& names)
{
    std::set<std::string> known;
    for (const Setting& s : SettingsOf(reference)) known.insert(s.name);
    std::vector<std::string> unknown;
    for (const std::string& name : names)
        if (!known.count(name)) unknown.push_back(name);
    return unknown;
}

}  // namespace k900
