#include "android_fixture.h"

#include "platform/android/java_class.h"
#include "platform/android/traditional.h"

#include <gmock/gmock.h>

using androidtest::AndroidDeviceTest;
using ::testing::HasSubstr;

namespace {
std::string traditional(const std::string& text)
{
    return android::JavaClass(android::kAndroidApiSdkClass).CallStatic<std::string>("GetTraditionalText", text);
}
} // namespace

TEST_F(AndroidDeviceTest, TraditionalTextConvertsCharactersAndKeepsTheRest)
{
    const std::pair<std::string, std::string> cases[] = {
        {"简体中文转换为繁体", "簡體中文轉換為繁體"},
        {"欢迎来到捕鱼游戏！请选择房间", "歡迎來到捕魚游戲！請選擇房間"},
        {"金币不足，是否前往充值？", "金幣不足，是否前往充值？"},
        {"Lv.10 龙王 x3 🎣", "Lv.10 龍王 x3 🎣"},  // ASCII, emoji and four-byte sequences pass
        {"繁體已是繁體", "繁體已是繁體"},          // Traditional text stays as it is
        {"", ""},
        // Invalid UTF-8 (a lone continuation byte, a cut sequence, an overlong slash) passes byte for byte.
        {"a\x80" "发\xE4\xB8", "a\x80" "發\xE4\xB8"},
        {"\xC0\xAF" "国", "\xC0\xAF" "國"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(traditional(in), out) << in;
}

TEST_F(AndroidDeviceTest, ShippedCharacterTableIsLargeAndWellFormed)
{
    EXPECT_GE(android::TraditionalTableSize(), 300u);
}

TEST_F(AndroidDeviceTest, MalformedCharacterTablesNameTheLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"# c\n发 發\n国國\n", "line 3"},
        {"发 發 x\n", "line 1"},
        {"发 發\n\n发 髮\n", "line 3: a character listed twice"},
        {"国 国\n", "a character mapped to itself"},
        {"\xE5\x8F 發\n", "not valid UTF-8"},
        {"发\n", "line 1"},
    };
    for (const auto& [text, reason] : cases) {
        size_t pairs = 0;
        std::string error;
        EXPECT_FALSE(android::ParseTraditionalTable(text, pairs, error)) << text;
        EXPECT_THAT(error, HasSubstr(reason)) << text;
    }
    size_t pairs = 0;
    std::string error;
    EXPECT_TRUE(android::ParseTraditionalTable("# comment\r\n发\t發\r\n  国  國  \n", pairs, error)) << error;
    EXPECT_EQ(pairs, 2u);
}

TEST_F(AndroidDeviceTest, UnreadableCharacterTableFailsTheJavaCall)
{
    const std::string shipped = android::TraditionalTablePath();
    android::SetTraditionalTablePath((root / "none.txt").string());
    EXPECT_THROW(traditional("发"), android::JavaException);
    EXPECT_TRUE(logged("none.txt cannot be read"));

    writeFile(root / "t.txt", "发 髮\n");
    android::SetTraditionalTablePath((root / "t.txt").string());
    EXPECT_EQ(traditional("发国"), "髮国");
    android::SetTraditionalTablePath(shipped);
    EXPECT_EQ(traditional("发国"), "發國");
}
