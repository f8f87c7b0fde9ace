// The local files: sessions are lines of the ledger file, as they always were.
#include "RecordStore.h"

#include <cstdio>
#include <random>

namespace k900 {

namespace {

class CLocalStore : public IRecordStore {
public:
    // An empty path falls back to LedgerPath(), so MakeLocalStore given an empty path writes to
    // the usual ledger file.
    explicit CLocalStore(std::filesystem::path path) : m_path(path.empty() ? LedgerPath() : std::move(path)) {}

    std::string Record(const SessionRecord& record) override { return AppendLedger(m_path, record.entry); }

    bool ReadLedger(const LedgerFilter& filter, std::vector<LedgerEntry>& entries, int& skipped,
                    std::string& error) override
    {
        return k900::ReadLedger(m_path, filter, entries, skipped, error);
    }

    std::string Name() const override { return "local files (" + m_path.string() + ")"; }

private:
    std::filesystem::path m_path;
};

}  // namespace

std::unique_ptr<IRecordStore> MakeLocalStore(const std::filesystem::path& ledgerPath)
{
    return std::make_unique<CLocalStore>(ledgerPath);
}

std::string NewSessionId()
{
    std::random_device random;
    char text[33];
    // Four 32-bit draws, each printed as exactly eight hex digits; the size of 9 leaves room for
    // snprintf's terminator, which the next draw overwrites, so the last one ends the 32-character
    // id at text[32].
    for (int i = 0; i < 4; ++i) std::snprintf(text + i * 8, 9, "%08x", static_cast<unsigned>(random()));
    return text;
}

}  // namespace k900
