#pragma once
// Events of UI components (a button's click, a slider's value, ...). Two kinds of listener: saved ones,
// which come with object templates (a method called by name on an object, with a fixed argument or the
// event's own) and are copied with the component; and run-time ones, added by code and scripts, which are
// not copied. RemoveAllListeners removes only the run-time ones. Invoke calls the saved listeners first,
// then the run-time ones in the order added; a listener added during Invoke is first called by the next
// Invoke, one removed during Invoke is not called any more.
#include "platform/engine/behaviour.h"
#include "platform/engine/component.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine::ui {

enum class EventCallState : int { Off = 0, EditorAndRuntime = 1, RuntimeOnly = 2 };

// A saved listener.
struct PersistentCall {
    enum class Mode : int { EventDefined = 0, Void = 1, Object = 2, Int = 3, Float = 4, String = 5, Bool = 6 };
    Ref<Object> target;
    std::string method;
    Mode mode = Mode::EventDefined;
    MessageArg argument; // for the modes other than EventDefined and Void
    EventCallState callState = EventCallState::RuntimeOnly;
};

// Calls a saved listener: "SetActive" on a scene object, "enabled" on a behaviour, else the method of that
// name on the target (a script component's method, or a message sent to a scene object's components).
void InvokePersistentCall(const PersistentCall& call, const MessageArg& eventArgument);

// Identifies a run-time listener for RemoveListener (scripts tag the listeners they add).
class ListenerTag {
public:
    virtual ~ListenerTag() = default;
    virtual bool Matches(const ListenerTag& other) const = 0;
};

class UIEventBase {
public:
    int GetPersistentEventCount() const { return static_cast<int>(m_persistent.size()); }
    std::string GetPersistentMethodName(int index) const;
    Object* GetPersistentTarget(int index) const;
    void SetPersistentListenerState(int index, EventCallState state);
    void AddPersistentListener(PersistentCall call) { m_persistent.push_back(std::move(call)); }
    void RemovePersistentListener(int index);
    const std::vector<PersistentCall>& persistentCalls() const { return m_persistent; }
    PersistentCall& persistentCall(int index) { return m_persistent.at(static_cast<size_t>(index)); }
    // Saved listeners aim at objects: copies re-point them.
    void VisitReferences(ReferenceVisitor& visitor)
    {
        for (auto& c : m_persistent) visitor(c.target);
    }

protected:
    void InvokePersistent(const MessageArg& argument) const;
    std::vector<PersistentCall> m_persistent;
};

template <class T>
MessageArg ToMessageArg(const T& value)
{
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>) return value;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return static_cast<int>(value);
    else if constexpr (std::is_floating_point_v<D>) return static_cast<float>(value);
    else if constexpr (std::is_convertible_v<D, std::string>) return std::string(value);
    else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_pointer_t<D>>) return static_cast<Object*>(value);
    else return MessageArg{};
}

template <class... Args>
class UIEvent : public UIEventBase {
public:
    using Listener = std::function<void(Args...)>;
    UIEvent() = default;
    UIEvent(const UIEvent& other)
        : UIEventBase(other)
    {
    }
    UIEvent& operator=(const UIEvent& other)
    {
        UIEventBase::operator=(other);
        m_listeners.clear();
        return *this;
    }
    // A move keeps everything (only copies leave the run-time listeners behind).
    UIEvent(UIEvent&&) noexcept = default;
    UIEvent& operator=(UIEvent&&) noexcept = default;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener, std::shared_ptr<ListenerTag> tag = nullptr)
    {
        const int id = m_nextId++;
        m_listeners.push_back({id, std::make_shared<Listener>(std::move(listener)), std::move(tag), false});
        return id;
    }
    void RemoveListener(int id)
    {
        for (auto& e : m_listeners)
            if (e.id == id) e.removed = true;
        Compact();
    }
    // Removes the run-time listeners whose tag matches.
    void RemoveListener(const ListenerTag& tag)
    {
        for (auto& e : m_listeners)
            if (e.tag && e.tag->Matches(tag)) e.removed = true;
        Compact();
    }
    void RemoveAllListeners()
    {
        for (auto& e : m_listeners) e.removed = true;
        Compact();
    }
    int runtimeListenerCount() const
    {
        int n = 0;
        for (const auto& e : m_listeners) n += e.removed ? 0 : 1;
        return n;
    }

    void Invoke(Args... args)
    {
        if constexpr (sizeof...(Args) == 1) InvokePersistent(ToMessageArg(args...));
        else InvokePersistent({});
        ++m_invoking;
        const size_t n = m_listeners.size();
        for (size_t i = 0; i < n; ++i) {
            if (m_listeners[i].removed) continue;
            std::shared_ptr<Listener> fn = m_listeners[i].fn; // the listener may remove itself
            if (*fn) (*fn)(args...);
        }
        --m_invoking;
        Compact();
    }

private:
    void Compact()
    {
        if (m_invoking == 0) std::erase_if(m_listeners, [](const Entry& e) { return e.removed; });
    }
    struct Entry {
        int id;
        std::shared_ptr<Listener> fn;
        std::shared_ptr<ListenerTag> tag;
        bool removed;
    };
    std::vector<Entry> m_listeners;
    int m_nextId = 1;
    int m_invoking = 0;
};

// A UI event as scripts hold it: the event of a live component (reads as gone with the component).
template <class E>
struct EventHandle {
    Ref<Object> owner;
    E* event = nullptr;
    E* get() const { return owner ? event : nullptr; }
};

} // namespace engine::ui
