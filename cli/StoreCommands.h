// What the commands on the shared store share.
#pragma once

#include "SharedStore.h"

#include "store/Outbox.h"
#include "store/PgStore.h"

namespace k900::cli {

int StoreExitStatus(StoreFailure failure);
// Opens the chosen shared store; kExitOk, else the status after the message.
int OpenSharedStore(const Args& args, std::shared_ptr<CPgStore>& store, bool forInit = false);
// The store behind its outbox, which is sent first.
std::shared_ptr<CBufferedStore> Buffered(std::shared_ptr<CPgStore> store);
// "option2.ptt_id=101 option1.emergency_id=7"
std::string UnitText(const UnitPairs& unit);

}  // namespace k900::cli
