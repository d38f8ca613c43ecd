#pragma once
// Lookups over every loaded scene: the active scene's roots in order, then the objects kept across
// scene loads. Depth-first in hierarchy order, each object before its children.
#include "platform/engine/gameobject.h"

#include <string_view>
#include <vector>

namespace engine {

// The root objects of the loaded scenes (active scene first, then the kept objects).
std::vector<GameObject*> LoadedRootObjects();

// Components of type T (subclasses match) on the objects of the loaded scenes. Inactive objects count
// only with includeInactive; disabled components count either way.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false)
{
    std::vector<T*> out;
    for (GameObject* root : LoadedRootObjects())
        for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

// The first of FindObjectsOfType, or null.
template <class T>
T* FindObjectOfType(bool includeInactive = false)
{
    for (GameObject* root : LoadedRootObjects())
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

// Every object named `name` in the loaded scenes, in hierarchy order.
std::vector<GameObject*> FindObjectsByName(std::string_view name, bool includeInactive);

// Like GameObject::Find, but inactive objects are found too: a plain name is looked up anywhere, a path
// "a/b/c" starts at any object named "a" (a leading "/" anchors it at a root). Null when missing.
GameObject* FindIncludingInactive(std::string_view nameOrPath);

} // namespace engine
