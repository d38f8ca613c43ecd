// The web-service layer's start-up: the application settings and start-up files.
#include "shell/web/qv_http_logic_layer.h"

#include "core/config/conf_file_parse.h"
#include "core/config/config_text.h"
#include "core/platform/platform_api.h"
#include "core/resources/asset_util_u5.h"
#include "core/util/ctools.h"
#include "core/util/io_helper.h"
#include "core/util/language_manager.h"
#include "core/util/utf16.h"
#include "platform/engine/application.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/resources/asset_types.h"
#include "shell/web/get_ip_type_defult.h"
#include "shell/web/logo_info.h"

#include <fmt/format.h>

#include <exception>
#include <stdexcept>

namespace GameBase::QVHttpMsg {

using Common::Util::AssetUtilU5;
using Common::Util::ConfFileParse;
using Common::Util::IOHelper;
using Common::Util::PlatformAPI;

namespace {

constexpr const char* kAgentSection = "agent_info";
constexpr const char* kNetAsset = "StartUp/net";

bool onIos() { return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer; }

// The name is joined directly to the folder path, so GetStreamAssetsPath has to end in a
// separator.
ConfFileParse parseStreamingFile(const char* name)
{
    ConfFileParse conf;
    conf.LoadStr(IOHelper::ReadTxtInStream(PlatformAPI::GetStreamAssetsPath() + name));
    return conf;
}

// The address form with its {0} replaced by arg; a malformed form is logged (by key) and used as it is.
std::string formatUrl(const std::string& form, int arg, const char* key)
{
    try {
        // With a game id of 12, a form ending in "id={0}" ends in "id=12".
        return Common::Util::CTools::Format(form, {static_cast<int64_t>(arg)});
    } catch (const std::exception&) {
        // Logs the key and not the address itself, so the settings line can be found.
        engine::Debug::LogError(fmt::format("QVHttpLogicLayer: the address form \"{}\" has a malformed placeholder; it is "
                                            "used unformatted",
                                            key));
        return form;
    }
}

// The text of "StartUp/net", or nothing when it is missing.
std::optional<std::string> netText()
{
    // A null asset and a thrown exception both end in nullopt, so the caller has one case to
    // handle. Only the exception is logged here.
    try {
        if (const engine::TextAsset* asset = AssetUtilU5::LoadText(kNetAsset, false, true)) return asset->text();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("QVHttpLogicLayer: ") + kNetAsset + " is not a text: " + e.what());
    }
    return std::nullopt;
}

} // namespace

// Fills m_AppInfo step by step and then creates the dispatcher. The order matters: ReadNetSettings
// looks up the section and game id that ReadAgentSettings stored, and CreateDispatcher uses the
// game id and the language set there. m_bStartUpOk is set as the very last step, so callers can
// tell a finished start-up from one that stopped part way.
void QVHttpLogicLayer::LoadSettings()
{
    engine::Debug::Log("QVHttpLogicLayer=======Start========");
    g_bHasDestroy = false;
    try {
        const std::string version = PlatformAPI::GetSelfAppVersion();
        engine::Debug::Log("QVHttpLogicLayerversion:" + version);
        const std::optional<int> number = Common::Util::conftext::ParseInt(version);
        if (!number) {
            engine::Debug::LogError(fmt::format("QVHttpLogicLayer: the application version {:?} is not an integer; the "
                                                "start-up stops",
                                                version));
            // Leaves before any setting is written and before a dispatcher exists, with
            // m_bStartUpOk untouched.
            return;
        }
        HttpAppInfo& info = *m_AppInfo;
        info.iVersionNum = *number;
        info.iResVersionNum = 588;
        info.strResName = "startup";
        info.szSelfPackageName = PlatformAPI::GetSelfPackageName();

        const std::string agentPath = PlatformAPI::GetStreamAssetsPath() + "agent.txt";
        ReadAgentSettings(agentPath);
        ReadNetSettings(agentPath);

        const ConfFileParse copyright = parseStreamingFile("copyright.txt");
        info.lisCopyright.Clear();
        for (int i = 0; i < 4; ++i) info.lisCopyright.Add(copyright.GetString("copyright", "copyright" + std::to_string(i), ""));

        LogoInfo::LoadLogoConf(IOHelper::ReadTxtInStream(PlatformAPI::GetStreamAssetsPath() + "logo.txt"));
        // An image that does not load is skipped. The others are cached under their bare file
        // name, which is the key to ask the cache for.
        for (const char* image : {"logo.png", "logo2.png"})
            if (engine::Texture2D* texture = AssetUtilU5::LoadTextureInStream(image)) AssetUtilU5::AddStreamAssetCache(image, texture);

        CreateDispatcher();
        m_bStartUpOk = true;
    } catch (const std::exception& e) {
        // Settings stored before the exception stay in m_AppInfo, so its contents may be partly
        // filled when m_bStartUpOk was not set.
        engine::Debug::LogError(std::string("QVHttpLogicLayer: the start-up failed: ") + e.what());
    }
}

