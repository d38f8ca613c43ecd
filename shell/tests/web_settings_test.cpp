// The application settings the web-service layer reads when it starts: "agent.txt", "StartUp/net",
// "copyright.txt", "logo.txt" and the logo images.
#include "web_fixture.h"

#include "platform/engine/application.h"
#include "platform/engine/prefs.h"
#include "platform/engine/texture.h"

#include <functional>

using namespace webtest;
using GameBase::LogoInfo;
using GameBase::QVHttpMsg::HttpAppInfo;

namespace {

class WebSettingsTest : public WebTest {};

TEST_F(WebSettingsTest, MissingFilesGiveTheDefaultsAndStartUpStillSucceeds)
{
    QVHttpLogicLayer* layer = StartLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->HasInit());
    EXPECT_TRUE(QVHttpLogicLayer::m_bStartUpOk);
    EXPECT_TRUE(logged("Log: QVHttpLogicLayer=======Start========"));
    EXPECT_TRUE(logged("Log: QVHttpLogicLayerversion:100"));
    EXPECT_TRUE(logged("Log: QVHttpLogicLayeriAgentID:0"));
    EXPECT_TRUE(logged("Error: ReadQVHttpConf failed: " + (sandbox.folder / "streaming" / "agent.txt").string()));

    const HttpAppInfo& info = *layer->m_AppInfo;
    EXPECT_EQ(info.iVersionNum, 100);
    EXPECT_EQ(info.iResVersionNum, 588);
    EXPECT_EQ(info.strResName, "startup");
    EXPECT_EQ(info.szSelfPackageName, "com.kelpfin.fishhost");
    EXPECT_EQ(info.szSectionName, "release");
    EXPECT_EQ(info.iRechargeLimit, 4);
    EXPECT_EQ(info.szUrl, "");
    EXPECT_EQ(info.szTaskUrl, "");
    EXPECT_FALSE(info.szSDResPath.has_value()); // script-owned texts start as none
    EXPECT_EQ(info.lisCopyright.items(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(info.GetCopyRight(4), "");
    EXPECT_EQ(info.GetCopyRight(-1), "");

    EXPECT_EQ(LogoInfo::g_infoLogo.fShowTime, 0.0f);
    EXPECT_EQ(LogoInfo::g_infoLogo.background, (engine::Color32{255, 255, 255, 255}));

    ASSERT_TRUE(layer->m_httpDispatcher);
    EXPECT_EQ(layer->m_httpDispatcher->GetDispatcherKey(), "lobby_http");
    EXPECT_TRUE(layer->m_httpDispatcher->m_bUseDPlus);
    EXPECT_EQ(layer->m_httpDispatcher->gameObject(), layer->gameObject());
    EXPECT_EQ(layer->gameObject()->name(), "[QVHttpLogicLayer]");

    // A second Init keeps the one layer.
    QVHttpLogicLayer::Init();
    EXPECT_EQ(QVHttpLogicLayer::GetInstance(), layer);
}

TEST_F(WebSettingsTest, AgentAndNetTableRules)
{
    const std::string net = "[release]\nhttp_url=http://rel/a\nnet_http_url=http://rel/net\ntask_http_url=none\n"
                            "bull_url=http://rel/bull?g={0}\nactivity_url=http://rel/act/{0}\n"
                            "[qa]\nhttp_url=http://qa/a\nnet_http_url=http://qa/net\ntask_http_url=http://qa/task\n"
                            "bull_url=http://qa/{x}\nactivity_url={0}{\n"
                            "[test]\nhttp_url=http://test/a\n";
    struct Case {
        const char* name;
        std::string agent;
        const char* testEnvironment; // the engine preference, or null
        std::function<void(const HttpAppInfo&)> check;
    };
    const Case cases[] = {
        {"no use_section: release, the preference is not read", "[agent_info]\ngame_id=5\n", "qa",
         [](const HttpAppInfo& i) {
             EXPECT_EQ(i.szSectionName, "release");
             EXPECT_EQ(i.szUrl, "http://rel/a");
             EXPECT_EQ(i.szOrderCheckUrl, "http://rel/net");
             EXPECT_EQ(i.szTaskUrl, "http://rel/net"); // "none" is 4 characters
             EXPECT_EQ(i.strBullUrl, "http://rel/bull?g=5");
             EXPECT_EQ(i.strBullUrlPlaced, "http://rel/bull?g=99");
             EXPECT_EQ(i.strActivityUrl, "http://rel/act/5");
             EXPECT_EQ(i.strActivityUrlPlaced, "http://rel/act/99");
             EXPECT_EQ(i.strUserActivityUrl, "http://rel/act/999");
         }},
        {"a test section the preference overrides", "[agent_info]\nuse_section=test\n", "qa",
         [](const HttpAppInfo& i) {
             EXPECT_EQ(i.szSectionName, "qa");
             EXPECT_EQ(i.szUrl, "http://qa/a");
             EXPECT_EQ(i.szTaskUrl, "http://qa/task");
             // Malformed placeholders: the forms are used as they are.
             EXPECT_EQ(i.strBullUrl, "http://qa/{x}");
             EXPECT_EQ(i.strActivityUrl, "{0}{");
         }},
        {"a test section without the preference", "[agent_info]\nuse_section=test\n", nullptr,
         [](const HttpAppInfo& i) {
             EXPECT_EQ(i.szSectionName, "test");
             EXPECT_EQ(i.szUrl, "http://test/a");
         }},
        {"ids and flags",
         "[agent_info]\ngame_id=12\nagent_id=31\nagent_id_child=4\nactivity_agent_id=0\nagent_first_name=kf\n"
         "agent_server_name=srv\nagent_account_bind=3\nrecharge_limit=7\nneed_authority=1\nwx_appid=wx1\n"
         "wx_share_enable=1\ngame_name=Fish\ninfull_type=2\nguest_enabled=1\nios_jail_break=1\nios_app_id=99\n",
         nullptr,
         [](const HttpAppInfo& i) {
             EXPECT_EQ(i.iGameID, 12);
             EXPECT_EQ(i.iAgentID, 31);
             EXPECT_EQ(i.iAgentChild, 4);
             EXPECT_EQ(i.iActivityAgentID, 31); // 0 takes agent_id
             EXPECT_TRUE(i.bAgentUser);
             EXPECT_EQ(i.strAgentServer, "srv");
             EXPECT_EQ(i.iAgentAccountBindFlag, 3);
             EXPECT_EQ(i.iConstAgentAccountBindFlag, 3);
             EXPECT_EQ(i.iRechargeLimit, 7);
             EXPECT_EQ(i.iNeedAuthority, 1);
             EXPECT_EQ(i.strWxAppId, "wx1");
             EXPECT_EQ(i.iWxShareEnable, 1);
             EXPECT_EQ(i.strGameName, "Fish");
             EXPECT_EQ(i.iInfullType, 2);
             EXPECT_EQ(i.iGuestEnabled, 1);
             EXPECT_EQ(i.iWxGuideHideTag, 1); // game 12
             EXPECT_EQ(i.iIfIosJailBreak, 1);
             EXPECT_EQ(i.szIosAppId, "99");
         }},
        {"activity agent kept", "[agent_info]\nagent_id=31\nactivity_agent_id=8\nwx_guide_hide_tag=0\n", nullptr,
         [](const HttpAppInfo& i) {
             EXPECT_EQ(i.iActivityAgentID, 8);
             EXPECT_FALSE(i.bAgentUser);
             EXPECT_EQ(i.iWxGuideHideTag, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlayerPrefs::DeleteAll();
        if (c.testEnvironment) engine::PlayerPrefs::SetString("test_environment", c.testEnvironment);
        WriteStreaming("agent.txt", c.agent);
        WriteNet(net);
        QVHttpLogicLayer* layer = StartLayer();
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->HasInit());
        c.check(*layer->m_AppInfo);
        engine::Object::DestroyImmediate(layer->gameObject());
        QVHttpLogicLayer::ResetForTests();
    }
    EXPECT_TRUE(logged("QVHttpLogicLayer: the address form \"bull_url\" has a malformed placeholder"));
}

TEST_F(WebSettingsTest, TraditionalChineseTurnsTheLookupOff)
{
    WriteStreaming("agent.txt", "[agent_info]\nlanguage=zh-TW\n");
    QVHttpLogicLayer* layer = StartLayer();
    EXPECT_EQ(Common::Util::LanguageManager::GetLanguage(), "zh-TW");
    ASSERT_TRUE(layer->m_httpDispatcher);
    EXPECT_FALSE(layer->m_httpDispatcher->m_bUseDPlus);
}

TEST_F(WebSettingsTest, AVersionThatDoesNotParseStopsTheStartUp)
{
    android::Device::Instance().Settings().appVersion = "1.0.3";
    QVHttpLogicLayer* layer = StartLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->HasInit());
    EXPECT_FALSE(layer->m_httpDispatcher);
    EXPECT_TRUE(logged("Error: QVHttpLogicLayer: the application version \"1.0.3\" is not an integer"));
    engine::Engine::Step(); // nothing runs over a missing dispatcher
}

TEST_F(WebSettingsTest, CopyrightLogoSettingsAndImages)
{
    WriteStreaming("copyright.txt", "[copyright]\ncopyright0=first\ncopyright2=third\ncopyright4=ignored\n");
    WriteStreaming("logo.txt", "[logo]\nshowTime=2.5\nposition=1,2,3\nbackground_color=255,128.9,-5,300\n"
                               "copyright_color=10,20,30\n");
    engine::Texture2D png(2, 2);
    const std::vector<uint8_t> bytes = png.EncodeToPNG();
    WriteStreaming("logo.png", std::string(bytes.begin(), bytes.end()));
    QVHttpLogicLayer* layer = StartLayer();
    const HttpAppInfo& info = *layer->m_AppInfo;
    EXPECT_EQ(info.lisCopyright.items(), (std::vector<std::string>{"first", "", "third", ""}));
    EXPECT_EQ(info.GetCopyRight(0), "first");
    EXPECT_EQ(info.GetCopyRight(3), "");

    const LogoInfo& logo = LogoInfo::g_infoLogo;
    EXPECT_FLOAT_EQ(logo.fShowTime, 2.5f);
    EXPECT_EQ(logo.pt, (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(logo.background, (engine::Color32{255, 128, 0, 255})); // truncated and clamped
    EXPECT_EQ(logo.copyright, (engine::Color32{255, 255, 255, 255})); // three numbers: white

    EXPECT_NE(Common::Util::AssetUtilU5::GetStreamAssetCache("logo.png"), nullptr);
    EXPECT_EQ(Common::Util::AssetUtilU5::GetStreamAssetCache("logo2.png"), nullptr); // missing
    EXPECT_EQ(LogoInfo::Parse("[logo]\nposition=1,2\n").pt, (engine::Vector3{0, 0, 0}));
}

TEST_F(WebSettingsTest, VersionPairs)
{
    HttpAppInfo info;
    info.AddVersionInfo("res", "1");
    info.AddVersionInfo("res", "2");
    EXPECT_EQ(info.GetVersionInfo("res"), "2");
    EXPECT_EQ(info.GetVersionInfo("none"), "");
    EXPECT_TRUE(logged("Error: get version info error! none"));
}

} // namespace
