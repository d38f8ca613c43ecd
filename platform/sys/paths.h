#pragma once
// Names from scripts, downloaded lists and servers, kept inside the folder they are placed in.
#include <filesystem>
#include <string>
#include <string_view>

namespace sys {

// True when the text holds a control character (below 0x20, or 0x7F), NUL included.
bool HasControlCharacter(std::string_view text);

// The text as a log line may show it: control bytes spelled "\xNN".
std::string Printable(std::string_view text);

// A name that stays below its folder by its letters: not absolute, no drive letter, no backslash, no ".."
// segment, no control character. The empty name (the folder itself) passes.
bool IsRelativeName(std::string_view name);

// Whether `path` lies inside `root` (or is root) once the links of both are resolved; the part of a path
// that does not exist yet is taken by its letters. A link inside root that leads out is outside.
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path);

} // namespace sys
