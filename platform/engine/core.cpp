#include "platform/engine/core.h"

#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/gui.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/messaging.h"
#include "platform/engine/prefs.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <thread>

namespace engine {

using detail::RoutineState;
using detail::timeState;

EngineCore& EngineCore::get()
{
    static EngineCore core;
    return core;
}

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

unsigned EngineCore::HookMask(ScriptBehaviour* s)
{
    unsigned mask = 0;
    if (overrides(s, &ScriptBehaviour::FixedUpdate)) mask |= kFixedUpdate;
    if (overrides(s, &ScriptBehaviour::Update)) mask |= kUpdate;
    if (overrides(s, &ScriptBehaviour::LateUpdate)) mask |= kLateUpdate;
    if (overrides(s, &ScriptBehaviour::OnGUI)) mask |= kOnGUI;
    return mask;
}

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

void EngineCore::UnregisterScript(ScriptBehaviour* s)
{
    if (s->m_slot < scripts.size() && scripts[s->m_slot] == s) {
        scripts[s->m_slot] = nullptr;
        scriptsDirty = true;
    }
    for (unsigned k = 0; k < 4; ++k)
        if (HookEntry* e = HookEntryOf(s, k)) *e = {nullptr, false};
}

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

namespace {
// Handles to an object's components, so that hooks may add or destroy components meanwhile.
std::vector<Ref<Component>> componentRefs(const GameObject* go)
{
    std::vector<Ref<Component>> refs;
    refs.reserve(go->components().size());
    for (auto& c : go->components()) refs.emplace_back(c.get());
    return refs;
}
} // namespace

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
    Ref<ScriptBehaviour> ref(s);
    if (!s->m_awoken) {
        s->m_awoken = true;
        Safe([&] { s->Awake(); });
        if (!ref || !s->gameObject()->activeInHierarchy()) return;
    }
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
    StopRoutinesOf(s);
    if (s->m_enableCalled) {
        s->m_enableCalled = false;
        SyncHooks(s);
        Safe([&] { s->OnDisable(); });
    }
}

void EngineCore::RefreshActive(GameObject* root)
{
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
    settle(settle, root, parent ? parent->activeInHierarchy() : true);
    for (auto& ref : changed) {
        GameObject* go = ref.get();
        if (!go) continue;
        for (auto& cref : componentRefs(go)) {
            Component* c = cref.get();
            if (!c) continue;
            if (go->m_activeInHierarchy) ActivateComponent(c);
            else DeactivateComponent(c);
        }
    }
}

// ---------------- destruction ----------------

void EngineCore::DestroyNow(Object* object)
{
    if (auto* go = dynamic_cast<GameObject*>(object)) return DestroyGameObject(go);
    if (auto* t = dynamic_cast<Transform*>(object)) {
        t->control()->destroyPending = false;
        Debug::LogError("Destroying the transform component is not permitted. Destroy the object instead.");
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) return DestroyComponent(c);
    object->ReleaseHandles();
    owned.erase(object);
}

void EngineCore::DestroyComponent(Component* c)
{
    GameObject* go = c->gameObject();
    Ref<Component> ref(c);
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
        std::unique_ptr<Component> doomed = std::move(*it);
        comps.erase(it);
    }
}

void EngineCore::DestroyGameObject(GameObject* root)
{
    if (!root->control()->object) return;
    root->control()->destroyPending = true;
    // Subtree in depth-first order, parents first.
    std::vector<Ref<GameObject>> tree;
    root->VisitSubtree(true, [&](const GameObject* g) {
        tree.emplace_back(const_cast<GameObject*>(g));
        return true;
    });
    // Leave the hierarchy first so that nothing reaches the subtree through its old parent.
    Transform* t = root->transform();
    if (t->m_parent) std::erase(t->m_parent->m_children, t);
    else if (root->m_scene) std::erase(root->m_scene->m_roots, t);
    t->m_parent = nullptr;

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
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        if (GameObject* g = it->get()) doomed.push_back(g);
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
        auto queue = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& ref : queue)
            if (Object* o = ref.get()) DestroyNow(o);
    }
}

