/*
 * Tests a preferences store that writes each value twice: typed into the engine's PlayerPrefs and
 * as text into a mirror, an ini file on external storage. Reads ask the mirror first and fall back
 * to the engine store, so a stale or altered mirror entry would win over the right value; many
 * tests are about keeping such entries out. Setters change the mirror in memory, and Save writes
 * it to a temporary file that then replaces the old one. Without a usable mirror the engine store
 * works alone. The last test checks the line format itself with random pairs.
 */
#include "core/util/my_player_prefs.h"

#include "platform_api_fixture.h"

#include "platform/engine/time.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using Common::Util::MyPlayerPrefs;
using engine::PlayerPrefs;
using engine::testing::ReadFile;
using engine::testing::WriteFile;

class MyPlayerPrefsTest : public platformapitest::PlatformApiTest {
protected:
    // The base fixture comes first because it provides the device and `root`; TearDown undoes the
    // steps in the opposite order.
    void SetUp() override
    {
        PlatformApiTest::SetUp();
        MyPlayerPrefs::ResetForTests();
    }
    void TearDown() override
    {
        MyPlayerPrefs::ResetForTests();
        engine::DeviceClock::UseSystemClock();
        PlatformApiTest::TearDown();
    }
    fs::path mirror() const { return root / "files" / "sdcard" / "kelpfin" / "kelpfininfo.ini"; }
};

TEST_F(MyPlayerPrefsTest, MirrorTextAfterSetsAndSaveKeepsOtherSections)
{
    // The file starts with a byte order mark, has blanks around an equals sign and a section that
    // does not belong to this class. The save below drops the first two and keeps the section.
    WriteFile(mirror(), "\xEF\xBB\xBF[other]\nx = 1\n[info]\nold=keep\n");
    MyPlayerPrefs::InitPlayerPrefs();
    ASSERT_TRUE(MyPlayerPrefs::g_pReader);
    EXPECT_TRUE(logged("Log: MyPlayerPrefs KeySaver Path = " + mirror().string()));

    MyPlayerPrefs::SetInt("a", 5);
    MyPlayerPrefs::SetFloat("half", 2.5f);
    // The mirror stores shortened text, 0.33333, so a mirrored float can lose digits; the engine
    // store keeps the full value, as checked further down.
    MyPlayerPrefs::SetFloat("third", 1.0f / 3.0f);
    MyPlayerPrefs::SetFloat("two", 2.0f);
    MyPlayerPrefs::SetFloat("tenth", 0.1f);
    // An equals sign is fine in a value, since a line is split at the first one. In a key it is
    // not.
    MyPlayerPrefs::SetString("s", "hello world=yes");
    // The setters change the file only on Save.
    EXPECT_EQ(ReadFile(mirror()), "\xEF\xBB\xBF[other]\nx = 1\n[info]\nold=keep\n");
    MyPlayerPrefs::Save();
    EXPECT_EQ(ReadFile(mirror()), "[other]\nx=1\n[info]\nold=keep\na=5\nhalf=2.5\nthird=0.33333\ntwo=2\ntenth=0.1\n"
                                  "s=hello world=yes\n");
    // The temporary file has become the mirror, so nothing is left beside it.
    EXPECT_FALSE(fs::exists(mirror().string() + ".tmp"));
    EXPECT_FLOAT_EQ(MyPlayerPrefs::GetFloat("tenth", 0), 0.1f);
    // The engine store holds the typed values too, and was saved.
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("third"), 1.0f / 3.0f);
    EXPECT_TRUE(fs::exists(PlayerPrefs::FilePath()));
}

