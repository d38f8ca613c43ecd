#include "platform/engine/resources/data_codec.h"

#include "platform/engine/log.h"
#include "platform/engine/settings.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

namespace engine::nativelib {
namespace {

constexpr DataKey kBuiltInKey = {
    0xAC, 0x84, 0x4C, 0xBB, 0xBC, 0xAB, 0x08, 0x76, 0x9B, 0x3F, 0x19, 0xD0, 0xB7, 0x99, 0x2B, 0x5D,
    0x3F, 0x0F, 0x67, 0xA7, 0x01, 0x78, 0x99, 0x9A, 0xD4, 0xCD, 0x6B, 0xEC, 0xBF, 0xD3, 0x7E, 0x1C,
    0x84, 0xBD, 0x8E, 0xC1, 0x74, 0x6F, 0x4D, 0xDB, 0x1C, 0xC0, 0x0F, 0xA8, 0xCF, 0xB9, 0x30, 0xD4,
    0xE1, 0xA9, 0x1E, 0x3B, 0x5C, 0x1F, 0x94, 0xA6,
};

constexpr const char* kKeySetting = "packages.key";
constexpr const char* kGapSetting = "packages.gap";

std::mutex g_mutex;
std::optional<DataKey> g_keyOverride;
std::optional<int> g_gapOverride;
std::atomic<bool> g_badKeyReported{false};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Per-block mask byte: the top byte of the block number times 2654435761, in 32-bit arithmetic.
inline uint8_t blockMask(uint64_t block) { return static_cast<uint8_t>((static_cast<uint32_t>(block) * 2654435761u) >> 24); }

} // namespace

bool ParseDataKey(std::string_view hex, DataKey& out)
{
    if (hex.size() != kDataKeySize * 2) return false;
    DataKey key{};
    for (size_t i = 0; i < kDataKeySize; ++i) {
        const int hi = hexDigit(hex[2 * i]);
        const int lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        key[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = key;
    return true;
}

DataKey BuiltInDataKey() { return kBuiltInKey; }

DataKey CurrentDataKey()
{
    {
        std::lock_guard lock(g_mutex);
        if (g_keyOverride) return *g_keyOverride;
    }
    if (!Settings::Has(kKeySetting)) return kBuiltInKey;
    DataKey key = kBuiltInKey;
    if (!ParseDataKey(Settings::GetString(kKeySetting, ""), key) && !g_badKeyReported.exchange(true))
        Debug::LogError("The setting packages.key is not 112 hex digits; the built-in package key is used");
    return key;
}

int CurrentDataGap()
{
    {
        std::lock_guard lock(g_mutex);
        if (g_gapOverride) return *g_gapOverride;
    }
    return Settings::GetInt(kGapSetting, kDefaultDataGap);
}

void SetDataKey(const DataKey& key)
{
    std::lock_guard lock(g_mutex);
    g_keyOverride = key;
}

void SetDataGap(int gap)
{
    std::lock_guard lock(g_mutex);
    g_gapOverride = gap;
}

void ClearDataOverrides()
{
    std::lock_guard lock(g_mutex);
    g_keyOverride.reset();
    g_gapOverride.reset();
    g_badKeyReported = false;
}

void TransformData(uint8_t* data, size_t length, const DataKey& key, int gap)
{
    if (!data || length == 0) return;
    constexpr size_t N = kDataKeySize;
    constexpr size_t W = N / 8; // 56 bytes are 7 words
    // rotated[r] holds the key started at byte r, as 7 words.
    uint64_t rotated[N][W];
    for (size_t r = 0; r < N; ++r) {
        uint8_t row[N];
        for (size_t j = 0; j < N; ++j) row[j] = key[(j + r) % N];
        std::memcpy(rotated[r], row, N);
    }
    const size_t step = static_cast<size_t>(((gap % static_cast<int>(N)) + static_cast<int>(N)) % static_cast<int>(N));
    size_t rot = 0;
    uint64_t block = 0;
    size_t i = 0;
    for (; i + N <= length; i += N, ++block) {
        const uint64_t mask = blockMask(block) * 0x0101010101010101ull;
        uint64_t words[W];
        std::memcpy(words, data + i, N);
        for (size_t w = 0; w < W; ++w) words[w] ^= rotated[rot][w] ^ mask;
        std::memcpy(data + i, words, N);
        rot += step;
        if (rot >= N) rot -= N;
    }
    if (i < length) {
        const uint8_t mask = blockMask(block);
        for (size_t j = 0; i + j < length; ++j) data[i + j] ^= static_cast<uint8_t>(key[(j + rot) % N] ^ mask);
    }
}

void DecodeData(uint8_t* data, size_t length)
{
    if (!data || length == 0) return;
    const DataKey key = CurrentDataKey();
    TransformData(data, length, key, CurrentDataGap());
}

void EncodeData(uint8_t* data, size_t length) { DecodeData(data, length); }

} // namespace engine::nativelib
