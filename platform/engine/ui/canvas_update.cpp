/*
 * Queues UI elements for layout and graphic rebuilds and works the queues off once per canvas
 * update. Registering sets a bit in the element and appends an entry; PerformUpdate then runs the
 * pre-render handlers, root rects, layout, clipping, graphics and draw order, in that sequence.
 * Each stage relies on the results of those before it. The registry is one process-wide state that
 * is emptied when the engine's reset count changes.
 */
#include "platform/engine/ui/canvas_update.h"

#include "platform/engine/core.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/clipping.h"
#include "platform/engine/ui/draw_order.h"

#include <algorithm>

namespace engine::ui {

namespace {
// Bits of an element's m_queued, so one element can wait in both queues at once.
constexpr unsigned kLayout = 1, kGraphic = 2;

// The element pointer may outlive its object, so alive() has to be asked before the pointer is
// used. An element that is not an engine object has no live reference to check and must leave the
// registry before it is destroyed.
struct Entry {
    ICanvasElement* element;
    Ref<Object> live; // set for elements that are engine objects
    bool isObject;
    bool removed;
    int depth;
    bool alive() const { return !removed && (!isObject || live.get()); }
};

struct Registry {
    std::vector<Entry> layout, graphic;
    bool rebuildingLayout = false, rebuildingGraphics = false;
    // The largest value differs from an initial reset count of 0, so the first EnsureInstalled
    // call does its work.
    uint64_t installedFor = ~uint64_t{0};
    CanvasUpdateRegistry::Stats stats;
};

Registry& reg()
{
    static Registry r;
    return r;
}

Entry makeEntry(ICanvasElement* e)
{
    auto* o = dynamic_cast<Object*>(e);
    return Entry{e, Ref<Object>(o), o != nullptr, false, 0};
}

int parentCount(Transform* t)
{
    int n = 0;
    for (Transform* p = t ? t->parent() : nullptr; p; p = p->parent()) ++n;
    return n;
}

// Entries are marked, not erased, because PerformUpdate may be walking the list by index and
// holding a reference into it.
void removeFrom(std::vector<Entry>& list, ICanvasElement* e)
{
    for (auto& entry : list)
        if (entry.element == e) entry.removed = true;
}
} // namespace

bool CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(ICanvasElement* element)
{
    auto& r = reg();
    // The bit keeps an element from being queued twice. Refusing during the layout rebuild also
    // keeps the list from growing, which could move the entries under the running loop.
    if (!element || (element->m_queued & kLayout) || r.rebuildingLayout) return false;
    // Must come before the push: after a reset it empties the lists, and would drop the new entry
    // too.
    EnsureInstalled();
    element->m_queued |= kLayout;
    r.layout.push_back(makeEntry(element));
    return true;
}

void CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(ICanvasElement* element)
{
    TryRegisterCanvasElementForLayoutRebuild(element);
}

bool CanvasUpdateRegistry::TryRegisterCanvasElementForGraphicRebuild(ICanvasElement* element)
{
    auto& r = reg();
    // Graphic requests made during the layout rebuild pass this test and are served later in the
    // same update.
    if (!element || (element->m_queued & kGraphic) || r.rebuildingGraphics) return false;
    EnsureInstalled();
    element->m_queued |= kGraphic;
    r.graphic.push_back(makeEntry(element));
    return true;
}

void CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(ICanvasElement* element)
{
    if (element && reg().rebuildingGraphics && !(element->m_queued & kGraphic)) {
        Debug::LogWarning("A graphic asked for a rebuild while the graphic rebuild runs; it rebuilds at the next canvas update.");
        return;
    }
    TryRegisterCanvasElementForGraphicRebuild(element);
}

// Differs from DisableCanvasElementForRebuild just by the warning when a rebuild is running.
void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(ICanvasElement* element)
{
    if (!element || !element->m_queued) return;
    auto& r = reg();
    if (r.rebuildingLayout || r.rebuildingGraphics) {
        Debug::LogWarning("An element left the canvas update while it was running; it is skipped from now on.");
    }
    DisableCanvasElementForRebuild(element);
}

void CanvasUpdateRegistry::DisableCanvasElementForRebuild(ICanvasElement* element)
{
    if (!element || !element->m_queued) return;
    auto& r = reg();
    if (element->m_queued & kLayout) removeFrom(r.layout, element);
    if (element->m_queued & kGraphic) removeFrom(r.graphic, element);
    // With the bits cleared the element can register again, which appends a new entry beside the
    // marked one.
    element->m_queued = 0;
}

bool CanvasUpdateRegistry::IsRebuildingLayout() { return reg().rebuildingLayout; }
bool CanvasUpdateRegistry::IsRebuildingGraphics() { return reg().rebuildingGraphics; }
bool CanvasUpdateRegistry::IsQueuedForLayout(const ICanvasElement* e) { return e && (e->m_queued & kLayout); }
bool CanvasUpdateRegistry::IsQueuedForGraphic(const ICanvasElement* e) { return e && (e->m_queued & kGraphic); }
CanvasUpdateRegistry::Stats CanvasUpdateRegistry::lastStats() { return reg().stats; }

void CanvasUpdateRegistry::EnsureInstalled()
{
    auto& r = reg();
    const uint64_t resets = EngineCore::get().resets;
    if (r.installedFor == resets) return;
    r.installedFor = resets;
    // A reset destroyed every element: forget what was queued.
    r.layout.clear();
    r.graphic.clear();
    // Flags left set by a reset in the middle of a rebuild would block later updates and
    // registrations.
    r.rebuildingLayout = r.rebuildingGraphics = false;
    Engine::AddFrameStageHook(FrameStage::CanvasUpdate, [] { PerformUpdate(); });
}

void CanvasUpdateRegistry::PerformUpdate()
{
    auto& r = reg();
    if (r.rebuildingLayout || r.rebuildingGraphics) return; // a forced update from inside a rebuild
    r.stats = {};
    // The handlers run before the queues are read, so elements they register are rebuilt in this
    // update.
    Canvas::RunWillRenderCanvases();
    // Root rects are placed before layout, which then works with the current screen or camera
    // size.
    for (Canvas* c : Canvas::allCanvases()) c->UpdateRootRect();

    // Layout: shallowest first, three passes. Elements queued meanwhile wait for the next update.
    if (!r.layout.empty()) {
        r.rebuildingLayout = true;
        for (auto& e : r.layout)
            if (e.alive()) e.depth = parentCount(e.element->transform());
        // The sort is stable, so elements of equal depth keep the order in which they registered.
        // Depth counts parents: a root has 0, its grandchild 2.
        std::stable_sort(r.layout.begin(), r.layout.end(), [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
        const size_t n = r.layout.size();
        // The pass is the outer loop: elements A and B run as A0 B0 A1 B1, so B's first pass is
        // done before A's second begins.
        for (int pass = static_cast<int>(CanvasUpdate::Prelayout); pass <= static_cast<int>(CanvasUpdate::PostLayout); ++pass)
            for (size_t i = 0; i < n; ++i) {
                Entry& e = r.layout[i];
                if (!e.alive() || e.element->IsDestroyed()) continue;
                EngineCore::Safe([&] { e.element->Rebuild(static_cast<CanvasUpdate>(pass)); });
            }
        for (size_t i = 0; i < n; ++i) {
            Entry& e = r.layout[i];
            if (!e.alive()) continue;
            // This second loop has no IsDestroyed test, so an entry whose reference is still live
            // gets its bit cleared even if its rebuild was skipped. The rebuilding flag is still
            // set here, so LayoutComplete cannot queue another layout.
            e.element->m_queued &= ~kLayout;
            ++r.stats.layoutRebuilt;
            EngineCore::Safe([&] { e.element->LayoutComplete(); });
        }
        r.layout.erase(r.layout.begin(), r.layout.begin() + static_cast<std::ptrdiff_t>(n));
        r.rebuildingLayout = false;
    }

    // Clipping follows layout, which may move the rectangles, and precedes the graphic rebuild, so
    // graphics queued by it are still served now.
    ClipperRegistry::Cull();

    if (!r.graphic.empty()) {
        r.rebuildingGraphics = true;
        const size_t n = r.graphic.size();
        // Unlike layout there is no sort: graphics rebuild in the order they registered.
        // MaxUpdateValue is an end marker and not a pass.
        for (int pass = static_cast<int>(CanvasUpdate::PreRender); pass < static_cast<int>(CanvasUpdate::MaxUpdateValue); ++pass)
            for (size_t i = 0; i < n; ++i) {
                Entry& e = r.graphic[i];
                if (!e.alive() || e.element->IsDestroyed()) continue;
                EngineCore::Safe([&] { e.element->Rebuild(static_cast<CanvasUpdate>(pass)); });
            }
        for (size_t i = 0; i < n; ++i) {
            Entry& e = r.graphic[i];
            if (!e.alive()) continue;
            e.element->m_queued &= ~kGraphic;
            ++r.stats.graphicsRebuilt;
            EngineCore::Safe([&] { e.element->GraphicUpdateComplete(); });
        }
        r.graphic.erase(r.graphic.begin(), r.graphic.begin() + static_cast<std::ptrdiff_t>(n));
        r.rebuildingGraphics = false;
    }
    // Comes last so that the draw order reflects the finished rebuilds.
    DrawOrder::Update();
}

} // namespace engine::ui
