/*
 * Ties an engine component to a Lua table: binding writes the engine objects into the table,
 * caches its functions and runs its start-up calls, and from then on engine callbacks, events and
 * timers are forwarded to it. m_callDepth counts the forwarded calls in progress, so that
 * DestroyMe takes effect only when the outermost has returned. Timers started by method name are
 * kept in invokeDict and can be cancelled by that name. A component without a table tries to bind
 * itself from Update. Two smaller components at the end forward animation events and the Escape
 * key.
 */
#include "shell/lua/lua_behaviour.h"

#include "platform/engine/animator.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/lua/bindings.h"
#include "platform/lua/env.h"
#include "shell/lua/lua_env_helper.h"

namespace XluaTool {
namespace {

engine::Yield secondsWait(float seconds, bool realtime)
{
    if (realtime) return engine::WaitForSecondsRealtime{seconds};
    return engine::WaitForSeconds{seconds};
}

} // namespace

// Calls the function with the elements of args as separate arguments and drops its results. False
// means that nothing ran or that the script failed. An empty reference is passed over silently;
// one whose environment has gone is logged.
bool CallWithArgs(const lua::FunctionRef& fn, const lua::TableRef& args)
{
    lua_State* L = fn.Push();
    if (!L) {
        if (!fn.empty()) lua::LogInertCall();
        return false;
    }
    int n = 0;
    if (args.Push()) {
        const int t = lua_gettop(L);
        // The raw length decides how many arguments are passed. With a nil between the elements
        // Lua may report a shorter length, and the ones after the gap are then left out.
        n = static_cast<int>(lua_rawlen(L, t));
        luaL_checkstack(L, n + 2, "too many arguments");
        for (int i = 1; i <= n; ++i) lua_rawgeti(L, t, i);
        // Takes the table out from under its elements, so they follow the function directly: for
        // {10, "a"} the stack goes from fn, table, 10, "a" to fn, 10, "a", and the call counts 2.
        lua_remove(L, t);
    }
    return lua::Env::PCall(L, n, 0);
}

// ---------------- LuaBehaviour ----------------

LuaBehaviour::LuaBehaviour(const LuaBehaviour& other)
    : ScriptBehaviour(other), usingUpdate(other.usingUpdate), usingFixedUpdate(other.usingFixedUpdate),
      usingLateUpdate(other.usingLateUpdate), bAutoBindAfterStartLua(other.bAutoBindAfterStartLua),
      strAutoBindLuaClass(other.strAutoBindLuaClass)
{
    // The copy takes over settings only. Table, functions and timers are not in the list above, so
    // it starts unbound and needs the Update hook to bind itself.
    RefreshFrameHooks();
}

// Has to run after every change to luaTable or to one of the three frame functions; otherwise the
// engine keeps calling for nothing or never calls at all.
void LuaBehaviour::RefreshFrameHooks()
{
    // Unbound, Update waits for the auto-binding; bound, only the table's own functions need the loop.
    WantFrameHook(kUpdateHook, luaTable.empty() || !luaUpdate.empty());
    WantFrameHook(kFixedUpdateHook, !luaFixedUpdate.empty());
    WantFrameHook(kLateUpdateHook, !luaLateUpdate.empty());
}

[[gnu::noinline]] void LuaBehaviour::EndCall()
{
    // If Update (depth 1) sends an event (depth 2) whose handler calls DestroyMe, the return from
    // the event brings the depth to 1 and nothing happens; the return from Update brings it to 0
    // and the object is destroyed.
    if (--m_callDepth == 0 && m_destroyRequested) {
        m_destroyRequested = false;
        if (gameObject()) engine::Object::Destroy(gameObject());
    }
}

bool LuaBehaviour::DropStaleHandles()
{
    // The environment has gone: say so once and let go of the stale handles.
    lua::LogInertCall();
    // With the table empty, Update goes back to AutoBind, which can bind a fresh instance if a
    // class name is set. With the functions empty, CallFast stops at its first check, so the
    // message is not logged again each frame.
    luaTable = {};
    DropFunctions();
    return false;
}

// The per-frame hooks of this file call it inlined.
inline bool LuaBehaviour::CallFast(const lua::FunctionRef& fn)
{
    // Empty means the table has no such function, which is normal and silent. Filled but invalid
    // means the environment has gone.
    if (fn.empty()) return false;
    if (!fn.valid() || !luaTable.valid()) [[unlikely]]
        return DropStaleHandles();
    lua_State* L = lua::Env::State();
    // The order matters: traceback handler at the bottom, then the function, then the table as its
    // one argument, which is the 1 passed to CallAboveTraceback.
    lua::Env::PushTraceback(L);
    fn.PushValid(L);
    luaTable.PushValid(L);
    ++m_callDepth;
    const bool ok = lua::Env::CallAboveTraceback(L, 1);
    // The depth is lowered exactly once on either path. EndCall does it itself, and it is entered
    // only when a destruction is waiting for this outermost call, which keeps the per-frame path
    // short.
    if (m_callDepth == 1 && m_destroyRequested) EndCall();
    else --m_callDepth;
    return ok;
}

bool LuaBehaviour::CallTable(const lua::FunctionRef& fn) { return CallFast(fn); }

void LuaBehaviour::BindLuaTable(const lua::TableRef& theLuaTable)
{
    lua::TableRef table = theLuaTable; // our own reference
    // Pushed only to learn whether the table can be used, and popped again at once. On failure the
    // method returns before touching the present binding.
    lua_State* L = table.Push();
    if (!L) {
        engine::Debug::LogError(std::string(TAG) + "BindLuaTable: no table");
        return;
    }
    lua_pop(L, 1);
    luaTable = std::move(table);
    // These fields are written before any script function runs, so Awake can already use them.
    // Each SetFieldFromTop takes the object just pushed.
    lua::PushObject(L, this);
    luaTable.SetFieldFromTop("this");
    lua::PushObject(L, transform());
    luaTable.SetFieldFromTop("transform");
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) {
        lua::PushObject(L, rect);
        luaTable.SetFieldFromTop("rectTransform");
    }
    lua::PushObject(L, gameObject());
    luaTable.SetFieldFromTop("gameObject");
    strLuaClassName = luaTable.GetString("__cname");

