#pragma once
// The order canvases draw in: root canvases, and nested canvases that override sorting, by sorting layer
// then sorting order (overlay canvases after the others), each drawing its graphics depth-first in
// sibling order (nested canvases that do not override sorting draw within their parent). Every drawn
// graphic's canvas renderer gets its depth: its index in its root canvas's walk (-1 for graphics not
// drawn). The order is computed again only after the hierarchy or the set of graphics changed.
#include "platform/engine/object.h"

#include <vector>

namespace engine {
class Canvas;
}

namespace engine::ui {

class Graphic;

struct CanvasBatch {
    Ref<Canvas> canvas;                  // the canvas that sorts the batch
    std::vector<Ref<Graphic>> graphics;  // in drawing order
};

class DrawOrder {
public:
    // Brings the order up to date when something changed (cheap otherwise).
    static void Update();
    // The batches of the last update, in drawing order.
    static const std::vector<CanvasBatch>& batches();
    // Forces the next Update to walk the hierarchy again.
    static void Invalidate();
};

} // namespace engine::ui
