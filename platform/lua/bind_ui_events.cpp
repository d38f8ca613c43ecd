// The event system under CS.Engine.EventSystems: event data, raycast results, the event system, input
// modules, raycasters, dispatch by event kind and event triggers.
#include "platform/engine/camera.h"
#include "platform/engine/core.h"
#include "platform/engine/events/event_data.h"
#include "platform/engine/events/event_system.h"
#include "platform/engine/events/event_trigger.h"
#include "platform/engine/events/execute_events.h"
#include "platform/engine/events/input_module.h"
#include "platform/engine/events/raycaster.h"
#include "platform/engine/ui/canvas.h"
#include "platform/lua/bind_engine_internal.h"
#include "platform/lua/bind_ui.h"

namespace lua::uibind {

using namespace engine;
using namespace engine::events;

namespace {

// An entry of a live event trigger (reads as gone with the trigger or the entry).
struct TriggerEntryRef {
    // Held as a Ref and not a plain pointer, so a script can keep the entry after the trigger
    // dies; get() then finds null and throws instead of reading freed memory.
    Ref<EventTrigger> trigger;
    // Position in the trigger's list. The vector may move its elements when it grows, so a stored
    // pointer to the entry would not do here.
    size_t index = 0;
    // The accessors for eventID and callback go through here, so the trigger and the index are
    // checked again on each access. Use the returned reference at once and don't keep it.
    EventTrigger::Entry& get() const
    {
        EventTrigger* t = trigger.get();
        // The null test comes first because the bounds test reads t->triggers. With two entries,
        // indexes 0 and 1 pass and 2 throws.
        if (!t || index >= t->triggers.size()) throw std::runtime_error("the event trigger entry is gone");
        return t->triggers[index];
    }
};

// A live trigger's list of entries.
struct TriggerListRef {
    // The handle's only state. Nothing of the list is copied, so two handles for one trigger see
    // each other's additions and removals.
    Ref<EventTrigger> trigger;
    // A const handle still gives a mutable trigger, so Count and Get can take the handle as const
    // while Add, RemoveAt and Clear change the same list.
    EventTrigger& get() const
    {
        EventTrigger* t = trigger.get();
        if (!t) throw std::runtime_error("the event trigger has been destroyed");
        return *t;
    }
};

// Joins two enumerations by name: scripts choose an EventTriggerType, while ExecuteEvents takes an
// EventKind. Because the mapping is written case by case, the numeric values of the two need not
// agree, which a plain cast would require.
EventKind kindOf(EventTriggerType t)
{
    // There is no default label, so a compiler with switch warnings on can point out an enumerator
    // added later without a case. Each case returns, so only an unlisted value leaves the switch.
    switch (t) {
    case EventTriggerType::PointerEnter: return EventKind::PointerEnter;
    case EventTriggerType::PointerExit: return EventKind::PointerExit;
    case EventTriggerType::PointerDown: return EventKind::PointerDown;
    case EventTriggerType::PointerUp: return EventKind::PointerUp;
    case EventTriggerType::PointerClick: return EventKind::PointerClick;
    case EventTriggerType::Drag: return EventKind::Drag;
    case EventTriggerType::Drop: return EventKind::Drop;
    case EventTriggerType::Scroll: return EventKind::Scroll;
    case EventTriggerType::UpdateSelected: return EventKind::UpdateSelected;
    case EventTriggerType::Select: return EventKind::Select;
    case EventTriggerType::Deselect: return EventKind::Deselect;
    case EventTriggerType::Move: return EventKind::Move;
    case EventTriggerType::InitializePotentialDrag: return EventKind::InitializePotentialDrag;
    case EventTriggerType::BeginDrag: return EventKind::BeginDrag;
    case EventTriggerType::EndDrag: return EventKind::EndDrag;
    case EventTriggerType::Submit: return EventKind::Submit;
    case EventTriggerType::Cancel: return EventKind::Cancel;
    }
    // Reached by a number that is no listed trigger type. A value of 99, for example, gives the
    // text "not an event trigger type: 99".
    throw std::invalid_argument("not an event trigger type: " + std::to_string(static_cast<int>(t)));
}

// Registers the value and event data types that raycasts and dispatch pass around. BaseEventData
// comes ahead of AxisEventData and PointerEventData, which both name it as their base.
void registerData()
{
    // Each entry pairs a script name with an enumerator by hand. The compiler can't notice a name
    // set beside the wrong enumerator, so check both halves when adding one.
    lua::Enum<MoveDirection>("Engine.EventSystems.MoveDirection", {{"Left", MoveDirection::Left}, {"Up", MoveDirection::Up},
                                                                   {"Right", MoveDirection::Right}, {"Down", MoveDirection::Down},
                                                                   {"None", MoveDirection::None}});
    // gameObject is stored as a Ref but crosses to scripts as a plain pointer: the getter unwraps
    // it and the setter wraps it again. module has a getter only, so scripts can read it but not
    // assign it.
    lua::Class<RaycastResult>("Engine.EventSystems.RaycastResult")
        .Constructor<>()
        .Property("gameObject", [](const RaycastResult& r) { return r.gameObject.get(); },
                  [](RaycastResult& r, GameObject* go) { r.gameObject = Ref<GameObject>(go); })
        .Property("module", [](const RaycastResult& r) { return r.module.get(); })
        .Field("distance", &RaycastResult::distance)
        .Field("index", &RaycastResult::index)
        .Field("depth", &RaycastResult::depth)
        .Field("sortingLayer", &RaycastResult::sortingLayer)
        .Field("sortingOrder", &RaycastResult::sortingOrder)
        .Field("worldPosition", &RaycastResult::worldPosition)
        .Field("worldNormal", &RaycastResult::worldNormal)
        .Field("screenPosition", &RaycastResult::screenPosition)
        .Field("displayIndex", &RaycastResult::displayIndex)
        .Property("isValid", &RaycastResult::isValid)
        .Method("Clear", &RaycastResult::Clear);

    // The Factory returns a plain pointer to an object that the engine owns, so the script never
    // frees it. As each one stays until the engine resets, a script that needs one often should
    // keep and reuse it.
    lua::Class<BaseEventData>("Engine.EventSystems.BaseEventData")
        .Base<Object>()
        .Factory([](EventSystem* es) {
            // Made by a script: kept until the engine resets.
            auto data = std::make_unique<BaseEventData>(es);
            // The pointer is taken before the move, as data is null afterwards.
            BaseEventData* raw = data.get();
            // Ownership passes to EngineCore here. Without this the unique_ptr would destroy the
            // object on return and leave raw dangling.
            EngineCore::get().Register(std::move(data));
            return raw;
        })
        .Property("used", &BaseEventData::used)
        .Method("Use", &BaseEventData::Use)
        .Method("Reset", &BaseEventData::Reset)
        .Property("currentInputModule", &BaseEventData::currentInputModule)
        .Property("selectedObject", &BaseEventData::selectedObject, &BaseEventData::setSelectedObject);
    // No Factory or Constructor is given here, unlike for the other two event data classes. Both
    // members are plain fields, so writing moveVector doesn't update moveDir.
    lua::Class<AxisEventData>("Engine.EventSystems.AxisEventData")
        .Base<BaseEventData>()
        .Field("moveVector", &AxisEventData::moveVector)
        .Field("moveDir", &AxisEventData::moveDir);

    using P = PointerEventData;
    // Builds the getter and setter for one Ref<GameObject> member, named by a pointer to member,
    // so that four properties share one pattern.
    const auto ref = [](Ref<GameObject> P::*member) {
        // Both lambdas copy the member pointer, so they stay valid after ref returns. The getter
        // gives the plain pointer, and the setter builds a new Ref from the pointer it is given.
        return std::pair{[member](const P& p) { return (p.*member).get(); }, [member](P& p, GameObject* go) { p.*member = Ref<GameObject>(go); }};
    };
    // The pair unpacks with the getter first and the setter second, the order in which Property
    // takes them below.
    const auto [enterGet, enterSet] = ref(&P::pointerEnter);
    const auto [rawGet, rawSet] = ref(&P::rawPointerPress);
    const auto [dragGet, dragSet] = ref(&P::pointerDrag);
    const auto [clickGet, clickSet] = ref(&P::pointerClick);
    // pointerPress skips the ref pairs: assignments go through setPointerPress, and lastPress has
    // no setter. Members given as Field are written directly, so a script that changes position
    // must set delta itself.
    lua::Class<P>("Engine.EventSystems.PointerEventData")
        .Base<BaseEventData>()
        .Factory([](EventSystem* es) {
            // The same ownership steps as for BaseEventData, but building the derived type, since
            // the base's factory would make an object without the pointer members.
            auto data = std::make_unique<P>(es);
            P* raw = data.get();
            EngineCore::get().Register(std::move(data));
            return raw;
        })
        .Property("pointerEnter", enterGet, enterSet)
        .Property("rawPointerPress", rawGet, rawSet)
        .Property("pointerDrag", dragGet, dragSet)
        .Property("pointerClick", clickGet, clickSet)
        .Property("pointerPress", &P::pointerPress, &P::setPointerPress)
        .Property("lastPress", &P::lastPress)
        .Field("pointerCurrentRaycast", &P::pointerCurrentRaycast)
        .Field("pointerPressRaycast", &P::pointerPressRaycast)
        .Property("hovered", [](const P& p) {
            // A fresh list of plain pointers is built on each read, so changing the returned list
            // leaves p.hovered as it was.
            std::vector<GameObject*> out;
            // Refs that test false are left out, so three entries with one gone give two, and
            // positions in the result may differ from those in p.hovered.
            for (const auto& h : p.hovered)
                if (h) out.push_back(h.get());
            return out;
        })
        .Field("eligibleForClick", &P::eligibleForClick)
        .Field("pointerId", &P::pointerId)
        .Field("position", &P::position)
        .Field("delta", &P::delta)
        .Field("pressPosition", &P::pressPosition)
        .Field("clickTime", &P::clickTime)
        .Field("clickCount", &P::clickCount)
        .Field("scrollDelta", &P::scrollDelta)
        .Field("useDragThreshold", &P::useDragThreshold)
        .Field("dragging", &P::dragging)
        .Field("button", &P::button)
        .Property("enterEventCamera", &P::enterEventCamera)
        .Property("pressEventCamera", &P::pressEventCamera)
        .Method("IsPointerMoving", &P::IsPointerMoving)
        .Method("IsScrolling", &P::IsScrolling)
        .Meta("__tostring", [](const P& p) { return p.ToString(); });
    lua::Enum<P::InputButton>("Engine.EventSystems.PointerEventData.InputButton",
                              {{"Left", P::InputButton::Left}, {"Right", P::InputButton::Right}, {"Middle", P::InputButton::Middle}});
    lua::Enum<P::FramePressState>("Engine.EventSystems.PointerEventData.FramePressState",
                                  {{"Pressed", P::FramePressState::Pressed}, {"Released", P::FramePressState::Released},
                                   {"PressedAndReleased", P::FramePressState::PressedAndReleased},
                                   {"NotChanged", P::FramePressState::NotChanged}});
}

// Registers the event system, then the input modules, then the raycasters, each family from its
// base down to the classes that derive from it.
void registerSystem()
{
    // SetSelectedGameObject and IsPointerOverGameObject each come in two forms. A lambda per form
    // fixes the argument count, which a bare member pointer can't do for overloads or default
    // arguments. currentSelectedGameObject has no setter, so scripts change the selection through
    // SetSelectedGameObject.
    lua::Class<EventSystem>("Engine.EventSystems.EventSystem")
        .Base<UIBehaviour>()
        .StaticProperty("current", &EventSystem::current, &EventSystem::setCurrent)
        .Field("sendNavigationEvents", &EventSystem::sendNavigationEvents)
        .Property("pixelDragThreshold", &EventSystem::pixelDragThreshold, &EventSystem::setPixelDragThreshold)
        .Property("currentInputModule", &EventSystem::currentInputModule)
        .Property("firstSelectedGameObject", &EventSystem::firstSelectedGameObject, &EventSystem::setFirstSelectedGameObject)
        .Property("currentSelectedGameObject", &EventSystem::currentSelectedGameObject)
        .Property("alreadySelecting", &EventSystem::alreadySelecting)
        .Property("isFocused", &EventSystem::isFocused)
        .Method("SetSelectedGameObject", [](EventSystem& es, GameObject* go) { es.SetSelectedGameObject(go); })
        .Method("SetSelectedGameObject", [](EventSystem& es, GameObject* go, BaseEventData& d) { es.SetSelectedGameObject(go, d); })
        // The results as a list, nearest first.
        .Method("RaycastAll",
                [](EventSystem& es, PointerEventData& d) {
                    // The C++ call fills a vector passed by reference. The wrapper starts each
                    // call with an empty one and returns it, so no results carry over from an
                    // earlier raycast.
                    std::vector<RaycastResult> out;
                    es.RaycastAll(d, out);
                    return out;
                })
        .Method("IsPointerOverGameObject", [](const EventSystem& es) { return es.IsPointerOverGameObject(); })
        .Method("IsPointerOverGameObject", [](const EventSystem& es, int id) { return es.IsPointerOverGameObject(id); })
        .Method("UpdateModules", &EventSystem::UpdateModules);
    RegisterComponentFactory<EventSystem>();

    // The static functions need no module instance. DetermineMoveDirection can be called with or
    // without the dead value, and the shorter form leaves that value to the C++ function.
    lua::Class<BaseInputModule>("Engine.EventSystems.BaseInputModule")
        .Base<UIBehaviour>()
        .Method("Process", &BaseInputModule::Process)
        .Method("IsModuleSupported", &BaseInputModule::IsModuleSupported)
        .Method("ShouldActivateModule", &BaseInputModule::ShouldActivateModule)
        .Method("ActivateModule", &BaseInputModule::ActivateModule)
        .Method("DeactivateModule", &BaseInputModule::DeactivateModule)
        .Method("UpdateModule", &BaseInputModule::UpdateModule)
        .Method("IsPointerOverGameObject", &BaseInputModule::IsPointerOverGameObject)
        .Property("eventSystem", &BaseInputModule::eventSystem)
        .Static("FindFirstRaycast", &BaseInputModule::FindFirstRaycast)
        .Static("FindCommonRoot", &BaseInputModule::FindCommonRoot)
        .Static("DetermineMoveDirection", [](float x, float y) { return BaseInputModule::DetermineMoveDirection(x, y); })
        .Static("DetermineMoveDirection", [](float x, float y, float dead) { return BaseInputModule::DetermineMoveDirection(x, y, dead); });
    // The ids are bound from the C++ constants, so scripts can use the names and follow along if
    // the numbers change.
    lua::Class<PointerInputModule>("Engine.EventSystems.PointerInputModule")
        .Base<BaseInputModule>()
        .Constant("kMouseLeftId", PointerInputModule::kMouseLeftId)
        .Constant("kMouseRightId", PointerInputModule::kMouseRightId)
        .Constant("kMouseMiddleId", PointerInputModule::kMouseMiddleId)
        .Constant("kFakeTouchesId", PointerInputModule::kFakeTouchesId)
        .Method("GetLastPointerEventData", &PointerInputModule::GetLastPointerEventData)
        .Method("ClearSelection", &PointerInputModule::ClearSelection);
    // The only input module here with a component factory. Process and the activation methods
    // reach it from BaseInputModule by way of PointerInputModule.
    lua::Class<StandaloneInputModule>("Engine.EventSystems.StandaloneInputModule")
        .Base<PointerInputModule>()
        .Field("forceModuleActive", &StandaloneInputModule::forceModuleActive)
        .Field("inputActionsPerSecond", &StandaloneInputModule::inputActionsPerSecond)
        .Field("repeatDelay", &StandaloneInputModule::repeatDelay);
    RegisterComponentFactory<StandaloneInputModule>();

    lua::Class<BaseRaycaster>("Engine.EventSystems.BaseRaycaster")
        .Base<UIBehaviour>()
        .Property("eventCamera", &BaseRaycaster::eventCamera)
        .Property("sortOrderPriority", &BaseRaycaster::sortOrderPriority)
        .Property("renderOrderPriority", &BaseRaycaster::renderOrderPriority)
        .Property("rootRaycaster", &BaseRaycaster::rootRaycaster)
        .Method("Raycast", [](BaseRaycaster& r, PointerEventData& d) {
            // Asks this one raycaster only. The hits keep the order in which Raycast leaves them,
            // as nothing is sorted here.
            std::vector<RaycastResult> out;
            r.Raycast(d, out);
            return out;
        });
    using GR = GraphicRaycaster;
    // Named under Engine.UI although its base is under Engine.EventSystems, so scripts look the
    // two up in different places.
    lua::Class<GR>("Engine.UI.GraphicRaycaster")
        .Base<BaseRaycaster>()
        .Field("ignoreReversedGraphics", &GR::ignoreReversedGraphics)
        .Field("blockingObjects", &GR::blockingObjects)
        .Field("blockingMask", &GR::blockingMask)
        .Property("canvas", &GR::canvas);
    lua::Enum<GR::BlockingObjects>("Engine.UI.GraphicRaycaster.BlockingObjects",
                                   {{"None", GR::BlockingObjects::None}, {"TwoD", GR::BlockingObjects::TwoD},
                                    {"ThreeD", GR::BlockingObjects::ThreeD}, {"All", GR::BlockingObjects::All}});
    RegisterComponentFactory<GR>();
    lua::Class<PhysicsRaycaster>("Engine.EventSystems.PhysicsRaycaster")
        .Base<BaseRaycaster>()
        .Field("eventMask", &PhysicsRaycaster::eventMask)
        .Field("maxRayIntersections", &PhysicsRaycaster::maxRayIntersections)
        .Property("finalEventMask", &PhysicsRaycaster::finalEventMask);
    RegisterComponentFactory<PhysicsRaycaster>();
}

void registerDispatch()
{
    // These names, the cases in kindOf and the On methods of EventTrigger cover the same 17
    // events. A new event needs a line in all three; if it is missing from kindOf, the
    // ExecuteEvents calls throw for that kind.
    lua::Enum<EventTriggerType>("Engine.EventSystems.EventTriggerType",
                                {{"PointerEnter", EventTriggerType::PointerEnter}, {"PointerExit", EventTriggerType::PointerExit},
                                 {"PointerDown", EventTriggerType::PointerDown}, {"PointerUp", EventTriggerType::PointerUp},
                                 {"PointerClick", EventTriggerType::PointerClick}, {"Drag", EventTriggerType::Drag},
                                 {"Drop", EventTriggerType::Drop}, {"Scroll", EventTriggerType::Scroll},
                                 {"UpdateSelected", EventTriggerType::UpdateSelected}, {"Select", EventTriggerType::Select},
                                 {"Deselect", EventTriggerType::Deselect}, {"Move", EventTriggerType::Move},
                                 {"InitializePotentialDrag", EventTriggerType::InitializePotentialDrag},
                                 {"BeginDrag", EventTriggerType::BeginDrag}, {"EndDrag", EventTriggerType::EndDrag},
                                 {"Submit", EventTriggerType::Submit}, {"Cancel", EventTriggerType::Cancel}});
    // The kind of event is named by its trigger type.
    lua::Class<ExecuteEvents>("Engine.EventSystems.ExecuteEvents")
        .Static("Execute", [](GameObject* target, BaseEventData& data, EventTriggerType kind) {
            // kindOf is evaluated as an argument, so an unknown kind throws before any handler
            // sees the data.
            return ExecuteEvents::Execute(target, data, kindOf(kind));
        })
        .Static("ExecuteHierarchy", [](GameObject* root, BaseEventData& data, EventTriggerType kind) {
            return ExecuteEvents::ExecuteHierarchy(root, data, kindOf(kind));
        })
        .Static("GetEventHandler", [](GameObject* root, EventTriggerType kind) {
            return ExecuteEvents::GetEventHandler(root, kindOf(kind));
        })
        .Static("CanHandleEvent", [](GameObject* go, EventTriggerType kind) {
            return ExecuteEvents::CanHandleEvent(go, kindOf(kind));
        });

    EventClass<BaseEventData*>("Engine.EventSystems.EventTrigger.TriggerEvent");
    // There is no constructor: scripts get an entry from Get or Add on the list. Setting eventID
    // writes to the live entry, not to a copy.
    lua::Class<TriggerEntryRef>("Engine.EventSystems.EventTrigger.Entry")
        .Property("eventID", [](const TriggerEntryRef& e) { return e.get().eventID; },
                  [](TriggerEntryRef& e, EventTriggerType t) { e.get().eventID = t; })
        .Property("callback", [](const TriggerEntryRef& e) {
            return ui::EventHandle<EventTrigger::TriggerEvent>{Ref<Object>(e.trigger.get()), &e.get().callback};
        });
    // trigger.triggers: Count, Get(i) from 0, Add(eventID) giving the new entry, RemoveAt(i), Clear().
    lua::Class<TriggerListRef>("Engine.EventSystems.EventTrigger.TriggerList")
        .Property("Count", [](const TriggerListRef& l) { return static_cast<int>(l.get().triggers.size()); })
        .Method("Get",
                [](const TriggerListRef& l, int i) {
                    // The sign test comes first, so the cast sees no negative value. It also means
                    // that -1 throws out_of_range without touching the trigger, while 0 on a
                    // destroyed trigger throws from l.get().
                    if (i < 0 || static_cast<size_t>(i) >= l.get().triggers.size()) throw std::out_of_range("no trigger entry " + std::to_string(i));
                    return TriggerEntryRef{l.trigger, static_cast<size_t>(i)};
                })
        .Method("Add",
                [](TriggerListRef& l, EventTriggerType t) {
                    // Fetched once and before the entry is built, so a destroyed trigger throws
                    // with nothing changed.
                    EventTrigger& tr = l.get();
                    EventTrigger::Entry entry;
                    entry.eventID = t;
                    tr.triggers.push_back(std::move(entry));
                    // The size is read after the push, so the last position is the new entry: a
                    // list of two grows to three and gives index 2.
                    return TriggerEntryRef{l.trigger, tr.triggers.size() - 1};
                })
        .Method("RemoveAt",
                [](TriggerListRef& l, int i) {
                    // The trigger is checked ahead of the index here, so a destroyed trigger is
                    // reported as such even when i is out of range too.
                    auto& list = l.get().triggers;
                    if (i < 0 || static_cast<size_t>(i) >= list.size()) throw std::out_of_range("no trigger entry " + std::to_string(i));
                    // Later entries move down by one: after removing 1 from a list of three, the
                    // old entry 2 is at 1. A loop that removes several should run from the highest
                    // index down.
                    list.erase(list.begin() + i);
                })
        .Method("Clear", [](TriggerListRef& l) { l.get().triggers.clear(); });
    // Each read of triggers makes a new handle on the same live list. There is no setter, so
    // scripts edit the list through the handle and can't swap in another.
    lua::Class<EventTrigger>("Engine.EventSystems.EventTrigger")
        .Base<UIBehaviour>()
        .Property("triggers", [](EventTrigger& t) { return TriggerListRef{Ref<EventTrigger>(&t)}; })
        .Method("OnPointerEnter", &EventTrigger::OnPointerEnter)
        .Method("OnPointerExit", &EventTrigger::OnPointerExit)
        .Method("OnDrag", &EventTrigger::OnDrag)
        .Method("OnDrop", &EventTrigger::OnDrop)
        .Method("OnPointerDown", &EventTrigger::OnPointerDown)
        .Method("OnPointerUp", &EventTrigger::OnPointerUp)
        .Method("OnPointerClick", &EventTrigger::OnPointerClick)
        .Method("OnSelect", &EventTrigger::OnSelect)
        .Method("OnDeselect", &EventTrigger::OnDeselect)
        .Method("OnScroll", &EventTrigger::OnScroll)
        .Method("OnMove", &EventTrigger::OnMove)
        .Method("OnUpdateSelected", &EventTrigger::OnUpdateSelected)
        .Method("OnInitializePotentialDrag", &EventTrigger::OnInitializePotentialDrag)
        .Method("OnBeginDrag", &EventTrigger::OnBeginDrag)
        .Method("OnEndDrag", &EventTrigger::OnEndDrag)
        .Method("OnSubmit", &EventTrigger::OnSubmit)
        .Method("OnCancel", &EventTrigger::OnCancel);
    RegisterComponentFactory<EventTrigger>();
}

} // namespace

// The entry point of these bindings; the three helpers it runs are local to the unnamed namespace.
void RegisterEvents()
{
    registerData();
    registerSystem();
    registerDispatch();
}

} // namespace lua::uibind
