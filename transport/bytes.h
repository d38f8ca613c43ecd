#pragma once
// Byte arrays of the transport and the UTF-8 rules shared by its text fields.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace VelmoCommon {

using Bytes = std::vector<uint8_t>;

// The text of `size` bytes decoded as UTF-8: every ill-formed sequence becomes U+FFFD (one per maximal
// invalid subpart), so a text cut inside a multi-byte character reads back as the replacement character.
std::string DecodeUtf8(const uint8_t* data, size_t size);

// The bytes up to, not including, the first NUL byte, decoded as UTF-8.
std::string DecodeUtf8UntilNul(const uint8_t* data, size_t size);

inline std::string_view AsText(const Bytes& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

} // namespace VelmoCommon
