#pragma once
// Components that tie script tables to scene objects: LuaBehaviour (life cycle, common events, delayed and
// repeating calls), LuaAnimationEvent (animation-clip events to script functions) and LuaKeyboard (the
// Escape / back key).
#include "platform/engine/behaviour.h"
#include "platform/engine/events/execute_events.h"
#include "platform/engine/routine.h"
#include "platform/lua/refs.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Animator;
}

namespace XluaTool {

// UI events reach the table's functions of the handlers' names (OnPointerClick(self, eventData), ...).
class LuaBehaviour : public engine::ScriptBehaviour, public engine::events::IScriptEventHandler {
public:
    // The shape of a script class's "new".
    using funcDelegateNew = std::function<lua::TableRef()>;

    LuaBehaviour() { RefreshFrameHooks(); }
    LuaBehaviour(const LuaBehaviour& other);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<LuaBehaviour>(*this); }

    bool usingUpdate = true;
    bool usingFixedUpdate = true;
    bool usingLateUpdate = true;
    bool bAutoBindAfterStartLua = true;

protected:
    // Read every frame: kept together, ahead of the rest.
    int m_callDepth = 0;
    bool m_destroyRequested = false;
    lua::TableRef luaTable;
    lua::FunctionRef luaUpdate, luaLateUpdate, luaFixedUpdate;

public:
    std::string strAutoBindLuaClass;
    std::string strLuaClassName;

    // The start script has run (set and cleared by the entry component).
    static bool StartLua() { return g_bStartLua; }
    static void SetStartLua(bool value) { g_bStartLua = value; }

    void BindLuaTable(const lua::TableRef& theLuaTable);
    void BindLuaScript(const std::string& strLuaFile);
    lua::TableRef GetLuaTable() const { return luaTable; }
    std::string GetLuaClassName() const { return strLuaClassName; }
    // Destroys the scene object; from inside one of the table's calls, once that call has returned.
    void DestroyMe();
    std::string SendCommeEvent(int iEventID, const std::string& strInfo);
    bool HasEventFunction(std::string_view functionName) const override;
    void CallEventFunction(std::string_view functionName, engine::events::BaseEventData& eventData) override;

    // Delayed calls of a function (not recorded by name).
    void LuaInvoke(float delaytime, const lua::FunctionRef& func, const lua::TableRef& args);
    void LuaInvokeRealTime(float delaytime, const lua::FunctionRef& func, const lua::TableRef& args);
    void RunCoroutine(const engine::Yield& ins, const lua::FunctionRef& func, const lua::TableRef& args);
    // Starts nothing and stops nothing: a routine started by RunCoroutine cannot be named again.
    void CancelCoroutine(const engine::Yield& ins, const lua::FunctionRef& func, const lua::TableRef& args);

    // Delayed and repeating calls of the bound table's function by name, recorded in invokeDict.
    void LuaInvoke(float delaytime, const std::string& methodName, const lua::TableRef& args);
    void LuaInvokeRealtime(float delaytime, const std::string& methodName, const lua::TableRef& args);
    void LuaInvokeRepeating(float deleyTime, float repeatRate, const std::string& methodName, const lua::TableRef& args);
    void LuaInvokeRepeatingRealtime(float deleyTime, float repeatRate, const std::string& methodName, const lua::TableRef& args);
    void CancelLuaInvoke(const std::string& methodName);
    void CancleLuaInvokeAll();
    // Calls fn with the elements of args for this component (a DestroyMe inside waits for it to return).
    void RunScriptCall(const lua::FunctionRef& fn, const lua::TableRef& args);
    // Running routines recorded under the name (finished one-shot calls are pruned).
    int InvokeCount(const std::string& methodName);

    // ---- overridable steps of binding ----
    virtual void OnBindLuaTableEnd();
    virtual void CallLuaAwake();
    virtual void CallLuaOnEnable();
    virtual void CallLuaStart();

    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

protected:
    static inline const char* TAG = "LuaBehaviour ";
    static inline bool g_bStartLua = false;

    bool bLuaAwake = false, bLuaOnEnable = false, bLuaStart = false;
    lua::FunctionRef luaAwake, luaStart, luaOnDisable, luaOnEnable, luaOnApplicationQuit, luaOnDestroy,
        luaOnBindLuaTableEnd;
    lua::FunctionRef luaCommeEvent;
    lua::FunctionRef luadestroy;
    std::map<std::string, std::vector<engine::Coroutine>> invokeDict;

    // Calls fn(table); false when it did not run. Counts nesting for DestroyMe.
    bool CallTable(const lua::FunctionRef& fn);

private:
    void AutoBind();
    [[gnu::noinline]] bool DropStaleHandles();
    bool CallFast(const lua::FunctionRef& fn);
    void RefreshFrameHooks();
    void StartByName(const char* op, float delay, float rate, bool repeating, bool realtime, const std::string& methodName,
                     const lua::TableRef& args);
    void Prune();
    void DropFunctions();
    void EndCall();
};

// Calls fn with the elements 1..#args of args; logs and does nothing when the environment has gone.
bool CallWithArgs(const lua::FunctionRef& fn, const lua::TableRef& args);

} // namespace XluaTool

namespace Common::Util {

struct AnimationEventData {
    std::string key;
    lua::FunctionRef luaFunc;
    lua::TableRef param;
};

class LuaAnimationEvent : public engine::ScriptBehaviour {
public:
    LuaAnimationEvent();
    static LuaAnimationEvent* Get(engine::GameObject* go);
    static LuaAnimationEvent* Get(engine::GameObject* go, const lua::TableRef& luaTable);
    // Adds an event to the controller's first clip named clipName; the event's id, or -1.
    int AddEvent(engine::Animator* animator, const std::string& clipName, float time, const lua::FunctionRef& luaFunc,
                 const lua::TableRef& param);
    void OnAnimationEvent(const std::string& key);

    lua::TableRef luaTable;

protected:
    int m_iEventID = 0;
    std::map<std::string, AnimationEventData> dicEvents;
};

class LuaKeyboard : public engine::ScriptBehaviour {
public:
    void BindLuaTable(const lua::TableRef& table);
    void Update() override;

    lua::TableRef luaTable;
    lua::FunctionRef luaKeyCodeEscape;
};

} // namespace Common::Util
