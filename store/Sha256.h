// SHA-256 (FIPS 180-4) of a byte string, for the ledger: it names the exact
// image that went to or came from a radio.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace k900 {

class CSha256 {
public:
    CSha256();
    void Add(const void* bytes, std::size_t size);
    std::array<std::uint8_t, 32> Digest();   // ends the hash; Add no more after it

private:
    void Block(const std::uint8_t* block);

    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_buffer{};
    std::size_t m_buffered = 0;
    std::uint64_t m_length = 0;   // bytes added
};

// The digest in lower-case hexadecimal, 64 characters.
std::string Sha256Hex(const void* bytes, std::size_t size);

}  // namespace k900
