#pragma once
// Listeners of the game-socket hub: the contract, and its script form that calls a Lua table's
// "HandleNetMsg", "HandleNetStatus" and "AcceptSocketKey".
#include "core/util/delegates.h"
#include "platform/lua/refs.h"
#include "transport/bytes.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace GameBase {

using VelmoCommon::Bytes;

// Raised by a listener whose handler failed (a script error, already logged with its traceback). The hub
// ends its work for the frame; the remaining messages wait for the next one.
class ListenerFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IGameSocketListener {
public:
    virtual ~IGameSocketListener() = default;
    // pMsg is the hub's shared buffer, longer than the message: the message is its first iLen bytes, the
    // rest is zero. Copy what you keep. True: handled, offer it to nobody else.
    virtual bool HandleNetMsg(int iMsgType, const Bytes& pMsg, int iLen, const std::string& strSocketKey) = 0;
    virtual bool HandleNetStatus(int iMsgType, const std::string& strStatusType, const std::string& strInfo,
                                 const std::string& strSocketKey) = 0;
    // The socket key this listener wants; empty for every socket.
    virtual std::string AcceptSocketKey() = 0;
    // Kept for the listener's owner; the hub offers in registration order.
    virtual int GetSocketListenerPriority() = 0;
};

class LuaGameSocketListener : public IGameSocketListener {
public:
    using NetStatusFunc = Common::Util::ActionInt<const lua::TableRef&, int, const std::string&, const std::string&,
                                                  const std::string&>;
    using NetMsgFunc = Common::Util::ActionInt<const lua::TableRef&, int, const Bytes&, int, const std::string&>;
    using AcceptKeyFunc = Common::Util::ActionStr<const lua::TableRef&>;

    lua::TableRef luaTable;
    int m_iPriority = 0;
    // The table's functions; empty when it has none. They raise ListenerFailure when the script fails.
    NetStatusFunc luaHandleNetStatus;
    NetMsgFunc luaHandleNetMsg;
    AcceptKeyFunc luaAcceptSocketKey;

    // Listeners made by BindLuaTable, by table identity (LuaTableEx::GetGID).
    static inline std::map<int, std::shared_ptr<LuaGameSocketListener>> g_dicAllListener;

    // The listener of the table: the one made earlier for it (unchanged), or a new one registered with the
    // hub. Null (logged) when no table is given.
    static std::shared_ptr<LuaGameSocketListener> BindLuaTable(const lua::TableRef& theLuaTable, int iPriority);
    // Forgets the table's listener and, once the hub is initialised, removes it from the hub.
    static void UnBindLuaTable(const lua::TableRef& theLuaTable);

    // Stores both and fetches the table's three functions.
    void Init(const lua::TableRef& theLuaTable, int iPriority);

    // "HandleNetMsg"(table, type, buffer, length, key): the buffer reaches the script as a string of the
    // whole buffer. A nonzero integer result means handled; no function means not handled.
    bool HandleNetMsg(int iMsgType, const Bytes& pMsg, int iLen, const std::string& strSocketKey) override;
    // "HandleNetStatus"(table, type, status name, text, key), as above.
    bool HandleNetStatus(int iMsgType, const std::string& strStatusType, const std::string& strInfo,
                         const std::string& strSocketKey) override;
    // The text "AcceptSocketKey"(table) returns; empty (every socket) without the function.
    std::string AcceptSocketKey() override;
    int GetSocketListenerPriority() override { return m_iPriority; }
};

} // namespace GameBase