    // Looked up once per binding. A function the script puts into the table later under one of
    // these names is not called until the table is bound again.
    luaAwake = luaTable.GetFunction("Awake");
    luaStart = luaTable.GetFunction("Start");
    luaUpdate = luaTable.GetFunction("Update");
    luaFixedUpdate = luaTable.GetFunction("FixedUpdate");
    luaLateUpdate = luaTable.GetFunction("LateUpdate");
    luaOnDisable = luaTable.GetFunction("OnDisable");
    luaOnEnable = luaTable.GetFunction("OnEnable");
    luaOnApplicationQuit = luaTable.GetFunction("OnApplicationQuit");
    luaOnDestroy = luaTable.GetFunction("OnDestroy");
    luaOnBindLuaTableEnd = luaTable.GetFunction("OnBindLuaTableEnd");
    luaCommeEvent = luaTable.GetFunction("OnCommeEvent");
    luadestroy = luaTable.GetFunction("destroy");
    RefreshFrameHooks();

    // A new binding runs the start-up calls afresh, even if the component had already run those of
    // an earlier table.
    bLuaAwake = bLuaOnEnable = bLuaStart = false;
    ++m_callDepth; // a DestroyMe during the binding calls waits for the binding to end
    // All four run inside this call, in this order, so Start has finished when BindLuaTable
    // returns and does not wait for a later frame.
    CallLuaAwake();
    CallLuaOnEnable();
    CallLuaStart();
    OnBindLuaTableEnd();
    EndCall();
}

bool LuaBehaviour::HasEventFunction(std::string_view functionName) const
{
    return luaTable.valid() && !luaTable.GetFunction(functionName).empty();
}

// Looks the function up by name at each call, unlike the cached callbacks, so a handler replaced
// in the table takes effect at once.
void LuaBehaviour::CallEventFunction(std::string_view functionName, engine::events::BaseEventData& eventData)
{
    const lua::FunctionRef fn = luaTable.GetFunction(functionName);
    if (fn.empty() || !luaTable.valid()) return;
    lua_State* L = lua::Env::State();
    lua::Env::PushTraceback(L);
    fn.PushValid(L);
    luaTable.PushValid(L);
    lua::PushObject(L, &eventData);
    ++m_callDepth;
    // The 2 counts the table and the event data.
    lua::Env::CallAboveTraceback(L, 2);
    if (m_callDepth == 1 && m_destroyRequested) EndCall();
    else --m_callDepth;
}

