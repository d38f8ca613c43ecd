// A downloaded file list: every entry has three fields without tabs or line feeds, a name kept inside the
// module folder never climbs out of it, and a CRC text that reads as a value writes back to that value.
#include "fuzz.h"

#include "core/download/file_list.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Common::Util::FileList;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& e : FileList::Parse(text)) {
        for (const std::string* field : {&e.name, &e.crc})
            if (field->find_first_of("\t\n") != std::string::npos) std::abort();
        if (FileList::IsContainedName(e.name)) {
            const std::string normal = std::filesystem::path(e.name).lexically_normal().generic_string();
            if (normal.empty() || normal[0] == '/' || normal == ".." || normal.rfind("../", 0) == 0) std::abort();
        }
        if (const auto value = FileList::CrcValue(e.crc); value && FileList::CrcValue(FileList::CrcText(*value)) != value)
            std::abort();
    }
    return 0;
}
