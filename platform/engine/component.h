#pragma once
// Components: the parts of a scene object. Behaviour adds the enabled switch.
#include "platform/engine/object.h"

#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Name of a component is the name of its object.
    void setName(std::string name) override;

    // A copy of this component for Instantiate; components that cannot be copied return null and are
    // left out of the copy (with a warning). Override as `return std::make_unique<T>(*this);`.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

protected:
    Component() = default;
    Component(const Component& other)
        : Object(other)
    {
    }

private:
    friend class GameObject;
    friend class EngineCore;
    GameObject* m_gameObject = nullptr;
};

class ScriptBehaviour;

class Behaviour : public Component {
public:
    bool enabled() const { return m_enabled; }
    // Enabling calls OnEnable, disabling OnDisable (when the object is active), synchronously.
    void setEnabled(bool value);
    bool isActiveAndEnabled() const;

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other)
        : Component(other), m_enabled(other.m_enabled)
    {
    }
    // Hooks for the enable switch; ScriptBehaviour routes them to its life-cycle calls.
    virtual void EnabledChanged(bool nowEnabled) {}

private:
    friend class EngineCore;
    bool m_enabled = true;
};

} // namespace engine
