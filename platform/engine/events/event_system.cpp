/*
 * Keeps one shared list of event systems whose front entry is the current one, and only that one
 * drives input each frame. Update refreshes the modules UpdateModules collected, picks the first
 * that wants to be active, and lets the current module process input on frames without a switch.
 * Raycasts gather hits from the active raycasters and sort them, so callers can take the first hit
 * as the top-most. Selection changes pass through one guarded path that sends Deselect before
 * Select. The engine hooks go in when a system is enabled and come out when the list empties.
 */
#include "platform/engine/events/event_system.h"

#include "platform/engine/camera.h"
#include "platform/engine/core.h"
#include "platform/engine/events/execute_events.h"
#include "platform/engine/events/input_module.h"
#include "platform/engine/events/raycaster.h"
#include "platform/engine/input.h"

#include <algorithm>

namespace engine::events {

namespace {
// A function-local static is built on first use, so the list is ready however early it is asked
// for.
std::vector<EventSystem*>& systems()
{
    static std::vector<EventSystem*> list;
    return list;
}

// The engine's questions, answered by the current event system.
void installHooks()
{
    EventSystemHooks::IsPointerOverUI = [](int pointerId) {
        EventSystem* es = EventSystem::current();
        return es && es->IsPointerOverGameObject(pointerId);
    };
    EventSystemHooks::RaycastAll = [](const Vector2& screenPosition) {
        std::vector<GameObject*> out;
        EventSystem* es = EventSystem::current();
        if (!es) return out;
        PointerEventData data(es);
        data.position = screenPosition;
        std::vector<RaycastResult> results;
        es->RaycastAll(data, results);
        // Keeps the top-most-first order of RaycastAll and drops hits without an object; an object
        // hit twice is listed twice.
        for (const auto& r : results)
            if (r.gameObject) out.push_back(r.gameObject.get());
        return out;
    };
}

void removeHooks()
{
    EventSystemHooks::IsPointerOverUI = nullptr;
    EventSystemHooks::RaycastAll = nullptr;
}
} // namespace

// Only settings are copied. Modules, selection and the cached event data start fresh, so a clone
// never shares the running state of its source.
EventSystem::EventSystem(const EventSystem& o)
    : UIBehaviour(o), sendNavigationEvents(o.sendNavigationEvents), m_firstSelected(o.m_firstSelected), m_dragThreshold(o.m_dragThreshold)
{
}

EventSystem::~EventSystem()
{
    // Erasing an unlisted pointer does nothing, so this works whether or not OnDisable ran first,
    // and current() can't return a destroyed system.
    std::erase(systems(), this);
    if (systems().empty()) removeHooks();
}

EventSystem* EventSystem::current() { return systems().empty() ? nullptr : systems().front(); }

void EventSystem::setCurrent(EventSystem* system)
{
    auto& list = systems();
    if (!system) return;
    // Moves the system instead of listing it twice: with [A, B], making B current gives [B, A].
    std::erase(list, system);
    list.insert(list.begin(), system);
}

void EventSystem::OnEnable()
{
    // Added at the back, so a system enabled earlier stays current; the search keeps a system made
    // current beforehand from being listed twice.
    if (std::find(systems().begin(), systems().end(), this) == systems().end()) systems().push_back(this);
    installHooks();
    UpdateModules();
}

void EventSystem::OnDisable()
{
    if (BaseInputModule* m = m_currentModule.get()) {
        // Runs while this system is still listed, before the hooks can be removed.
        m->DeactivateModule();
        m_currentModule.reset();
    }
    std::erase(systems(), this);
    if (systems().empty()) removeHooks();
}

void EventSystem::UpdateModules()
{
    // The order GetComponents returns is also the order of preference in Update.
    m_modules.clear();
    if (!gameObject()) return;
    for (BaseInputModule* m : gameObject()->GetComponents<BaseInputModule>())
        if (m->isActiveAndEnabled()) m_modules.emplace_back(m);
}

BaseEventData& EventSystem::baseEventDataCache()
{
    if (!m_dummyData) m_dummyData = std::make_unique<BaseEventData>(this);
    m_dummyData->Reset();
    return *m_dummyData;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) { SetSelectedGameObject(selected, baseEventDataCache()); }

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData& eventData)
{
    // The handlers run below may ask for another selection; letting them in would nest one change
    // inside another.
    if (m_selecting) {
        Debug::LogError("Selecting '" + (selected ? selected->name() : std::string("nothing")) + "' while a selection change runs is refused");
        return;
    }
    m_selecting = true;
    if (selected == m_selected.get()) {
        m_selecting = false;
        return;
    }
    ExecuteEvents::Execute(m_selected.get(), eventData, EventKind::Deselect);
    // Assigned between the two events: deselect handlers still see the old object as current,
    // select handlers already see the new one.
    m_selected = Ref<GameObject>(selected);
    ExecuteEvents::Execute(selected, eventData, EventKind::Select);
    m_selecting = false;
}

