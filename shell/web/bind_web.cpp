// Script bindings of the web-service layer: CS.GameBase.QVHttpMsg (the layer, its settings, the script
// listener, the tracking constants), CS.QVHttpMsg (the message records and types), CS.GameBase.LogoInfo
// and CS.Common.Util.GetIpTypeDefult.
#include "shell/web/bind_web.h"

#include "platform/lua/bind_engine.h"
#include "platform/lua/bindings.h"
#include "platform/lua/live.h"
#include "shell/web/get_ip_type_defult.h"
#include "shell/web/logo_info.h"
#include "shell/web/qv_http_logic_layer.h"
#include "shell/web/qv_http_msg.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>

namespace lua {
namespace {

using GameBase::QVHttpMsg::HttpAppInfo;
using GameBase::QVHttpMsg::LuaIQVHttpListener;
using GameBase::QVHttpMsg::QVHttpLogicLayer;
using AppInfoPtr = std::shared_ptr<HttpAppInfo>;
using ListenerPtr = std::shared_ptr<LuaIQVHttpListener>;
using Str = const std::string&;
using VelmoCommon::FieldDesc;
using VelmoCommon::FieldKind;
using VelmoCommon::FieldValue;

// A record class: made by calling it, its integer and text fields read and written by name through its
// layout. (The reserved bytes of a record are not fields a script sets.)
template <class T>
void BindRecord(const std::string& name)
{
    Class<T>(name).Factory([] { return T(); }).Constant("Size", T::Layout().Size());
    ClassInfo& cls = Bindings::Add(name, typeid(T));
    for (const FieldDesc& field : T::Layout().Fields()) {
        if (field.kind != FieldKind::Int32 && field.kind != FieldKind::Text) continue;
        const FieldDesc* f = &field;
        PropertyInfo& p = cls.properties[f->name];
        Callable get;
        get.arity = 1;
        get.accepts = [](lua_State* L, int i) { return ToValue(L, i, ClassTag<T>::info) != nullptr; };
        get.invoke = [f](lua_State* L, int i) {
            const FieldValue v = f->access.get(ToValue(L, i, ClassTag<T>::info));
            if (const auto* s = std::get_if<std::string>(&v)) lua_pushlstring(L, s->data(), s->size());
            else lua_pushinteger(L, static_cast<lua_Integer>(std::get<int64_t>(v)));
            return 1;
        };
        Callable set;
        set.arity = 2;
        set.accepts = [](lua_State* L, int i) {
            return ToValue(L, i, ClassTag<T>::info) != nullptr &&
                   (lua_type(L, i + 1) == LUA_TNUMBER || lua_type(L, i + 1) == LUA_TSTRING);
        };
        set.invoke = [f](lua_State* L, int i) {
            FieldValue v;
            if (lua_type(L, i + 1) == LUA_TSTRING) v = Stack<std::string>::get(L, i + 1);
            else if (lua_isinteger(L, i + 1)) v = static_cast<int64_t>(lua_tointeger(L, i + 1));
            else v = static_cast<float>(lua_tonumber(L, i + 1));
            std::string error;
            try {
                f->access.set(ToValue(L, i, ClassTag<T>::info), v);
            } catch (const std::exception& e) {
                error = f->name + ": " + e.what();
            }
            if (!error.empty()) RaiseError(L, error);
            return 0;
        };
        p.get = std::move(get);
        p.set = std::move(set);
    }
}

// SendMsg(url, record, type, post, retry) for each record class.
template <class... Records>
void AddRecordSends(Class<QVHttpLogicLayer>& layer)
{
    (layer.Method("SendMsg",
                  [](QVHttpLogicLayer& l, Str url, const Records& record, int type, bool post, bool retry) {
                      l.SendMsg(url, VelmoCommon::RecordRef(record), type, post, retry);
                  }),
     ...);
}

void bindAppInfo()
{
    BindList<std::string>("Engine.ListString");
    Class<AppInfoPtr> info("GameBase.QVHttpMsg.HttpAppInfo");
    info.Factory([] { return std::make_shared<HttpAppInfo>(); })
        .Method("GetCopyRight", [](const AppInfoPtr& a, int index) { return a->GetCopyRight(index); })
        .Method("AddVersionInfo", [](const AppInfoPtr& a, Str key, Str value) { a->AddVersionInfo(key, value); })
        .Method("GetVersionInfo", [](const AppInfoPtr& a, Str key) { return a->GetVersionInfo(key); })
        .Property(
            "lisCopyright", [](const AppInfoPtr& a) { return a->lisCopyright; },
            [](AppInfoPtr& a, const List<std::string>& l) { a->lisCopyright = l; })
        .Meta("__eq", [](const AppInfoPtr& a, const AppInfoPtr& b) { return a == b; });
#define FISH_FIELD(TYPE, NAME)                                                                                            \
    info.Property(                                                                                                        \
        #NAME, [](const AppInfoPtr& a) -> TYPE { return a->NAME; }, [](AppInfoPtr& a, TYPE v) { a->NAME = std::move(v); });
#define FISH_INT(NAME) FISH_FIELD(int, NAME)
#define FISH_TEXT(NAME) FISH_FIELD(std::string, NAME)
#define FISH_OPT(NAME) FISH_FIELD(std::optional<std::string>, NAME)
#define FISH_BOOL(NAME) FISH_FIELD(bool, NAME)
    FISH_HTTP_APP_INFO_FIELDS(FISH_INT, FISH_TEXT, FISH_OPT, FISH_BOOL)
#undef FISH_BOOL
#undef FISH_OPT
#undef FISH_TEXT
#undef FISH_INT
#undef FISH_FIELD

    using GameBase::QVHttpMsg::CAppTrack;
    using GameBase::QVHttpMsg::CTrackType;
    Class<CAppTrack>("GameBase.QVHttpMsg.CAppTrack")
        .Constant("APP_LAUNCH", CAppTrack::APP_LAUNCH)
        .Constant("CHECK_RES_END", CAppTrack::CHECK_RES_END)
        .Constant("BEGIN_DOWNLOAD_RES", CAppTrack::BEGIN_DOWNLOAD_RES)
        .Constant("DOWNLOAD_RES_OVER", CAppTrack::DOWNLOAD_RES_OVER);
    Class<CTrackType>("GameBase.QVHttpMsg.CTrackType").Constant("TRACK_NEW_PLAYER", CTrackType::TRACK_NEW_PLAYER);

    using GameBase::LogoInfo;
    Class<LogoInfo>("GameBase.LogoInfo")
        .Factory([] { return LogoInfo(); })
        .Field("fShowTime", &LogoInfo::fShowTime)
        .Field("pt", &LogoInfo::pt)
        .Field("background", &LogoInfo::background)
        .Field("copyright", &LogoInfo::copyright)
        .StaticProperty(
            "g_infoLogo", [] { return LogoInfo::g_infoLogo; }, [](const LogoInfo& l) { LogoInfo::g_infoLogo = l; })
        .Static("Parse", &LogoInfo::Parse)
        .Static("LoadLogoConf", &LogoInfo::LoadLogoConf);
}

void bindRecords()
{
    using namespace ::QVHttpMsg;
    Class<HttpMsgType>("QVHttpMsg.HttpMsgType")
        .Constant("CHECK_VERSION_MSG", HttpMsgType::CHECK_VERSION_MSG)
        .Constant("AGENT_USER_LOGIN_MSG", HttpMsgType::AGENT_USER_LOGIN_MSG)
        .Constant("AGENT_TOKEN_LOGIN_MSG", HttpMsgType::AGENT_TOKEN_LOGIN_MSG)
        .Constant("V3_NEW_PLAYER_TRACK_MSG", HttpMsgType::V3_NEW_PLAYER_TRACK_MSG)
        .Constant("FG3D_V3_NEW_PLAYER_TRACK_MSG", HttpMsgType::FG3D_V3_NEW_PLAYER_TRACK_MSG);
    BindRecord<CommonResRt>("QVHttpMsg.CommonResRt");
    BindRecord<CommonRes>("QVHttpMsg.CommonRes");
    BindRecord<CheckVersionMsg>("QVHttpMsg.CheckVersionMsg");
    BindRecord<CheckVersionResEx>("QVHttpMsg.CheckVersionResEx");
    BindRecord<CheckVersionRes>("QVHttpMsg.CheckVersionRes");
    BindRecord<AgentUserLoginMsg>("QVHttpMsg.AgentUserLoginMsg");
    BindRecord<AgentTokenLoginMsg>("QVHttpMsg.AgentTokenLoginMsg");
    BindRecord<AgentUserLoginRes>("QVHttpMsg.AgentUserLoginRes");
    BindRecord<V3NewPlayerTrackMsg>("QVHttpMsg.V3NewPlayerTrackMsg");
    BindRecord<FG3DV3NewPlayerTrackMsg>("QVHttpMsg.FG3DV3NewPlayerTrackMsg");
}

void bindLayer()
{
    Class<ListenerPtr>("GameBase.QVHttpMsg.LuaIQVHttpListener")
        .Factory([] { return std::make_shared<LuaIQVHttpListener>(); })
        .Static("BindLuaTable",
                [](const TableRef& t, int iPriority) -> std::optional<ListenerPtr> {
                    ListenerPtr l = LuaIQVHttpListener::BindLuaTable(t, iPriority);
                    if (!l) return std::nullopt;
                    return l;
                })
        .Static("UnBindLuaTable", [](const TableRef& t) { LuaIQVHttpListener::UnBindLuaTable(t); })
        .Method("Init", [](ListenerPtr& l, const TableRef& t, int iPriority) { l->Init(t, iPriority); })
        .Method("HandleHttpError", [](ListenerPtr& l, int type, Str text) { return l->HandleHttpError(type, text); })
        .Method("HandleHttpMsg",
                [](ListenerPtr& l, int type, const Bytes& msg, int len) { return l->HandleHttpMsg(type, msg, len); })
        .Method("GetHttpListenerPriority", [](ListenerPtr& l) { return l->GetHttpListenerPriority(); })
        .Property("luaTable", [](const ListenerPtr& l) { return l->luaTable; })
        .Property("m_iPriority", [](const ListenerPtr& l) { return l->m_iPriority; })
        .Meta("__eq", [](const ListenerPtr& a, const ListenerPtr& b) { return a == b; });

    using L = QVHttpLogicLayer;
    Class<L> layer("GameBase.QVHttpMsg.QVHttpLogicLayer");
    layer.Base<engine::ScriptBehaviour>()
        .StaticField("m_bStartUpOk", &L::m_bStartUpOk)
        .StaticField("g_bHasDestroy", &L::g_bHasDestroy)
        .ReadOnlyStaticField("TAG", &L::TAG)
        .Property(
            "m_AppInfo", [](const L& l) { return l.m_AppInfo; },
            [](L& l, const AppInfoPtr& info) {
                if (!info) throw std::invalid_argument("m_AppInfo cannot be nil");
                l.m_AppInfo = info;
            })
        .Static("Init", &L::Init)
        .Static("GetInstance", &L::GetInstance)
        .Static("CleanAll", &L::CleanAll)
        .Static("MsgMD5Aec", &L::MsgMD5Aec)
        .Static("MsgMD5Aec2", &L::MsgMD5Aec2)
        .Static("SendNewPlayerTrackMsg", &L::SendNewPlayerTrackMsg)
        .Method("HasInit", &L::HasInit)
        .Method("SetAgentID", &L::SetAgentID)
        .Method("RegistListener", [](L& l, const ListenerPtr& listener) { l.RegistListener(listener); })
        .Method("RemoveListener", [](L& l, const ListenerPtr& listener) { l.RemoveListener(listener); })
        .Method("RemoveAllListener", &L::RemoveAllListener)
        // Bytes: a byte array is signed in place; a string is copied first.
        .Method("SendMsg", [](L& l, Str url, const ByteArray& msg, int type, bool post,
                              bool retry) { l.SendMsgByte(url, msg.bytes(), type, post, retry); })
        .Method("SendMsg",
                [](L& l, Str url, const Bytes& msg, int type, bool post, bool retry) {
                    Bytes copy = msg;
                    l.SendMsgByte(url, copy, type, post, retry);
                })
        .Method("SendMsgByte", [](L& l, Str url, const ByteArray& msg, int type, bool post,
                                  bool retry) { l.SendMsgByte(url, msg.bytes(), type, post, retry); })
        .Method("SendMsgByte", [](L& l, Str url, const Bytes& msg, int type, bool post, bool retry) {
            Bytes copy = msg;
            l.SendMsgByte(url, copy, type, post, retry);
        });
    using namespace ::QVHttpMsg;
    AddRecordSends<CommonResRt, CommonRes, CheckVersionMsg, CheckVersionResEx, CheckVersionRes, AgentUserLoginMsg,
                   AgentTokenLoginMsg, AgentUserLoginRes, V3NewPlayerTrackMsg, FG3DV3NewPlayerTrackMsg>(layer);

    using Common::Util::GetIpTypeDefult;
    Class<GetIpTypeDefult>("Common.Util.GetIpTypeDefult")
        .Factory([] { return GetIpTypeDefult(); })
        // Gives the out values: the address to connect to and its family (2 IPv4).
        .Method("GetIPType", [](GetIpTypeDefult& g, Str serverIp, Str serverPorts) {
            std::string newServerIp;
            VelmoCommon::AddressFamily family = VelmoCommon::AddressFamily::IPv4;
            g.GetIPType(serverIp, serverPorts, newServerIp, family);
            return std::tuple<std::string, int>(newServerIp, static_cast<int>(family));
        });
}

} // namespace

void BindWebService()
{
    static bool done = false;
    if (done) return;
    done = true;
    BindEngine();
    BindByteArray();
    bindAppInfo();
    bindRecords();
    bindLayer();
}

} // namespace lua