TEST_F(MyPlayerPrefsTest, ReadsPreferTheMirror)
{
    WriteFile(mirror(), "[info]\na=5\nx=text\nf=1.25\n");
    PlayerPrefs::SetInt("a", 7);
    PlayerPrefs::SetInt("x", 3);
    // Not in the mirror, so reads of it fall through to the engine store.
    PlayerPrefs::SetString("only", "engine");
    MyPlayerPrefs::InitPlayerPrefs();
    EXPECT_EQ(MyPlayerPrefs::GetInt("a", 0), 5);
    EXPECT_EQ(MyPlayerPrefs::GetInt("x", 9), 9); // unreadable in the mirror: the default, not the engine's 3
    EXPECT_FLOAT_EQ(MyPlayerPrefs::GetFloat("f", 0), 1.25f);
    EXPECT_EQ(MyPlayerPrefs::GetString("only", "d"), "engine");
    EXPECT_EQ(MyPlayerPrefs::GetString("none", "d"), "d");
    EXPECT_EQ(MyPlayerPrefs::GetInt("only", 4), 4); // the engine key holds another type
}

TEST_F(MyPlayerPrefsTest, PairsThatWouldNotReadBackStayOutOfTheMirror)
{
    struct Case {
        const char* name;
        std::string key, value;
    };
    // Each pair would come back changed or not at all: a line feed ends the line and starts
    // another pair, brackets can form a section header or an escape, "#" starts a comment and
    // outer blanks are trimmed.
    const Case cases[] = {
        {"line feed in value", "k1", "a\nb=c"},
        {"carriage return in key", "k2\r", "v"},
        {"equals sign in key", "k3=x", "v"},
        {"value reads as a header", "k4", "[x]"},
        {"key reads as a header", "[k5]", "v"},
        {"escaped brackets", "k6", "a[[b]]c"},
        {"comment key", "#k7", "v"},
        {"blank around key", " k8", "v"},
        {"blank around value", "k9", "v "},
    };
    MyPlayerPrefs::InitPlayerPrefs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good value first, so the mirror holds a stale one when the bad one comes.
        MyPlayerPrefs::SetString(c.key, "stale");
        capture.clear();
        MyPlayerPrefs::SetString(c.key, c.value);
        EXPECT_TRUE(logged("Error: MyPlayerPrefs: " + fmt::format("{:?}", c.key))) << c.key; // escaped
        // Refusing the new value is not enough: the stale one has to leave the mirror too, or
        // reads would go on returning it.
        EXPECT_FALSE(MyPlayerPrefs::g_pReader->HasKey("info", c.key));
        EXPECT_EQ(PlayerPrefs::GetString(c.key), c.value);
        // With the key absent from the mirror, the read reaches the exact value in the engine
        // store.
        EXPECT_EQ(MyPlayerPrefs::GetString(c.key, "d"), c.value);
    }
    // A float that is not finite would read back as the default.
    MyPlayerPrefs::SetFloat("inf", 1.0f);
    MyPlayerPrefs::SetFloat("inf", INFINITY);
    EXPECT_FALSE(MyPlayerPrefs::g_pReader->HasKey("info", "inf"));
    // The engine store can hold infinity, so the value is not lost.
    EXPECT_EQ(MyPlayerPrefs::GetFloat("inf", 0), INFINITY);
    // The value is never logged.
    EXPECT_FALSE(logged("a\nb=c"));

    // Brackets as such are allowed: two opening ones without a closing pair read back unchanged.
    MyPlayerPrefs::SetString("good", "[[ok");
    MyPlayerPrefs::Save();
    // The exact comparison also shows that none of the refused pairs reached the file.
    EXPECT_EQ(ReadFile(mirror()), "[info]\ngood=[[ok\n");
}

TEST_F(MyPlayerPrefsTest, LoadedPairsThatWouldNotReadBackAreNotWrittenBack)
{
    // "[[x]]" reads as "[x]"; written back unescaped it would read as a section header and move every
    // later key into another section.
    WriteFile(mirror(), "[info]\nk=a[[x]]b\nlater=1\n");
    MyPlayerPrefs::InitPlayerPrefs();
    // The value can be read while it is in memory; only writing it back is refused.
    EXPECT_EQ(MyPlayerPrefs::GetString("k", ""), "a[x]b");
    MyPlayerPrefs::Save();
    // Just the one pair is left out, and the key after it stays in its section.
    EXPECT_EQ(ReadFile(mirror()), "[info]\nlater=1\n");
    EXPECT_TRUE(logged("KeySaver save skipped \"k\" in [info]"));
}

