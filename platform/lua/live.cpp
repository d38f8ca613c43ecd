/*
 * Gives scripts a class over the shared byte storage of live.h, made from a size or from text,
 * with range-checked access by method or by index.
 */
#include "platform/lua/live.h"

namespace lua {

void BindByteArray()
{
    if (ClassTag<ByteArray>::info) return;
    Class<ByteArray>("Engine.ByteArray")
        .Factory([](int size) {
            // Tested before the cast, because -1 as a size_t is the largest size there is and
            // could not be allocated.
            if (size < 0) throw std::invalid_argument("a byte array cannot have a negative size");
            return ByteArray(Bytes(static_cast<size_t>(size), 0));
        })
        .Factory([](const Bytes& text) { return ByteArray(text); })
        .Property("Length", &ByteArray::Length)
        .Method("Get", &ByteArray::Get)
        .Method("Set", &ByteArray::Set)
        .Method("Fill", [](ByteArray& a, int value) { std::fill(a.bytes().begin(), a.bytes().end(), static_cast<uint8_t>(value)); })
        .Method("ToBytes", [](const ByteArray& a) { return a.bytes(); })
        .Meta("__len", [](const ByteArray& a, const ByteArray&) { return a.Length(); })
        .Indexer([](const ByteArray& a, int i) { return a.Get(i); }, [](ByteArray& a, int i, int v) { a.Set(i, v); });
}

} // namespace lua
