/*
 * Keeps the engine's central lists of objects, scripts and per-frame hooks, and switches
 * components on and off. A script gets one entry in a hook list for each per-frame hook its class
 * overrides. Activation and deactivation only refresh the live flag of those entries, and
 * unregistering blanks them, so indexes hold until CompactScripts closes the gaps. RefreshActive
 * settles the active flags of a subtree and then sends its components through the same activation
 * calls.
 */
#include "platform/engine/core.h"

#include "platform/engine/transform.h"

namespace engine {

using detail::componentRefs;

EngineCore& EngineCore::get()
{
    static EngineCore core;
    return core;
}

// Creates an untitled, already loaded scene on first need, so objects can be made before a scene
// is set.
Scene* EngineCore::sceneForNewObjects()
{
    if (!activeScene) {
        activeScene = std::make_unique<Scene>();
        activeScene->m_name = "Untitled";
        activeScene->m_handle = nextSceneHandle++;
        activeScene->m_loaded = true;
    }
    return activeScene.get();
}

void EngineCore::Register(std::unique_ptr<Object> object)
{
    // Read before the move, which leaves `object` null.
    const Object* key = object.get();
    owned.emplace(key, std::move(object));
}

namespace {
// g++ can resolve a virtual call on an object to the function it would reach; comparing that with the
// base class's empty hook tells which per-frame hooks a class overrides, so the loop can skip the rest.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
using Hook = void (ScriptBehaviour::*)();
struct PlainBehaviour final : ScriptBehaviour {};
const ScriptBehaviour& plainBehaviour()
{
    static const auto* plain = new PlainBehaviour(); // never destroyed: outlives the engine
    return *plain;
}
bool overrides(ScriptBehaviour* s, Hook hook)
{
    auto* mine = reinterpret_cast<void*>(s->*hook);
    auto* base = reinterpret_cast<void*>(const_cast<ScriptBehaviour&>(plainBehaviour()).*hook);
    return mine != base;
}
#pragma GCC diagnostic pop
} // namespace

// The object must be fully constructed: inside a base constructor its virtual calls still resolve
// to the base class, and overrides would be missed.
unsigned EngineCore::HookMask(ScriptBehaviour* s)
{
    unsigned mask = 0;
    if (overrides(s, &ScriptBehaviour::FixedUpdate)) mask |= kFixedUpdate;
    if (overrides(s, &ScriptBehaviour::Update)) mask |= kUpdate;
    if (overrides(s, &ScriptBehaviour::LateUpdate)) mask |= kLateUpdate;
    if (overrides(s, &ScriptBehaviour::OnGUI)) mask |= kOnGUI;
    return mask;
}

// Bit k of the mask belongs to hookLists[k], so the hook constants must match that order. Each
// slot is the list's size before the push, which is the index of the new entry.
void EngineCore::RegisterScript(ScriptBehaviour* s)
{
    s->m_hooks = HookMask(s);
    s->m_slot = scripts.size();
    scripts.push_back(s);
    for (unsigned k = 0; k < 4; ++k) {
        if (!(s->m_hooks & (1u << k))) continue;
        s->m_hookSlot[k] = hookLists[k].size();
        hookLists[k].push_back({s, RunsHook(s, 1u << k)});
    }
}

// A slot number alone may be stale, so it counts only if it is in range and the entry still names
// this script.
EngineCore::HookEntry* EngineCore::HookEntryOf(const ScriptBehaviour* s, unsigned k)
{
    auto& list = hookLists[k];
    const size_t slot = s->m_hookSlot[k];
    return (s->m_hooks & (1u << k)) && slot < list.size() && list[slot].script == s ? &list[slot] : nullptr;
}

void EngineCore::SyncHooks(ScriptBehaviour* s)
{
    for (unsigned k = 0; k < 4; ++k)
        if (HookEntry* e = HookEntryOf(s, k)) e->live = RunsHook(s, 1u << k);
}

// Blanks the entries instead of erasing them, because erasing would shift the slots of all later
// scripts.
void EngineCore::UnregisterScript(ScriptBehaviour* s)
{
    if (s->m_slot < scripts.size() && scripts[s->m_slot] == s) {
        scripts[s->m_slot] = nullptr;
        scriptsDirty = true;
    }
    for (unsigned k = 0; k < 4; ++k)
        if (HookEntry* e = HookEntryOf(s, k)) *e = {nullptr, false};
}

// Closes the gaps in place and keeps the order: [A, null, B] becomes [A, B], and B's slot goes
// from 2 to 1. It moves entries, so it must not run while a loop is indexing these lists.
void EngineCore::CompactScripts()
{
    if (!scriptsDirty) return;
    size_t out = 0;
    for (size_t i = 0; i < scripts.size(); ++i) {
        if (!scripts[i]) continue;
        scripts[i]->m_slot = out;
        scripts[out++] = scripts[i];
    }
    scripts.resize(out);
    for (unsigned k = 0; k < 4; ++k) {
        auto& list = hookLists[k];
        out = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i].script) continue;
            list[i].script->m_hookSlot[k] = out;
            list[out++] = list[i];
        }
        list.resize(out);
    }
    scriptsDirty = false;
}

