/*
 * Registers the shell's C++ classes under the names scripts use, and gathers the binding steps of
 * all layers into one call. BindShell describes each class as a chain of fields, methods and
 * factories; BindAll runs the engine, core and transport bindings before it and the socket and web
 * ones after it. The component classes also get a factory registered right after their
 * description.
 */
#include "shell/lua/bind_shell.h"

#include "core/lua/bind_core.h"
#include "platform/engine/animation.h"
#include "platform/engine/animator.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/transform.h"
#include "platform/lua/bind_engine.h"
#include "platform/lua/binders.h"
#include "shell/game/bind_game_socket.h"
#include "shell/lua/bind_all.h"
#include "shell/lua/lua_behaviour.h"
#include "shell/lua/lua_env_helper.h"
#include "shell/web/bind_web.h"
#include "transport/lua/bind_transport.h"

namespace lua {

// The quoted names are what scripts look up, so changing a spelling here breaks the scripts that
// use it. LuaInvokeRealTime and LuaInvokeRealtime differ only in one letter's case and are two
// methods: the first takes a function, the second a method name. LuaInvoke takes either one, which
// is why it is registered twice, each time with a cast that selects the overload.
void BindShell()
{
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call that arrives while the bindings are being made returns
    // instead of registering twice. The flag is never cleared: the registration happens once per
    // process.
    done = true;
    // Puts the engine's classes in place before the ones below name engine::ScriptBehaviour as
    // their base. When BindAll is the caller this is a repeated call, so BindEngine has to
    // tolerate that.
    BindEngine();
    using XluaTool::LuaBehaviour;
    using TR = const TableRef&;
    using FR = const FunctionRef&;

    // Engine.Animator, Engine.Animation and Engine.AnimationState are bound with the engine.

    Class<LuaBehaviour>("XluaTool.LuaBehaviour")
        .Base<engine::ScriptBehaviour>()
        .Field("usingUpdate", &LuaBehaviour::usingUpdate)
        .Field("usingFixedUpdate", &LuaBehaviour::usingFixedUpdate)
        .Field("usingLateUpdate", &LuaBehaviour::usingLateUpdate)
        .Field("strAutoBindLuaClass", &LuaBehaviour::strAutoBindLuaClass)
        .Field("strLuaClassName", &LuaBehaviour::strLuaClassName)
        .Field("bAutoBindAfterStartLua", &LuaBehaviour::bAutoBindAfterStartLua)
        .Method("BindLuaTable", &LuaBehaviour::BindLuaTable)
        .Method("BindLuaScript", &LuaBehaviour::BindLuaScript)
        .Method("GetLuaTable", &LuaBehaviour::GetLuaTable)
        .Method("GetLuaClassName", &LuaBehaviour::GetLuaClassName)
        .Method("DestroyMe", &LuaBehaviour::DestroyMe)
        .Method("SendCommeEvent", &LuaBehaviour::SendCommeEvent)
        .Method("LuaInvoke", static_cast<void (LuaBehaviour::*)(float, FR, TR)>(&LuaBehaviour::LuaInvoke))
        .Method("LuaInvoke", static_cast<void (LuaBehaviour::*)(float, const std::string&, TR)>(&LuaBehaviour::LuaInvoke))
        .Method("LuaInvokeRealTime", &LuaBehaviour::LuaInvokeRealTime)
        .Method("RunCoroutine", &LuaBehaviour::RunCoroutine)
        .Method("CancelCoroutine", &LuaBehaviour::CancelCoroutine)
        .Method("LuaInvokeRealtime", &LuaBehaviour::LuaInvokeRealtime)
        .Method("LuaInvokeRepeating", &LuaBehaviour::LuaInvokeRepeating)
        .Method("LuaInvokeRepeatingRealtime", &LuaBehaviour::LuaInvokeRepeatingRealtime)
        .Method("CancelLuaInvoke", &LuaBehaviour::CancelLuaInvoke)
        .Method("CancleLuaInvokeAll", &LuaBehaviour::CancleLuaInvokeAll);
    RegisterComponentFactory<LuaBehaviour>();

    using XluaTool::LuaAPI;
    // The four Instantiate entries share one script name and differ in their parameters. Each
    // needs its cast, because the bare name of an overloaded function does not say which one is
    // meant.
    Class<LuaAPI>("XluaTool.LuaAPI")
        .Static("Instantiate",
                static_cast<engine::GameObject* (*)(engine::GameObject*, engine::Transform*, const engine::Vector3&,
                                                    const engine::Vector3&)>(&LuaAPI::Instantiate))
        .Static("Instantiate", static_cast<engine::GameObject* (*)(engine::GameObject*, engine::Transform*)>(&LuaAPI::Instantiate))
        .Static("Instantiate", static_cast<engine::GameObject* (*)(engine::GameObject*, engine::GameObject*)>(&LuaAPI::Instantiate))
        .Static("Instantiate", static_cast<engine::GameObject* (*)(engine::GameObject*)>(&LuaAPI::Instantiate))
        .Static("GetAnimationState",
                [](engine::Animation* anim, const std::string& name) -> std::optional<AnimationStateRef> {
                    // The lookup serves only as an existence test. The script receives a reference
                    // built from the animation and the state's name, not the pointer found here,
                    // or no value when there is no such state.
                    if (!LuaAPI::GetAnimationState(anim, name)) return std::nullopt;
                    return AnimationStateRef::Of(anim, name);
                })
        .Static("GetLuaTableGID", &LuaAPI::GetLuaTableGID)
        .Static("TestDIN", &LuaAPI::TestDIN);
    // Registered by name only; no member is offered here.
    Class<XluaTool::LuaTableEx>("XluaTool.LuaTableEx");

    using Common::Util::AnimationEventData, Common::Util::LuaAnimationEvent, Common::Util::LuaKeyboard;
    // The factory gives scripts an instance with default values to fill in. AddEvent does not need
    // one, as it builds its own entry from its arguments.
    Class<AnimationEventData>("Common.Util.AnimationEventData")
        .Factory([] { return AnimationEventData{}; })
        .Field("key", &AnimationEventData::key)
        .Field("luaFunc", &AnimationEventData::luaFunc)
        .Field("param", &AnimationEventData::param);
    // Both forms of Get return the component already on the object or add one; the form with a
    // table also replaces its luaTable. OnAnimationEvent is offered too, so a script can fire an
    // event itself with the key, which is the text of the id AddEvent returned: "3" for 3.
    Class<LuaAnimationEvent>("Common.Util.LuaAnimationEvent")
        .Base<engine::ScriptBehaviour>()
        .Static("Get", static_cast<LuaAnimationEvent* (*)(engine::GameObject*)>(&LuaAnimationEvent::Get))
        .Static("Get", static_cast<LuaAnimationEvent* (*)(engine::GameObject*, TR)>(&LuaAnimationEvent::Get))
        .Method("AddEvent", &LuaAnimationEvent::AddEvent)
        .Method("OnAnimationEvent", &LuaAnimationEvent::OnAnimationEvent)
        .Field("luaTable", &LuaAnimationEvent::luaTable);
    RegisterComponentFactory<LuaAnimationEvent>();
    Class<LuaKeyboard>("Common.Util.LuaKeyboard")
        .Base<engine::ScriptBehaviour>()
        .Method("BindLuaTable", &LuaKeyboard::BindLuaTable);
    RegisterComponentFactory<LuaKeyboard>();
}

} // namespace lua

namespace XluaTool {

// Keeps no flag of its own, so a second call runs every step again and each step has to cope with
// that, as BindShell does with its static flag.
void BindAll()
{
    lua::BindEngine();
    lua::BindCore();
    lua::BindTransport();
    lua::BindShell();
    lua::BindGameSocket();
    lua::BindWebService();
    lua::RunBinders();
}

} // namespace XluaTool