void LuaBehaviour::BindLuaScript(const std::string& strLuaFile)
{
    engine::Debug::Log("LuaBehaviour.BindLuaScript:" + strLuaFile);
    lua::TableRef table = LuaEnvHelper::DoLuaFile(strLuaFile);
    // A script that yields no table leaves the present binding as it is.
    if (!table.empty()) BindLuaTable(table);
}

void LuaBehaviour::CallLuaAwake()
{
    if (bLuaAwake || luaAwake.empty()) return;
    // Set before the call, so an Awake that fails, or that leads back here, is not run a second
    // time for this binding. OnEnable and Start below follow the same rule.
    bLuaAwake = true;
    CallTable(luaAwake);
}

void LuaBehaviour::CallLuaOnEnable()
{
    if (bLuaOnEnable || luaOnEnable.empty()) return;
    bLuaOnEnable = true;
    CallTable(luaOnEnable);
}

void LuaBehaviour::CallLuaStart()
{
    if (bLuaStart || luaStart.empty()) return;
    bLuaStart = true;
    CallTable(luaStart);
}

void LuaBehaviour::OnBindLuaTableEnd() { CallTable(luaOnBindLuaTableEnd); }

// Destroys at once when no forwarded call is in progress. Otherwise it only leaves a request,
// because the call still on the stack goes on using this component after the script returns.
void LuaBehaviour::DestroyMe()
{
    if (m_callDepth > 0) m_destroyRequested = true;
    else if (gameObject()) engine::Object::Destroy(gameObject());
}

std::string LuaBehaviour::SendCommeEvent(int iEventID, const std::string& strInfo)
{
    if (luaCommeEvent.empty()) return {};
    lua_State* L = luaCommeEvent.Push();
    if (!L || !luaTable.Push()) {
        // The function was pushed but the table was not; it is popped so the stack ends as it
        // began.
        if (L) lua_pop(L, 1);
        lua::LogInertCall();
        return {};
    }
    lua_pushinteger(L, iEventID);
    lua_pushlstring(L, strInfo.data(), strInfo.size());
    ++m_callDepth;
    std::string out;
    if (lua::Env::PCall(L, 3, 1)) {
        // The type test accepts real strings only. A handler that returns the number 5 yields an
        // empty text, as does one that returns nothing or fails.
        if (lua_type(L, -1) == LUA_TSTRING) out = lua_tostring(L, -1);
        lua_pop(L, 1);
    }
    EndCall();
    return out;
}

// ---- delayed calls ----

namespace {

// References, arguments and callback are taken by value because the routine outlives the call that
// started it; its frame has to own them during the wait.
engine::Routine waitThenCall(LuaBehaviour* self, engine::Yield wait, lua::FunctionRef fn, lua::TableRef args,
                             std::function<void(LuaBehaviour*, const lua::FunctionRef&, const lua::TableRef&)> call)
{
    co_yield wait;
    call(self, fn, args);
}

engine::Routine repeatCalls(LuaBehaviour* self, float delay, float rate, bool realtime, lua::FunctionRef fn, lua::TableRef args,
                            std::function<void(LuaBehaviour*, const lua::FunctionRef&, const lua::TableRef&)> call)
{
    // A delay of 0 or less skips the first wait. With a delay of 2 and a rate of 0.5 the calls
    // come about 2, 2.5 and 3 seconds after the start, give or take a frame.
    if (delay > 0.0f) {
        const engine::Yield first = secondsWait(delay, realtime);
        co_yield first;
    }
    const engine::Yield every = secondsWait(rate, realtime);
    // Never ends by itself; the routine has to be stopped, for instance through CancelLuaInvoke.
    for (;;) {
        call(self, fn, args);
        co_yield every;
    }
}

} // namespace

// Runs a script function for this component, counting the call for DestroyMe.
static void callFor(LuaBehaviour* self, const lua::FunctionRef& fn, const lua::TableRef& args);

