#pragma once
// Text as scripts and UI text see it, one UTF-16 code unit per character, and back to UTF-8.
#include <string>
#include <string_view>

namespace engine {

// UTF-8 to UTF-16 code units. Surrogates encoded on their own (three bytes each, as Lua's "\u{D83D}"
// writes them) become those code units, so lone surrogates survive; invalid bytes become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// UTF-16 to UTF-8: a surrogate pair becomes one four-byte sequence, a lone surrogate its three-byte form.
std::string Utf16ToUtf8(std::u16string_view text);

} // namespace engine