TEST_F(MyPlayerPrefsTest, InterruptedOrFailedSaveLeavesTheOldFileWhole)
{
    MyPlayerPrefs::InitPlayerPrefs();
    MyPlayerPrefs::SetInt("a", 1);
    MyPlayerPrefs::Save();
    const std::string before = ReadFile(mirror());
    ASSERT_EQ(before, "[info]\na=1\n");

    MyPlayerPrefs::SetInt("a", 2);
    MyPlayerPrefs::SetString("b", std::string(100000, 'x'));
    std::string written;
    // The hook runs when the temporary file is complete and before it replaces the mirror, so
    // throwing here stands for a crash between the two steps.
    MyPlayerPrefs::BeforeReplaceForTests = [&](const std::string& temp) {
        written = ReadFile(temp);
        throw std::runtime_error("power lost");
    };
    MyPlayerPrefs::Save();
    EXPECT_EQ(ReadFile(mirror()), before);
    // The first 16 characters are "[info]" with its newline (7), "a=2" with its newline (4) and
    // "b=xxx" (5). The new content was written, but only to the temporary file.
    EXPECT_EQ(written.substr(0, 16), "[info]\na=2\nb=xxx");
    EXPECT_TRUE(logged("Error: KeySaver save failed: " + mirror().string()));
    EXPECT_TRUE(logged("Error: KeySaver save failed: power lost"));
    EXPECT_EQ(MyPlayerPrefs::GetInt("a", 0), 2); // the in-memory mirror is unchanged

    // The temporary file cannot be written.
    MyPlayerPrefs::BeforeReplaceForTests = nullptr;
    // A folder with the temporary name makes opening that file for writing fail.
    fs::create_directory(mirror().string() + ".tmp");
    capture.clear();
    MyPlayerPrefs::Save();
    EXPECT_EQ(ReadFile(mirror()), before);
    EXPECT_TRUE(logged("Error: KeySaver save failed: "));
    // Cleared away so that the missing mirror is the only cause of the next failure.
    fs::remove(mirror().string() + ".tmp");

    // The file must exist: a mirror removed meanwhile is not written.
    fs::remove(mirror());
    capture.clear();
    MyPlayerPrefs::Save();
    EXPECT_FALSE(fs::exists(mirror()));
    EXPECT_TRUE(logged("Error: KeySaver save failed: " + mirror().string()));
}

TEST_F(MyPlayerPrefsTest, WithoutExternalStorageTheEngineStoreServesAlone)
{
    device().Settings().sdCardExists = false;
    MyPlayerPrefs::InitPlayerPrefs();
    EXPECT_FALSE(MyPlayerPrefs::g_pReader);
    EXPECT_TRUE(logged("Log: MyPlayerPrefs GetSDCardRootPath error"));
    MyPlayerPrefs::SetString("s", "v");
    EXPECT_EQ(MyPlayerPrefs::GetString("s", ""), "v");
    // DeleteAll works from the list of mirrored keys, and without a mirror there is no such list.
    MyPlayerPrefs::DeleteAll("", ""); // nothing mirrored: the engine key stays
    EXPECT_EQ(MyPlayerPrefs::GetString("s", ""), "v");
    MyPlayerPrefs::Save();
    EXPECT_FALSE(fs::exists(root / "files" / "sdcard" / "kelpfin"));
}

