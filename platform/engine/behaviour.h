#pragma once
// The script component base: life-cycle hooks, named methods and messages, timed calls and routines.
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The argument of a message sent to an object's components by method name.
using MessageArg = std::variant<std::monostate, std::string, int, float, bool, Object*>;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class ScriptBehaviour : public Behaviour {
public:
    ~ScriptBehaviour() override;

    // ---- life cycle (see docs/architecture.md for the order within a frame) ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

    // ---- methods by name (timed calls, messages) ----
    // A method with no argument, callable by Invoke and SendMessage.
    void RegisterMethod(std::string name, std::function<void()> method);
    // A message handler; SendMessage passes its argument.
    void RegisterMessage(std::string name, std::function<void(const MessageArg&)> handler);
    bool HasMethod(std::string_view name) const;
    // Calls the method now; false when this component has none of that name.
    bool CallMethod(std::string_view name, const MessageArg& arg = {});

    // ---- timed calls by name: scaled game time, they go on while the object is inactive ----
    void Invoke(std::string_view methodName, float time);
    void InvokeRepeating(std::string_view methodName, float time, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view methodName) const;

    // ---- routines: stopped when the object is deactivated or the component destroyed ----
    // Runs the routine up to its first yield at once. On an inactive object nothing starts (logged) and
    // the handle is empty.
    Coroutine StartCoroutine(std::shared_ptr<IEnumerator> routine);
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    bool started() const { return m_started; }
    bool awoken() const { return m_awoken; }

    enum FrameHook : unsigned { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kOnGUIHook = 8 };

protected:
    ScriptBehaviour();
    // Lets the frame loop skip an overridden per-frame hook this instance has no use for at the moment.
    void WantFrameHook(FrameHook hook, bool wanted);
    ScriptBehaviour(const ScriptBehaviour& other);
    void EnabledChanged(bool nowEnabled) override;

private:
    friend class EngineCore;
    // What the frame loop reads comes first, next to the enabled flag.
    bool m_awoken = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_enableCalled = false; // OnEnable ran and OnDisable is owed
    unsigned m_hooks = ~0u;      // which per-frame hooks the class overrides (the loop skips the others)
    unsigned m_wanted = ~0u;     // which of them this instance wants now
    size_t m_slot = 0;           // index in the engine's list of scripts
    std::map<std::string, std::function<void(const MessageArg&)>, std::less<>> m_methods;
    size_t m_hookSlot[4] = {};   // index in each per-frame hook's list
};

} // namespace engine
