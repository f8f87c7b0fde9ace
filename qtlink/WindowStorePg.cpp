/*
 * With libpq, the windows' store is the session store, opened with the same address and news
 * callback.
 */
#include "WindowStore.h"

#include "store/SessionStore.h"

namespace k900 {

std::shared_ptr<IRecordStore> StartWindowStore(const std::string& address,
                                               std::function<void(const std::string&)> onNews)
{
    return StartSessionStore(address, std::move(onNews));
}

}  // namespace k900
