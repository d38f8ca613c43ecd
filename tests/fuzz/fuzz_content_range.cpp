// The Content-Range of a server's answer: what parses is a range that starts inside its total.
#include "fuzz.h"

#include "core/download/download_one.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int64_t first = -1, total = -1;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!Common::Util::DownloadOne::ParseContentRange(text, first, total)) return 0;
    if (first < 0 || (total != -1 && total <= first)) std::abort();
    return 0;
}
