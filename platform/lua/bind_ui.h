#pragma once
// The UI types scripts reach: rect transforms, canvases, canvas groups and renderers, fonts and sprite
// borders under CS.Engine; graphics, layout, masks, effects and the stock widgets under CS.Engine.UI; the
// event system, its data, raycasters and input module, and event triggers under CS.Engine.EventSystems;
// and the engine input's touches, mouse, axes, typed text and gyroscope.
//
// UI events (button.onClick, slider.onValueChanged, ...) take Lua functions:
//   button.onClick:AddListener(fn); button.onClick:RemoveListener(fn); button.onClick:RemoveAllListeners()
// RemoveListener takes the same function value that was added; RemoveAllListeners leaves the listeners
// saved with templates.
#include "platform/engine/ui/ui_event.h"
#include "platform/lua/bindings.h"

#include <stdexcept>
#include <string>

namespace lua {

// Registers the classes (once; later calls do nothing). BindEngine calls it.
void BindUI();

namespace uibind {
void RegisterCore();
void RegisterInput();
void RegisterGraphics();
void RegisterEvents();
void RegisterWidgets();

// A run-time listener added from a script, known again by its function.
class FunctionTag final : public engine::ui::ListenerTag {
public:
    explicit FunctionTag(FunctionRef fn)
        : m_fn(std::move(fn))
    {
    }
    bool Matches(const ListenerTag& other) const override
    {
        auto* o = dynamic_cast<const FunctionTag*>(&other);
        return o && m_fn.SameAs(o->m_fn);
    }

private:
    FunctionRef m_fn;
};

// Calls the script function with the event's arguments; an error is reported by the call helper.
template <class... A>
std::function<void(A...)> CallScript(FunctionRef fn)
{
    return [fn](A... args) {
        lua_State* S = fn.Push();
        if (!S) {
            LogInertCall();
            return;
        }
        (Stack<std::decay_t<A>>::push(S, args), ...);
        CallProtected(S, static_cast<int>(sizeof...(A)), 0);
    };
}

template <class E>
E& EventOf(const engine::ui::EventHandle<E>& h)
{
    E* e = h.get();
    if (!e) throw std::runtime_error("the event's component has been destroyed");
    return *e;
}

// Binds an event type's handle: listeners, saved-listener queries and Invoke with the event's arguments.
template <class... A>
void EventClass(const std::string& fullName)
{
    using E = engine::ui::UIEvent<A...>;
    using H = engine::ui::EventHandle<E>;
    Class<H>(fullName)
        .Method("AddListener",
                [](H& h, FunctionRef fn) {
                    if (fn.empty()) throw std::invalid_argument("AddListener needs a function");
                    EventOf(h).AddListener(CallScript<A...>(fn), std::make_shared<FunctionTag>(fn));
                })
        .Method("RemoveListener", [](H& h, FunctionRef fn) { EventOf(h).RemoveListener(FunctionTag(fn)); })
        .Method("RemoveAllListeners", [](H& h) { EventOf(h).RemoveAllListeners(); })
        .Method("Invoke", [](H& h, A... args) { EventOf(h).Invoke(args...); })
        .Method("GetPersistentEventCount", [](H& h) { return EventOf(h).GetPersistentEventCount(); })
        .Method("GetPersistentMethodName", [](H& h, int i) { return EventOf(h).GetPersistentMethodName(i); })
        .Method("GetPersistentTarget", [](H& h, int i) { return EventOf(h).GetPersistentTarget(i); })
        .Method("SetPersistentListenerState",
                [](H& h, int i, engine::ui::EventCallState s) { EventOf(h).SetPersistentListenerState(i, s); })
        .Property("listenerCount", [](H& h) { return EventOf(h).runtimeListenerCount(); });
}

// The handle of a component's event member.
template <class C, class E>
engine::ui::EventHandle<E> HandleOf(C& c, E C::*member)
{
    return {engine::Ref<engine::Object>(&c), &(c.*member)};
}

} // namespace uibind
} // namespace lua
