/*
 * Takes objects out of the engine in a fixed order: destroy hooks hear of them first, scene
 * objects and components are then deactivated, awoken scripts get OnDestroy, and only after that
 * are handles released and memory freed. ProcessDestroys feeds delayed and queued requests into
 * DestroyNow, which picks the path by dynamic type, while DestroyAll takes the root objects and
 * then whatever is still owned. Script code runs in the middle of these steps and may destroy
 * more, so objects are tracked through Ref handles that read null once their target is gone.
 */
#include "platform/engine/core.h"

#include "platform/engine/time.h"
#include "platform/engine/transform.h"

#include <algorithm>

namespace engine {

using detail::componentRefs;
using detail::timeState;

// ---------------- destruction ----------------

void EngineCore::DestroyNow(Object* object)
{
    if (auto* go = dynamic_cast<GameObject*>(object)) return DestroyGameObject(go);
    if (auto* t = dynamic_cast<Transform*>(object)) {
        // The transform stays alive after the refusal, so its pending mark is taken back.
        t->control()->destroyPending = false;
        Debug::LogError("Destroying the transform component is not permitted. Destroy the object instead.");
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) return DestroyComponent(c);
    NotifyDestroying(*object);
    object->ReleaseHandles();
    owned.erase(object);
}

void EngineCore::DestroyComponent(Component* c)
{
    GameObject* go = c->gameObject();
    // Deactivation or OnDestroy can end up destroying this same component; the handle then reads
    // null and the remaining steps are skipped.
    Ref<Component> ref(c);
    NotifyDestroying(*c);
    if (auto* s = dynamic_cast<ScriptBehaviour*>(c)) {
        DeactivateComponent(s);
        if (ref && s->m_awoken) Safe([&] { s->OnDestroy(); });
        if (!ref) return;
        CancelInvokesOf(s, {}, true);
        StopRoutinesOf(s);
        UnregisterScript(s);
    }
    c->ReleaseHandles();
    auto& comps = go->m_components;
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    if (it != comps.end()) {
        // Ownership moves to a local before the erase, so the destructor runs when the list no
        // longer holds the component.
        std::unique_ptr<Component> doomed = std::move(*it);
        comps.erase(it);
    }
}

void EngineCore::DestroyGameObject(GameObject* root)
{
    ++hierarchyVersion;
    // A control block without an object means the handles were already released, so a repeated
    // call ends here.
    if (!root->control()->object) return;
    root->control()->destroyPending = true;
    // Subtree in depth-first order, parents first.
    std::vector<Ref<GameObject>> tree;
    root->VisitSubtree(true, [&](const GameObject* g) {
        tree.emplace_back(const_cast<GameObject*>(g));
        return true;
    });
    NotifyDestroying(tree);
    // Leave the hierarchy first so that nothing reaches the subtree through its old parent.
    Transform* t = root->transform();
    if (t->m_parent) std::erase(t->m_parent->m_children, t);
    else if (root->m_scene) std::erase(root->m_scene->m_roots, t);
    t->m_parent = nullptr;

    // The whole subtree is deactivated before the first OnDestroy, so no script in it gets that
    // call while another still waits for deactivation.
    for (auto& ref : tree)
        if (GameObject* g = ref.get()) {
            g->m_activeInHierarchy = false;
            for (auto& c : componentRefs(g))
                if (Component* comp = c.get()) DeactivateComponent(comp);
        }
    for (auto& ref : tree)
        if (GameObject* g = ref.get())
            for (auto& c : componentRefs(g))
                if (auto* s = dynamic_cast<ScriptBehaviour*>(c.get()); s && s->m_awoken) Safe([&] { s->OnDestroy(); });
    // Free children first; objects already freed by an OnDestroy above read as null and are skipped.
    std::vector<GameObject*> doomed;
    // The list has parents first, so reading it backwards turns root, A, B into B, A, root.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        if (GameObject* g = it->get()) doomed.push_back(g);
    // Nothing is freed in this loop: every doomed object first loses its timed calls, routines,
    // script entries and handles, and the erase below then runs the destructors.
    for (GameObject* g : doomed) {
        for (auto& c : g->m_components) {
            if (auto* s = dynamic_cast<ScriptBehaviour*>(c.get())) {
                CancelInvokesOf(s, {}, true);
                StopRoutinesOf(s);
                UnregisterScript(s);
            }
            c->ReleaseHandles();
        }
        g->ReleaseHandles();
        // Links to the rest of the tree are cut so that no destructor walks freed objects.
        g->m_transform->m_children.clear();
        g->m_transform->m_parent = nullptr;
    }
    for (GameObject* g : doomed) owned.erase(g);
}

void EngineCore::ProcessDestroys()
{
    const double now = timeState().time;
    // Erasing shifts the next entry into slot i, so i advances only past entries that stay.
    for (size_t i = 0; i < delayedDestroys.size();) {
        if (delayedDestroys[i].second <= now) {
            Object* o = delayedDestroys[i].first.get();
            delayedDestroys.erase(delayedDestroys.begin() + static_cast<long>(i));
            if (o) Object::Destroy(o);
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more; keep going until the queue is empty.
    while (!destroyQueue.empty()) {
        // Requests made by OnDestroy land in the emptied member and form the next round, leaving
        // the vector being walked untouched.
        auto queue = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& ref : queue)
            if (Object* o = ref.get()) DestroyNow(o);
    }
}

void EngineCore::DestroyAll()
{
    // OnDestroy may create new roots, so they are gathered again until none are left, for at most
    // 8 rounds.
    for (int guard = 0; guard < 8; ++guard) {
        std::vector<Ref<GameObject>> roots;
        if (activeScene)
            for (Transform* r : activeScene->m_roots) roots.emplace_back(r->gameObject());
        for (Transform* r : keptScene.m_roots) roots.emplace_back(r->gameObject());
        if (roots.empty()) break;
        for (auto& r : roots)
            if (GameObject* g = r.get()) DestroyGameObject(g);
    }
    // Keys are copied because erasing changes the map, and each is looked up again because a
    // destructor may have removed it. Objects freed here get no destroy hooks and no OnDestroy.
    std::vector<const Object*> rest;
    for (auto& [key, obj] : owned) rest.push_back(key);
    for (const Object* key : rest) {
        auto it = owned.find(key);
        if (it == owned.end()) continue;
        it->second->ReleaseHandles();
        owned.erase(it);
    }
}

} // namespace engine
