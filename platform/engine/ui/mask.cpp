/*
 * Masking works in two ways here. Rect masks intersect their rectangle with those of the enabled
 * rect masks above and push the result to their registered targets on each PerformClipping call.
 * Stencil masks give each nesting level one bit of the stencil value and draw through shared,
 * counted material copies. Enabling or disabling either kind walks the objects below and has them
 * recompute their own masking, and a canvas that overrides sorting ends a mask's reach. A material
 * obtained from StencilMaterial::Add is given back with Remove, or its count never reaches zero.
 */
#include "platform/engine/ui/mask.h"

#include "platform/engine/core.h"
#include "platform/engine/render/material.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_renderer.h"
#include "platform/engine/ui/maskable_graphic.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/rect_transform_utility.h"

#include <algorithm>

namespace engine::ui {

// ---------------- stencil materials ----------------

namespace {
// One shared material copy. The fields from base to colorMask form the lookup key, apart from
// custom, which is the copy itself, and count is the number of Add calls not yet matched by
// Remove.
struct StencilEntry {
    Ref<Material> base, custom;
    int stencilID, readMask, writeMask;
    StencilOp operation;
    CompareFunction compare;
    ColorWriteMask colorMask;
    int count;
};
// A function-local static, so the list is built on first use whatever the order of static
// initialization.
std::vector<StencilEntry>& stencilEntries()
{
    static std::vector<StencilEntry> list;
    return list;
}

// Axis-aligned bounds of the rectangle in the root canvas's space, or in world space without a
// canvas. A rotated rectangle yields the larger box around its four corners.
Rect canvasSpaceRect(const RectTransform* rt, const Canvas* canvas)
{
    if (!rt) return {};
    const Transform* root = canvas ? canvas->rootCanvas()->transform() : nullptr;
    // Starting from inverted infinities lets the first corner set both bounds. Only x and y are
    // used in the result.
    Vector3 lo{Mathf::Infinity, Mathf::Infinity, 0}, hi{Mathf::NegativeInfinity, Mathf::NegativeInfinity, 0};
    for (const Vector3& c : rt->GetWorldCorners()) {
        const Vector3 p = root ? root->InverseTransformPoint(c) : c;
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}
} // namespace

Material* StencilMaterial::Add(Material* baseMaterial, int stencilID, StencilOp operation, CompareFunction compare,
                               ColorWriteMask colorWriteMask, int readMask, int writeMask)
{
    // Stencil ID 0 with full color writing needs no special state, so the base material itself is
    // returned and no entry is counted.
    if ((stencilID <= 0 && colorWriteMask == ColorWriteMask::All) || !baseMaterial) return baseMaterial;
    auto& list = stencilEntries();
    // Entries whose base or copy no longer exists are dropped first, so the search below cannot
    // hand out a dead material.
    std::erase_if(list, [](const StencilEntry& e) { return !e.base || !e.custom; });
    // The whole key has to match, because the copy is shared: two masks at the same depth with the
    // same base material get one material with count 2.
    for (auto& e : list)
        if (e.base.get() == baseMaterial && e.stencilID == stencilID && e.operation == operation && e.compare == compare &&
            e.readMask == readMask && e.writeMask == writeMask && e.colorMask == colorWriteMask) {
            ++e.count;
            return e.custom.get();
        }
    Material* m = Material::Create(*baseMaterial);
    m->setName("Stencil Id:" + std::to_string(stencilID) + ", Op:" + std::to_string(static_cast<int>(operation)) +
               ", Comp:" + std::to_string(static_cast<int>(compare)) + ", WriteMask:" + std::to_string(writeMask) +
               ", ReadMask:" + std::to_string(readMask) + ", ColorMask:" + std::to_string(static_cast<int>(colorWriteMask)) +
               ", AlphaClip:" + (colorWriteMask == ColorWriteMask::None ? "1" : "0") + " (" + baseMaterial->name() + ")");
    m->SetInt("_Stencil", stencilID);
    m->SetInt("_StencilOp", static_cast<int>(operation));
    m->SetInt("_StencilComp", static_cast<int>(compare));
    m->SetInt("_StencilReadMask", readMask);
    m->SetInt("_StencilWriteMask", writeMask);
    m->SetInt("_ColorMask", static_cast<int>(colorWriteMask));
    // With color writing off the graphic only shapes the stencil, so alpha clipping is turned on
    // to keep its transparent pixels from marking it.
    m->SetInt("_UseUIAlphaClip", colorWriteMask == ColorWriteMask::None ? 1 : 0);
    list.push_back({Ref<Material>(baseMaterial), Ref<Material>(m), stencilID, readMask, writeMask, operation, compare, colorWriteMask, 1});
    return m;
}

// Gives back one use and destroys the copy with the last one. A material not in the list, such as
// a base material that Add returned unchanged, is ignored.
void StencilMaterial::Remove(Material* customMaterial)
{
    if (!customMaterial) return;
    auto& list = stencilEntries();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].custom.get() == customMaterial) {
            if (--list[i].count == 0) {
                // Destroyed before the erase, since the entry holds the reference used here. The
                // erase shifts later indices, which does no harm because the function returns
                // right after.
                Object::Destroy(list[i].custom.get());
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return;
        }
}

// Destroys the copies whatever their counts. A later Remove for one of them finds no entry and
// does nothing.
void StencilMaterial::ClearAll()
{
    for (auto& e : stencilEntries()) Object::Destroy(e.custom.get());
    stencilEntries().clear();
}

int StencilMaterial::count() { return static_cast<int>(stencilEntries().size()); }

// ---------------- utilities ----------------

void MaskUtilities::Notify2DMaskStateChanged(Component* mask)
{
    if (!mask || !mask->gameObject()) return;
    // Targets are collected before any is called, because a callback may change the components or
    // the hierarchy being walked.
    std::vector<Ref<Component>> targets;
    mask->gameObject()->VisitSubtree(true, [&](const GameObject* g) {
        if (g == mask->gameObject()) return true;
        for (const auto& c : g->components())
            if (dynamic_cast<IClippable*>(c.get()) && c->control()->object) targets.emplace_back(c.get());
        return true;
    });
    // The second cast also skips a reference that has become null in the meantime, as a dynamic
    // cast of null gives null. Each call is wrapped on its own.
    for (auto& t : targets)
        if (auto* c = dynamic_cast<IClippable*>(t.get())) EngineCore::Safe([&] { c->RecalculateClipping(); });
}

void MaskUtilities::NotifyStencilStateChanged(Component* mask)
{
    if (!mask || !mask->gameObject()) return;
    std::vector<Ref<Component>> targets;
    mask->gameObject()->VisitSubtree(true, [&](const GameObject* g) {
        if (g == mask->gameObject()) return true;
        for (const auto& c : g->components())
            if (dynamic_cast<IMaskable*>(c.get()) && c->control()->object) targets.emplace_back(c.get());
        return true;
    });
    for (auto& t : targets)
        if (auto* m = dynamic_cast<IMaskable*>(t.get())) EngineCore::Safe([&] { m->RecalculateMasking(); });
}

Transform* MaskUtilities::FindRootSortOverrideCanvas(Transform* start)
{
    Canvas* found = nullptr;
    // The search begins at the start object itself. Each enabled canvas replaces the previous
    // find, so without an override the outermost one wins, while an overriding canvas ends the
    // climb at once.
    for (GameObject* g = start ? start->gameObject() : nullptr; g; g = g->parentObject()) {
        if (!g->activeInHierarchy()) continue;
        Canvas* c = g->GetComponent<Canvas>();
        if (!c || !c->isActiveAndEnabled()) continue;
        found = c;
        if (c->overrideSorting()) break;
    }
    return found ? found->transform() : nullptr;
}

int MaskUtilities::GetStencilDepth(Transform* transform, Transform* stopAfter)
{
    int depth = 0;
    if (!transform || transform == stopAfter) return depth;
    // Counts from the parent up, so a mask does not count itself. An object adds at most one level
    // even with several masks. With masks on the parent and grandparent the depth is 2. stopAfter
    // is itself counted before the loop ends.
    for (Transform* t = transform->parent(); t; t = t->parent()) {
        for (Mask* m : t->gameObject()->GetComponents<Mask>())
            if (m->MaskEnabled() && m->graphic()->IsActive()) {
                ++depth;
                break;
            }
        if (t == stopAfter) break;
    }
    return depth;
}

bool MaskUtilities::IsDescendantOrSelf(const Transform* father, const Transform* child)
{
    return father && child && child->IsChildOf(father);
}

RectMask2D* MaskUtilities::GetRectMaskForClippable(IClippable* clippable)
{
    GameObject* own = clippable ? clippable->clippableObject() : nullptr;
    if (!own) return nullptr;
    for (GameObject* g = own; g; g = g->parentObject()) {
        if (!g->activeInHierarchy()) continue;
        // A mask on the clippable's own object is skipped, so it never clips its own graphic.
        RectMask2D* mask = g == own ? nullptr : g->GetComponent<RectMask2D>();
        if (!mask || !mask->isActiveAndEnabled()) continue;
        // A canvas that sorts on its own between the clippable and the mask escapes it.
        for (GameObject* c = own; c && c != g; c = c->parentObject())
            if (Canvas* cv = c->GetComponent<Canvas>(); cv && cv->isActiveAndEnabled() && cv->overrideSorting()) return nullptr;
        return mask;
    }
    return nullptr;
}

void MaskUtilities::GetRectMasksForClip(RectMask2D* clipper, std::vector<RectMask2D*>& masks)
{
    masks.clear();
    if (!clipper) return;
    // The clipper's own mask goes in too if enabled. A canvas on the clipper's object does not
    // stop the climb, and a mask sharing an object with the stopping canvas is still included.
    for (GameObject* g = clipper->gameObject(); g; g = g->parentObject()) {
        if (RectMask2D* m = g->GetComponent<RectMask2D>(); m && m->isActiveAndEnabled()) masks.push_back(m);
        if (g != clipper->gameObject())
            if (Canvas* cv = g->GetComponent<Canvas>(); cv && cv->isActiveAndEnabled() && cv->overrideSorting()) break;
    }
}

// Intersects the padded rectangles by taking the largest minimum and smallest maximum. Spans of 0
// to 100 and 50 to 200, the second with 10 of left padding, give 60 to 100. An empty list, or an
// intersection without width or height, returns an empty rectangle with validRect false.
Rect Clipping::FindCullAndClipWorldRect(const std::vector<RectMask2D*>& masks, bool& validRect)
{
    validRect = false;
    if (masks.empty()) return {};
    float xMin = Mathf::NegativeInfinity, yMin = Mathf::NegativeInfinity, xMax = Mathf::Infinity, yMax = Mathf::Infinity;
    for (RectMask2D* m : masks) {
        const Rect r = m->canvasRect();
        const Vector4 p = m->padding();
        xMin = Mathf::Max(xMin, r.xMin() + p.x);
        yMin = Mathf::Max(yMin, r.yMin() + p.y);
        xMax = Mathf::Min(xMax, r.xMax() - p.z);
        yMax = Mathf::Min(yMax, r.yMax() - p.w);
    }
    validRect = xMax > xMin && yMax > yMin;
    return validRect ? Rect::MinMaxRect(xMin, yMin, xMax, yMax) : Rect{};
}

// ---------------- rect mask ----------------

RectMask2D::RectMask2D(const RectMask2D& o)
    : UIBehaviour(o), m_padding(o.m_padding), m_softness(o.m_softness)
{
}

RectMask2D::~RectMask2D()
{
    // OnDisable already unregisters and clears the flag, so this covers only a mask destroyed
    // while still registered.
    if (m_registered) ClipperRegistry::Unregister(this);
}

RectTransform* RectMask2D::rectTransform() const { return dynamic_cast<RectTransform*>(Component::transform()); }

Canvas* RectMask2D::canvas() const
{
    for (GameObject* g = gameObject(); g; g = g->parentObject())
        if (Canvas* c = g->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

Rect RectMask2D::canvasRect() const { return canvasSpaceRect(rectTransform(), canvas()); }

void RectMask2D::setPadding(const Vector4& p)
{
    m_padding = p;
    m_forceClip = true;
    // An impossible rectangle of negative size, so the next pass sees the clip as changed.
    m_lastClipRect = {-1e30f, -1e30f, -1, -1};
}

void RectMask2D::setSoftness(const Vector2Int& s)
{
    m_softness = {std::max(0, s.x), std::max(0, s.y)};
    m_forceClip = true;
}

bool RectMask2D::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera)
{
    // A disabled mask filters nothing, so it lets the raycast through.
    if (!isActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera, m_padding);
}

void RectMask2D::PerformClipping()
{
    Canvas* c = canvas();
    // Returns with the flags untouched, so pending work waits until there is a canvas.
    if (!c) return;
    // The list of masks above is cached and rebuilt only after a change in parents, canvases,
    // targets or enabling. Their rectangles are still read on each pass, so moving a mask needs no
    // rebuild.
    if (m_shouldRecalculateClipRects) {
        MaskUtilities::GetRectMasksForClip(this, m_clippers);
        m_shouldRecalculateClipRects = false;
    }
    bool validRect = true;
    Rect clip = Clipping::FindCullAndClipWorldRect(m_clippers, validRect);
    // In screen space, content outside the screen's canvas is not drawn at all.
    const RenderMode mode = c->rootCanvas()->renderMode();
    if (mode != RenderMode::WorldSpace && validRect) {
        // Both rectangles are in the root canvas's space and can be compared directly.
        const Rect rootRect = canvasSpaceRect(dynamic_cast<RectTransform*>(c->rootCanvas()->transform()), c);
        if (!clip.Overlaps(rootRect, true)) {
            clip = {};
            validRect = false;
        }
    }
    const bool changed = clip != m_lastClipRect;
    // Targets are rewritten when the rectangle differs or when m_forceClip is set. The flag covers
    // what a rectangle comparison misses, such as a newly added target or a new softness.
    if (changed || m_forceClip) {
        for (IClippable* t : m_clipTargets) t->SetClipRect(clip, validRect);
        for (MaskableGraphic* g : m_maskableTargets) g->SetClipRect(clip, validRect);
    }
    // Culling follows the graphics themselves too (they may move inside a still mask).
    for (MaskableGraphic* g : m_maskableTargets) g->Cull(clip, validRect);
    if (changed || m_forceClip) {
        const Vector2 soft{static_cast<float>(m_softness.x), static_cast<float>(m_softness.y)};
        for (IClippable* t : m_clipTargets) t->SetClipSoftness(soft);
        for (MaskableGraphic* g : m_maskableTargets) g->SetClipSoftness(soft);
    }
    m_lastClipRect = clip;
    m_forceClip = false;
}

void RectMask2D::AddClippable(IClippable* clippable)
{
    if (!clippable) return;
    m_shouldRecalculateClipRects = true;
    // A maskable graphic goes into its own set only, because it also needs culling. Keeping the
    // sets disjoint means one update per target and a correct clippableCount, and adding a target
    // twice has no effect. The sets do not own their targets, so a target has to be removed before
    // it is destroyed.
    if (auto* g = dynamic_cast<MaskableGraphic*>(clippable)) m_maskableTargets.insert(g);
    else m_clipTargets.insert(clippable);
    m_forceClip = true;
}

void RectMask2D::RemoveClippable(IClippable* clippable)
{
    if (!clippable) return;
    m_shouldRecalculateClipRects = true;
    // Lifts the clip and softness first, as later passes no longer reach this target.
    clippable->SetClipRect({}, false);
    clippable->SetClipSoftness({});
    if (auto* g = dynamic_cast<MaskableGraphic*>(clippable)) m_maskableTargets.erase(g);
    else m_clipTargets.erase(clippable);
    m_forceClip = true;
}

void RectMask2D::OnEnable()
{
    m_shouldRecalculateClipRects = true;
    ClipperRegistry::Register(this);
    m_registered = true;
    // Comes last, so the clippables below look for their mask after this one is registered.
    MaskUtilities::Notify2DMaskStateChanged(this);
}

void RectMask2D::OnDisable()
{
    // The targets are forgotten without resetting their clip. The notification at the end makes
    // them recalculate it.
    m_maskableTargets.clear();
    m_clipTargets.clear();
    m_clippers.clear();
    ClipperRegistry::Unregister(this);
    m_registered = false;
    MaskUtilities::Notify2DMaskStateChanged(this);
}

void RectMask2D::OnTransformParentChanged()
{
    // The cached list of masks above belongs to the old parents, so it is rebuilt and pushed to
    // the targets again.
    m_shouldRecalculateClipRects = true;
    m_forceClip = true;
}

void RectMask2D::OnCanvasHierarchyChanged()
{
    m_shouldRecalculateClipRects = true;
    m_forceClip = true;
}

// ---------------- stencil mask ----------------

Mask::Mask(const Mask& o)
    : UIBehaviour(o), m_showMaskGraphic(o.m_showMaskGraphic)
{
}

Mask::~Mask() = default;

Graphic* Mask::graphic() const { return gameObject()->GetComponent<Graphic>(); }
RectTransform* Mask::rectTransform() const { return dynamic_cast<RectTransform*>(Component::transform()); }
bool Mask::MaskEnabled() const { return IsActive() && graphic(); }

void Mask::setShowMaskGraphic(bool v)
{
    if (v == m_showMaskGraphic) return;
    m_showMaskGraphic = v;
    // Visibility is part of the material's color mask, so the material has to be rebuilt.
    if (Graphic* g = graphic()) g->SetMaterialDirty();
}

bool Mask::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera)
{
    if (!isActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

// Builds two materials: one that marks the mask's shape in the stencil, returned for the graphic,
// and one that undoes the mark, given to the renderer as its pop material.
Material* Mask::GetModifiedMaterial(Material* baseMaterial)
{
    if (!MaskEnabled()) return baseMaterial;
    Transform* root = MaskUtilities::FindRootSortOverrideCanvas(Component::transform());
    const int depth = MaskUtilities::GetStencilDepth(Component::transform(), root);
    // Each level takes one bit of an eight-bit stencil value, so depths 0 to 7 fit and the next
    // bit, 256, would not.
    if (depth >= 8) {
        Debug::LogWarning("A stencil mask on '" + gameObject()->name() + "' is nested 8 or more masks deep; it masks nothing");
        return baseMaterial;
    }
    const int bit = 1 << depth;
    const ColorWriteMask show = m_showMaskGraphic ? ColorWriteMask::All : ColorWriteMask::None;
    Material *mask = nullptr, *unmask = nullptr;
    // The outermost mask has nothing to test against: it writes 1 wherever it draws, and its
    // counterpart writes 0.
    if (bit == 1) {
        mask = StencilMaterial::Add(baseMaterial, 1, StencilOp::Replace, CompareFunction::Always, show);
        unmask = StencilMaterial::Add(baseMaterial, 1, StencilOp::Zero, CompareFunction::Always, ColorWriteMask::None);
        m_record = {1, 255, 255, StencilOp::Replace, CompareFunction::Always, show};
    } else {
        // Draws only where the masks above have set their bits, then adds its own. At depth 2 the
        // bit is 4: it tests the low bits against 3 and writes 7. The unmask material makes the
        // same test and writes 3, clearing just this level.
        mask = StencilMaterial::Add(baseMaterial, bit | (bit - 1), StencilOp::Replace, CompareFunction::Equal, show, bit - 1, bit | (bit - 1));
        unmask = StencilMaterial::Add(baseMaterial, bit - 1, StencilOp::Replace, CompareFunction::Equal, ColorWriteMask::None, bit - 1,
                                      bit | (bit - 1));
        m_record = {bit | (bit - 1), bit - 1, bit | (bit - 1), StencilOp::Replace, CompareFunction::Equal, show};
    }
    // The old materials are released only after the new ones were added. If the settings are
    // unchanged both are the same shared copy, and releasing first could destroy it just to create
    // it again.
    StencilMaterial::Remove(m_maskMaterial.get());
    StencilMaterial::Remove(m_unmaskMaterial.get());
    m_maskMaterial = Ref<Material>(mask);
    m_unmaskMaterial = Ref<Material>(unmask);
    if (Graphic* g = graphic()) {
        g->canvasRenderer()->setPopMaterialCount(1);
        g->canvasRenderer()->SetPopMaterial(unmask, 0);
    }
    return mask;
}

void Mask::OnEnable()
{
    if (Graphic* g = graphic()) {
        g->SetMaterialDirty();
        // Marks the graphic as the mask's own shape, which OnDisable takes back.
        if (auto* mg = dynamic_cast<MaskableGraphic*>(g)) mg->setIsMaskingGraphic(true);
    }
    MaskUtilities::NotifyStencilStateChanged(this);
}

void Mask::OnDisable()
{
    if (Graphic* g = graphic()) {
        g->SetMaterialDirty();
        // The renderer lets go of the pop material before Remove below, which may destroy it.
        g->canvasRenderer()->setPopMaterialCount(0);
        if (auto* mg = dynamic_cast<MaskableGraphic*>(g)) mg->setIsMaskingGraphic(false);
    }
    StencilMaterial::Remove(m_maskMaterial.get());
    m_maskMaterial.reset();
    StencilMaterial::Remove(m_unmaskMaterial.get());
    m_unmaskMaterial.reset();
    // Sent after the materials are released, so the maskables below recompute their depth without
    // this mask.
    MaskUtilities::NotifyStencilStateChanged(this);
}

} // namespace engine::ui
