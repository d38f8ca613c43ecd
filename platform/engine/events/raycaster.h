#pragma once
// Raycasters find what a pointer is over: the graphic raycaster of a canvas (its raycast-target graphics
// whose rectangles contain the point, through the canvas's event camera, that the filters above them let
// through, top-most first), and the physics raycaster of a camera (3D colliders, nearest first).
#include "platform/engine/events/event_data.h"
#include "platform/engine/events/ui_behaviour.h"

#include <vector>

namespace engine {
class Camera;
class Canvas;
} // namespace engine

namespace engine::events {

class BaseRaycaster : public UIBehaviour {
public:
    ~BaseRaycaster() override;
    // Appends what the pointer is over.
    virtual void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;
    virtual Camera* eventCamera() const = 0;
    virtual int sortOrderPriority() const;
    virtual int renderOrderPriority() const;
    // The outermost raycaster among this object's and its parents'.
    BaseRaycaster* rootRaycaster() const;

protected:
    BaseRaycaster() = default;
    BaseRaycaster(const BaseRaycaster& o)
        : UIBehaviour(o)
    {
    }
    void OnEnable() override;
    void OnDisable() override;
    void OnCanvasHierarchyChanged() override { m_root.reset(); }
    void OnTransformParentChanged() override { m_root.reset(); }

private:
    mutable Ref<BaseRaycaster> m_root;
};

// The enabled raycasters, in the order they were enabled.
class RaycasterManager {
public:
    static const std::vector<BaseRaycaster*>& GetRaycasters();
    static void AddRaycaster(BaseRaycaster* r);
    static void RemoveRaycaster(BaseRaycaster* r);
};

class GraphicRaycaster : public BaseRaycaster {
public:
    enum class BlockingObjects : int { None = 0, TwoD = 1, ThreeD = 2, All = 3 };
    GraphicRaycaster() = default;
    GraphicRaycaster(const GraphicRaycaster& o)
        : BaseRaycaster(o), ignoreReversedGraphics(o.ignoreReversedGraphics), blockingObjects(o.blockingObjects), blockingMask(o.blockingMask)
    {
    }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<GraphicRaycaster>(*this); }

    bool ignoreReversedGraphics = true;
    BlockingObjects blockingObjects = BlockingObjects::None;
    int blockingMask = -1;

    void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
    // Overlay canvases (and camera canvases without a camera) have none.
    Camera* eventCamera() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;
    Canvas* canvas() const;

private:
    mutable Ref<Canvas> m_canvas;
};

// Pointer events on 3D objects: the colliders the pointer's ray through the camera on this object meets
// (within its far plane, on layers of both the camera's culling mask and the event mask), nearest first.
class PhysicsRaycaster : public BaseRaycaster {
public:
    PhysicsRaycaster() = default;
    PhysicsRaycaster(const PhysicsRaycaster& o)
        : BaseRaycaster(o), eventMask(o.eventMask), maxRayIntersections(o.maxRayIntersections)
    {
    }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<PhysicsRaycaster>(*this); }

    int eventMask = -1;
    // 0: every collider the ray meets; else at most that many.
    int maxRayIntersections = 0;
    int finalEventMask() const;

    void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
    Camera* eventCamera() const override;
    int depth() const;
};

} // namespace engine::events
