#pragma once
// Base of every engine object, and weak handles that read as null once the object is destroyed.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Object;
class GameObject;

// Flags: HideAndDontSave is every flag but DontUnloadUnusedAsset.
enum class HideFlags : int {
    None = 0, HideInHierarchy = 1, HideInInspector = 2, DontSaveInEditor = 4, NotEditable = 8, DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32, DontSave = 52, HideAndDontSave = 61,
};

namespace detail {
// Shared between an object and its handles; `object` is cleared when the object is destroyed.
struct ObjectControl {
    Object* object = nullptr;
    bool destroyPending = false; // Destroy was called; the object goes at the end of the frame
};
} // namespace detail

class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return m_id; }
    const std::string& name() const { return m_name; }
    virtual void setName(std::string name) { m_name = std::move(name); }

    // The class name without namespace, e.g. "Transform".
    std::string TypeName() const;
    // The text form: "<name> (<class>)", e.g. "ProjectorShadowTexture (RenderTexture)".
    std::string ToString() const { return name() + " (" + TypeName() + ")"; }

    // Editor flags, kept as set (headless: nothing is hidden or saved).
    HideFlags hideFlags = HideFlags::None;

    const std::shared_ptr<detail::ObjectControl>& control() const { return m_control; }
    // Destroy has been called and the object goes at the end of the frame.
    bool IsDestroyPending() const { return m_control->destroyPending; }

    // Destroys a scene object (its whole subtree), a component or an asset at the end of the frame, or
    // after `delaySeconds` of game time. Null is ignored.
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    // Destroys now; OnDisable and OnDestroy run before it returns.
    static void DestroyImmediate(Object* object);
    // Keeps a root scene object (or the root of a component's object) across scene loads.
    static void DontDestroyOnLoad(Object* object);

protected:
    explicit Object(std::string name = {});
    // A copy is a new object (new id and handles) with the same name.
    Object(const Object& other);

    // Marks the object as gone for every handle; called by the engine just before deletion.
    void ReleaseHandles();

private:
    friend class EngineCore;
    int m_id;
    std::string m_name;
    std::shared_ptr<detail::ObjectControl> m_control;
};

// Weak handle: reads as null once the object is destroyed. Copyable, cheap, not thread-safe.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object)
        : m_ptr(object), m_control(object ? object->control() : nullptr)
    {
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get()))
    {
    }

    T* get() const { return (m_control && m_control->object) ? m_ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    void reset() { m_ptr = nullptr; m_control.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* m_ptr = nullptr;
    std::shared_ptr<detail::ObjectControl> m_control;
};

} // namespace engine
