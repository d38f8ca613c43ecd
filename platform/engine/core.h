#pragma once
// Internal: the engine's object registry, update lists, timed calls, routines and scene state.
// Only the engine's own sources include this header.
#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"

#include <typeinfo>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

namespace detail {
struct RoutineState {
    Ref<ScriptBehaviour> owner;
    std::vector<std::shared_ptr<IEnumerator>> stack;
    Yield wait;
    double resumeAt = 0;
    int frameYielded = 0;
    uint64_t phaseYielded = 0;
    bool done = false;
    bool running = false;
};
} // namespace detail

class EngineCore;
namespace detail {
// Which waiting routines a routine pass resumes.
bool afterUpdateEligible(EngineCore& core, RoutineState& r);
bool endOfFrameEligible(EngineCore& core, RoutineState& r);
bool fixedEligible(EngineCore& core, RoutineState& r);
// Handles to an object's components, so that hooks may add or destroy components meanwhile.
std::vector<Ref<Component>> componentRefs(const GameObject* go);
} // namespace detail

// "Transform" for engine::Transform: the class name without namespaces.
std::string DemangledTypeName(const std::type_info& type);

class EngineCore {
public:
    static EngineCore& get();

    // ---- objects ----
    std::unordered_map<const Object*, std::unique_ptr<Object>> owned; // scene objects and free objects
    std::vector<ScriptBehaviour*> scripts;                            // update order; null slots compacted
    // Per-frame hook lists: the scripts whose class overrides the hook, in update order, each with whether
    // the loop calls it now (kept by SyncHooks, so the loop reads no object it does not call).
    struct HookEntry {
        ScriptBehaviour* script;
        bool live;
    };
    std::vector<HookEntry> hookLists[4];
    bool scriptsDirty = false;
    std::vector<Ref<ScriptBehaviour>> startQueue;

    // ---- scenes ----
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::unique_ptr<Scene> activeScene;
    Scene keptScene; // objects kept across scene loads
    std::optional<std::string> pendingLoad;
    int nextSceneHandle = 1;
    std::vector<std::pair<int, std::function<void(Scene*)>>> sceneLoadedHandlers;

    // ---- destruction ----
    std::vector<Ref<Object>> destroyQueue;
    std::vector<std::pair<Ref<Object>, double>> delayedDestroys;

    // ---- timed calls ----
    struct InvokeEntry {
        Ref<ScriptBehaviour> owner;
        std::string method;
        double due;
        float rate; // < 0: once
        bool cancelled = false;
    };
    std::vector<InvokeEntry> invokes;

    // ---- routines ----
    std::vector<std::shared_ptr<detail::RoutineState>> routines;
    uint64_t phase = 1; // advances at every pass of the frame

    // ---- loop ----
    float frameTime = 1.0f / 60.0f;
    bool realTime = false;
    bool paused = false, pausedReported = false;
    bool focused = true, focusReported = true;
    std::vector<std::pair<int, std::function<void()>>> frameStartHooks;
    struct StageHook {
        int token; // 0 once removed; dropped before the stage runs again
        std::shared_ptr<std::function<void()>> run;
    };
    std::vector<StageHook> stageHooks[kFrameStageCount];
    std::vector<std::pair<int, std::function<void(Object&)>>> destroyHooks;
    int nextToken = 1;
    bool shuttingDown = false;
    bool shutDown = false; // Shutdown ran; only Reset starts over
    uint64_t resets = 0;   // Engine::Reset calls so far; services holding engine state compare it
    // Changes with every re-parenting, sibling move, activation change and object destruction (orders that
    // follow the tree compare it).
    uint64_t hierarchyVersion = 1;

    // ---- operations ----
    Scene* sceneForNewObjects();
    void Register(std::unique_ptr<Object> object);
    enum : unsigned {
        kFixedUpdate = ScriptBehaviour::kFixedUpdateHook,
        kUpdate = ScriptBehaviour::kUpdateHook,
        kLateUpdate = ScriptBehaviour::kLateUpdateHook,
        kOnGUI = ScriptBehaviour::kOnGUIHook
    };
    static unsigned HookMask(ScriptBehaviour* s);
    // Wanted, started, and enabled on an active object (its OnDisable is owed): the loop calls the hook.
    static bool RunsHook(const ScriptBehaviour* s, unsigned hook)
    {
        return (s->m_hooks & s->m_wanted & hook) && s->m_started && s->m_enableCalled;
    }
    // Refreshes the script's entries after a change of the flags RunsHook reads.
    void SyncHooks(ScriptBehaviour* s);
    // The script's entry in hook list k, or null.
    HookEntry* HookEntryOf(const ScriptBehaviour* s, unsigned k);
    void RegisterScript(ScriptBehaviour* s);
    void UnregisterScript(ScriptBehaviour* s);
    void CompactScripts();

    void ComponentAdded(GameObject* go, Component* c);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    // Recomputes activeInHierarchy below `go` and runs the hooks of what changed.
    void RefreshActive(GameObject* go);

    // Runs the destroy hooks for an object, or for a scene object's subtree and its components.
    void NotifyDestroying(Object& object);
    void NotifyDestroying(const std::vector<Ref<GameObject>>& tree);
    void DestroyNow(Object* object);
    void DestroyGameObject(GameObject* go);
    void DestroyComponent(Component* c);
    void ProcessDestroys();
    void DestroyAll();

    void StopRoutinesOf(const ScriptBehaviour* owner);
    void CancelInvokesOf(const ScriptBehaviour* owner, std::string_view method, bool all);
    void Resume(detail::RoutineState& r);
    void RoutinePass(bool (*eligible)(EngineCore&, detail::RoutineState&));
    void CompactRoutines();

    void DoLoadScene(const std::string& name);
    void StartPass();
    void KeepAcrossLoads(GameObject* go);
    void ResetState();

    // Runs a hook of a component, logging an exception it throws.
    template <class F>
    static void Safe(F&& f);
};

template <class F>
void EngineCore::Safe(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(DemangledTypeName(typeid(e)) + ": " + e.what());
    } catch (...) {
        Debug::LogException("unknown exception");
    }
}

} // namespace engine
