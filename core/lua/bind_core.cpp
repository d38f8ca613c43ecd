#include "core/lua/bind_core.h"

#include "core/platform/platform_api.h"
#include "core/platform/win_app.h"
#include "core/util/const_data.h"
#include "core/util/ctools.h"
#include "core/util/fps.h"
#include "core/util/io_helper.h"
#include "core/util/language_manager.h"
#include "core/util/log_util.h"
#include "core/util/regex.h"
#include "core/util/ulog.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/lua/bind_engine.h"
#include "platform/lua/bindings.h"
#include "platform/lua/live.h"

namespace lua {

void BindConfig();    // bind_config.cpp
void BindResources(); // bind_resources.cpp
void BindPrefs();     // bind_prefs.cpp
void BindAudio();     // bind_audio.cpp
void BindDownload();  // bind_download.cpp

// Arguments of CTools.FormatStr: nil, booleans, integers, numbers and strings.
template <>
struct Stack<Common::Util::FormatArg> {
    static bool is(lua_State* L, int i)
    {
        const int t = lua_type(L, i);
        return t == LUA_TNIL || t == LUA_TBOOLEAN || t == LUA_TNUMBER || t == LUA_TSTRING;
    }
    static std::string name() { return "nil|boolean|number|string"; }
    static Common::Util::FormatArg get(lua_State* L, int i)
    {
        switch (lua_type(L, i)) {
        case LUA_TBOOLEAN: return lua_toboolean(L, i) != 0;
        case LUA_TNUMBER:
            if (lua_isinteger(L, i)) return static_cast<int64_t>(lua_tointeger(L, i));
            return static_cast<double>(lua_tonumber(L, i));
        case LUA_TSTRING: return Stack<std::string>::get(L, i);
        default: return std::monostate{};
        }
    }
};

namespace {

using namespace Common::Util;

void bindLogAndFiles()
{
    Class<ULog>("Common.Util.ULog")
        .StaticField("_NOTE", &ULog::_NOTE)
        .StaticField("_DEBUG", &ULog::_DEBUG)
        .StaticField("_WARNING", &ULog::_WARNING)
        .StaticField("_ERROR", &ULog::_ERROR)
        .StaticField("MAX_LOG_CACHE", &ULog::MAX_LOG_CACHE)
        .StaticField("MAX_LOG_FILE_SIZE", &ULog::MAX_LOG_FILE_SIZE)
        .StaticField("m_bWritLog", &ULog::m_bWritLog)
        .Static("SetLv", &ULog::SetLv)
        .Static("GetLv", &ULog::GetLv)
        .Static("Log", static_cast<void (*)(int, const std::string&)>(&ULog::Log))
        .Static("Log", static_cast<void (*)(int, const std::string&, const std::string&)>(&ULog::Log))
        .Static("AddLogToCache", &ULog::AddLogToCache)
        .Static("LogLvStr", &ULog::LogLvStr)
        .Static("WritLogToFile", &ULog::WritLogToFile)
        .Static("CleanLogFile", &ULog::CleanLogFile);

    Class<LogUtil>("Common.Util.LogUtil")
        .Base<engine::ScriptBehaviour>()
        .Static("GetInsance", &LogUtil::GetInsance)
        .Static("AddComponent", &LogUtil::AddComponent)
        .Method("Flush", &LogUtil::Flush)
        .Method("HandleLogCallback",
                [](LogUtil& u, const std::string& s, const std::string& st, int type) {
                    u.HandleLogCallback(s, st, static_cast<engine::LogType>(type));
                })
        .Property("logDirectory", &LogUtil::logDirectory)
        .Field("logFileName", &LogUtil::logFileName)
        .Field("logFileExtension", &LogUtil::logFileExtension);
    RegisterComponentFactory<LogUtil>();

    Class<IOHelper>("Common.Util.IOHelper")
        .Static("CreateDirectory", &IOHelper::CreateDirectory)
        .Static("DeleteDirectory", &IOHelper::DeleteDirectory)
        .Static("CopyDirectory", &IOHelper::CopyDirectory)
        .Static("GetPostfixStr", &IOHelper::GetPostfixStr)
        .Static("WriteFile", &IOHelper::WriteFile)
        .Static("WriteFileReset", &IOHelper::WriteFileReset)
        .Static("WriteFileDefault", &IOHelper::WriteFileDefault)
        .Static("WriteAllBytes", &IOHelper::WriteAllBytes)
        .Static("ReadFile", &IOHelper::ReadFile)
        .Static("Exists", &IOHelper::Exists)
        .Static("CreateFile", &IOHelper::CreateFile)
        .Static("ReadAllBytes", &IOHelper::ReadAllBytes)
        .Static("ReadBytesInStream", &IOHelper::ReadBytesInStream)
        .Static("ReadTxtInStream", &IOHelper::ReadTxtInStream)
        .Static("FileAdd", &IOHelper::FileAdd)
        .Static("FileCopy", &IOHelper::FileCopy)
        .Static("FileDel", &IOHelper::FileDel)
        .Static("FileMove", &IOHelper::FileMove);

    Class<ConstData>("Common.Util.ConstData")
        .StaticField("V_X_POINT_THREE", &ConstData::V_X_POINT_THREE)
        .StaticField("V_HALF", &ConstData::V_HALF)
        .StaticField("V_Z_180", &ConstData::V_Z_180)
        .StaticField("V_Z_360", &ConstData::V_Z_360)
        .StaticField("V_Z_POINT_FOUR", &ConstData::V_Z_POINT_FOUR)
        .StaticField("V_Z_JX", &ConstData::V_Z_JX)
        .StaticField("V3_TEMP", &ConstData::V3_TEMP)
        .StaticField("V2_TEMP", &ConstData::V2_TEMP)
        .StaticField("SB_TEMP", &ConstData::SB_TEMP)
        .StaticField("TRACK_P", &ConstData::TRACK_P)
        .Constant("PI", ConstData::PI)
        .Constant("TRACK_DEGREE", ConstData::TRACK_DEGREE)
        .Static("V3", &ConstData::V3)
        .Static("V2", &ConstData::V2);

    Class<LanguageManager>("Common.Util.LanguageManager")
        .ReadOnlyStaticField("zhCN", &LanguageManager::zhCN)
        .ReadOnlyStaticField("zhTW", &LanguageManager::zhTW)
        .ReadOnlyStaticField("key_zhCN", &LanguageManager::key_zhCN)
        .ReadOnlyStaticField("key_zhTW", &LanguageManager::key_zhTW)
        .Static("SetLanguage", &LanguageManager::SetLanguage)
        .Static("GetLanguage", &LanguageManager::GetLanguage);

    Class<Fps>("Common.Util.Fps").Base<engine::ScriptBehaviour>();
    RegisterComponentFactory<Fps>();
}

void bindTools()
{
    Class<engine::DateTimeParts>("Common.Util.DateTimeParts")
        .Factory([] { return engine::DateTimeParts{}; })
        .Field("year", &engine::DateTimeParts::year)
        .Field("month", &engine::DateTimeParts::month)
        .Field("day", &engine::DateTimeParts::day)
        .Field("hour", &engine::DateTimeParts::hour)
        .Field("minute", &engine::DateTimeParts::minute)
        .Field("second", &engine::DateTimeParts::second)
        .Field("millisecond", &engine::DateTimeParts::millisecond)
        .Field("dayOfYear", &engine::DateTimeParts::dayOfYear)
        .Field("dayOfWeek", &engine::DateTimeParts::dayOfWeek);
    Class<Regex>("Common.Util.Regex")
        .Factory([](const std::string& pattern) { return Regex(std::string_view(pattern)); })
        .Property("pattern", [](const Regex& r) { return r.pattern(); })
        .Method("IsMatch", [](const Regex& r, const std::string& s) { return r.IsMatch(std::string_view(s)); });
    using FI = CTools::FileInfo;
    Class<FI>("Common.Util.CTools.FileInfo")
        .ReadOnlyField("Name", &FI::Name)
        .ReadOnlyField("FullName", &FI::FullName)
        .ReadOnlyField("DirectoryName", &FI::DirectoryName)
        .ReadOnlyField("Extension", &FI::Extension)
        .ReadOnlyField("Length", &FI::Length)
        .ReadOnlyField("LastWriteTimeUtcMicros", &FI::LastWriteTimeUtcMicros)
        .ReadOnlyField("IsReadOnly", &FI::IsReadOnly);

    using engine::Transform, engine::GameObject, engine::Camera, engine::Vector2, engine::Vector3;
    Class<CTools>("Common.Util.CTools")
        .Static("GetTimeStamp", &CTools::GetTimeStamp)
        .Static("GetTimeStampFromDateTime", &CTools::GetTimeStampFromDateTime)
        .Static("GetTimeStampMillis", &CTools::GetTimeStampMillis)
        .Static("GetDateTime", &CTools::GetDateTime)
        .Static("GetBeiJingDateTime", &CTools::GetBeiJingDateTime)
        .Static("IsTheSameDay", &CTools::IsTheSameDay)
        .Static("GetTime_Local", &CTools::GetTime_Local)
        .Static("GetRandomValue", &CTools::GetRandomValue)
        .Static("Md5Hash", &CTools::Md5Hash)
        .Static("GetIntByte", &CTools::GetIntByte)
        .Static("ArryMemset", [](ByteArray& a, int v) { CTools::ArryMemset(a.bytes(), static_cast<uint8_t>(v)); })
        .Static("FindTransform", &CTools::FindTransform)
        .Static("FindGameObject", &CTools::FindGameObject)
        .Static("FindGameObjectAll", &CTools::FindGameObjectAll)
        .Static("getChildList", &CTools::getChildList)
        .Static("ClearChildList", &CTools::ClearChildList)
        .Static("GetObjParent", &CTools::GetObjParent)
        .Static("ChangeLayer", static_cast<void (*)(Transform*, std::string_view)>(&CTools::ChangeLayer))
        .Static("ChangeLayer", static_cast<void (*)(Transform*, int)>(&CTools::ChangeLayer))
        .Static("IsPointerOverUI", &CTools::IsPointerOverUI)
        .Static("IsInCameraView", [](Camera* c, const Vector3& p) { return CTools::IsInCameraView(c, p); })
        .Static("ObjIsNull", [](engine::Object* o) { return CTools::ObjIsNull(engine::Ref<engine::Object>(o)); })
        .Static("PalyAnimWithSpeed", &CTools::PalyAnimWithSpeed)
        .Static("StrReplace", &CTools::StrReplace)
        // FormatStr takes its arguments as values or as one list; FormatStrArr takes the list.
        .Static("FormatStr", &CTools::FormatStr)
        .Static("FormatStr", [](std::string_view f, Rest<FormatArg> args) { return CTools::FormatStr(f, args.values); })
        .Static("FormatStrArr", &CTools::FormatStrArr)
        .Static("StrContains", &CTools::StrContains)
        .Static("StrStartsWith", &CTools::StrStartsWith)
        .Static("StrEndsWith", &CTools::StrEndsWith)
        .Static("splitString", &CTools::splitString)
        .Static("IsHaveChinese", &CTools::IsHaveChinese)
        .Static("IsChineseFront2", &CTools::IsChineseFront2)
        .Static("IsHaveSpecial", &CTools::IsHaveSpecial)
        .Static("HaveSpecialChars", &CTools::HaveSpecialChars)
        .Static("IsLettersAndNumbers", &CTools::IsLettersAndNumbers)
        .Static("isChinese", &CTools::isChinese)
        .Static("StrLenChiniese", &CTools::StrLenChiniese)
        .Static("ReplaceWord", &CTools::ReplaceWord)
        .Static("CheckIDCard", &CTools::CheckIDCard)
        .Static("IsIDCard15", &CTools::IsIDCard15)
        .Static("CheckIDCard18", &CTools::CheckIDCard18)
        .Static("CreateRegex", &CTools::CreateRegex)
        .Static("RegexIsMatch", &CTools::RegexIsMatch)
        .Static("RegexIsMatch2", &CTools::RegexIsMatch2)
        .Static("RegexReplace", &CTools::RegexReplace)
        .Static("RegexReplaceMult", &CTools::RegexReplaceMult)
        .Static("HexToDecimal", &CTools::HexToDecimal)
        .Static("ParseColor", &CTools::ParseColor)
        .Static("GetColorByInt", &CTools::GetColorByInt)
        .Static("ColorToStr", &CTools::ColorToStr)
        .Static("ntohl", &CTools::ntohl)
        .Static("htonl", &CTools::htonl)
        .Static("IntToIp", &CTools::IntToIp)
        .Static("IpToInt", &CTools::IpToInt)
        .Static("Vector2Add", &CTools::Vector2Add)
        .Static("Vector2Sub", &CTools::Vector2Sub)
        .Static("Vector2Mul", &CTools::Vector2Mul)
        .Static("Vector2Div", &CTools::Vector2Div)
        .Static("Vector3Add", &CTools::Vector3Add)
        .Static("Vector3Sub", &CTools::Vector3Sub)
        .Static("Vector3Mul", &CTools::Vector3Mul)
        .Static("Vector3Div", &CTools::Vector3Div)
        .Static("Vector3Equal", &CTools::Vector3Equal)
        .Static("CreateFile", &CTools::CreateFile)
        .Static("FileIsExists", &CTools::FileIsExists)
        .Static("GetFileInfo", &CTools::GetFileInfo)
        .Static("ReadTxtFile", &CTools::ReadTxtFile)
        .Static("CaptureScreenshotAsTexture", &CTools::CaptureScreenshotAsTexture)
        .Static("CaptureScreenByRT",
                [](engine::Camera* camera, engine::RectTransform* rect, engine::RectTransform* root, const std::string& file) {
                    CTools::CaptureScreenByRT(camera, rect, root, file);
                })
        .Static("CaptureScreenRect", &CTools::CaptureScreenRect)
        .Static("SaveAssetBundle2Texture", &CTools::SaveAssetBundle2Texture);
}

void bindPlatform()
{
    using P = PlatformAPI;
    Class<P> p("Common.Util.PlatformAPI");
    p.StaticField("g_strLocalFileDir", &P::g_strLocalFileDir)
        .StaticField("g_bAuthorityComplete", &P::g_bAuthorityComplete)
        .StaticField("lastScreenOrientation", &P::lastScreenOrientation);
#define FISH_STATIC(name) p.Static(#name, &P::name)
    FISH_STATIC(CopyTextToClipboard); FISH_STATIC(ExitGame); FISH_STATIC(IsOsInitFinished); FISH_STATIC(CanSendSMS);
    FISH_STATIC(OpenSendSMSView); FISH_STATIC(OpenWebView); FISH_STATIC(IsSDCardExist); FISH_STATIC(GetSDCard);
    FISH_STATIC(GetNetStatusName); FISH_STATIC(GetMacAddress); FISH_STATIC(GetIMSI); FISH_STATIC(GetSelfPackageName);
    FISH_STATIC(GetAppName); FISH_STATIC(GetOsVersion); FISH_STATIC(GetOsTypeName); FISH_STATIC(GetNetWorkOperator);
    FISH_STATIC(OpenBrowser); FISH_STATIC(GetPhoneNum); FISH_STATIC(ReadCmdline); FISH_STATIC(CopyModelToSdcard);
    FISH_STATIC(UpdateApkByUrl); FISH_STATIC(GameShare); FISH_STATIC(SetCallBack); FISH_STATIC(StartVibrator);
    FISH_STATIC(GetSelfAppVersion); FISH_STATIC(InstallApp); FISH_STATIC(IsNotch); FISH_STATIC(GetNotSafeArea);
    FISH_STATIC(GetOAID); FISH_STATIC(RestartGame); FISH_STATIC(GetDeviceMessage); FISH_STATIC(StartMarket);
    FISH_STATIC(OpenAppPage); FISH_STATIC(OsPyyy); FISH_STATIC(SdkCommand); FISH_STATIC(SdkLogin);
    FISH_STATIC(CallBackGetOrderIdEnd); FISH_STATIC(GetAgentID); FISH_STATIC(GetCompanyID); FISH_STATIC(RequestPermissions);
    FISH_STATIC(RequestSinglePermission); FISH_STATIC(ReportAccountRegister); FISH_STATIC(ReportAccountLogin);
    FISH_STATIC(ReportAccountInfull); FISH_STATIC(ReportUserBindMobile); FISH_STATIC(ReportAdEvent);
    FISH_STATIC(ReportCustomEvent); FISH_STATIC(ReportOrionEvent); FISH_STATIC(ReportEventUserSet);
    FISH_STATIC(ReportGameRoleInfo); FISH_STATIC(ReportUserIdentity); FISH_STATIC(ReportUserLogout);
    FISH_STATIC(ReportAppExitEvent); FISH_STATIC(ReportResDownloadEvent); FISH_STATIC(GetApkDownloadUrl);
    FISH_STATIC(SdkRealName); FISH_STATIC(SdkZFBRealName); FISH_STATIC(CloseGooglePay); FISH_STATIC(GetTraditionalText);
    FISH_STATIC(GetPlatformId); FISH_STATIC(GetStreamAssetsPath); FISH_STATIC(GetAssetDownPath); FISH_STATIC(GetDownPathRoot);
    FISH_STATIC(GetDownPathFull); FISH_STATIC(GetUrlFull); FISH_STATIC(GetNewVersionApkPath); FISH_STATIC(GetSDCardRootPath);
    FISH_STATIC(GetCheckVersionOsTypeName); FISH_STATIC(GetOsName); FISH_STATIC(GetNetMode); FISH_STATIC(IsPad);
    FISH_STATIC(IsResolutionScreen); FISH_STATIC(IsIphoneX); FISH_STATIC(HideKeyboard); FISH_STATIC(KeychainSave);
    FISH_STATIC(KeychainGet); FISH_STATIC(getIPv6); FISH_STATIC(CanOpenApp); FISH_STATIC(OpenApp); FISH_STATIC(UniPppy);
    FISH_STATIC(SetWindowTitle); FISH_STATIC(GetHWND); FISH_STATIC(SendMsg); FISH_STATIC(AppStoreCharge);
    FISH_STATIC(SendMessageToZK); FISH_STATIC(HookWndProc); FISH_STATIC(UnHookWndProc); FISH_STATIC(FlashWindow);
    FISH_STATIC(GuideComment); FISH_STATIC(WinExec); FISH_STATIC(KeychainDelete); FISH_STATIC(SetAppleReceiptDataCheckHost);
    FISH_STATIC(CallbackSendIOSDataEnd); FISH_STATIC(GetIOSID); FISH_STATIC(GetIOSIDFV); FISH_STATIC(ReportEffectiveUserEvent);
    FISH_STATIC(ReportMediaCustomEvent);
#undef FISH_STATIC
    Enum<P::PlatformType>("Common.Util.PlatformAPI.PlatformType", {{"VELMO_PC", P::VELMO_PC},
                                                                    {"ENGINE_EDITOR", P::ENGINE_EDITOR},
                                                                    {"ANDROID", P::ANDROID},
                                                                    {"IOS", P::IOS},
                                                                    {"WP", P::WP}});

    Class<WinStartupParam>("Common.Util.WinStartupParam")
        .StaticField("g_ptrZKHwnd", &WinStartupParam::g_ptrZKHwnd)
        .StaticField("g_iZKUserID", &WinStartupParam::g_iZKUserID)
        .StaticField("g_strZKUserToken", &WinStartupParam::g_strZKUserToken)
        .StaticField("g_iZKPoint", &WinStartupParam::g_iZKPoint)
        .StaticField("g_strProcessWorkDir", &WinStartupParam::g_strProcessWorkDir)
        .Static("ParseZKCommandLine", &WinStartupParam::ParseZKCommandLine);
}

} // namespace

void BindCore()
{
    static bool done = false;
    if (done) return;
    done = true;
    BindEngine();
    BindByteArray();
    bindLogAndFiles();
    bindTools();
    bindPlatform();
    BindResources();
    BindConfig();
    BindPrefs();
    BindAudio();
    BindDownload();
}

} // namespace lua
