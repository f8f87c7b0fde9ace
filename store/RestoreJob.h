// Putting a radio back to a configuration it once held: a job that writes
// that image into that radio when a bench next sees it. k900 radio restore
// and the Fleet window both add it here.
#pragma once

#include "PgStore.h"

namespace k900 {

enum class RestoreFailure {
    None,
    UnknownRadio,     // no such radio in the store
    UnknownVersion,   // the radio never held a configuration of that number
    Store,            // the store failed
};

struct RestoreJob {
    std::int64_t job = 0;   // the job added; 0 when none was
    std::string sha256;     // of the image it writes back
    RestoreFailure failure = RestoreFailure::None;
    std::string error;
};

// The radio's configuration number version (as its history numbers them)
// back into it, on that bench (empty: any bench).
RestoreJob AddRestoreJob(CPgStore& store, std::int64_t radio, int version, const std::string& bench);

}  // namespace k900