// The routine's handle is not kept, so CancelLuaInvoke and CancleLuaInvokeAll do not reach calls
// started with a function. The same holds for LuaInvokeRealTime and RunCoroutine.
void LuaBehaviour::LuaInvoke(float delaytime, const lua::FunctionRef& func, const lua::TableRef& args)
{
    if (func.empty()) return;
    StartCoroutine(waitThenCall(this, secondsWait(delaytime, false), func, args, callFor));
}

void LuaBehaviour::LuaInvokeRealTime(float delaytime, const lua::FunctionRef& func, const lua::TableRef& args)
{
    if (func.empty()) return;
    StartCoroutine(waitThenCall(this, secondsWait(delaytime, true), func, args, callFor));
}

void LuaBehaviour::RunCoroutine(const engine::Yield& ins, const lua::FunctionRef& func, const lua::TableRef& args)
{
    if (func.empty()) return;
    StartCoroutine(waitThenCall(this, ins, func, args, callFor));
}

void LuaBehaviour::CancelCoroutine(const engine::Yield&, const lua::FunctionRef&, const lua::TableRef&)
{
    // A routine is known only by the handle StartCoroutine gave; one built from these arguments never ran.
}

// Finished routines stay in invokeDict until this runs. Names whose list becomes empty are erased
// as well, and the iterator moves on by the erase's result or by one step.
void LuaBehaviour::Prune()
{
    for (auto it = invokeDict.begin(); it != invokeDict.end();) {
        auto& list = it->second;
        std::erase_if(list, [](const engine::Coroutine& c) { return !c.isRunning(); });
        it = list.empty() ? invokeDict.erase(it) : std::next(it);
    }
}

int LuaBehaviour::InvokeCount(const std::string& methodName)
{
    // Pruned first, so the count covers only calls that are still pending or repeating.
    Prune();
    auto it = invokeDict.find(methodName);
    return it == invokeDict.end() ? 0 : static_cast<int>(it->second.size());
}

void LuaBehaviour::StartByName(const char* op, float delay, float rate, bool repeating, bool realtime,
                               const std::string& methodName, const lua::TableRef& args)
{
    // The method is resolved now, not when the time is up: replacing it in the table afterwards
    // does not change what a waiting or repeating timer calls.
    lua::FunctionRef fn = luaTable.GetFunction(methodName);
    if (fn.empty()) {
        engine::Debug::LogError(std::string("LuaBehaviour ") + op + "() 未获得到调用方法：" + methodName);
        return;
    }
    Prune();
    engine::Coroutine c = repeating ? StartCoroutine(repeatCalls(this, delay, rate, realtime, fn, args, callFor))
                                    : StartCoroutine(waitThenCall(this, secondsWait(delay, realtime), fn, args, callFor));
    // A routine that has already ended by the time StartCoroutine returns is not recorded, as
    // there is nothing left to cancel.
    if (c.valid() && c.isRunning()) invokeDict[methodName].push_back(std::move(c));
}

void LuaBehaviour::LuaInvoke(float delaytime, const std::string& methodName, const lua::TableRef& args)
{
    StartByName("LuaInvoke", delaytime, 0, false, false, methodName, args);
}

void LuaBehaviour::LuaInvokeRealtime(float delaytime, const std::string& methodName, const lua::TableRef& args)
{
    StartByName("LuaInvokeRealtime", delaytime, 0, false, true, methodName, args);
}

void LuaBehaviour::LuaInvokeRepeating(float deleyTime, float repeatRate, const std::string& methodName, const lua::TableRef& args)
{
    StartByName("LuaInvokeRepeating", deleyTime, repeatRate, true, false, methodName, args);
}

void LuaBehaviour::LuaInvokeRepeatingRealtime(float deleyTime, float repeatRate, const std::string& methodName,
                                              const lua::TableRef& args)
{
    StartByName("LuaInvokeRepeatingRealtime", deleyTime, repeatRate, true, true, methodName, args);
}

void LuaBehaviour::CancelLuaInvoke(const std::string& methodName)
{
    auto it = invokeDict.find(methodName);
    if (it == invokeDict.end()) return;
    // The list is taken out and its entry erased before anything is stopped, so no iterator into
    // invokeDict is in use while StopCoroutine runs.
    std::vector<engine::Coroutine> list = std::move(it->second);
    invokeDict.erase(it);
    for (auto& c : list) StopCoroutine(c);
}

