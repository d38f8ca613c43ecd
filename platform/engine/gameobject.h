#pragma once
// Scene objects: a name, an active switch, a layer, a tag, a transform and components.
#include "platform/engine/behaviour.h"
#include "platform/engine/component.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Transform;
class Scene;

class GameObject final : public Object {
public:
    // A new active object at the root of the active scene, with a plain transform.
    static GameObject* Create(std::string name = "New Game Object");
    // The same with a transform of a derived kind (a rect transform for UI objects).
    template <class TransformT>
    static GameObject* CreateWith(std::string name);

    Transform* transform() const { return m_transform; }
    Scene* scene() const;

    // The name of an object is the name of each of its components too.
    void setName(std::string name) override;

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Runs Awake/OnEnable or OnDisable of the subtree's components synchronously; deactivation stops
    // their routines.
    void SetActive(bool value);

    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    // ---- components ----
    template <class T, class... Args>
    T* AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    // Adds an already built component (used by bindings and Instantiate). Returns it.
    Component* AttachComponent(std::unique_ptr<Component> component);

    // Live components in order (the transform first). Entries of components destroyed this frame stay
    // until the end of the frame.
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    template <class T>
    T* GetComponent() const
    {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->control()->object) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->control()->object) out.push_back(t);
        return out;
    }
    // Depth-first, this object first; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject* go) {
            found = go->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const GameObject* go) {
            for (T* t : go->GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object, then its parents up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const
    {
        for (const GameObject* go = this; go; go = go->parentObject())
            if (includeInactive || go->activeInHierarchy())
                if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const
    {
        std::vector<T*> out;
        for (const GameObject* go = this; go; go = go->parentObject())
            if (includeInactive || go->activeInHierarchy())
                for (T* t : go->GetComponents<T>()) out.push_back(t);
        return out;
    }

    // ---- messages ----
    // Calls the method or message handler `method` on every script component of this object that has
    // one. Inactive objects receive nothing. Returns whether any component received it; with
    // RequireReceiver a message nobody received is logged as an error.
    bool SendMessage(std::string_view method, const MessageArg& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    // The same for this object and every active descendant.
    bool BroadcastMessage(std::string_view method, const MessageArg& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // ---- lookups ----
    // An active object by name, or by path "a/b/c" (a leading "/" anchors the path at a root).
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // A copy of the object and its subtree, with copies of the components that can be copied: the
    // transform keeps its class and settings, and references between objects and components of the
    // copied tree point into the copy. Awake and OnEnable of the copies run when the copy is active.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);

    // Visits this object and its descendants depth-first; `visit` returns false to stop.
    template <class F>
    bool VisitSubtree(bool includeInactive, F&& visit) const;

    GameObject* parentObject() const;

    ~GameObject() override;

private:
    friend class EngineCore;
    friend class Transform;
    explicit GameObject(std::string name);
    // Replaces the plain transform by one of a derived kind, in the same place of the tree; its pose is the
    // old one's unless keepOwnPose.
    void AdoptTransform(std::unique_ptr<Transform> transform, bool keepOwnPose = false);
    struct CopyMap;
    static GameObject* CopyTree(const GameObject* original, Transform* parent, CopyMap& map);

    std::vector<std::unique_ptr<Component>> m_components;
    Transform* m_transform = nullptr;
    Scene* m_scene = nullptr;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
};

} // namespace engine

#include "platform/engine/transform.h"

namespace engine {

template <class TransformT>
GameObject* GameObject::CreateWith(std::string name)
{
    static_assert(std::is_base_of_v<Transform, TransformT>);
    GameObject* go = Create(std::move(name));
    go->AdoptTransform(std::make_unique<TransformT>());
    return go;
}

template <class F>
bool GameObject::VisitSubtree(bool includeInactive, F&& visit) const
{
    if (!includeInactive && !m_activeInHierarchy) return true;
    if (!visit(this)) return false;
    for (Transform* child : m_transform->children())
        if (!child->gameObject()->VisitSubtree(includeInactive, visit)) return false;
    return true;
}

} // namespace engine