// ---------------- activation ----------------

std::vector<Ref<Component>> detail::componentRefs(const GameObject* go)
{
    std::vector<Ref<Component>> refs;
    refs.reserve(go->components().size());
    for (auto& c : go->components()) refs.emplace_back(c.get());
    return refs;
}

// The script is queued for its start even when its object is inactive; only the activation depends
// on that.
void EngineCore::ComponentAdded(GameObject* go, Component* c)
{
    auto* s = dynamic_cast<ScriptBehaviour*>(c);
    if (!s) return;
    RegisterScript(s);
    s->m_startQueued = true;
    startQueue.emplace_back(s);
    if (go->activeInHierarchy()) ActivateComponent(s);
}

void EngineCore::ActivateComponent(Component* c)
{
    auto* s = dynamic_cast<ScriptBehaviour*>(c);
    if (!s || !s->gameObject()->activeInHierarchy()) return;
    // Awake may destroy the script or deactivate its object, so both are checked before `s` is
    // used again.
    Ref<ScriptBehaviour> ref(s);
    if (!s->m_awoken) {
        // Set before the call, so an activation triggered from inside Awake does not run it twice.
        s->m_awoken = true;
        Safe([&] { s->Awake(); });
        if (!ref || !s->gameObject()->activeInHierarchy()) return;
    }
    // A disabled script still gets Awake, but OnEnable waits until it is enabled.
    if (s->enabled() && !s->m_enableCalled) {
        s->m_enableCalled = true;
        SyncHooks(s);
        Safe([&] { s->OnEnable(); });
    }
}

void EngineCore::DeactivateComponent(Component* c)
{
    auto* s = dynamic_cast<ScriptBehaviour*>(c);
    if (!s) return;
    // Routines stop even if OnEnable never ran; OnDisable is called only to match an earlier
    // OnEnable.
    StopRoutinesOf(s);
    if (s->m_enableCalled) {
        s->m_enableCalled = false;
        SyncHooks(s);
        Safe([&] { s->OnDisable(); });
    }
}

void EngineCore::RefreshActive(GameObject* root)
{
    ++hierarchyVersion;
    // First settle the flags of the whole subtree, then run the hooks in depth-first order, so that
    // every hook sees the final state.
    std::vector<Ref<GameObject>> changed;
    auto settle = [&](auto& self, GameObject* go, bool parentActive) -> void {
        const bool now = go->m_activeSelf && parentActive;
        if (now != go->m_activeInHierarchy) {
            go->m_activeInHierarchy = now;
            changed.emplace_back(go);
        }
        for (Transform* child : go->transform()->children()) self(self, child->gameObject(), now);
    };
    GameObject* parent = root->parentObject();
    // A root without a parent counts as having an active one, so its own flag decides.
    settle(settle, root, parent ? parent->activeInHierarchy() : true);
    for (auto& ref : changed) {
        GameObject* go = ref.get();
        if (!go) continue;
        for (auto& cref : componentRefs(go)) {
            Component* c = cref.get();
            if (!c) continue;
            // Reads the flag again, since a hook that ran earlier in this loop may have changed
            // it.
            if (go->m_activeInHierarchy) ActivateComponent(c);
            else DeactivateComponent(c);
        }
    }
}

} // namespace engine
