/*
 * Runs the saved listeners of UI events and edits their list by index. An invocation walks a copy
 * of the list and hands each entry to InvokePersistentCall, which picks the argument and then a
 * way of calling that suits the target's type.
 */
#include "platform/engine/ui/ui_event.h"

#include "platform/engine/core.h"

namespace engine::ui {

void InvokePersistentCall(const PersistentCall& call, const MessageArg& eventArgument)
{
    Object* target = call.target.get();
    // Only Off suppresses a call here; the other two states are treated alike.
    if (!target || call.method.empty() || call.callState == EventCallState::Off) return;
    // One branch is a temporary, so the whole expression yields a copy, which the reference keeps
    // alive until the function returns.
    const MessageArg& arg = call.mode == PersistentCall::Mode::EventDefined ? eventArgument
                            : call.mode == PersistentCall::Mode::Void        ? MessageArg{}
                                                                            : call.argument;
    // The type tests run from special to general and each match returns. "SetActive" with an
    // argument that is not a bool does nothing and is not sent on as a message.
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (call.method == "SetActive") {
            if (const bool* b = std::get_if<bool>(&arg)) go->SetActive(*b);
            return;
        }
        go->SendMessage(call.method, arg, SendMessageOptions::DontRequireReceiver);
        return;
    }
    // Tested before scripts, so "enabled" sets the state of any behaviour and never reaches
    // CallMethod on one.
    if (auto* b = dynamic_cast<Behaviour*>(target); b && call.method == "enabled") {
        if (const bool* v = std::get_if<bool>(&arg)) b->setEnabled(*v);
        return;
    }
    if (auto* s = dynamic_cast<ScriptBehaviour*>(target)) {
        if (!s->CallMethod(call.method, arg))
            Debug::LogWarning("A saved listener calls '" + call.method + "', which " + s->TypeName() + " does not have");
        return;
    }
    if (auto* c = dynamic_cast<Component*>(target); c && c->gameObject())
        c->gameObject()->SendMessage(call.method, arg, SendMessageOptions::DontRequireReceiver);
}

// An index outside the list gives an empty name, whereas persistentCall throws for it.
std::string UIEventBase::GetPersistentMethodName(int index) const
{
    if (index < 0 || index >= GetPersistentEventCount()) return {};
    return m_persistent[static_cast<size_t>(index)].method;
}

Object* UIEventBase::GetPersistentTarget(int index) const
{
    if (index < 0 || index >= GetPersistentEventCount()) return nullptr;
    return m_persistent[static_cast<size_t>(index)].target.get();
}

void UIEventBase::SetPersistentListenerState(int index, EventCallState state)
{
    if (index >= 0 && index < GetPersistentEventCount()) m_persistent[static_cast<size_t>(index)].callState = state;
}

void UIEventBase::RemovePersistentListener(int index)
{
    // Later entries move down by one, so remove several from the highest index to the lowest.
    if (index >= 0 && index < GetPersistentEventCount()) m_persistent.erase(m_persistent.begin() + index);
}

void UIEventBase::InvokePersistent(const MessageArg& argument) const
{
    if (m_persistent.empty()) return;
    const auto calls = m_persistent; // a listener may change the list
    for (const auto& c : calls) EngineCore::Safe([&] { InvokePersistentCall(c, argument); });
}

} // namespace engine::ui
