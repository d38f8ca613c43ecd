#include "platform_api_fixture.h"

#include "core/platform/win_app.h"
#include "core/util/log_util.h"
#include "platform/engine/gameobject.h"

#include <gmock/gmock.h>

using platformapitest::PlatformApiTest;
using ::testing::HasSubstr;

namespace {
using API = Common::Util::PlatformAPI;
using engine::RuntimePlatform;
} // namespace

TEST_F(PlatformApiTest, ResourceUrlForm)
{
    struct Case {
        const char *url, *version, *file, *crc, *suffix, *build, *expected;
    };
    const Case cases[] = {
        {"http://B", "3", "m/a.txt", "1a2b", ".vq123", "7", "http://B/android/3/m/a.txt.vq123?bid=7&rid=1a2b"},
        {"http://B", "3", "files.dat", "", ".vq123", "7", "http://B/android/3/files.dat.vq123?bid=7"},
        {"http://B", "3", "m/a.txt", "f", ".vq123", "7", "http://B/android/3/m/a.txt.vq123?bid=7"},
        {"http://B", "3", "m/a.txt", "ab", ".vq123", "7", "http://B/android/3/m/a.txt.vq123?bid=7&rid=ab"},
        // Blanks anywhere before the query become %20; the build id and the CRC are appended as given.
        {"http://my host", "v 1", "ui/big fish.png", "ff00", ".vq123", "b 2",
         "http://my%20host/android/v%201/ui/big%20fish.png.vq123?bid=b 2&rid=ff00"},
        {"http://B", "3", "a.txt", "", "", "", "http://B/android/3/a.txt?bid="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(API::GetUrlFull(c.url, c.version, c.file, c.crc, c.suffix, c.build), c.expected) << c.file;
}

TEST_F(PlatformApiTest, DownloadPathsFollowThePlatform)
{
    const std::string data = (root / "files").string();
    EXPECT_EQ(API::GetAssetDownPath(), data + "/");
    EXPECT_EQ(API::GetDownPathRoot("Fish"), data + "/Fish/");
    EXPECT_EQ(API::GetDownPathFull("Fish", "tex/a.ab"), data + "/Fish/tex/a.ab");
    EXPECT_EQ(API::GetNewVersionApkPath(), data + "/newversiongame.apk");
    EXPECT_EQ(API::GetStreamAssetsPath(), (root / "streaming").string() + "/");

    engine::Application::setPlatform(RuntimePlatform::DesktopPlayer);
    EXPECT_EQ(API::GetAssetDownPath(), "./Data/");
    EXPECT_EQ(API::GetDownPathFull("m", "f"), "./Data/m/f");

    engine::Application::setPlatform(RuntimePlatform::DesktopEditor);
    EXPECT_EQ(API::GetAssetDownPath(), data + "/sdcard/");
    engine::Application::setPlatform(RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(API::GetNewVersionApkPath(), data + "/sdcard/newversiongame.apk");
}

TEST_F(PlatformApiTest, FileNamesThatLeaveTheFolderOrChangeTheRequestAreRefused)
{
    struct Case {
        std::string file;
        bool pathOk;
        bool urlOk;
    };
    const Case cases[] = {
        {"a/b/c.txt", true, true},
        {"./a.txt", true, true},
        {"a..b/..c", true, true},
        {"..", false, false},
        {"../x", false, false},
        {"a/../../x", false, false},
        {"a/..", false, false},
        {"/etc/passwd", false, false},
        {"a\\..\\x", false, false},
        {std::string("a\0b", 3), false, false},
        {"a?x=1", true, false},
        {"a#frag", true, false},
        {"a%2e%2e/x", true, false},
    };
    for (const auto& c : cases) {
        logs.clear();
        const std::string path = API::GetDownPathFull("m", c.file);
        const std::string url = API::GetUrlFull("http://B", "1", c.file, "", ".vq123", "7");
        EXPECT_EQ(!path.empty(), c.pathOk) << c.file;
        EXPECT_EQ(!url.empty(), c.urlOk) << c.file;
        if (c.pathOk) {
            EXPECT_EQ(path, API::GetDownPathRoot("m") + c.file);
        } else {
            EXPECT_TRUE(logged("Error: PlatformAPI.GetDownPathFull: refused file name")) << c.file;
        }
        if (!c.urlOk) {
            EXPECT_TRUE(logged("Error: PlatformAPI.GetUrlFull: refused file name")) << c.file;
        }
    }
    // The log spells out control bytes.
    logs.clear();
    API::GetDownPathFull("m", std::string("a\0b", 3));
    EXPECT_TRUE(logged("\"a\\x00b\""));
}

TEST_F(PlatformApiTest, ControlCharactersNeverReachAFileNameOrAnAddress)
{
    for (const std::string file : {"a\r\nHost: evil", "a\nb", "a\tb.txt", "a\x7f"}) {
        logs.clear();
        EXPECT_EQ(API::GetDownPathFull("m", file), "") << file;
        EXPECT_EQ(API::GetUrlFull("http://B", "1", file, "", ".vq123", "7"), "") << file;
        EXPECT_TRUE(logged("PlatformAPI.GetUrlFull: refused file name")) << file;
    }
    // The version, the CRC of a listed file, the suffix and the build id come from servers too.
    const char* const parts[][5] = {{"http://B\r\nX: 1", "3", "ab", ".vq123", "7"}, {"http://B", "3\n", "ab", ".vq123", "7"},
                                    {"http://B", "3", "ab\r\nX: 1", ".vq123", "7"}, {"http://B", "3", "ab", ".vq\t", "7"},
                                    {"http://B", "3", "ab", ".vq123", "7\r\n"}};
    for (const auto& p : parts) {
        logs.clear();
        EXPECT_EQ(API::GetUrlFull(p[0], p[1], "m/a.txt", p[2], p[3], p[4]), "");
        EXPECT_TRUE(logged("PlatformAPI.GetUrlFull: refused the address")) << p[0] << p[1] << p[2] << p[3] << p[4];
    }
}

TEST_F(PlatformApiTest, ModuleNamesThatLeaveTheDownloadFolderAreRefused)
{
    for (const std::string module : {"../../../etc", "..", "a/../..", "/etc", "a\\..", "m\r\n"}) {
        logs.clear();
        EXPECT_EQ(API::GetDownPathFull(module, "passwd"), "") << module;
        EXPECT_EQ(API::GetDownPathRoot(module), "") << module;
        EXPECT_TRUE(logged("PlatformAPI.GetDownPathFull: refused module name")) << module;
        EXPECT_TRUE(logged("PlatformAPI.GetDownPathRoot: refused module name")) << module;
    }
    EXPECT_EQ(API::GetDownPathFull("", "a.txt"), API::GetAssetDownPath() + "/a.txt");
}

TEST_F(PlatformApiTest, LinksInTheDownloadFolderThatLeadOutAreRefused)
{
    namespace fs = std::filesystem;
    engine::testing::TempFolder outside("downloads_out");
    const fs::path down = API::GetAssetDownPath();
    fs::create_directories(down / "Fish");
    fs::create_directory_symlink(outside.path(), down / "Away");
    fs::create_directory_symlink(outside.path(), down / "Fish/tex");
    fs::create_directory_symlink(down / "Fish", down / "Alias");

    EXPECT_EQ(API::GetDownPathFull("Away", "a.ab"), "");
    EXPECT_EQ(API::GetDownPathRoot("Away"), "");
    EXPECT_EQ(API::GetDownPathFull("Fish", "tex/a.ab"), "");
    EXPECT_TRUE(logged("PlatformAPI.GetDownPathFull: refused file name \"tex/a.ab\""));
    EXPECT_EQ(API::GetDownPathFull("Fish", "a.ab"), down.string() + "Fish/a.ab");
    EXPECT_EQ(API::GetDownPathFull("Alias", "a.ab"), down.string() + "Alias/a.ab"); // a link that stays inside
}

TEST_F(PlatformApiTest, SdCardRootFallsBackToTheDataFolder)
{
    const std::string data = (root / "files").string();
    EXPECT_EQ(API::GetSDCard(), data + "/sdcard");
    EXPECT_EQ(API::GetSDCardRootPath(), data + "/sdcard");
    device().Settings().sdCardExists = false;
    EXPECT_EQ(API::GetSDCard(), "");
    EXPECT_EQ(API::GetSDCardRootPath(), data);
}

TEST_F(PlatformApiTest, ScreenShapeTests)
{
    struct Case {
        int w, h;
        bool pad, resolution;
    };
    const Case cases[] = {
        {1024, 768, true, false},   // 4:3
        {2048, 1536, true, false},  // 4:3
        {2560, 1600, true, false},  // 16:10
        {1920, 1080, false, false}, // 16:9
        {1700, 1000, false, false}, // exactly 1.7 is no pad
        {1699, 1000, true, false},
        {1560, 720, false, true},   // exactly 1560:720
        {1559, 720, false, false},
        {2340, 1080, false, true},  // 19.5:9
        {2400, 1080, false, true},
    };
    for (const auto& c : cases) {
        engine::Screen::SetResolution(c.w, c.h);
        EXPECT_EQ(API::IsPad(), c.pad) << c.w << "x" << c.h;
        EXPECT_EQ(API::IsResolutionScreen(), c.resolution) << c.w << "x" << c.h;
    }
    EXPECT_FALSE(API::IsIphoneX());
}

TEST_F(PlatformApiTest, PlatformNamesAndIds)
{
    struct Case {
        RuntimePlatform platform;
        int id;
        const char* osType;
    };
    const Case cases[] = {
        {RuntimePlatform::DesktopPlayer, 0, "iPhone"}, {RuntimePlatform::DesktopEditor, 0, "iPhone"},
        {RuntimePlatform::Android, 4, "android"},      {RuntimePlatform::IPhonePlayer, 5, "iPhone"},
        {RuntimePlatform::WindowsPhone, 8, "iPhone"},  {RuntimePlatform::Other, 0, "iPhone"},
    };
    engine::Screen::SetResolution(1920, 1080);
    for (const auto& c : cases) {
        engine::Application::setPlatform(c.platform);
        EXPECT_EQ(API::GetPlatformId(), c.id) << static_cast<int>(c.platform);
        EXPECT_EQ(API::GetCheckVersionOsTypeName(), c.osType) << static_cast<int>(c.platform);
        EXPECT_EQ(API::GetOsName(), "android");
    }
    engine::Application::setPlatform(RuntimePlatform::IPhonePlayer);
    for (const auto& [w, h, name] : std::vector<std::tuple<int, int, const char*>>{
             {1024, 768, "iPad"}, {2048, 1536, "iPad"}, {2732, 2048, "iPhone"}}) {
        engine::Screen::SetResolution(w, h);
        EXPECT_EQ(API::GetCheckVersionOsTypeName(), name) << w << "x" << h;
    }
}

TEST_F(PlatformApiTest, NetModeFollowsReachability)
{
    using engine::NetworkReachability;
    const std::pair<NetworkReachability, const char*> cases[] = {
        {NetworkReachability::ReachableViaCarrierDataNetwork, "GPRS"},
        {NetworkReachability::ReachableViaLocalAreaNetwork, "WIFI"},
        {NetworkReachability::NotReachable, "NONE"},
    };
    for (const auto& [reach, name] : cases) {
        engine::Application::setInternetReachability(reach);
        EXPECT_EQ(API::GetNetMode(), name);
    }
}

TEST_F(PlatformApiTest, KeychainUsesThePreferenceStore)
{
    EXPECT_EQ(API::KeychainGet("uid"), "");
    API::KeychainSave("uid", "u-42");
    EXPECT_EQ(API::KeychainGet("uid"), "u-42");
    EXPECT_EQ(engine::PlayerPrefs::GetString("uid"), "u-42");
    API::KeychainDelete("uid"); // does nothing on this platform
    EXPECT_EQ(API::KeychainGet("uid"), "u-42");
    EXPECT_EQ(API::getIPv6("10.0.0.1", "8080"), "10.0.0.1");
}

TEST_F(PlatformApiTest, OtherPlatformOperationsDoNothing)
{
    EXPECT_FALSE(API::CanOpenApp("weixin://"));
    API::OpenApp("https://apps/x");
    API::SetAppleReceiptDataCheckHost("https://receipt");
    API::UniPppy("c", "u", "e");
    API::SendMsg(1, 2, 3);
    EXPECT_EQ(API::GetHWND(), 0);
    EXPECT_EQ(API::GetIOSID(), "");
    EXPECT_EQ(API::GetIOSIDFV(), "");
    EXPECT_TRUE(device().CallLog().empty());
    EXPECT_EQ(Common::Util::WinApp::GetProcessDirectory(), "");
}

TEST_F(PlatformApiTest, WinAppStartupAddsTheFileLogOnce)
{
    Common::Util::WinApp::g_bInit = false;
    Common::Util::WinApp::Startup();
    EXPECT_TRUE(Common::Util::WinApp::g_bInit);
    EXPECT_NE(Common::Util::LogUtil::GetInsance(), nullptr);
    engine::GameObject* first = engine::GameObject::Find("[Log]");
    ASSERT_NE(first, nullptr);
    Common::Util::WinApp::Startup();
    EXPECT_EQ(engine::GameObject::Find("[Log]"), first);
    Common::Util::WinApp::g_bInit = false;
}