// Copies the agent section into m_AppInfo. A missing number reads as 0 and a missing text as
// empty, unless the call names another default. Some fields are then derived from others, so the
// order of the lines counts.
void QVHttpLogicLayer::ReadAgentSettings(const std::string& agentPath)
{
    HttpAppInfo& info = *m_AppInfo;
    ConfFileParse conf;
    conf.LoadStr(IOHelper::ReadTxtInStream(agentPath));
    const auto num = [&](const char* key, int def = 0) { return conf.GetInt(kAgentSection, key, def); };
    const auto text = [&](const char* key, const char* def = "") { return conf.GetString(kAgentSection, key, def); };

    info.iGameID = num("game_id");
    info.szSectionName = text("use_section", "release");
    // The saved preference counts only when the file names a section other than "release". With
    // "test" in the file and "dev" saved, the addresses come from "dev"; with nothing saved they
    // come from "test"; with "release" in the file the preference is ignored.
    if (info.szSectionName != "release")
        info.szSectionName = engine::PlayerPrefs::GetString("test_environment", info.szSectionName);

    info.iAgentID = num("agent_id");
    engine::Debug::Log("QVHttpLogicLayeriAgentID:" + std::to_string(info.iAgentID));
    info.iAgentChild = num("agent_id_child");
    info.szAgentFirstName = text("agent_first_name");
    info.strAgentServer = text("agent_server_name");
    info.bAgentUser = !info.szAgentFirstName.empty();

    // Has to happen before CreateDispatcher, which compares the current language.
    Common::Util::LanguageManager::SetLanguage(text("language", "zh-CN"));

    info.iNeedAuthority = num("need_authority");
    info.strWxAppId = text("wx_appid");
    info.iWxShareEnable = num("wx_share_enable");
    info.strGameName = text("game_name");
    info.iInfullType = num("infull_type");
    info.iAgentAccountBindFlag = num("agent_account_bind");
    info.iConstAgentAccountBindFlag = info.iAgentAccountBindFlag;
    info.iActivityAgentID = num("activity_agent_id");
    // Zero, which is also the result for a missing key, means that activities use the ordinary
    // agent id. That id must therefore be read first.
    if (info.iActivityAgentID == 0) info.iActivityAgentID = info.iAgentID;
    info.iGuestEnabled = num("guest_enabled");
    info.iWxGuideHideTag = num("wx_guide_hide_tag");
    info.iIfIosJailBreak = num("ios_jail_break");
    // Unlike the other numbers here, a missing key gives 4 and not 0.
    info.iRechargeLimit = num("recharge_limit", 4);
    info.iSmsInfullType = 0;

    // Overrides the wx_guide_hide_tag value read above, so it has to stay after that line. On iOS,
    // and for game 12 on any platform, the file cannot turn the tag off.
    if (onIos() || info.iGameID == 12) info.iWxGuideHideTag = 1;
    info.szIosAppId = text("ios_app_id");
}

