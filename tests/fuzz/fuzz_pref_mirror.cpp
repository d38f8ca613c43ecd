// The preference mirror's line check given any key and value (the input split at its first NUL byte): a
// pair it lets into the mirror file reads back as exactly that pair, and the section after it stays.
#include "fuzz.h"

#include "core/config/conf_file_parse.h"

#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    const std::string key(input.substr(0, cut));
    const std::string value(cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1));
    if (!Common::Util::ConfFileParse::RoundTrips(key, value)) return 0;
    Common::Util::ConfFileParse written;
    written.SetString("info", key, value);
    written.SetString("next", "z", "1");
    Common::Util::ConfFileParse read;
    read.LoadStr(written.GetSerialString());
    const auto keys = read.GetAllKeys("info");
    if (!keys || keys->size() != 1 || (*keys)[0] != key || read.GetString("info", key, "?") != value ||
        read.GetString("next", "z", "?") != "1")
        std::abort();
    return 0;
}
