#include "shell/game/bind_game_socket.h"

#include "platform/lua/bind_engine.h"
#include "platform/lua/bindings.h"
#include "platform/lua/live.h"
#include "shell/game/game_get_ip_type.h"
#include "shell/game/game_msg_pack.h"
#include "shell/game/game_socket.h"

#include <memory>
#include <optional>
#include <tuple>

namespace lua {
namespace {

using GameBase::GameSocket;
using GameBase::LuaGameSocketListener;
using ListenerPtr = std::shared_ptr<LuaGameSocketListener>;

// A head codec: Pack over a byte array changes it in place; over a string it gives the new string.
template <class Codec>
void BindCodec(const std::string& name)
{
    Class<Codec>(name)
        .Factory([] { return Codec(); })
        .Method("Pack", [](Codec& c, const ByteArray& bytes, int iMsgType) { c.Pack(bytes.bytes(), iMsgType); })
        .Method("Pack",
                [](Codec& c, const Bytes& bytes, int iMsgType) {
                    Bytes copy = bytes;
                    c.Pack(copy, iMsgType);
                    return copy;
                })
        .Method("UnPack", [](Codec& c, const ByteArray& bytes) { return c.UnPack(bytes.bytes()); })
        .Method("UnPack", [](Codec& c, const Bytes& bytes) { return c.UnPack(bytes); });
}

// A listener call from a script: a failing handler has logged its error already.
template <class F>
bool Guarded(F f)
{
    try {
        return f();
    } catch (const GameBase::ListenerFailure&) {
        return false;
    }
}

} // namespace

void BindGameSocket()
{
    static bool done = false;
    if (done) return;
    done = true;
    BindEngine();
    BindByteArray();
    using S = GameSocket;
    using Str = const std::string&;

    Class<ListenerPtr>("GameBase.LuaGameSocketListener")
        .Factory([] { return std::make_shared<LuaGameSocketListener>(); })
        .Static("BindLuaTable",
                [](const TableRef& t, int iPriority) -> std::optional<ListenerPtr> {
                    ListenerPtr l = LuaGameSocketListener::BindLuaTable(t, iPriority);
                    if (!l) return std::nullopt;
                    return l;
                })
        .Static("UnBindLuaTable", [](const TableRef& t) { LuaGameSocketListener::UnBindLuaTable(t); })
        .Method("Init", [](ListenerPtr& l, const TableRef& t, int iPriority) { l->Init(t, iPriority); })
        .Method("HandleNetMsg",
                [](ListenerPtr& l, int type, const Bytes& msg, int len, Str key) {
                    return Guarded([&] { return l->HandleNetMsg(type, msg, len, key); });
                })
        .Method("HandleNetStatus",
                [](ListenerPtr& l, int type, Str status, Str info, Str key) {
                    return Guarded([&] { return l->HandleNetStatus(type, status, info, key); });
                })
        .Method("AcceptSocketKey",
                [](ListenerPtr& l) {
                    try {
                        return l->AcceptSocketKey();
                    } catch (const GameBase::ListenerFailure&) {
                        return std::string();
                    }
                })
        .Method("GetSocketListenerPriority", [](ListenerPtr& l) { return l->GetSocketListenerPriority(); })
        .Property("luaTable", [](const ListenerPtr& l) { return l->luaTable; })
        .Property("m_iPriority", [](const ListenerPtr& l) { return l->m_iPriority; })
        .Meta("__eq", [](const ListenerPtr& a, const ListenerPtr& b) { return a == b; });

    Class<GameSocket>("GameBase.GameSocket")
        .Base<engine::ScriptBehaviour>()
        .StaticField("g_bHasInit", &S::g_bHasInit)
        .StaticProperty("g_gameSocket", [] { return S::g_gameSocket.get(); })
        .StaticProperty("g_strDefSocketKey", [] { return S::g_strDefSocketKey; })
        .Static("Init", &S::Init)
        .Static("RegistListener", [](const ListenerPtr& l) { S::RegistListener(l); })
        .Static("RemoveListener", [](const ListenerPtr& l) { S::RemoveListener(l); })
        .Static("CreateSock",
                [](Str key, int type, float keepTime, const ByteArray& keepMsg, int keepType) {
                    S::CreateSock(key, type, keepTime, keepMsg.bytes(), keepType);
                })
        .Static("CreateSock", [](Str key, int type, float keepTime, std::optional<Bytes> keepMsg,
                                 int keepType) { S::CreateSock(key, type, keepTime, std::move(keepMsg), keepType); })
        .Static("IsConnect", &S::IsConnect)
        .Static("Connect", &S::Connect)
        .Static("CloseSocket", &S::CloseSocket)
        .Static("CleanAll", &S::CleanAll)
        .Static("SetDefaultSocketKey", &S::SetDefaultSocketKey)
        // Records reach scripts as their marshalled bytes: the record forms take a byte array or a string,
        // which they leave unchanged.
        .Static("SendMsg", [](Str key, const ByteArray& obj, int type) { S::SendMsg(key, obj.bytes(), type); })
        .Static("SendMsg", [](Str key, const Bytes& obj, int type) { S::SendMsg(key, obj, type); })
        .Static("SendMsg", [](const ByteArray& obj, int type) { S::SendMsg(obj.bytes(), type); })
        .Static("SendMsg", [](const Bytes& obj, int type) { S::SendMsg(obj, type); })
        // The head is written over a byte array in place; a string is copied first.
        .Static("SendMsgByte", [](Str key, const ByteArray& msg, int type) { S::SendMsgByte(key, msg.bytes(), type); })
        .Static("SendMsgByte",
                [](Str key, const Bytes& msg, int type) {
                    Bytes copy = msg;
                    S::SendMsgByte(key, copy, type);
                })
        .Static("SendMsgByte", [](const ByteArray& msg, int type) { S::SendMsgByte(msg.bytes(), type); })
        .Static("SendMsgByte",
                [](const Bytes& msg, int type) {
                    Bytes copy = msg;
                    S::SendMsgByte(copy, type);
                })
        .Static("ResetProxy", &S::ResetProxy)
        .Static("IsProxy", &S::IsProxy)
        .Static("SetProxy", [](Str key, std::vector<std::string> ips, std::vector<uint32_t> ports, Str aimIp,
                               int aimPort) { S::SetProxy(key, std::move(ips), std::move(ports), aimIp, aimPort); })
        .Static("SetUseProxyFirst", &S::SetUseProxyFirst);

    using Keep = GameSocket::KeepMsgInfo;
    Class<Keep>("GameBase.GameSocket.KeepMsgInfo")
        .Factory([] { return Keep(); })
        .Field("fSendTime", &Keep::fSendTime)
        .Field("fCurTime", &Keep::fCurTime)
        .Field("byteMsg", &Keep::byteMsg)
        .Field("iMsgType", &Keep::iMsgType);

    Class<GameBase::GameGetIpType>("GameBase.GameGetIpType")
        .Factory([] { return GameBase::GameGetIpType(); })
        // Gives the out values: the address to connect to and its family (2 IPv4, 23 IPv6).
        .Method("GetIPType", [](GameBase::GameGetIpType& g, Str serverIp, Str serverPorts) {
            std::string newServerIp;
            VelmoCommon::AddressFamily family = VelmoCommon::AddressFamily::IPv4;
            g.GetIPType(serverIp, serverPorts, newServerIp, family);
            return std::tuple<std::string, int>(newServerIp, static_cast<int>(family));
        });

    BindCodec<GameBase::GameMsgPack>("GameBase.GameMsgPack");
    BindCodec<GameBase::SMGameMsgPack>("GameBase.SMGameMsgPack");
    BindCodec<GameBase::MailMsgPack>("GameBase.MailMsgPack");
    BindCodec<GameBase::GameUdpMsgPack>("GameBase.GameUdpMsgPack");
}

} // namespace lua
