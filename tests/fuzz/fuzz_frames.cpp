// The game connection's frame decoder: any bytes, pushed in pieces of any size, give bodies of at most
// 32763 bytes until the stream breaks; nothing else.
#include "fuzz.h"

#include "transport/transport_codec.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const size_t piece = 1 + static_cast<size_t>(data[0]) * 37; // 1 to 9436 bytes a read
    VelmoCommon::DataPackDefault pack;
    for (size_t pos = 1; pos < size;) {
        const size_t n = std::min(piece, size - pos);
        if (pack.PushData(data + pos, static_cast<int>(n)) < 0) break;
        while (auto body = pack.GetData())
            if (body->size() > 32763) std::abort();
        pos += n;
    }
    return 0;
}
