#pragma once
// Key-to-object tables that object templates carry: a saved list of (key, object) pairs and a dictionary
// rebuilt from it after loading (the first object of a repeated key wins). GameKit::ReferenceCollector's
// typed lookup fails on a stored object of another type; the twin in the global namespace answers null
// instead, and its Get with a component type looks the component up on the stored object.
#include "platform/engine/gameobject.h"
#include "toolkit/gamekit/gamekit_behaviour.h"

#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace GameKit {

struct ReferenceCollectorData {
    std::string key;
    engine::Ref<engine::Object> gameObject; // any engine object, despite the name

    ReferenceCollectorData() = default;
    ReferenceCollectorData(std::string k, engine::Object* o)
        : key(std::move(k)), gameObject(o)
    {
    }
};

// Orders records by key, ordinal.
struct ReferenceCollectorDataComparer {
    int Compare(const ReferenceCollectorData& x, const ReferenceCollectorData& y) const { return x.key.compare(y.key); }
    bool operator()(const ReferenceCollectorData& x, const ReferenceCollectorData& y) const { return Compare(x, y) < 0; }
};

// The list, the dictionary and the lookups both collectors share.
class ReferenceTable {
public:
    std::vector<ReferenceCollectorData> m_listReference;

    engine::Object* GetObject(const std::string& key) const;
    bool HasReference(const std::string& key) const { return m_dictObject.count(key) != 0; }
    bool HasObject(const std::string& key) const { return GetObject(key) != nullptr; }
    // The list in key order; the dictionary stays as it is.
    void SortReference();
    void OnBeforeSerialize() {}
    void OnAfterDeserialize();
    static engine::Transform* FindChild(engine::Transform* parent, const std::string& findName);
    void VisitReferences(engine::ReferenceVisitor& visitor);

    // The component of type C on the stored scene object; null when there is none or no scene object.
    template <class C>
    C* ComponentOf(const std::string& key) const
    {
        auto* go = dynamic_cast<engine::GameObject*>(GetObject(key));
        return go ? go->GetComponent<C>() : nullptr;
    }

private:
    std::map<std::string, engine::Ref<engine::Object>, std::less<>> m_dictObject;
};

class ReferenceCollector : public GameKitBehaviour, public ReferenceTable {
public:
    ReferenceCollector() = default;
    ReferenceCollector(const ReferenceCollector& other);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<ReferenceCollector>(*this); }
    void VisitReferences(engine::ReferenceVisitor& visitor) override;

    // The object under key as a T; null when absent; std::invalid_argument when it is not a T.
    template <class T>
    T* Get(const std::string& key) const
    {
        engine::Object* o = GetObject(key);
        if (!o) return nullptr;
        T* t = dynamic_cast<T*>(o);
        if (!t) throw std::invalid_argument("ReferenceCollector.Get: '" + key + "' holds a " + o->TypeName());
        return t;
    }
    // The object under key whatever its type.
    engine::Object* Get(const std::string& key) const { return GetObject(key); }
    // The T component of the scene object under key; null when absent; std::invalid_argument when the
    // stored object is no scene object.
    template <class T>
    T* GetComponent(const std::string& key) const
    {
        engine::Object* o = GetObject(key);
        if (!o) return nullptr;
        auto* go = dynamic_cast<engine::GameObject*>(o);
        if (!go) throw std::invalid_argument("ReferenceCollector.GetComponent: '" + key + "' holds a " + o->TypeName());
        return go->GetComponent<T>();
    }

    void Awake() override { OnAfterDeserialize(); }
};

} // namespace GameKit

// The twin of the global namespace: no type errors.
class ReferenceCollector : public engine::ScriptBehaviour, public GameKit::ReferenceTable {
public:
    ReferenceCollector() = default;
    ReferenceCollector(const ReferenceCollector& other);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<ReferenceCollector>(*this); }
    void VisitReferences(engine::ReferenceVisitor& visitor) override;

    // The object under key when it is a T, else null.
    template <class T>
    T* Get(const std::string& key) const
    {
        return dynamic_cast<T*>(GetObject(key));
    }
    // Get(key, typeof C): the C component of the scene object under key.
    template <class C>
    C* Get(const std::string& key, std::type_identity<C>) const
    {
        return ComponentOf<C>(key);
    }

    void Awake() override { OnAfterDeserialize(); }
};

using ReferenceCollectorData = GameKit::ReferenceCollectorData;
using ReferenceCollectorDataComparer = GameKit::ReferenceCollectorDataComparer;
