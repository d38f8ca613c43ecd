/*
 * Turns a change on a rect into one queued rebuild of its layout root, and carries that rebuild
 * out. MarkLayoutForRebuild climbs through parents that have an enabled layout group and hands the
 * top one to markRoot, which keeps one RootRebuild per root in a static map and registers it with
 * CanvasUpdateRegistry. In the registry's layout step, rebuild walks the tree four times: sizes up
 * and rects down for width, then the same for height. LayoutUtility merges the layout elements of
 * one object into the single number a controller asks for.
 */
#include "platform/engine/ui/layout.h"

#include "platform/engine/core.h"
#include "platform/engine/ui/rect_transform.h"

#include <limits>
#include <map>

namespace engine::ui {

namespace {
// A component that isn't a Behaviour has no enabled state, so it counts as long as it is attached
// to an object.
template <class I>
bool hasEnabled(const GameObject* go)
{
    for (const auto& c : go->components())
        if (dynamic_cast<I*>(c.get()) && c->control()->object) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || b->isActiveAndEnabled()) return true;
        }
    return false;
}

bool usable(const Component* c)
{
    if (!c->control()->object) return false;
    auto* b = dynamic_cast<const Behaviour*>(c);
    return !b || b->isActiveAndEnabled();
}

// Children first: their sizes feed their parents'.
void calculate(RectTransform* rect, bool horizontal)
{
    if (!rect) return;
    const GameObject* go = rect->gameObject();
    bool any = false;
    for (const auto& c : go->components())
        if (dynamic_cast<ILayoutElement*>(c.get()) && usable(c.get())) any = true;
    // Only the presence of a group is asked for, not whether it is enabled, so the walk still
    // passes through an object whose group is switched off.
    if (!any && !go->GetComponent<ILayoutGroup>()) return; // a subtree without layout elements is not part of it
    // Iterates over a copy of the child list, because the layout callbacks run during the walk and
    // could change the original under the loop. A child that isn't a RectTransform is cast to null
    // and ends at the check above.
    for (Transform* child : std::vector<Transform*>(rect->children())) calculate(dynamic_cast<RectTransform*>(child), horizontal);
    for (const auto& c : go->components())
        if (auto* e = dynamic_cast<ILayoutElement*>(c.get()); e && usable(c.get()))
            EngineCore::Safe([&] { horizontal ? e->CalculateLayoutInputHorizontal() : e->CalculateLayoutInputVertical(); });
}

// Parents first: children are set inside their parents' sizes. Controllers of their own rect go first.
void control(RectTransform* rect, bool horizontal)
{
    if (!rect) return;
    const GameObject* go = rect->gameObject();
    std::vector<ILayoutController*> controllers;
    for (const auto& c : go->components())
        if (auto* lc = dynamic_cast<ILayoutController*>(c.get()); lc && usable(c.get())) controllers.push_back(lc);
    // An object without a usable controller ends the walk, so controllers deeper down aren't
    // reached from this root.
    if (controllers.empty()) return;
    // A controller that resizes its own rect must finish before a group on the same object divides
    // that rect among its children.
    for (int selfFirst = 1; selfFirst >= 0; --selfFirst)
        for (ILayoutController* lc : controllers)
            if ((dynamic_cast<ILayoutSelfController*>(lc) != nullptr) == (selfFirst == 1))
                EngineCore::Safe([&] { horizontal ? lc->SetLayoutHorizontal() : lc->SetLayoutVertical(); });
    for (Transform* child : std::vector<Transform*>(rect->children())) control(dynamic_cast<RectTransform*>(child), horizontal);
}

// Widths must be set before heights are calculated, since a height can depend on a width:
// GridLayoutGroup derives its row count from the rect's current width.
void rebuild(RectTransform* root)
{
    calculate(root, true);
    control(root, true);
    calculate(root, false);
    control(root, false);
}

// The queued rebuild of one layout root.
class RootRebuild final : public ICanvasElement {
public:
    explicit RootRebuild(RectTransform* root)
        : m_root(root)
    {
    }
    void Rebuild(CanvasUpdate executing) override
    {
        if (executing == CanvasUpdate::Layout && m_root) rebuild(m_root.get());
    }
    Transform* transform() const override { return m_root.get(); }
    void LayoutComplete() override;
    void GraphicUpdateComplete() override {}
    bool IsDestroyed() const override { return !m_root; }

private:
    Ref<RectTransform> m_root;
};

// Queued rebuilds by root, so that a root is queued once.
std::map<const RectTransform*, std::unique_ptr<RootRebuild>>& queued()
{
    static std::map<const RectTransform*, std::unique_ptr<RootRebuild>> q;
    return q;
}

void RootRebuild::LayoutComplete()
{
    // Erasing destroys this object: nothing may run after it.
    queued().erase(static_cast<const RectTransform*>(m_root.get()));
}

