#pragma once
// The event system: one per scene (the first enabled one is current), it runs its input module every
// frame in its Update, keeps the selected object, and raycasts through every enabled raycaster. While it
// is current it answers the engine's pointer-over-UI and UI-raycast questions (EventSystemHooks).
#include "platform/engine/events/event_data.h"
#include "platform/engine/events/ui_behaviour.h"

#include <vector>

namespace engine::events {

class BaseInputModule;

class EventSystem : public UIBehaviour {
public:
    EventSystem() = default;
    EventSystem(const EventSystem& o);
    ~EventSystem() override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<EventSystem>(*this); }

    static EventSystem* current();
    static void setCurrent(EventSystem* system);

    bool sendNavigationEvents = true;
    // Pixels a pointer moves from its press before a drag begins.
    int pixelDragThreshold() const { return m_dragThreshold; }
    void setPixelDragThreshold(int pixels) { m_dragThreshold = std::max(0, pixels); }
    BaseInputModule* currentInputModule() const { return m_currentModule.get(); }
    GameObject* firstSelectedGameObject() const { return m_firstSelected.get(); }
    void setFirstSelectedGameObject(GameObject* go) { m_firstSelected = Ref<GameObject>(go); }
    GameObject* currentSelectedGameObject() const { return m_selected.get(); }
    // A selection change running (a select handler selecting again is refused).
    bool alreadySelecting() const { return m_selecting; }
    bool isFocused() const { return m_focused; }

    // Deselects the current object (its deselect handlers), then selects this one (its select handlers).
    void SetSelectedGameObject(GameObject* selected, BaseEventData& eventData);
    void SetSelectedGameObject(GameObject* selected);
    // Every raycaster's results, top-most first.
    void RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& raycastResults);
    // Whether the pointer (the mouse: -1) is over an object the event system sends events to.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // Collects the input modules on this object again (modules call it when enabled or disabled).
    void UpdateModules();
    // Base event data, reused by each call.
    BaseEventData& baseEventDataCache();

    // Results compared for raycasting: the order RaycastAll sorts in.
    static bool RaycastComparer(const RaycastResult& lhs, const RaycastResult& rhs);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override { m_focused = focus; }

private:
    void ChangeEventModule(BaseInputModule* module);
    std::vector<Ref<BaseInputModule>> m_modules;
    Ref<BaseInputModule> m_currentModule;
    Ref<GameObject> m_firstSelected, m_selected;
    int m_dragThreshold = 10;
    bool m_selecting = false;
    bool m_focused = true;
    std::unique_ptr<BaseEventData> m_dummyData;
};

} // namespace engine::events
