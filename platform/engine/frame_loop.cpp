/*
 * Drives the engine one frame at a time and holds its reset and shutdown. A step advances the
 * clocks, delivers what arrived between frames, runs the due fixed steps, then the update, late
 * update, GUI and render stages, and last carries out destroys and a requested scene load. All of
 * it works on the shared core and time state. User code is called in the middle of these passes
 * and may add or remove scripts, hooks and timers, so the loops use indices, copies or rechecked
 * references.
 */
#include "platform/engine/core.h"

#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/gui.h"
#include "platform/engine/input.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/prefs.h"
#include "platform/engine/time.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <thread>

namespace engine {

using detail::RoutineState;
using detail::afterUpdateEligible;
using detail::endOfFrameEligible;
using detail::fixedEligible;
using detail::timeState;

// ---------------- the frame loop ----------------

namespace {
using Clock = std::chrono::steady_clock;
Clock::time_point g_lastFrame;
// While false, the next real-time frame takes the nominal frame time instead of measuring from an
// outdated stamp.
bool g_haveLastFrame = false;

void advanceTime(EngineCore& core)
{
    auto& ts = timeState();
    double dt = core.frameTime;
    if (core.realTime) {
        // With a frame time of 20 ms, a frame that took 5 ms sleeps for the other 15. One that
        // took 30 ms does not sleep, and its measured dt is 30 ms.
        const auto target = g_lastFrame + std::chrono::duration<double>(core.frameTime);
        if (g_haveLastFrame && Clock::now() < target) std::this_thread::sleep_until(target);
        const auto now = Clock::now();
        dt = g_haveLastFrame ? std::chrono::duration<double>(now - g_lastFrame).count() : core.frameTime;
        g_lastFrame = now;
        g_haveLastFrame = true;
        ts.frameStartClock = std::chrono::duration<double>(now.time_since_epoch()).count();
    } else {
        // Simulated frames last exactly frameTime, and a fixed device clock moves by the same
        // amount to keep in step with them.
        ts.frameStartClock = -1;
        if (DeviceClock::IsFixed()) DeviceClock::Advance(dt);
    }
    ts.frameCount += 1;
    ts.unscaledDeltaTime = static_cast<float>(dt);
    ts.unscaledTime += dt;
    ts.realtime += dt;
    // The cap and the scale touch game time only. With a maximum of 0.1 and a scale of 2, a frame
    // of 0.5 s adds 0.5 to unscaledTime but 0.2 to time.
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
    // The hook is a one-bit flag and the position of its bit picks the list: 0b100 uses list 2.
    auto& list = core.hookLists[k];
    // Size and elements are read afresh on each turn, because a hook may append to the list and
    // move its storage.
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
    // The count is fixed up front, so entries added by the called methods wait for the next pass.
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
        // A negative rate means a single call. A repeat is moved on from its due time, not from
        // now, so lateness does not add up: due at 1.0 with rate 0.5 and called at 1.2, it is next
        // due at 1.5. Updating the entry before the call lets the method cancel its own repeat.
        if (core.invokes[i].rate < 0) core.invokes[i].cancelled = true;
        else core.invokes[i].due += core.invokes[i].rate;
        owner->CallMethod(method); // may add to or cancel entries: no reference is held across it
    }
    // Cancelled entries are only erased after the loop, which keeps the indices above valid.
    std::erase_if(core.invokes, [](const EngineCore::InvokeEntry& e) { return e.cancelled; });
}

void runStage(EngineCore& core, FrameStage stage)
{
    auto& hooks = core.stageHooks[static_cast<int>(stage)];
    if (hooks.empty()) return;
    // Hooks removed since the last run were only marked with token 0. They are dropped here,
    // before the loop starts.
    std::erase_if(hooks, [](const EngineCore::StageHook& h) { return h.token == 0; });
    ++core.phase;
    // Hooks added meanwhile wait for the next run; removed ones are skipped (the list is only appended to).
    const size_t n = hooks.size();
    for (size_t i = 0; i < n; ++i) {
        if (hooks[i].token == 0) continue;
        // Sharing ownership keeps the function alive and in place even if it adds a hook and the
        // vector moves its elements.
        std::shared_ptr<std::function<void()>> run = hooks[i].run;
        EngineCore::Safe(*run);
    }
}

void notifyApplication(EngineCore& core, void (*call)(ScriptBehaviour*, bool), bool value)
{
    // The receivers are fixed before the first call. A callback may destroy a later one, so each
    // reference is checked again.
    std::vector<Ref<ScriptBehaviour>> targets;
    for (ScriptBehaviour* s : core.scripts)
        if (s && s->awoken() && s->gameObject()->activeInHierarchy()) targets.emplace_back(s);
    for (auto& t : targets)
        if (ScriptBehaviour* s = t.get()) EngineCore::Safe([&] { call(s, value); });
}
} // namespace

void EngineCore::ResetState()
{
    // Objects are destroyed before the lists are cleared, so whatever their teardown still puts
    // into these lists is dropped as well.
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
    for (auto& hooks : stageHooks) hooks.clear();
    destroyHooks.clear();
    paused = pausedReported = false;
    focused = focusReported = true;
    frameTime = 1.0f / 60.0f;
    realTime = false;
    shutDown = false;
    // The token counter is left as it is here, so a token from before the reset does not match a
    // hook added later.
    ++resets;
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
    Input::ResetForTests();
}

