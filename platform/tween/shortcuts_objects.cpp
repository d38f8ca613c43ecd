// Shortcuts of UI rectangles, graphics, canvas groups and materials.
#include "platform/engine/log.h"
#include "platform/engine/render/material.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/tween/shortcuts.h"

namespace tween {

using detail::Kind;
using detail::Traits;
using detail::Value;

namespace {

// Takes the object's description as well, because the shortcuts here drive different types and the
// log should tell which one was null.
Tween missing(const char* what, const char* object)
{
    engine::Debug::LogError(std::string(what) + ": the " + object + " is null");
    return {};
}

} // namespace

Tween AnchorPosTo(engine::RectTransform* rect, const engine::Vector2& endValue, float duration, bool snapping)
{
    if (!rect) return missing("AnchorPosTo", "rect transform");
    using Tr = Traits<engine::Vector2>;
    // The rectangle is both the captured pointer and the tween's target. That link matters: the
    // library drops a tween whose target is gone before its setter runs, so the lambdas do not use
    // a dead pointer.
    return detail::CreateFor(
        rect, Kind::Vector2, [rect] { return Tr::To(rect->anchoredPosition()); },
        [rect](const Value& v) { rect->setAnchoredPosition(Tr::From(v)); }, Tr::To(endValue), duration, snapping);
}

Tween ColorTo(engine::Material* material, const engine::Color& endValue, float duration)
{
    if (!material) return missing("ColorTo", "material");
    using Tr = Traits<engine::Color>;
    // The colour kind moves four components, so alpha travels to the end value along with red,
    // green and blue.
    return detail::CreateFor(
        material, Kind::Color, [material] { return Tr::To(material->color()); },
        [material](const Value& v) { material->setColor(Tr::From(v)); }, Tr::To(endValue), duration, false);
}

Tween FadeTo(engine::CanvasGroup* group, float endValue, float duration)
{
    if (!group) return missing("FadeTo", "canvas group");
    using Tr = Traits<float>;
    // Both fades use the plain float kind; the group has an alpha of its own, so it can be written
    // without touching anything else.
    return detail::CreateFor(
        group, Kind::Float, [group] { return Tr::To(group->alpha()); },
        [group](const Value& v) { group->setAlpha(Tr::From(v)); }, Tr::To(endValue), duration, false);
}

Tween FadeTo(engine::ui::Graphic* graphic, float endValue, float duration)
{
    if (!graphic) return missing("FadeTo", "graphic");
    using Tr = Traits<float>;
    return detail::CreateFor(
        graphic, Kind::Float, [graphic] { return Tr::To(graphic->color().a); },
        [graphic](const Value& v) {
            // The colour is read afresh on each step and just its alpha replaced. Changes other
            // code makes to red, green or blue during the fade therefore survive.
            engine::Color c = graphic->color();
            c.a = Tr::From(v);
            graphic->setColor(c);
        },
        Tr::To(endValue), duration, false);
}

} // namespace tween
