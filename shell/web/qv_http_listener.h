#pragma once
// Listeners of the web-service layer: the contract, and its script form that calls a Lua table's
// "HandleHttpMsg" and "HandleHttpError".
#include "platform/lua/refs.h"
#include "transport/bytes.h"

#include <map>
#include <memory>
#include <string>

namespace GameBase::QVHttpMsg {

using VelmoCommon::Bytes;

class IQVHttpListener {
public:
    virtual ~IQVHttpListener() = default;
    // A failed request of that message type. True: handled, offer it to nobody else.
    virtual bool HandleHttpError(int iMsgType, const std::string& strError) = 0;
    // pMsg is the layer's shared buffer, longer than the answer: the answer is its first iLen bytes, the
    // rest is zero. Copy what you keep. True: handled.
    virtual bool HandleHttpMsg(int iMsgType, const Bytes& pMsg, int iLen) = 0;
    // Lower values are offered first.
    virtual int GetHttpListenerPriority() = 0;
};

class LuaIQVHttpListener : public IQVHttpListener {
public:
    lua::TableRef luaTable;
    int m_iPriority = 0;
    lua::FunctionRef luaHandleHttpError; // (table, type, text) -> int
    lua::FunctionRef luaHandleHttpMsg;   // (table, type, bytes, length, text) -> int

    // Listeners made by BindLuaTable, by table identity (LuaTableEx::GetGID).
    static inline std::map<int, std::shared_ptr<LuaIQVHttpListener>> g_dicAllListener;

    // The table's listener: the one made earlier for it (unchanged), or a new one registered with the
    // layer. Null when the layer does not exist or no table is given.
    static std::shared_ptr<LuaIQVHttpListener> BindLuaTable(const lua::TableRef& theLuaTable, int iPriority);
    // Disposes the table's listener and, unless the layer has been destroyed, removes it from the layer.
    // Nothing when the layer does not exist or the table has no listener.
    static void UnBindLuaTable(const lua::TableRef& theLuaTable);

    // Drops what it held, then stores the table and priority and fetches the two functions.
    void Init(const lua::TableRef& theLuaTable, int iPriority);
    void Dispose();

    // "HandleHttpMsg"(table, type, buffer, length, "") and "HandleHttpError"(table, type, text): a nonzero
    // integer result means handled. No function, or a script error (logged with its traceback), means
    // not handled.
    bool HandleHttpError(int iMsgType, const std::string& strError) override;
    bool HandleHttpMsg(int iMsgType, const Bytes& pMsg, int iLen) override;
    int GetHttpListenerPriority() override { return m_iPriority; }
};

} // namespace GameBase::QVHttpMsg
