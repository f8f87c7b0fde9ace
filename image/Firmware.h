// The firmware version byte (image byte 0, and the radio's answer to an
// identify) as the radio, the pages, the ledger and the fleet show it.
#pragma once

#include "Printf.h"

#include <string>

namespace k900 {

// "1.19" for 0x19.
inline std::string FirmwareText(int firmwareByte)
{
    return Printf("1.%02x", firmwareByte & 0xFF);
}

}  // namespace k900
