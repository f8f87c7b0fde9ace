// A scratch file for targets that open what the fuzzer made through the real
// file code: one file a process, rewritten for every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace k900::fuzz {

// The path of the scratch file, now holding exactly these bytes.
const std::string& ScratchFile(const std::uint8_t* data, std::size_t size);

}  // namespace k900::fuzz
