#pragma once
// Input modules turn the engine's input into events. The standalone module reads the touches every
// frame and, only when there are none, the mouse (when one is present); then the selected object's
// update, and navigation (arrow keys: move; Return: submit; Escape: cancel).
//
// Per pointer: press → deselect when the pressed object does not take selection, enter (touches), down
// (to the first handler up the tree, else the click handler takes the press), initialise potential drag;
// moving past the drag threshold → begin drag (the press target hears up and loses its click when the drag
// target is another object), then drag every move; release → up, click when the object released over
// has the click handler that took the press (and it is still eligible), drop when dragging, end drag,
// then exit (touches) or enter/exit refreshed (mouse). Scroll goes to the first scroll handler up the tree.
#include "platform/engine/events/event_data.h"
#include "platform/engine/events/ui_behaviour.h"
#include "platform/engine/input.h"

#include <map>
#include <memory>
#include <vector>

namespace engine::events {

class EventSystem;

// What modules read: the engine's input (replaceable for tests).
class BaseInput {
public:
    virtual ~BaseInput() = default;
    virtual Vector2 mousePosition() const;
    virtual Vector2 mouseScrollDelta() const;
    virtual bool mousePresent() const;
    virtual bool GetMouseButtonDown(int button) const;
    virtual bool GetMouseButtonUp(int button) const;
    virtual bool GetMouseButton(int button) const;
    virtual int touchCount() const;
    virtual Touch GetTouch(int index) const;
    virtual bool touchSupported() const;
    virtual float GetAxisRaw(std::string_view axis) const;
    virtual bool GetKeyDown(KeyCode key) const;
};

class BaseInputModule : public UIBehaviour {
public:
    ~BaseInputModule() override;
    virtual void Process() = 0;
    virtual bool IsModuleSupported() const { return true; }
    virtual bool ShouldActivateModule() const { return enabled() && gameObject()->activeInHierarchy(); }
    virtual void DeactivateModule() {}
    virtual void ActivateModule() {}
    virtual void UpdateModule() {}
    virtual bool IsPointerOverGameObject(int pointerId) const { return false; }
    BaseInput& input() const;
    void setInputOverride(std::shared_ptr<BaseInput> input) { m_inputOverride = std::move(input); }
    EventSystem* eventSystem() const;

    // The first result with an object.
    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& candidates);
    // The nearest common ancestor (or self) of two objects.
    static GameObject* FindCommonRoot(GameObject* a, GameObject* b);
    static MoveDirection DetermineMoveDirection(float x, float y, float deadZone = 0.6f);

protected:
    BaseInputModule() = default;
    BaseInputModule(const BaseInputModule& o)
        : UIBehaviour(o)
    {
    }
    void OnEnable() override;
    void OnDisable() override;
    // Exit to the objects the pointer leaves and enter to those it comes over.
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget);
    AxisEventData& GetAxisEventData(float x, float y, float deadZone);
    BaseEventData& GetBaseEventData();

    std::vector<RaycastResult> m_raycastResultCache;

private:
    std::shared_ptr<BaseInput> m_inputOverride;
    std::unique_ptr<AxisEventData> m_axisData;
    std::unique_ptr<BaseEventData> m_baseData;
};

class PointerInputModule : public BaseInputModule {
public:
    static constexpr int kMouseLeftId = -1, kMouseRightId = -2, kMouseMiddleId = -3, kFakeTouchesId = -4;

    bool IsPointerOverGameObject(int pointerId) const override;
    // The pointer's data (made when `create`); true when it was just made.
    bool GetPointerData(int id, PointerEventData*& data, bool create);
    PointerEventData* GetLastPointerEventData(int id) const;
    void RemovePointerData(const PointerEventData& data);
    void ClearSelection();

protected:
    PointerInputModule() = default;
    PointerInputModule(const PointerInputModule& o)
        : BaseInputModule(o)
    {
    }
    struct ButtonState {
        PointerEventData* data = nullptr;
        PointerEventData::FramePressState state = PointerEventData::FramePressState::NotChanged;
        bool PressedThisFrame() const;
        bool ReleasedThisFrame() const;
    };
    struct MouseState {
        ButtonState buttons[3];
        bool AnyPressesThisFrame() const;
        bool AnyReleasesThisFrame() const;
    };
    PointerEventData* GetTouchPointerEventData(const Touch& input, bool& pressed, bool& released);
    MouseState& GetMousePointerEventData(int id = 0);
    PointerEventData::FramePressState StateForMouseButton(int buttonId) const;
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data);
    static bool ShouldStartDrag(const Vector2& pressPos, const Vector2& currentPos, float threshold, bool useDragThreshold);

    std::map<int, std::unique_ptr<PointerEventData>> m_pointerData;

private:
    MouseState m_mouseState;
};

class StandaloneInputModule : public PointerInputModule {
public:
    StandaloneInputModule() = default;
    StandaloneInputModule(const StandaloneInputModule& o);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<StandaloneInputModule>(*this); }

    bool forceModuleActive = false;
    float inputActionsPerSecond = 10;
    float repeatDelay = 0.5f;

    void Process() override;
    void ActivateModule() override;
    void DeactivateModule() override;
    bool ShouldActivateModule() const override;

protected:
    bool ProcessTouchEvents();
    void ProcessTouchPress(PointerEventData& data, bool pressed, bool released);
    void ProcessMouseEvent(int id = 0);
    void ProcessMousePress(ButtonState& button);
    void ReleaseMouse(PointerEventData& data, GameObject* currentOverGo);
    bool SendUpdateEventToSelectedObject();
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();

private:
    // A press made down and the click handler it went to.
    void Press(PointerEventData& data, GameObject* currentOverGo);
    float m_prevActionTime = 0;
    Vector2 m_lastMoveVector;
    int m_consecutiveMoveCount = 0;
};

} // namespace engine::events