TEST_F(MyPlayerPrefsTest, FailedSetUpLeavesTheMirrorUnavailable)
{
    // A plain file with the folder's name makes creating the folder fail.
    WriteFile(root / "files" / "sdcard" / "kelpfin", "a file where the folder belongs");
    MyPlayerPrefs::InitPlayerPrefs();
    EXPECT_FALSE(MyPlayerPrefs::g_pReader);
    EXPECT_TRUE(logged("Error: KeySaver create dir failed: " + (root / "files" / "sdcard" / "kelpfin").string()));
    int errors = 0;
    // Adds 1 for each line that starts with the prefix. The full path is checked for one error
    // only, so the second is covered by the count.
    for (const auto& l : logs) errors += l.rfind("Error: KeySaver create dir failed: ", 0) == 0;
    EXPECT_EQ(errors, 2);
    MyPlayerPrefs::SetInt("a", 3);
    EXPECT_EQ(MyPlayerPrefs::GetInt("a", 0), 3);
}

TEST_F(MyPlayerPrefsTest, AnOversizedMirrorIsNotRead)
{
    // The header adds 7 bytes to a body of exactly the limit, so the file is just too large.
    const std::string big = "[info]\n" + std::string(MyPlayerPrefs::kMaxFileBytes, 'x');
    WriteFile(mirror(), big);
    MyPlayerPrefs::InitPlayerPrefs();
    EXPECT_FALSE(MyPlayerPrefs::g_pReader);
    EXPECT_TRUE(logged("Error: KeySaver create dir failed: " + mirror().string()));
    MyPlayerPrefs::Save();
    // With no mirror loaded, Save must leave the file alone and not replace it with an empty one.
    EXPECT_EQ(fs::file_size(mirror()), big.size());
}

TEST_F(MyPlayerPrefsTest, SecondInitNeitherRereadsNorLogs)
{
    MyPlayerPrefs::InitPlayerPrefs();
    // Changed behind the loaded mirror; reading 0 below shows that the second Init did not load
    // the 9.
    WriteFile(mirror(), "[info]\na=9\n");
    capture.clear();
    MyPlayerPrefs::InitPlayerPrefs();
    EXPECT_TRUE(logs.empty());
    EXPECT_EQ(MyPlayerPrefs::GetInt("a", 0), 0);
}