void EngineCore::DestroyAll()
{
    for (int guard = 0; guard < 8; ++guard) {
        std::vector<Ref<GameObject>> roots;
        if (activeScene)
            for (Transform* r : activeScene->m_roots) roots.emplace_back(r->gameObject());
        for (Transform* r : keptScene.m_roots) roots.emplace_back(r->gameObject());
        if (roots.empty()) break;
        for (auto& r : roots)
            if (GameObject* g = r.get()) DestroyGameObject(g);
    }
    std::vector<const Object*> rest;
    for (auto& [key, obj] : owned) rest.push_back(key);
    for (const Object* key : rest) {
        auto it = owned.find(key);
        if (it == owned.end()) continue;
        it->second->ReleaseHandles();
        owned.erase(it);
    }
}

// ---------------- timed calls ----------------

void EngineCore::CancelInvokesOf(const ScriptBehaviour* owner, std::string_view method, bool all)
{
    for (auto& e : invokes)
        if (e.owner.get() == owner && (all || e.method == method)) e.cancelled = true;
}

// ---------------- routines ----------------

void EngineCore::StopRoutinesOf(const ScriptBehaviour* owner)
{
    for (auto& r : routines)
        if (r->owner.get() == owner && !r->done) {
            r->done = true;
            if (!r->running) r->stack.clear();
        }
}

void EngineCore::Resume(RoutineState& r)
{
    r.running = true;
    for (;;) {
        if (r.done || r.stack.empty()) {
            r.done = true;
            break;
        }
        std::shared_ptr<IEnumerator> top = r.stack.back();
        bool more = false;
        try {
            more = top->MoveNext();
        } catch (const std::exception& e) {
            Debug::LogException(DemangledTypeName(typeid(e)) + ": " + e.what());
            r.done = true;
            break;
        } catch (...) {
            Debug::LogException("unknown exception in a routine");
            r.done = true;
            break;
        }
        if (r.done) break;
        if (!more) {
            r.stack.pop_back();
            continue;
        }
        Yield y = top->Current();
        if (y.kind == Yield::Kind::Nested) {
            if (y.nested) r.stack.push_back(std::move(y.nested));
            continue;
        }
        const auto& ts = timeState();
        r.frameYielded = ts.frameCount;
        r.phaseYielded = phase;
        if (y.kind == Yield::Kind::Seconds) r.resumeAt = ts.time + y.seconds;
        else if (y.kind == Yield::Kind::SecondsRealtime) r.resumeAt = ts.realtime + y.seconds;
        r.wait = std::move(y);
        break;
    }
    r.running = false;
    if (r.done) r.stack.clear();
}

void EngineCore::RoutinePass(bool (*eligible)(EngineCore&, RoutineState&))
{
    ++phase;
    const size_t n = routines.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<RoutineState> r = routines[i];
        if (r->done) continue;
        ScriptBehaviour* owner = r->owner.get();
        if (!owner) {
            r->done = true;
            r->stack.clear();
            continue;
        }
        if (eligible(*this, *r)) Resume(*r);
    }
    CompactRoutines();
}

void EngineCore::CompactRoutines()
{
    std::erase_if(routines, [](const std::shared_ptr<RoutineState>& r) { return r->done; });
}

namespace {
bool afterUpdateEligible(EngineCore&, RoutineState& r)
{
    const auto& ts = timeState();
    if (ts.frameCount <= r.frameYielded) return false;
    switch (r.wait.kind) {
    case Yield::Kind::NextFrame: return true;
    case Yield::Kind::Seconds: return ts.time >= r.resumeAt;
    case Yield::Kind::SecondsRealtime: return ts.realtime >= r.resumeAt;
    case Yield::Kind::Until: {
        bool ready = true;
        EngineCore::Safe([&] { ready = !r.wait.predicate || r.wait.predicate(); });
        return ready;
    }
    case Yield::Kind::Routine: return !r.wait.routine.isRunning();
    default: return false;
    }
}
bool endOfFrameEligible(EngineCore& core, RoutineState& r)
{
    return r.wait.kind == Yield::Kind::EndOfFrame && r.phaseYielded < core.phase;
}
bool fixedEligible(EngineCore& core, RoutineState& r)
{
    return r.wait.kind == Yield::Kind::FixedUpdate && r.phaseYielded < core.phase;
}
} // namespace

