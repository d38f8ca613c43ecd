/*
 * Rebuilds the canvas batches and the graphics' depths when the engine's state differs from the
 * one recorded last time. Update compares its stamps, takes back the depths it gave out before,
 * walks the active root canvases into batches, sorts these and numbers their canvases. One static
 * state holds the batches, the stamps and the graphics to take back, so batches() shows the result
 * of the last Update that did the walk.
 */
#include "platform/engine/ui/draw_order.h"

#include "platform/engine/core.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_renderer.h"
#include "platform/engine/ui/graphic.h"

#include <algorithm>

namespace engine::ui {

namespace {
struct OrderState {
    std::vector<CanvasBatch> batches;
    // The largest values stand for "not computed yet", so the first Update does not match and does
    // the walk.
    uint64_t hierarchy = 0, graphics = 0, resets = ~uint64_t{0};
    size_t canvases = ~size_t{0};
    std::vector<Ref<Graphic>> previous; // every graphic given a depth last time
};
OrderState& os()
{
    static OrderState s;
    return s;
}

int layerValue(const Canvas* c) { return c->sortingLayerID(); }

// Walks the canvas's subtree: its graphics into `batch`, nested sorting canvases into their own batches.
void walk(const GameObject* go, CanvasBatch& batch, std::vector<CanvasBatch>& out, int& depth)
{
    if (!go->activeInHierarchy()) return;
    for (const auto& c : go->components()) {
        Component* comp = c.get();
        if (!comp->control()->object) continue;
        if (auto* g = dynamic_cast<Graphic*>(comp); g && g->isActiveAndEnabled()) {
            batch.graphics.emplace_back(g);
            // The depth runs on through nested batches, while the second number starts again in
            // each: after two graphics in the root batch, the first graphic of a nested sorting
            // canvas gets depth 2 and index 0.
            g->canvasRenderer()->SetDepth(depth++, static_cast<int>(batch.graphics.size()) - 1);
        }
    }
    for (Transform* child : go->transform()->children()) {
        const GameObject* cg = child->gameObject();
        if (!cg->activeInHierarchy()) continue;
        Canvas* nested = cg->GetComponent<Canvas>();
        if (nested && nested->isActiveAndEnabled() && nested->overrideSorting()) {
            CanvasBatch own;
            own.canvas = Ref<Canvas>(nested);
            walk(cg, own, out, depth);
            out.push_back(std::move(own));
        } else {
            walk(cg, batch, out, depth);
        }
    }
}
} // namespace

void DrawOrder::Invalidate() { os().hierarchy = 0; }

const std::vector<CanvasBatch>& DrawOrder::batches() { return os().batches; }

void DrawOrder::Update()
{
    auto& s = os();
    auto& core = EngineCore::get();
    const auto& canvases = Canvas::allCanvases();
    if (s.resets == core.resets && s.hierarchy == core.hierarchyVersion && s.graphics == GraphicRegistry::version() &&
        s.canvases == canvases.size())
        return;
    if (s.resets != core.resets) s.previous.clear(); // those graphics are gone
    s.resets = core.resets;
    s.hierarchy = core.hierarchyVersion;
    s.graphics = GraphicRegistry::version();
    s.canvases = canvases.size();
    // This must come before the walk: graphics still drawn get a new depth there, and those that
    // dropped out keep -1.
    for (auto& g : s.previous)
        if (g) g->canvasRenderer()->SetDepth(-1, -1);
    s.batches.clear();
    for (Canvas* c : canvases) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        CanvasBatch root;
        root.canvas = Ref<Canvas>(c);
        int depth = 0;
        std::vector<CanvasBatch> nested;
        walk(c->gameObject(), root, nested, depth);
        s.batches.push_back(std::move(root));
        for (auto& b : nested) s.batches.push_back(std::move(b));
    }
    // Overlay canvases draw over the others; then layer, then order; ties keep the walk's order.
    std::stable_sort(s.batches.begin(), s.batches.end(), [](const CanvasBatch& a, const CanvasBatch& b) {
        const bool ao = a.canvas->renderMode() == RenderMode::ScreenSpaceOverlay, bo = b.canvas->renderMode() == RenderMode::ScreenSpaceOverlay;
        // When just one of the two is an overlay, a goes first if b is the overlay.
        if (ao != bo) return bo;
        if (layerValue(a.canvas.get()) != layerValue(b.canvas.get())) return layerValue(a.canvas.get()) < layerValue(b.canvas.get());
        return a.canvas->sortingOrder() < b.canvas->sortingOrder();
    });
    s.previous.clear();
    int order = 0;
    for (auto& b : s.batches) {
        b.canvas->setRenderOrder(order++);
        s.previous.insert(s.previous.end(), b.graphics.begin(), b.graphics.end());
    }
}

} // namespace engine::ui
