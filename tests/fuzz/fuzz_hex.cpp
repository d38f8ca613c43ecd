// The web service's hex text: what decodes encodes back to the same bytes.
#include "fuzz.h"

#include "transport/transport_codec.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VelmoCommon::HttpDataPackDefault hex;
    const auto bytes = hex.unPack(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!bytes) return 0;
    const std::string again = hex.Pack(*bytes);
    if (again.size() != bytes->size() * 2 || hex.unPack(again) != bytes) std::abort();
    return 0;
}