void Engine::SetFrameTime(float seconds)
{
    // Zero and negative values are ignored and the old frame time stays.
    if (seconds > 0) EngineCore::get().frameTime = seconds;
}
float Engine::FrameTime() { return EngineCore::get().frameTime; }
void Engine::SetRealTimeMode(bool realTime)
{
    EngineCore::get().realTime = realTime;
    // Drops the old stamp, so the first frame after switching to real time does not count the time
    // spent in the other mode.
    g_haveLastFrame = false;
}
bool Engine::RealTimeMode() { return EngineCore::get().realTime; }

// Scripts hear of this in the next step, which compares it with the last reported value. Pausing
// and resuming between two frames reports nothing. Step still runs its frames while paused.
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

int Engine::AddFrameStageHook(FrameStage stage, std::function<void()> hook)
{
    auto& core = EngineCore::get();
    const int token = core.nextToken++;
    core.stageHooks[static_cast<int>(stage)].push_back(
        {token, std::make_shared<std::function<void()>>(std::move(hook))});
    return token;
}

void Engine::RemoveFrameStageHook(int token)
{
    // The entry is marked, not erased, because a hook may remove itself or others while runStage
    // walks the list by index.
    for (auto& hooks : EngineCore::get().stageHooks)
        for (auto& h : hooks)
            if (h.token == token) h.token = 0;
}

uint64_t Engine::ResetCount() { return EngineCore::get().resets; }

int Engine::AddDestroyHook(std::function<void(Object&)> hook)
{
    auto& core = EngineCore::get();
    const int token = core.nextToken++;
    core.destroyHooks.emplace_back(token, std::move(hook));
    return token;
}

void Engine::RemoveDestroyHook(int token)
{
    std::erase_if(EngineCore::get().destroyHooks, [token](auto& h) { return h.first == token; });
}

void EngineCore::NotifyDestroying(Object& object)
{
    for (size_t i = 0; i < destroyHooks.size(); ++i) Safe([&] { destroyHooks[i].second(object); });
}

void EngineCore::NotifyDestroying(const std::vector<Ref<GameObject>>& tree)
{
    if (destroyHooks.empty()) return;
    for (auto& ref : tree)
        if (GameObject* g = ref.get()) {
            NotifyDestroying(*g);
            // Entries of components already destroyed can still be in the list. Their object
            // pointer is null and they are skipped.
            for (auto& c : g->components())
                if (c->control()->object) NotifyDestroying(*c);
        }
}

int Engine::LiveObjectCount()
{
    auto& core = EngineCore::get();
    int count = 0;
    // An object counts together with its components: one with a transform and two scripts adds 4.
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
    detail::SampleInput(); // what was fed until now is this frame's input
    if (core.paused != core.pausedReported) {
        // Recorded before the callbacks run, so a script that changes the pause state in its
        // callback causes a new report in the next frame.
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
        // From a fixed time of 0.04 with a step of 0.02 and a game time of 0.085, two steps run,
        // to 0.06 and 0.08. The small tolerance in the condition keeps rounding from delaying a
        // step that is just due.
        ts.fixedTime += ts.fixedDeltaTime;
        ts.fixedUnscaledTime = ts.unscaledTime;
        ts.inFixedStep = true;
        forEachScript<EngineCore::kFixedUpdate, &ScriptBehaviour::FixedUpdate>(core);
        core.RoutinePass(fixedEligible);
        runStage(core, FrameStage::FixedStep);
        ts.inFixedStep = false;
    }

    forEachScript<EngineCore::kUpdate, &ScriptBehaviour::Update>(core);
    invokePass(core);
    core.RoutinePass(afterUpdateEligible);
    runStage(core, FrameStage::AfterUpdate);
    forEachScript<EngineCore::kLateUpdate, &ScriptBehaviour::LateUpdate>(core);
    // Clearing right before OnGUI leaves the labels of this frame readable until the next step
    // draws its own.
    GUI::BeginFrame();
    forEachScript<EngineCore::kOnGUI, &ScriptBehaviour::OnGUI>(core);
    runStage(core, FrameStage::CanvasUpdate);
    runStage(core, FrameStage::Render);
    core.RoutinePass(endOfFrameEligible);

    core.ProcessDestroys();
    if (core.pendingLoad) {
        // The request is taken out before loading, so a load asked for by the new scene's scripts
        // stays pending for the next frame.
        std::string name = std::move(*core.pendingLoad);
        core.pendingLoad.reset();
        core.DoLoadScene(name);
        // Handles destroys queued during the load, so they do not wait another frame.
        core.ProcessDestroys();
    }
    core.CompactScripts();
    if (Application::quitRequested()) Shutdown();
}

int Engine::Run(int frames)
{
    // A step that itself leads to a quit request still counts, so the result can be lower than the
    // number asked for.
    int ran = 0;
    while (ran < frames && !Application::quitRequested()) {
        Step();
        ++ran;
    }
    return ran;
}

int Engine::RunFor(double seconds)
{
    // Whole frames are run until the end is reached: 0.6 s with simulated frames of 0.25 s takes 3
    // frames and ends at 0.75.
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
    // The first flag stops a nested call from a quit or destroy callback. The second stays set
    // until ResetState, so later calls do nothing.
    if (core.shuttingDown || core.shutDown) return;
    core.shuttingDown = true;
    core.shutDown = true;
    // Scripts get the quit message while their objects still exist, and preferences are saved
    // afterwards so that values written in those callbacks are included.
    notifyApplication(core, [](ScriptBehaviour* s, bool) { s->OnApplicationQuit(); }, false);
    PlayerPrefs::Save();
    core.DestroyAll();
    core.CompactScripts();
    core.shuttingDown = false;
}

} // namespace engine
