#pragma once
// Components: the parts of a scene object. Behaviour adds the enabled switch.
#include "platform/engine/object.h"

#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;

// Walks the references a component holds to other objects, so that a copy can point them at the copies
// of the objects it references (Instantiate re-points references that stay inside the copied tree).
class ReferenceVisitor {
public:
    virtual ~ReferenceVisitor() = default;
    // The object the reference should point at from now on (the same one when it stays).
    virtual Object* Visit(Object* target) = 0;
    template <class T>
    void operator()(Ref<T>& ref)
    {
        T* target = ref.get();
        if (!target) return;
        Object* to = Visit(target);
        if (to != target) ref = Ref<T>(dynamic_cast<T*>(to));
    }
};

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
    // Hands every reference the component holds to other scene objects or components to the visitor.
    // Components that hold such references override it; Instantiate calls it on the copies.
    virtual void VisitReferences(ReferenceVisitor& visitor) {}

    // The object's transform, or one of its ancestors, is about to get / just got a new parent. Sent to
    // every component of the moved subtree.
    virtual void OnBeforeTransformParentChanged() {}
    virtual void OnTransformParentChanged() {}
    // A child was added to, removed from or moved among the object's children.
    virtual void OnTransformChildrenChanged() {}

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