// Keys are tried from strongest to weakest, and the first difference decides. A hit with
// sortingOrder 5 comes before one with 2 even when it is farther away; distance counts only when
// everything above it ties.
bool EventSystem::RaycastComparer(const RaycastResult& lhs, const RaycastResult& rhs)
{
    // true when lhs comes before rhs.
    BaseRaycaster* lm = lhs.module.get();
    BaseRaycaster* rm = rhs.module.get();
    if (lm != rm && lm && rm) {
        Camera* lc = lm->eventCamera();
        Camera* rc = rm->eventCamera();
        // If either raycaster has no camera, the depth test is passed over and the priorities
        // decide.
        if (lc && rc && lc->depth != rc->depth) return lc->depth > rc->depth; // the camera drawn last is on top
        if (lm->sortOrderPriority() != rm->sortOrderPriority()) return lm->sortOrderPriority() > rm->sortOrderPriority();
        if (lm->renderOrderPriority() != rm->renderOrderPriority()) return lm->renderOrderPriority() > rm->renderOrderPriority();
    }
    if (lhs.sortingLayer != rhs.sortingLayer) return lhs.sortingLayer > rhs.sortingLayer;
    if (lhs.sortingOrder != rhs.sortingOrder) return lhs.sortingOrder > rhs.sortingOrder;
    // Depths compare within one root canvas only.
    if (lhs.depth != rhs.depth && lm && rm && lm->rootRaycaster() == rm->rootRaycaster()) return lhs.depth > rhs.depth;
    if (lhs.distance != rhs.distance) return lhs.distance < rhs.distance;
    return lhs.index < rhs.index;
}

void EventSystem::RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& raycastResults)
{
    raycastResults.clear();
    const auto modules = RaycasterManager::GetRaycasters(); // a raycaster may be disabled meanwhile
    for (BaseRaycaster* m : modules)
        if (m && m->IsActive()) EngineCore::Safe([&] { m->Raycast(eventData, raycastResults); });
    // Stable, so hits that tie on every key stay in the order their raycasters added them.
    std::stable_sort(raycastResults.begin(), raycastResults.end(), RaycastComparer);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const
{
    BaseInputModule* m = m_currentModule.get();
    return m && m->IsPointerOverGameObject(pointerId);
}

void EventSystem::ChangeEventModule(BaseInputModule* module)
{
    if (m_currentModule.get() == module) return;
    // m_currentModule is assigned last, so currentInputModule() still gives the old module during
    // both callbacks.
    if (BaseInputModule* old = m_currentModule.get()) old->DeactivateModule();
    if (module) module->ActivateModule();
    m_currentModule = Ref<BaseInputModule>(module);
}

void EventSystem::Update()
{
    // Other enabled systems stay idle; otherwise the same input would be handled once per system.
    if (current() != this) return;
    for (auto& m : m_modules)
        if (m) m->UpdateModule();
    bool changed = false;
    // Searched every frame, so a module earlier in the list takes over as soon as it wants to be
    // active.
    for (auto& m : m_modules) {
        BaseInputModule* module = m.get();
        if (module && module->IsModuleSupported() && module->ShouldActivateModule()) {
            if (m_currentModule.get() != module) {
                ChangeEventModule(module);
                changed = true;
            }
            break;
        }
    }
    // No module asked to be active and none is current: fall back to the first supported one.
    if (!m_currentModule) {
        for (auto& m : m_modules)
            if (m && m->IsModuleSupported()) {
                ChangeEventModule(m.get());
                changed = true;
                break;
            }
    }
    // A module activated in this frame processes its first input in the next Update.
    if (!changed && m_currentModule) m_currentModule->Process();
}

} // namespace engine::events
