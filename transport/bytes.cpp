#include "transport/bytes.h"

#include <cstring>

namespace VelmoCommon {

namespace {
constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting at p, or 0 with `consumed` set to the maximal invalid
// subpart (at least 1 byte).
size_t wellFormedLength(const uint8_t* p, size_t left, size_t& consumed)
{
    const uint8_t b0 = p[0];
    if (b0 < 0x80) return 1;
    size_t need;
    uint8_t lo = 0x80, hi = 0xBF; // range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        consumed = 1;
        return 0;
    }
    size_t i = 1;
    for (; i < need; ++i) {
        if (i >= left) break;
        const uint8_t b = p[i];
        const uint8_t l = (i == 1) ? lo : 0x80;
        const uint8_t h = (i == 1) ? hi : 0xBF;
        if (b < l || b > h) break;
    }
    if (i == need) return need;
    consumed = i;
    return 0;
}
} // namespace

std::string DecodeUtf8(const uint8_t* data, size_t size)
{
    std::string out;
    out.reserve(size);
    size_t at = 0;
    while (at < size) {
        size_t consumed = 0;
        const size_t n = wellFormedLength(data + at, size - at, consumed);
        if (n > 0) {
            out.append(reinterpret_cast<const char*>(data + at), n);
            at += n;
        } else {
            out.append(kReplacement, 3);
            at += consumed;
        }
    }
    return out;
}

std::string DecodeUtf8UntilNul(const uint8_t* data, size_t size)
{
    const void* nul = size ? std::memchr(data, 0, size) : nullptr;
    const size_t n = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - data) : size;
    return DecodeUtf8(data, n);
}

} // namespace VelmoCommon
