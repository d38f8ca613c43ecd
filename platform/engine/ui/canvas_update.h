#pragma once
// The canvas update: once per frame after LateUpdate and OnGUI (the canvas stage of the frame loop), and
// on demand (Canvas::ForceUpdateCanvases). Root canvases are placed over the screen, then queued layout
// rebuilds run (pre-layout, layout, post-layout, in order of depth), then rect masks clip their content,
// then queued graphic rebuilds run (pre-render, late pre-render), then every rebuilt element hears that
// its layout and its graphic update are complete. With nothing queued there is no work and no allocation.
#include <vector>

namespace engine {
class Object;
class Transform;
} // namespace engine

namespace engine::ui {

enum class CanvasUpdate : int { Prelayout = 0, Layout = 1, PostLayout = 2, PreRender = 3, LatePreRender = 4, MaxUpdateValue = 5 };

// What the canvas update rebuilds: graphics, layout roots, widgets that follow their values.
class ICanvasElement {
public:
    ICanvasElement() = default;
    ICanvasElement(const ICanvasElement&) {} // a copy is not queued
    ICanvasElement& operator=(const ICanvasElement&) { return *this; }
    virtual ~ICanvasElement() = default;
    virtual void Rebuild(CanvasUpdate executing) = 0;
    // The element's transform (layout rebuilds run from the shallowest).
    virtual Transform* transform() const = 0;
    virtual void LayoutComplete() = 0;
    virtual void GraphicUpdateComplete() = 0;
    virtual bool IsDestroyed() const = 0;

private:
    friend class CanvasUpdateRegistry;
    unsigned m_queued = 0; // which rebuild queues hold the element
};

class CanvasUpdateRegistry {
public:
    // Queue an element once; false when it is already queued or (for the same kind) a rebuild of that
    // kind is running. The plain forms log when a graphic asks during the graphic rebuild.
    static bool TryRegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
    static void RegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
    static bool TryRegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
    static void RegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
    static void UnRegisterCanvasElementForRebuild(ICanvasElement* element);
    // Also removes it from a running pass (a disabled or destroyed element).
    static void DisableCanvasElementForRebuild(ICanvasElement* element);

    static bool IsRebuildingLayout();
    static bool IsRebuildingGraphics();
    static bool IsQueuedForLayout(const ICanvasElement* element);
    static bool IsQueuedForGraphic(const ICanvasElement* element);

    // One canvas update (the stage hook and Canvas::ForceUpdateCanvases run it).
    static void PerformUpdate();
    // Registers the canvas stage hook with the frame loop (again after an engine reset).
    static void EnsureInstalled();
    // Work done by the last PerformUpdate, for tests and benchmarks.
    struct Stats {
        int layoutRebuilt = 0;
        int graphicsRebuilt = 0;
    };
    static Stats lastStats();
};

} // namespace engine::ui