void EngineCore::StartPass()
{
    ++phase;
    auto queue = std::move(startQueue);
    startQueue.clear();
    for (auto& ref : queue) {
        ScriptBehaviour* s = ref.get();
        if (!s || s->m_started) continue;
        if (!s->isActiveAndEnabled()) {
            startQueue.push_back(ref); // starts on a frame where it is enabled
            continue;
        }
        s->m_started = true;
        SyncHooks(s);
        s->m_startQueued = false;
        EngineCore::Safe([&] { s->Start(); });
    }
}

void EngineCore::KeepAcrossLoads(GameObject* go)
{
    Scene* from = go->m_scene;
    if (from == &keptScene) return;
    if (from) std::erase(from->m_roots, go->transform());
    keptScene.m_roots.push_back(go->transform());
    go->VisitSubtree(true, [&](const GameObject* g) {
        const_cast<GameObject*>(g)->m_scene = &keptScene;
        return true;
    });
}

// ---------------- scenes ----------------

void EngineCore::DoLoadScene(const std::string& name)
{
    auto it = builders.find(name);
    if (it == builders.end()) return;
    if (activeScene) {
        std::vector<Ref<GameObject>> roots;
        for (Transform* r : activeScene->m_roots) roots.emplace_back(r->gameObject());
        for (auto& r : roots)
            if (GameObject* g = r.get()) DestroyGameObject(g);
        ProcessDestroys();
    }
    activeScene = std::make_unique<Scene>();
    activeScene->m_name = name;
    activeScene->m_handle = nextSceneHandle++;
    timeState().levelLoadTime = timeState().time;
    auto builder = it->second;
    Safe([&] { builder(); });
    activeScene->m_loaded = true;
    Scene* scene = activeScene.get();
    auto handlers = sceneLoadedHandlers;
    for (auto& [token, h] : handlers) Safe([&] { h(scene); });
}

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> out;
    for (Transform* t : m_roots) out.push_back(t->gameObject());
    return out;
}

void SceneManager::RegisterScene(std::string name, Builder builder)
{
    EngineCore::get().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name)
{
    auto& b = EngineCore::get().builders;
    return b.find(name) != b.end();
}

void SceneManager::LoadScene(std::string_view name)
{
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered.");
        return;
    }
    EngineCore::get().pendingLoad = std::string(name);
}

bool SceneManager::LoadSceneNow(std::string_view name)
{
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered.");
        return false;
    }
    EngineCore::get().DoLoadScene(std::string(name));
    return true;
}

Scene* SceneManager::GetActiveScene() { return EngineCore::get().sceneForNewObjects(); }

int SceneManager::AddSceneLoadedHandler(std::function<void(Scene*)> handler)
{
    auto& core = EngineCore::get();
    const int token = core.nextToken++;
    core.sceneLoadedHandlers.emplace_back(token, std::move(handler));
    return token;
}

void SceneManager::RemoveSceneLoadedHandler(int token)
{
    std::erase_if(EngineCore::get().sceneLoadedHandlers, [token](auto& h) { return h.first == token; });
}

// ---------------- messages from the platform ----------------

void PostObjectMessage(std::string objectName, std::string method, std::string text)
{
    PostToMainThread([objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
        GameObject* go = GameObject::Find(objectName);
        if (!go) {
            Debug::LogWarning("SendMessage: object " + objectName + " not found!");
            return;
        }
        go->SendMessage(method, MessageArg(text), SendMessageOptions::RequireReceiver);
    });
}

// ---------------- the frame loop ----------------

