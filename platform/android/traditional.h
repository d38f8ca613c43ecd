#pragma once
// Simplified to Traditional Chinese by a character table ("s2t.txt", read once on first use).
#include <cstddef>
#include <string>
#include <string_view>

namespace android {

// The table used by ToTraditional. Defaults (empty path) to "s2t.txt" as compiled into the program;
// setting a path makes the next conversion read that file instead.
void SetTraditionalTablePath(std::string path);
std::string TraditionalTablePath();

// Converts UTF-8 text code point by code point; characters the table lacks and bytes that are not valid
// UTF-8 pass unchanged. Raises std::runtime_error when the table cannot be read or is malformed.
std::string ToTraditional(std::string_view utf8);

// Number of pairs in the table (reads it when needed; raises like ToTraditional).
size_t TraditionalTableSize();

// Parses table text; on a malformed line returns false with the line number in `error`.
bool ParseTraditionalTable(std::string_view text, size_t& pairs, std::string& error);

} // namespace android
