#pragma once
// The find-or-create scene singleton, and the registry of full type names (namespaces joined by '.')
// that names its scene object and its warning.
#include "platform/engine/behaviour.h"
#include "platform/engine/find.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Common::Util {

class TypeNameRegistry {
public:
    // Gives a type the full name the system shows for it (needed where the C++ name differs, e.g. for
    // nested classes or templates).
    static void Register(std::type_index type, std::string fullName);
    template <class T>
    static void Register(std::string fullName)
    {
        Register(std::type_index(typeid(T)), std::move(fullName));
    }
    // The registered name; otherwise the C++ name with "::" written as ".",
    // e.g. "Common.Util.TimerManager".
    static std::string FullName(std::type_index type);
    template <class T>
    static std::string FullName()
    {
        return FullName(std::type_index(typeid(T)));
    }
};

// T is the component type that derives from MonoSingleton<T>.
template <class T>
class MonoSingleton : public engine::ScriptBehaviour {
public:
    // The stored instance while it lives. Otherwise the first T on an active object of the loaded scenes
    // becomes the instance (further ones are destroyed at once, with a warning); when there is none, a new
    // object "[<full type name>]" with a T is created and kept across scene loads.
    static T* GetInstance()
    {
        if (T* ist = s_ist.get()) return ist;
        std::vector<T*> found = engine::FindObjectsOfType<T>();
        if (!found.empty()) {
            T* first = found.front();
            s_ist = first;
            if (found.size() > 1) {
                engine::Debug::LogWarning("There is more than one instance of Singleton of type \"" +
                                          TypeNameRegistry::FullName<T>() +
                                          "\". Keeping the first. Destroying the others.");
                std::vector<engine::Ref<T>> others(found.begin() + 1, found.end());
                for (auto& other : others) {
                    T* o = other.get();
                    if (!o) continue;
                    // A second T on the kept object goes alone; the kept object stays.
                    if (o->gameObject() == first->gameObject()) engine::Object::DestroyImmediate(o);
                    else engine::Object::DestroyImmediate(o->gameObject());
                }
            }
            return s_ist.get();
        }
        engine::GameObject* go = engine::GameObject::Create("[" + TypeNameRegistry::FullName<T>() + "]");
        T* created = go->AddComponent<T>();
        s_ist = created;
        engine::Object::DontDestroyOnLoad(go);
        return created;
    }

    // Destroys at once the object of every T in the loaded scenes (inactive ones included) and forgets
    // the instance.
    static void DeleteInstance()
    {
        std::vector<engine::Ref<engine::GameObject>> objects;
        for (T* t : engine::FindObjectsOfType<T>(true)) objects.emplace_back(t->gameObject());
        if (T* ist = s_ist.get()) objects.emplace_back(ist->gameObject());
        for (auto& go : objects)
            if (engine::GameObject* g = go.get()) engine::Object::DestroyImmediate(g);
        s_ist.reset();
    }

protected:
    MonoSingleton() = default;
    MonoSingleton(const MonoSingleton& other)
        : engine::ScriptBehaviour(other)
    {
    }

private:
    static inline engine::Ref<T> s_ist;
};

} // namespace Common::Util