namespace {
using Clock = std::chrono::steady_clock;
Clock::time_point g_lastFrame;
bool g_haveLastFrame = false;

void advanceTime(EngineCore& core)
{
    auto& ts = timeState();
    double dt = core.frameTime;
    if (core.realTime) {
        const auto target = g_lastFrame + std::chrono::duration<double>(core.frameTime);
        if (g_haveLastFrame && Clock::now() < target) std::this_thread::sleep_until(target);
        const auto now = Clock::now();
        dt = g_haveLastFrame ? std::chrono::duration<double>(now - g_lastFrame).count() : core.frameTime;
        g_lastFrame = now;
        g_haveLastFrame = true;
    } else if (DeviceClock::IsFixed()) {
        DeviceClock::Advance(dt);
    }
    ts.frameCount += 1;
    ts.unscaledDeltaTime = static_cast<float>(dt);
    ts.unscaledTime += dt;
    ts.realtime += dt;
    const float capped = std::min(static_cast<float>(dt), ts.maximumDeltaTime);
    ts.deltaTime = capped * ts.timeScale;
    ts.time += ts.deltaTime;
}

template <unsigned Hook, void (ScriptBehaviour::*Call)()>
void forEachScript(EngineCore& core)
{
    ++core.phase;
    // Only scripts whose class overrides the hook are listed, each marked live while the hook is due.
    // Components added meanwhile land at the end, not started, so not live.
    constexpr unsigned k = std::countr_zero(Hook);
    auto& list = core.hookLists[k];
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].live) continue;
        ScriptBehaviour* s = list[i].script;
        EngineCore::Safe([s] { (s->*Call)(); });
    }
}

void invokePass(EngineCore& core)
{
    ++core.phase;
    const double now = timeState().time;
    const size_t n = core.invokes.size();
    for (size_t i = 0; i < n; ++i) {
        if (core.invokes[i].cancelled) continue;
        ScriptBehaviour* owner = core.invokes[i].owner.get();
        if (!owner) {
            core.invokes[i].cancelled = true;
            continue;
        }
        if (core.invokes[i].due > now) continue;
        const std::string method = core.invokes[i].method;
        if (core.invokes[i].rate < 0) core.invokes[i].cancelled = true;
        else core.invokes[i].due += core.invokes[i].rate;
        owner->CallMethod(method); // may add to or cancel entries: no reference is held across it
    }
    std::erase_if(core.invokes, [](const EngineCore::InvokeEntry& e) { return e.cancelled; });
}

void notifyApplication(EngineCore& core, void (*call)(ScriptBehaviour*, bool), bool value)
{
    std::vector<Ref<ScriptBehaviour>> targets;
    for (ScriptBehaviour* s : core.scripts)
        if (s && s->awoken() && s->gameObject()->activeInHierarchy()) targets.emplace_back(s);
    for (auto& t : targets)
        if (ScriptBehaviour* s = t.get()) EngineCore::Safe([&] { call(s, value); });
}
} // namespace

void EngineCore::ResetState()
{
    shuttingDown = true;
    DestroyAll();
    shuttingDown = false;
    scripts.clear();
    for (auto& list : hookLists) list.clear();
    scriptsDirty = false;
    startQueue.clear();
    builders.clear();
    activeScene.reset();
    keptScene.m_roots.clear();
    pendingLoad.reset();
    destroyQueue.clear();
    delayedDestroys.clear();
    invokes.clear();
    routines.clear();
    sceneLoadedHandlers.clear();
    frameStartHooks.clear();
    paused = pausedReported = false;
    focused = focusReported = true;
    frameTime = 1.0f / 60.0f;
    realTime = false;
    shutDown = false;
}

void Engine::Reset()
{
    SetMainThread();
    EngineCore::get().ResetState();
    g_haveLastFrame = false;
    detail::ResetTime();
    ClearMainThreadTasks();
    Debug::ResetForTests();
    Application::ResetForTests();
}

void Engine::SetFrameTime(float seconds)
{
    if (seconds > 0) EngineCore::get().frameTime = seconds;
}
float Engine::FrameTime() { return EngineCore::get().frameTime; }
void Engine::SetRealTimeMode(bool realTime)
{
    EngineCore::get().realTime = realTime;
    g_haveLastFrame = false;
}
bool Engine::RealTimeMode() { return EngineCore::get().realTime; }

