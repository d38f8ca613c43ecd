// The keyed data transform of the native library: length-preserving, its own inverse, every byte
// following the documented formula, key from the settings and never logged.
#include "platform/engine/resources/data_codec.h"
#include "platform/engine/settings.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::nativelib;

namespace {

// The documented formula, byte by byte: out[i] = in[i] ^ K[(i % 56 + (i / 56) * gap) mod 56] ^ M(i / 56),
// M(b) = top byte of (b * 2654435761) in 32-bit arithmetic.
std::vector<uint8_t> reference(std::vector<uint8_t> data, const DataKey& key, int gap)
{
    for (size_t i = 0; i < data.size(); ++i) {
        const uint64_t b = i / 56, j = i % 56;
        const int64_t g = ((gap % 56) + 56) % 56;
        const uint8_t k = key[static_cast<size_t>((j + b * static_cast<uint64_t>(g)) % 56)];
        const uint8_t m = static_cast<uint8_t>((static_cast<uint32_t>(b) * 2654435761u) >> 24);
        data[i] ^= static_cast<uint8_t>(k ^ m);
    }
    return data;
}

std::vector<uint8_t> randomBytes(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> out(n);
    for (auto& b : out) b = static_cast<uint8_t>(rng());
    return out;
}

class CodecTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings::Clear();
        ClearDataOverrides();
    }
    void TearDown() override
    {
        Settings::Clear();
        ClearDataOverrides();
    }
};

} // namespace

TEST_F(CodecTest, MatchesTheFormulaForEveryLengthAndGap)
{
    const DataKey key = BuiltInDataKey();
    for (int gap : {0, 1, 20, 55, 56, 57, -3, 1000}) {
        for (size_t n : {size_t(0), size_t(1), size_t(55), size_t(56), size_t(57), size_t(111), size_t(112), size_t(1000), size_t(4099)}) {
            const auto input = randomBytes(n, static_cast<unsigned>(n * 31 + static_cast<size_t>(gap + 100)));
            auto out = input;
            TransformData(out.data(), out.size(), key, gap);
            ASSERT_EQ(out, reference(input, key, gap)) << "length " << n << " gap " << gap;
            TransformData(out.data(), out.size(), key, gap);
            ASSERT_EQ(out, input) << "applying it twice gives the bytes back";
        }
    }
}

TEST_F(CodecTest, KeyAndGapBothChangeTheOutput)
{
    const auto input = randomBytes(4096, 7);
    DataKey other = BuiltInDataKey();
    other[17] ^= 1;
    auto a = input, b = input, c = input;
    TransformData(a.data(), a.size(), BuiltInDataKey(), 20);
    TransformData(b.data(), b.size(), other, 20);
    TransformData(c.data(), c.size(), BuiltInDataKey(), 21);
    EXPECT_NE(a, input);
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    // A constant input does not show the key as a plain repeating pattern.
    std::vector<uint8_t> zeros(56 * 3, 0);
    TransformData(zeros.data(), zeros.size(), BuiltInDataKey(), 20);
    EXPECT_FALSE(std::equal(zeros.begin(), zeros.begin() + 56, zeros.begin() + 56));
}

TEST_F(CodecTest, KeyComesFromOverrideThenSettingsThenBuiltIn)
{
    EXPECT_EQ(CurrentDataKey(), BuiltInDataKey());
    EXPECT_EQ(CurrentDataGap(), 20);

    std::string hex;
    for (int i = 0; i < 56; ++i) hex += "a5";
    std::string error;
    ASSERT_TRUE(Settings::LoadText(R"({"packages":{"key":")" + hex + R"(","gap":7}})", error));
    DataKey fromSettings{};
    fromSettings.fill(0xA5);
    EXPECT_EQ(CurrentDataKey(), fromSettings);
    EXPECT_EQ(CurrentDataGap(), 7);

    auto data = randomBytes(300, 3);
    auto expected = reference(data, fromSettings, 7);
    DecodeData(data.data(), data.size());
    EXPECT_EQ(data, expected);

    DataKey mine{};
    mine.fill(0x11);
    SetDataKey(mine);
    SetDataGap(3);
    EXPECT_EQ(CurrentDataKey(), mine);
    EXPECT_EQ(CurrentDataGap(), 3);
    ClearDataOverrides();
    EXPECT_EQ(CurrentDataKey(), fromSettings);
}

TEST_F(CodecTest, AMalformedKeySettingFallsBackWithoutLoggingTheValue)
{
    engine::testing::Sandbox sandbox("codec_test");
    engine::testing::LogCapture capture;
    std::string error;
    const std::string bad = "0011zz"; // too short and not hex
    ASSERT_TRUE(Settings::LoadText(R"({"packages":{"key":")" + bad + R"("}})", error));
    EXPECT_EQ(CurrentDataKey(), BuiltInDataKey());
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("packages.key"), std::string::npos);
    EXPECT_EQ(capture.lines[0].find(bad), std::string::npos);

    DataKey parsed{};
    EXPECT_FALSE(ParseDataKey(std::string(111, '0'), parsed));
    EXPECT_FALSE(ParseDataKey(std::string(112, 'g'), parsed));
    EXPECT_TRUE(ParseDataKey(std::string(112, 'F'), parsed));
    EXPECT_EQ(parsed[55], 0xFF);
}