// Reads the service addresses from the section chosen by ReadAgentSettings, so that must have run
// before. The path argument is used for the error message alone; the text itself comes from
// netText.
void QVHttpLogicLayer::ReadNetSettings(const std::string& agentPath)
{
    HttpAppInfo& info = *m_AppInfo;
    ConfFileParse conf;
    if (const std::optional<std::string> net = netText()) {
        conf.LoadStr(*net);
    } else {
        engine::Debug::LogError("ReadQVHttpConf failed: " + agentPath);
        // Parsing an empty text keeps the lookups below working: each address becomes empty and
        // the start-up goes on.
        conf.LoadStr(std::string());
    }
    const auto text = [&](const char* key) { return conf.GetString(info.szSectionName, key, ""); };

    info.szUrl = text("http_url");
    info.szNetUrl = text("net_http_url");
    // Order checks have no key of their own and share the net_http_url address.
    info.szOrderCheckUrl = info.szNetUrl;
    info.szTokenLoginUrl = text("token_login_http_url");
    info.szTaskUrl = text("task_http_url");
    info.strAccountSecurityUrl = text("acc_sec_url");
    // A text of at most 4 UTF-16 units is taken as no address: an empty value or "none" is
    // replaced by szNetUrl, which must already be set.
    if (Common::Util::Utf8ToUtf16(info.szTaskUrl).size() <= 4) info.szTaskUrl = info.szNetUrl;

    info.strOfficialPage = text("official_url");
    info.strSuggestionUrl = text("sug_url");
    info.strPhoneUrl = text("phone_url");
    info.strForgotPwdUrl = text("acc_forgot_url");
    info.strAgreementUrl = text("agreement_url");
    info.strAppleReceiptCheckHost = text("receipt_check_host");
    if (onIos()) PlatformAPI::SetAppleReceiptDataCheckHost(info.strAppleReceiptCheckHost);

    // One form gives several addresses. With game id 12, "{0}" becomes 12 in strBullUrl and 99 in
    // strBullUrlPlaced; the activity form below is also filled with 999 for strUserActivityUrl. A
    // form without a placeholder gives the same address each time.
    const std::string bull = text("bull_url");
    info.strBullUrl = formatUrl(bull, info.iGameID, "bull_url");
    info.strBullUrlPlaced = formatUrl(bull, 99, "bull_url");
    const std::string activity = text("activity_url");
    info.strActivityUrl = formatUrl(activity, info.iGameID, "activity_url");
    info.strActivityUrlPlaced = formatUrl(activity, 99, "activity_url");
    info.strUserActivityUrl = formatUrl(activity, 999, "activity_url");
    info.strUpdateResUrl = text("update_url");
}

// Adds the dispatcher as a component of this layer's own game object. The game id goes into the
// cipher object at construction, so it must have been read by then.
void QVHttpLogicLayer::CreateDispatcher()
{
    VelmoCommon::HttpDispatcher* d = gameObject()->AddComponent<VelmoCommon::HttpDispatcher>();
    d->Init(kDispatcherKey, std::make_unique<VelmoCommon::HttpAesDecDefault>(m_AppInfo->iGameID),
            std::make_unique<VelmoCommon::HttpDataPackDefault>(), nullptr,
            std::make_shared<Common::Util::GetIpTypeDefult>());
    // Only zh-TW switches the flag off; for other languages the dispatcher keeps its own default.
    if (Common::Util::LanguageManager::GetLanguage() == Common::Util::LanguageManager::zhTW) d->m_bUseDPlus = false;
    // Stored after Init and the flag, so m_httpDispatcher does not point to a half-prepared
    // dispatcher if Init throws.
    m_httpDispatcher = d;
}

} // namespace GameBase::QVHttpMsg