void Engine::SetPaused(bool paused) { EngineCore::get().paused = paused; }
bool Engine::IsPaused() { return EngineCore::get().paused; }
void Engine::SetFocused(bool focused) { EngineCore::get().focused = focused; }

int Engine::AddFrameStartHook(std::function<void()> hook)
{
    auto& core = EngineCore::get();
    const int token = core.nextToken++;
    core.frameStartHooks.emplace_back(token, std::move(hook));
    return token;
}

void Engine::RemoveFrameStartHook(int token)
{
    std::erase_if(EngineCore::get().frameStartHooks, [token](auto& h) { return h.first == token; });
}

int Engine::LiveObjectCount()
{
    auto& core = EngineCore::get();
    int count = 0;
    for (auto& [key, obj] : core.owned) {
        ++count;
        if (auto* g = dynamic_cast<GameObject*>(obj.get())) count += static_cast<int>(g->components().size());
    }
    return count;
}

void Engine::Step()
{
    auto& core = EngineCore::get();
    if (Application::quitRequested()) {
        Shutdown(); // asked between frames: no further frame runs
        return;
    }
    auto& ts = timeState();
    advanceTime(core);

    // Between frames: platform services, queued log messages, posted messages, pause and focus.
    for (auto& [token, hook] : std::vector(core.frameStartHooks)) EngineCore::Safe(hook);
    Debug::DispatchQueued();
    RunMainThreadTasks();
    if (core.paused != core.pausedReported) {
        core.pausedReported = core.paused;
        notifyApplication(core, [](ScriptBehaviour* s, bool v) { s->OnApplicationPause(v); }, core.paused);
    }
    if (core.focused != core.focusReported) {
        core.focusReported = core.focused;
        notifyApplication(core, [](ScriptBehaviour* s, bool v) { s->OnApplicationFocus(v); }, core.focused);
    }

    core.StartPass();

    // Fixed steps catch the fixed clock up with game time.
    while (ts.fixedTime + ts.fixedDeltaTime <= ts.time + 1e-9) {
        ts.fixedTime += ts.fixedDeltaTime;
        ts.fixedUnscaledTime = ts.unscaledTime;
        ts.inFixedStep = true;
        forEachScript<EngineCore::kFixedUpdate, &ScriptBehaviour::FixedUpdate>(core);
        core.RoutinePass(fixedEligible);
        ts.inFixedStep = false;
    }

    forEachScript<EngineCore::kUpdate, &ScriptBehaviour::Update>(core);
    invokePass(core);
    core.RoutinePass(afterUpdateEligible);
    forEachScript<EngineCore::kLateUpdate, &ScriptBehaviour::LateUpdate>(core);
    GUI::BeginFrame();
    forEachScript<EngineCore::kOnGUI, &ScriptBehaviour::OnGUI>(core);
    core.RoutinePass(endOfFrameEligible);

    core.ProcessDestroys();
    if (core.pendingLoad) {
        std::string name = std::move(*core.pendingLoad);
        core.pendingLoad.reset();
        core.DoLoadScene(name);
        core.ProcessDestroys();
    }
    core.CompactScripts();
    if (Application::quitRequested()) Shutdown();
}

int Engine::Run(int frames)
{
    int ran = 0;
    while (ran < frames && !Application::quitRequested()) {
        Step();
        ++ran;
    }
    return ran;
}

int Engine::RunFor(double seconds)
{
    const double end = timeState().unscaledTime + seconds;
    int ran = 0;
    while (timeState().unscaledTime + 1e-9 < end && !Application::quitRequested()) {
        Step();
        ++ran;
    }
    return ran;
}

void Engine::Shutdown()
{
    auto& core = EngineCore::get();
    if (core.shuttingDown || core.shutDown) return;
    core.shuttingDown = true;
    core.shutDown = true;
    notifyApplication(core, [](ScriptBehaviour* s, bool) { s->OnApplicationQuit(); }, false);
    PlayerPrefs::Save();
    core.DestroyAll();
    core.CompactScripts();
    core.shuttingDown = false;
}

} // namespace engine
