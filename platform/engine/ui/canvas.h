#pragma once
// Canvases: the roots of UI drawing, and canvas groups. A root canvas in screen space drives its rect
// transform to cover the screen (overlay: world units are screen pixels, scaled by the scale factor) or
// its camera's view at the plane distance; a world-space canvas is placed like any object. A canvas below
// another canvas draws within it unless it overrides the sorting.
#include "platform/engine/behaviour.h"
#include "platform/engine/math/math.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode : int { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public ScriptBehaviour {
public:
    Canvas() = default;
    Canvas(const Canvas& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Canvas>(*this); }
    void VisitReferences(ReferenceVisitor& v) override;

    RenderMode renderMode() const;
    void setRenderMode(RenderMode mode);
    // The camera of a screen-space camera or world-space canvas (nested canvases use the root's).
    Camera* worldCamera() const;
    void setWorldCamera(Camera* camera);
    float planeDistance() const { return m_planeDistance; }
    void setPlaneDistance(float d);
    // Pixels per canvas unit; nested canvases read the root's.
    float scaleFactor() const;
    void setScaleFactor(float factor);
    float referencePixelsPerUnit() const;
    void setReferencePixelsPerUnit(float v) { m_referencePixelsPerUnit = v; }
    bool pixelPerfect() const;
    void setPixelPerfect(bool v) { m_pixelPerfect = v; }
    bool overridePixelPerfect = false;
    bool overrideSorting() const { return m_overrideSorting; }
    void setOverrideSorting(bool v);
    int sortingOrder() const;
    void setSortingOrder(int order) { m_sortingOrder = order; }
    int sortingLayerID() const;
    void setSortingLayerID(int id) { m_sortingLayerID = id; }
    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    void setSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }
    int targetDisplay = 0;
    int additionalShaderChannels = 0;
    float normalizedSortingGridSize = 0.1f;

    // No enabled canvas above it.
    bool isRootCanvas() const;
    // The top-most enabled canvas of its tree (itself for a root).
    Canvas* rootCanvas() const;
    // The canvas that decides this one's draw order: itself when root or overriding, else the parent's.
    Canvas* sortingCanvas() const;
    // The screen area the canvas covers, in pixels.
    Rect pixelRect() const;
    // Position of the canvas in the frame's draw order (set when canvases are drawn; -1 before).
    int renderOrder() const { return m_renderOrder; }
    void setRenderOrder(int order) { m_renderOrder = order; }
    // The camera through which screen points meet this canvas: none for overlay (and for camera mode
    // without a camera), the canvas camera or the main camera otherwise.
    Camera* eventCamera() const;

    // Places a root screen-space canvas over the screen or its camera's view; false when nothing changed.
    bool UpdateRootRect();

    // Every enabled canvas on an active object, in the order they were enabled.
    static const std::vector<Canvas*>& allCanvases();
    // Runs the canvas update (layout and graphic rebuilds) now.
    static void ForceUpdateCanvases();
    // Work run at the start of every canvas update.
    static int AddWillRenderCanvases(std::function<void()> handler);
    static void RemoveWillRenderCanvases(int token);
    static void RunWillRenderCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    void HierarchyChanged();
    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> m_worldCamera;
    float m_planeDistance = 100.0f;
    float m_scaleFactor = 1.0f;
    float m_referencePixelsPerUnit = 100.0f;
    bool m_pixelPerfect = false;
    bool m_overrideSorting = false;
    int m_sortingOrder = 0;
    int m_sortingLayerID = 0;
    std::string m_sortingLayerName = "Default";
    int m_renderOrder = -1;
    bool m_listed = false;
};

// Alpha, interaction and raycast blocking for an object and its descendants.
class CanvasGroup : public ScriptBehaviour {
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<CanvasGroup>(*this); }

    float alpha() const { return m_alpha; }
    void setAlpha(float a);
    bool interactable() const { return m_interactable; }
    void setInteractable(bool v);
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void setBlocksRaycasts(bool v);
    bool ignoreParentGroups() const { return m_ignoreParentGroups; }
    void setIgnoreParentGroups(bool v);
    // A point over the group counts for raycasts only while it blocks them.
    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const { return m_blocksRaycasts; }

    // The product of the enabled groups' alphas on `go` and above, up to one that ignores its parents.
    static float EffectiveAlpha(const GameObject* go);
    // False when an enabled group on `go` or above (up to one that ignores its parents) is not interactable.
    static bool AllowsInteraction(const GameObject* go);

protected:
    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }

private:
    void Changed();
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

} // namespace engine