void LuaBehaviour::CancleLuaInvokeAll()
{
    auto all = std::move(invokeDict);
    // A moved-from map is valid but its content is unspecified; the clear makes it surely empty.
    invokeDict.clear();
    for (auto& [name, list] : all)
        for (auto& c : list) StopCoroutine(c);
}

// ---- engine calls ----

void LuaBehaviour::OnEnable()
{
    // Runs at each enabling by the engine, without looking at the flag. Before a table is bound
    // there is no function, so the flag stays false and BindLuaTable makes the first call itself.
    if (luaOnEnable.empty()) return;
    bLuaOnEnable = true;
    CallTable(luaOnEnable);
}

void LuaBehaviour::FixedUpdate()
{
    if (usingFixedUpdate && !luaFixedUpdate.empty()) CallFast(luaFixedUpdate);
}

void LuaBehaviour::Update()
{
    if (usingUpdate && !luaUpdate.empty()) CallFast(luaUpdate);
    // Comes after the script's Update, so a table bound here gets its first Update in a later
    // frame. It also catches the case where the call above has just let go of a stale table.
    if (luaTable.empty()) AutoBind();
}

void LuaBehaviour::LateUpdate()
{
    if (usingLateUpdate && !luaLateUpdate.empty()) CallFast(luaLateUpdate);
}

void LuaBehaviour::OnDisable()
{
    if (!luaOnDisable.empty()) CallTable(luaOnDisable);
}

void LuaBehaviour::OnApplicationQuit()
{
    if (!luaOnApplicationQuit.empty()) CallTable(luaOnApplicationQuit);
}

void LuaBehaviour::DropFunctions()
{
    for (lua::FunctionRef* f : {&luaAwake, &luaStart, &luaUpdate, &luaFixedUpdate, &luaLateUpdate, &luaOnDisable, &luaOnEnable,
                                &luaOnApplicationQuit, &luaOnDestroy, &luaOnBindLuaTableEnd, &luaCommeEvent, &luadestroy})
        f->Dispose();
    RefreshFrameHooks();
}

void LuaBehaviour::OnDestroy()
{
    // The script is told before anything is released, since both functions still receive the
    // table: first OnDestroy, then destroy.
    if (!luaOnDestroy.empty()) CallTable(luaOnDestroy);
    if (!luadestroy.empty()) {
        lua::FunctionRef once = std::move(luadestroy);
        CallTable(once);
    }
    luaTable.Dispose();
    DropFunctions();
    bLuaAwake = bLuaOnEnable = bLuaStart = false;
    invokeDict.clear();
    // The object is already going, so an outer call that is still returning must not find a
    // request to destroy it again.
    m_destroyRequested = false;
}

// Tried from every Update while there is no table. It returns quietly while the class name is
// empty, while Lua has yet to start for a component that waits for it, or while there is no
// environment. A failure that retrying would only repeat clears the class name, which ends the
// attempts.
void LuaBehaviour::AutoBind()
{
    if (!luaTable.empty() || strAutoBindLuaClass.empty()) return;
    if (!g_bStartLua && bAutoBindAfterStartLua) return;
    lua_State* L = LuaEnvHelper::XLuaEnv();
    if (!L) return;
    lua_getglobal(L, strAutoBindLuaClass.c_str());
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        engine::Debug::LogError("AutoBindLuaClass error luaClass == null  strAutoBindLuaClass:" + strAutoBindLuaClass);
        strAutoBindLuaClass.clear();
        return;
    }
    lua::TableRef cls = lua::TableRef::FromStack(L, -1);
    lua_pop(L, 1);
    lua::FunctionRef make = cls.GetFunction("new");
    // Without a "new" function the class table itself is bound, so components naming the same
    // class share its fields and the last one bound owns "this". With one, each component gets its
    // own instance.
    if (make.empty()) {
        BindLuaTable(cls);
        return;
    }
    make.Push();
    if (!lua::Env::PCall(L, 0, 1)) {
        strAutoBindLuaClass.clear(); // the error is logged; do not repeat it every frame
        return;
    }
    // A result that is not a table becomes an empty reference, so the stack can be popped here for
    // both cases and the check follows after.
    lua::TableRef instance = lua_istable(L, -1) ? lua::TableRef::FromStack(L, -1) : lua::TableRef();
    lua_pop(L, 1);
    if (instance.empty()) {
        engine::Debug::LogError("AutoBindLuaClass error: " + strAutoBindLuaClass + ".new returned no table");
        strAutoBindLuaClass.clear();
        return;
    }
    BindLuaTable(instance);
}