void markRoot(RectTransform* root)
{
    auto& q = queued();
    // Entries of roots that died (or whose update never ran, after a reset) are dropped first.
    std::erase_if(q, [](const auto& e) {
        if (!CanvasUpdateRegistry::IsQueuedForLayout(e.second.get())) return true;
        if (!e.second->IsDestroyed()) return false;
        // The registry holds a plain pointer to the entry, so it has to let go before the erase
        // destroys it.
        CanvasUpdateRegistry::DisableCanvasElementForRebuild(e.second.get());
        return true;
    });
    // This check relies on the sweep above: a new rect at the address of a dead root would match
    // the old key and never be queued.
    if (q.count(root)) return;
    auto r = std::make_unique<RootRebuild>(root);
    // The map owns the rebuild and the registry only points to it. If the registry refuses it, no
    // entry is made and the object dies at the end of this function.
    if (CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(r.get())) q.emplace(root, std::move(r));
}
} // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect)
{
    if (!rect || !rect->gameObject()) return;
    RectTransform* root = rect;
    for (auto* parent = dynamic_cast<RectTransform*>(rect->parent()); parent; parent = dynamic_cast<RectTransform*>(parent->parent())) {
        // The first parent without an enabled group stops the climb, even if there is another
        // group higher up. For a rect in group A in group B in a plain panel, the root is B.
        if (!hasEnabled<ILayoutGroup>(parent->gameObject())) break;
        root = parent;
    }
    if (root == rect && !hasEnabled<ILayoutController>(rect->gameObject())) return;
    markRoot(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot)
{
    if (layoutRoot) rebuild(layoutRoot);
}

// ---------------- utility ----------------

float LayoutUtility::GetLayoutProperty(const RectTransform* rect, Property property, float defaultValue)
{
    // Without a rect or object the answer is 0, not defaultValue.
    if (!rect || !rect->gameObject()) return 0;
    float value = defaultValue;
    int priority = std::numeric_limits<int>::min();
    for (const auto& c : rect->gameObject()->components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !usable(c.get())) continue;
        const int p = e->layoutPriority();
        // A higher priority wins whatever its value, and among equals the larger value wins.
        // Priority 1 with 50 beats priority 0 with 80, but if both have priority 1 the result is
        // 80.
        if (p < priority) continue;
        float v = 0;
        switch (property) {
        case Property::MinWidth: v = e->minWidth(); break;
        case Property::PreferredWidth: v = e->preferredWidth(); break;
        case Property::FlexibleWidth: v = e->flexibleWidth(); break;
        case Property::MinHeight: v = e->minHeight(); break;
        case Property::PreferredHeight: v = e->preferredHeight(); break;
        case Property::FlexibleHeight: v = e->flexibleHeight(); break;
        }
        // Skipping before the priority is raised lets a lower element fill the gap: priority 1
        // with -1 and priority 0 with 80 give 80.
        if (v < 0) continue; // this element does not set the property
        if (p > priority) {
            value = v;
            priority = p;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

float LayoutUtility::GetMinWidth(const RectTransform* r) { return GetLayoutProperty(r, Property::MinWidth, 0); }
float LayoutUtility::GetMinHeight(const RectTransform* r) { return GetLayoutProperty(r, Property::MinHeight, 0); }
// The preferred size never falls below the minimum: minimum 60 and preferred 40 give 60.
float LayoutUtility::GetPreferredWidth(const RectTransform* r)
{
    return Mathf::Max(GetLayoutProperty(r, Property::MinWidth, 0), GetLayoutProperty(r, Property::PreferredWidth, 0));
}
float LayoutUtility::GetPreferredHeight(const RectTransform* r)
{
    return Mathf::Max(GetLayoutProperty(r, Property::MinHeight, 0), GetLayoutProperty(r, Property::PreferredHeight, 0));
}
float LayoutUtility::GetFlexibleWidth(const RectTransform* r) { return GetLayoutProperty(r, Property::FlexibleWidth, 0); }
float LayoutUtility::GetFlexibleHeight(const RectTransform* r) { return GetLayoutProperty(r, Property::FlexibleHeight, 0); }
float LayoutUtility::GetMinSize(const RectTransform* r, int axis) { return axis == 0 ? GetMinWidth(r) : GetMinHeight(r); }
float LayoutUtility::GetPreferredSize(const RectTransform* r, int axis) { return axis == 0 ? GetPreferredWidth(r) : GetPreferredHeight(r); }
float LayoutUtility::GetFlexibleSize(const RectTransform* r, int axis) { return axis == 0 ? GetFlexibleWidth(r) : GetFlexibleHeight(r); }

// ---------------- layout element ----------------

void LayoutElement::SetDirty()
{
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(Component::transform()));
}

} // namespace engine::ui
