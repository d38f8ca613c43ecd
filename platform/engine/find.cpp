/*
 * Finds objects by name or path in the hierarchies below the loaded roots, taking the active scene
 * before the kept objects. Both searches walk depth-first over a root list copied for the call,
 * and hand back plain pointers that the caller does not own.
 */
#include "platform/engine/find.h"

#include "platform/engine/core.h"

namespace engine {

std::vector<GameObject*> LoadedRootObjects()
{
    auto& core = EngineCore::get();
    std::vector<GameObject*> roots;
    if (core.activeScene)
        for (Transform* r : core.activeScene->roots()) roots.push_back(r->gameObject());
    for (Transform* r : core.keptScene.roots()) roots.push_back(r->gameObject());
    return roots;
}

std::vector<GameObject*> FindObjectsByName(std::string_view name, bool includeInactive)
{
    std::vector<GameObject*> out;
    for (GameObject* root : LoadedRootObjects())
        root->VisitSubtree(includeInactive, [&](const GameObject* g) {
            if (g->name() == name) out.push_back(const_cast<GameObject*>(g));
            return true;
        });
    return out;
}

GameObject* FindIncludingInactive(std::string_view nameOrPath)
{
    if (nameOrPath.empty()) return nullptr;
    const bool anchored = nameOrPath.front() == '/';
    std::string_view path = anchored ? nameOrPath.substr(1) : nameOrPath;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // For "a/b/c" the walk looks for "a" and this step looks up "b/c" below it. Without a slash
    // the object itself is the match.
    auto resolve = [&](GameObject* start) -> GameObject* {
        if (slash == std::string_view::npos) return start;
        Transform* t = start->transform()->Find(rest);
        return t ? t->gameObject() : nullptr;
    };
    for (GameObject* root : LoadedRootObjects()) {
        if (anchored) {
            if (root->name() == first)
                if (GameObject* g = resolve(root)) return g;
            continue;
        }
        GameObject* found = nullptr;
        root->VisitSubtree(true, [&](const GameObject* g) {
            // An object with the right name but without the remaining path leaves found null, so
            // the walk goes on to the next object of that name.
            if (g->name() == first) found = resolve(const_cast<GameObject*>(g));
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

} // namespace engine