TEST_F(MyPlayerPrefsTest, DeleteAllFiltersMirroredKeysOnly)
{
    MyPlayerPrefs::InitPlayerPrefs();
    MyPlayerPrefs::DeleteAll("", ""); // an empty mirror: nothing happens
    for (const char* k : {"keep_a", "drop_b", "drop_keep", "other"}) MyPlayerPrefs::SetInt(k, 1);
    PlayerPrefs::SetInt("engine_only", 1);
    // The second argument protects keys that contain it anywhere, at the start as in keep_a or at
    // the end as in drop_keep.
    MyPlayerPrefs::DeleteAll("", "keep");
    EXPECT_EQ(*MyPlayerPrefs::g_pReader->GetAllKeys("info"), (std::vector<std::string>{"keep_a", "drop_keep"}));
    EXPECT_FALSE(PlayerPrefs::HasKey("drop_b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("other"));
    // The key was set in the engine store directly, so it is not in the mirror's list and
    // survives.
    EXPECT_TRUE(PlayerPrefs::HasKey("engine_only"));
    // The first argument selects what to delete: drop_keep contains it and goes, keep_a does not.
    MyPlayerPrefs::DeleteAll("drop", "");
    EXPECT_EQ(*MyPlayerPrefs::g_pReader->GetAllKeys("info"), (std::vector<std::string>{"keep_a"}));
    MyPlayerPrefs::DeleteKey("keep_a");
    EXPECT_FALSE(PlayerPrefs::HasKey("keep_a"));
    EXPECT_TRUE(MyPlayerPrefs::g_pReader->GetAllKeys("info")->empty());
}

TEST_F(MyPlayerPrefsTest, ExpiryKeysCountSecondsAndSaturate)
{
    // The clock counts microseconds; the int64_t factor keeps the product from overflowing an int.
    engine::DeviceClock::SetFixed(int64_t{1700000000} * 1000000);
    engine::DeviceClock::SetLocalOffset(8 * 3600);
    // A key without a stored expiry counts as expired.
    EXPECT_TRUE(MyPlayerPrefs::CheckKeyExpired("k"));
    MyPlayerPrefs::SetExpireKey("k", 60);
    EXPECT_TRUE(PlayerPrefs::HasKey("key_expire_k"));
    EXPECT_FALSE(MyPlayerPrefs::g_pReader); // expiry keys live in the engine store only
    engine::DeviceClock::Advance(59);
    EXPECT_FALSE(MyPlayerPrefs::CheckKeyExpired("k"));
    // Exactly 60 seconds after setting, the key is expired: the limit itself no longer counts as
    // valid.
    engine::DeviceClock::Advance(1);
    EXPECT_TRUE(MyPlayerPrefs::CheckKeyExpired("k"));

    MyPlayerPrefs::SetExpireKey("far", INT_MAX);
    // The current second plus INT_MAX does not fit in an int, so it is held at INT_MAX; wrapping
    // round would give a past time and expire the key at once.
    EXPECT_EQ(PlayerPrefs::GetInt("key_expire_far"), INT_MAX);
    EXPECT_FALSE(MyPlayerPrefs::CheckKeyExpired("far"));
    MyPlayerPrefs::SetExpireKey("past", INT_MIN);
    // 1700000060 - 2147483648 is -447483588, which fits and is stored as it is. The sum starts
    // from plain Unix seconds, so the 8-hour local offset set above plays no part.
    EXPECT_EQ(PlayerPrefs::GetInt("key_expire_past"), 1700000060 + int64_t{INT_MIN});
    EXPECT_TRUE(MyPlayerPrefs::CheckKeyExpired("past"));
}

} // namespace

namespace {

// Whatever the pair, when the check lets it into the mirror the written file reads back to exactly that
// pair, and the section after it is untouched.
TEST(MirrorLineCheck, AcceptedPairsReadBackExactly)
{
    using Common::Util::ConfFileParse;
    // The fixed seed gives the same pairs on every run, so a failure can be repeated.
    std::mt19937 random(20240607);
    // Mostly characters with a meaning in the format, with brackets repeated to make escapes and
    // headers more likely. Single bytes are drawn, so the multi-byte sequences can also come
    // apart.
    const std::string alphabet = std::string("ab=[] #\t\r\n") + "\xC2\xA0" + "\xE3\x80\x80" + "]][[x";
    const auto piece = [&] {
        std::string s;
        // Lengths run from 0 to 6, so empty keys and values are tried as well.
        const int n = static_cast<int>(random() % 7);
        for (int i = 0; i < n; ++i) s += alphabet[random() % alphabet.size()];
        return s;
    };
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string k = piece(), v = piece();
        // Refused pairs are skipped: the test shows that accepted pairs are sound, not that each
        // refusal was needed.
        if (!ConfFileParse::RoundTrips(k, v)) continue;
        ++accepted;
        ConfFileParse written;
        written.SetString("info", k, v);
        // A second section follows so that a pair which spills over or opens a header of its own
        // is noticed there.
        written.SetString("next", "z", "1");
        ConfFileParse read;
        read.LoadStr(written.GetSerialString());
        // Comparing the whole key list catches extra keys as well as a missing one.
        ASSERT_EQ(read.GetAllKeys("info"), (std::vector<std::string>{k})) << k << "=" << v;
        EXPECT_EQ(read.GetString("info", k, "?"), v);
        EXPECT_EQ(read.GetString("next", "z", "?"), "1");
    }
    // Keeps the loop from passing without proof: a check that refused nearly everything would
    // leave few pairs to compare.
    EXPECT_GT(accepted, 1000);
}

} // namespace
