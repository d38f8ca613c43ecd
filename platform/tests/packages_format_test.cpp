// The package container: round trip, refusal of malformed packages with a reason, checksum.
#include "platform/engine/resources/package_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> samplePackage()
{
    PackageWriter w("startup/ui.pkg");
    std::string error;
    EXPECT_TRUE(w.Add("StartUp/UI/Root.prefab", "prefab", bytesOf("{\"name\":\"Root\"}"), error));
    EXPECT_TRUE(w.Add("StartUp/UI/empty.txt", "text", {}, error));
    EXPECT_TRUE(w.Add("StartUp/UI/notes.txt", "text", bytesOf("hello"), error));
    return w.Finish();
}

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

void fixChecksum(std::vector<uint8_t>& b)
{
    if (b.size() >= 16) put32(b, 8, PackageFormat::Crc32(std::span<const uint8_t>(b).subspan(12)));
}

} // namespace

TEST(PackageFormatTest, RoundTripKeepsNamesKindsAndBytes)
{
    const auto bytes = samplePackage();
    PackageIndex index;
    std::string error;
    ASSERT_TRUE(PackageFormat::Parse(bytes, index, error)) << error;
    EXPECT_EQ(index.name, "startup/ui.pkg");
    ASSERT_EQ(index.entries.size(), 3u);
    EXPECT_EQ(index.entries[0].name, "StartUp/UI/Root.prefab");
    EXPECT_EQ(index.entries[0].kind, "prefab");
    EXPECT_EQ(index.entries[1].size, 0u);
    const auto& notes = index.entries[2];
    EXPECT_EQ(std::string(bytes.begin() + static_cast<long>(index.dataStart + notes.offset),
                          bytes.begin() + static_cast<long>(index.dataStart + notes.offset + notes.size)),
              "hello");
    EXPECT_EQ(index.dataStart + 15 + 0 + 5, bytes.size());
}

TEST(PackageFormatTest, WriterRefusesBadNamesKindsAndRepeats)
{
    PackageWriter w("p.pkg");
    std::string error;
    EXPECT_TRUE(w.Add("A/b.txt", "text", {}, error));
    EXPECT_FALSE(w.Add("a/B.TXT", "text", {}, error)); // names are unique without regard to case
    EXPECT_NE(error.find("occurs twice"), std::string::npos);
    EXPECT_FALSE(w.Add("", "text", {}, error));
    EXPECT_FALSE(w.Add(std::string("a\0b", 3), "text", {}, error));
    EXPECT_FALSE(w.Add("x.bin", "Bad-Kind", {}, error));
    EXPECT_FALSE(w.Add(std::string(PackageFormat::kMaxNameLength + 1, 'n'), "text", {}, error));
    EXPECT_EQ(w.assetCount(), 1u);
}

TEST(PackageFormatTest, MalformedPackagesAreRefusedWithAReason)
{
    const auto good = samplePackage();
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty", [](auto& b) { b.clear(); }, "truncated"},
        {"half a header", [](auto& b) { b.resize(9); }, "truncated"},
        {"other signature", [](auto& b) { b[0] = 'X'; }, "no package signature"},
        {"newer version", [](auto& b) { b[4] = 2; }, "version 2 is not supported"},
        {"unknown flags", [](auto& b) { b[6] = 1; }, "unknown flags"},
        {"cut inside the contents", [](auto& b) { b.resize(30); fixChecksum(b); }, "truncated"},
        {"cut inside the data", [](auto& b) { b.pop_back(); fixChecksum(b); }, "outside the data area"},
        {"one bit flipped", [](auto& b) { b[b.size() - 2] ^= 0x10; }, "checksum"},
        {"huge asset count", [](auto& b) { put32(b, 16 + 2 + 14, 0xFFFFFFFFu); fixChecksum(b); }, "does not fit"},
        {"contents size past the end", [](auto& b) { put32(b, 12, 0x7FFFFFFFu); fixChecksum(b); }, "truncated"},
        {"asset beyond the data", [](auto& b) { put32(b, 16 + 2 + 14 + 4 + 2 + 22 + 1 + 6 + 4, 0x10000u); fixChecksum(b); }, "outside the data area"},
        {"kind with a capital", [](auto& b) { b[16 + 2 + 14 + 4 + 2 + 22 + 1] = 'P'; fixChecksum(b); }, "invalid kind"},
        {"empty package name", [](auto& b) { b[16] = 0; fixChecksum(b); }, ""},
    };
    for (const auto& c : cases) {
        auto bytes = good;
        c.damage(bytes);
        PackageIndex index;
        std::string error;
        EXPECT_FALSE(PackageFormat::Parse(bytes, index, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(index.entries.empty()) << c.what; // nothing is handed out on failure
    }
}

TEST(PackageFormatTest, RepeatedNamesInAForgedContentsAreRefused)
{
    PackageWriter w("p.pkg");
    std::string error;
    ASSERT_TRUE(w.Add("a.txt", "text", bytesOf("1"), error));
    ASSERT_TRUE(w.Add("b.txt", "text", bytesOf("2"), error));
    auto bytes = w.Finish();
    // Rename the second entry to "A.txt".
    const std::string needle = "b.txt";
    auto at = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    ASSERT_NE(at, bytes.end());
    *at = 'A';
    put32(bytes, 8, PackageFormat::Crc32(std::span<const uint8_t>(bytes).subspan(12)));
    PackageIndex index;
    EXPECT_FALSE(PackageFormat::Parse(bytes, index, error));
    EXPECT_NE(error.find("occurs twice"), std::string::npos) << error;
}

TEST(PackageFormatTest, ChecksumCanBeSkippedForInspection)
{
    auto bytes = samplePackage();
    bytes.back() ^= 1; // data byte only
    PackageIndex index;
    std::string error;
    EXPECT_FALSE(PackageFormat::Parse(bytes, index, error));
    EXPECT_TRUE(PackageFormat::Parse(bytes, index, error, false)) << error;
    EXPECT_EQ(PackageFormat::Crc32(bytesOf("123456789")), 0xCBF43926u); // the standard check value
}