// Where delayed calls enter the script. Counting them gives DestroyMe the same delay as in the
// engine callbacks, and EndCall runs whether or not the script succeeded.
void LuaBehaviour::RunScriptCall(const lua::FunctionRef& fn, const lua::TableRef& args)
{
    ++m_callDepth;
    CallWithArgs(fn, args);
    EndCall();
}

static void callFor(LuaBehaviour* self, const lua::FunctionRef& fn, const lua::TableRef& args) { self->RunScriptCall(fn, args); }

} // namespace XluaTool

// ---------------- LuaAnimationEvent, LuaKeyboard ----------------

namespace Common::Util {

LuaAnimationEvent::LuaAnimationEvent()
{
    // The clip's events arrive as a message whose argument is the event key; an argument of
    // another type is ignored.
    RegisterMessage("OnAnimationEvent", [this](const engine::MessageArg& arg) {
        if (auto* key = std::get_if<std::string>(&arg)) OnAnimationEvent(*key);
    });
}

LuaAnimationEvent* LuaAnimationEvent::Get(engine::GameObject* go)
{
    if (!go) return nullptr;
    if (auto* c = go->GetComponent<LuaAnimationEvent>()) return c;
    return go->AddComponent<LuaAnimationEvent>();
}

LuaAnimationEvent* LuaAnimationEvent::Get(engine::GameObject* go, const lua::TableRef& table)
{
    LuaAnimationEvent* c = Get(go);
    if (c) c->luaTable = table;
    return c;
}

int LuaAnimationEvent::AddEvent(engine::Animator* animator, const std::string& clipName, float time,
                                const lua::FunctionRef& luaFunc, const lua::TableRef& param)
{
    // Every failure returns -1, and no id is used up, since the counter moves only once the clip
    // is found.
    if (luaFunc.empty() || !animator) return -1;
    engine::AnimationClip* clip =
        animator->runtimeAnimatorController ? animator->runtimeAnimatorController->FindClip(clipName) : nullptr;
    if (!clip) {
        engine::Debug::LogError("LuaAnimationEvent Add Event: No Animation Clip [" + clipName + "]");
        return -1;
    }
    const int id = ++m_iEventID;
    // The id's text links both sides: id 7 puts "7" into the clip's event and files the function
    // under "7" in dicEvents.
    const std::string key = std::to_string(id);
    // The clip is shared: the event is addressed to this component, so another object's component with
    // the same key is not called for it.
    clip->AddEvent(engine::AnimationEvent{time, "OnAnimationEvent", key, GetInstanceID()});
    dicEvents[key] = AnimationEventData{key, luaFunc, param};
    return id;
}

void LuaAnimationEvent::OnAnimationEvent(const std::string& key)
{
    auto it = dicEvents.find(key);
    if (it == dicEvents.end()) return;
    const AnimationEventData data = it->second; // the function may add events meanwhile
    XluaTool::CallWithArgs(data.luaFunc, data.param);
}

void LuaKeyboard::BindLuaTable(const lua::TableRef& table)
{
    luaTable = table;
    // Fetched once at binding, so a handler added to the table later needs another BindLuaTable.
    luaKeyCodeEscape = luaTable.GetFunction("OnKeyCodeEscape");
}

void LuaKeyboard::Update()
{
    // GetKeyDown holds only in the frame the key goes down, so holding it does not repeat the
    // call.
    if (luaKeyCodeEscape.empty() || !engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    lua_State* L = luaKeyCodeEscape.Push();
    if (!L || !luaTable.Push()) {
        if (L) lua_pop(L, 1);
        lua::LogInertCall();
        // Emptied so that the next key press stops at the first check instead of logging the lost
        // environment again.
        luaKeyCodeEscape = {};
        return;
    }
    lua::Env::PCall(L, 1, 0);
}

} // namespace Common::Util
