#pragma once
// The data-decoding entry of the Lua runtime's native library: a length-preserving keyed transform that
// turns a stored package file back into the bytes the engine loads. Encoding and decoding are the same
// transform (applying it twice gives the bytes back). See docs/packages.md for the algorithm.
//
// The key is 56 bytes: an override set by SetDataKey, else the host setting "packages.key" (112 hex
// digits), else the built-in key. The gap (default 20) comes the same way from SetDataGap or
// "packages.gap". Key values are secrets: nothing here logs them, and callers must not either.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine::nativelib {

inline constexpr size_t kDataKeySize = 56;
inline constexpr int kDefaultDataGap = 20;
using DataKey = std::array<uint8_t, kDataKeySize>;

// Rewrites `length` bytes at `data` in place with the current key and gap. Thread-safe.
void DecodeData(uint8_t* data, size_t length);
// The same transform, named for the packer.
void EncodeData(uint8_t* data, size_t length);
// The transform with an explicit key and gap.
void TransformData(uint8_t* data, size_t length, const DataKey& key, int gap);

DataKey BuiltInDataKey();
DataKey CurrentDataKey();
int CurrentDataGap();
void SetDataKey(const DataKey& key);
void SetDataGap(int gap);
// Drops the overrides: the settings (or the built-in values) apply again.
void ClearDataOverrides();

// 112 hex digits (either case) to a key; false, leaving `out` as it was, for any other text.
bool ParseDataKey(std::string_view hex, DataKey& out);

} // namespace engine::nativelib
