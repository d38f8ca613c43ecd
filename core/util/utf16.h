#pragma once
// Text as the scripts see it, one UTF-16 code unit per character, and back to UTF-8 (the engine's).
#include "platform/engine/utf16.h"

namespace Common::Util {
using engine::Utf16ToUtf8;
using engine::Utf8ToUtf16;
} // namespace Common::Util
