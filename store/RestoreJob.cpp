/*
 * Queues a job that writes a radio's earlier configuration back into it. It checks that the radio
 * exists, then fetches the hash of the wanted version's image. The job then names that image by
 * hash instead of a reference. Missing rows map to UnknownRadio or UnknownVersion, and other
 * failures map to Store, leaving the store's message in result.error.
 */
#include "RestoreJob.h"

namespace k900 {

RestoreJob AddRestoreJob(CPgStore& store, std::int64_t radio, int version, const std::string& bench)
{
    RestoreJob result;
    RadioInfo info;
    std::vector<std::uint8_t> bytes;
    if (const Lookup found = store.FindRadio(radio, info, result.error); found != Lookup::Found) {
        result.failure = found == Lookup::Missing ? RestoreFailure::UnknownRadio : RestoreFailure::Store;
        return result;
    }
    if (const Lookup found = store.RadioVersion(radio, version, bytes, result.sha256, result.error);
        found != Lookup::Found) {
        result.failure = found == Lookup::Missing ? RestoreFailure::UnknownVersion : RestoreFailure::Store;
        return result;
    }
    // The image is in the store already: the history's versions are images it holds.
    result.job = store.AddJob(0, result.sha256, radio, {}, 0, bench, result.error);
    if (result.job == 0) result.failure = RestoreFailure::Store;
    return result;
}

}  // namespace k900
