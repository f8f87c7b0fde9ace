// A program built without libpq: a store set in the settings is said once,
// and the sessions keep to the local files.
#include "WindowStore.h"

namespace k900 {

std::shared_ptr<IRecordStore> StartWindowStore(const std::string&, std::function<void(const std::string&)> onNews)
{
    onNews("This program was built without PostgreSQL support (libpq): its sessions are recorded in the local "
           "files only. Set the store to \"local\" to leave it so.");
    return nullptr;
}

}  // namespace k900
