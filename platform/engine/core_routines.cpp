/*
 * Runs routines as stacks of enumerators: RoutinePass picks the waiting ones through an
 * eligibility function, and Resume advances each until it yields a wait, finishes or is stopped.
 * Stopping and cancelling only set flags, so script code can do either while a list is being
 * walked; CompactRoutines drops finished routines at the end of a pass. The shared phase counter
 * tells a wait made in the current pass from an older one. StartPass and KeepAcrossLoads handle
 * first starts and the move of objects into the kept scene.
 */
#include "platform/engine/core.h"

#include "platform/engine/time.h"
#include "platform/engine/transform.h"

#include <algorithm>

namespace engine {

using detail::RoutineState;
using detail::timeState;

// ---------------- timed calls ----------------

void EngineCore::CancelInvokesOf(const ScriptBehaviour* owner, std::string_view method, bool all)
{
    // Entries are marked, not erased, so a walk over the list that led to this call keeps its
    // place.
    for (auto& e : invokes)
        if (e.owner.get() == owner && (all || e.method == method)) e.cancelled = true;
}

// ---------------- routines ----------------

void EngineCore::StopRoutinesOf(const ScriptBehaviour* owner)
{
    for (auto& r : routines)
        if (r->owner.get() == owner && !r->done) {
            r->done = true;
            // A running routine is still inside Resume, which clears the stack itself once
            // MoveNext returns.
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
        // The copy keeps the enumerator alive for the whole step, whatever happens to the stack
        // meanwhile.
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
        // MoveNext may have stopped its own routine, in which case its yield is ignored.
        if (r.done) break;
        // A finished enumerator hands control back to the one that yielded it, within the same
        // pass.
        if (!more) {
            r.stack.pop_back();
            continue;
        }
        Yield y = top->Current();
        if (y.kind == Yield::Kind::Nested) {
            // A nested enumerator starts at once, without waiting a frame; a null one is skipped
            // and the current enumerator continues.
            if (y.nested) r.stack.push_back(std::move(y.nested));
            continue;
        }
        const auto& ts = timeState();
        r.frameYielded = ts.frameCount;
        r.phaseYielded = phase;
        // With time at 2.0, a yield of 0.5 seconds gives resumeAt 2.5, compared later against the
        // same clock it was taken from.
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
    // Routines appended during the pass lie beyond n and wait for a later one. The shared pointer
    // below is a copy because such an append can reallocate the vector.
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

namespace detail {
bool afterUpdateEligible(EngineCore&, RoutineState& r)
{
    const auto& ts = timeState();
    // A routine that yielded in frame 10 is looked at again in frame 11 at the earliest, even for
    // a wait of zero seconds.
    if (ts.frameCount <= r.frameYielded) return false;
    switch (r.wait.kind) {
    case Yield::Kind::NextFrame: return true;
    case Yield::Kind::Seconds: return ts.time >= r.resumeAt;
    case Yield::Kind::SecondsRealtime: return ts.realtime >= r.resumeAt;
    case Yield::Kind::Until: {
        // An empty predicate counts as ready, and so does one that throws, since ready then keeps
        // its initial true.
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
    // A wait made during pass 7 stores phase 7 and fails this test until the counter reaches 8, so
    // one pass cannot resume it twice.
    return r.wait.kind == Yield::Kind::EndOfFrame && r.phaseYielded < core.phase;
}
bool fixedEligible(EngineCore& core, RoutineState& r)
{
    return r.wait.kind == Yield::Kind::FixedUpdate && r.phaseYielded < core.phase;
}
} // namespace detail

void EngineCore::StartPass()
{
    ++phase;
    // Scripts queued while a Start runs go into the emptied member and wait for the next call.
    auto queue = std::move(startQueue);
    startQueue.clear();
    for (auto& ref : queue) {
        ScriptBehaviour* s = ref.get();
        if (!s || s->m_started) continue;
        if (!s->isActiveAndEnabled()) {
            startQueue.push_back(ref); // starts on a frame where it is enabled
            continue;
        }
        // The flag is set before Start runs, so a Start that throws is not repeated; SyncHooks
        // needs it to make the script's hook entries live.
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
    // Each object's scene pointer must match the list holding its root, because DestroyGameObject
    // removes the root from the list of that scene.
    go->VisitSubtree(true, [&](const GameObject* g) {
        const_cast<GameObject*>(g)->m_scene = &keptScene;
        return true;
    });
}

} // namespace engine
