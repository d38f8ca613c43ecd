/*
 * Keeps a graphic in step with the masks above it by two separate routes. For rectangle masks,
 * UpdateClipParent registers the graphic with the nearest RectMask2D, and the clipping and culling
 * methods pass their results to the canvas renderer. For stencil masks, a flag marks the depth as
 * stale, and the next GetModifiedMaterial call recomputes it and swaps in a stencil-testing
 * material. Enabling, disabling, reparenting and canvas changes set that flag and refresh the
 * registration as well.
 */
#include "platform/engine/ui/maskable_graphic.h"

#include "platform/engine/render/material.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_renderer.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine::ui {

// The stencil depth, mask material and parent mask are not copied. The copy starts with
// recalculation pending and registers with a mask of its own, so it never removes a material that
// the source added.
MaskableGraphic::MaskableGraphic(const MaskableGraphic& o)
    : Graphic(o), IClippable(o), IMaskable(o), IMaterialModifier(o), onCullStateChanged(o.onCullStateChanged),
      m_maskable(o.m_maskable)
{
}

void MaskableGraphic::setMaskable(bool v)
{
    if (v == m_maskable) return;
    m_maskable = v;
    m_shouldRecalculateStencil = true;
    SetMaterialDirty();
}

void MaskableGraphic::setIsMaskingGraphic(bool v)
{
    if (v == m_isMaskingGraphic) return;
    m_isMaskingGraphic = v;
}

Material* MaskableGraphic::GetModifiedMaterial(Material* baseMaterial)
{
    Material* toUse = baseMaterial;
    if (m_shouldRecalculateStencil) {
        if (m_maskable) {
            // Depth is counted only up to this root, so masks above it do not contribute.
            Transform* root = MaskUtilities::FindRootSortOverrideCanvas(Component::transform());
            m_stencilValue = MaskUtilities::GetStencilDepth(Component::transform(), root);
        } else {
            m_stencilValue = 0;
        }
        m_shouldRecalculateStencil = false;
    }
    // A mask on this object makes its own material; below a mask, test the stencil.
    if (m_stencilValue > 0 && !m_isMaskingGraphic) {
        // One bit per enclosing mask: depth 2 gives (1 << 2) - 1 = 3, so a pixel passes only where
        // both low stencil bits are set. Write mask 0 leaves the stencil unchanged for later
        // graphics.
        const int bits = (1 << m_stencilValue) - 1;
        Material* m = StencilMaterial::Add(toUse, bits, StencilOp::Keep, CompareFunction::Equal, ColorWriteMask::All, bits, 0);
        // Each Add is balanced by one Remove of the material held before; the member must still
        // point to the old one here.
        StencilMaterial::Remove(m_maskMaterial.get());
        m_maskMaterial = Ref<Material>(m);
        toUse = m;
    }
    return toUse;
}

Rect MaskableGraphic::rootCanvasRect() const
{
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Canvas* c = canvas();
    const Transform* root = c ? c->rootCanvas()->transform() : nullptr;
    // The infinities let the first corner set both bounds. The result is the axis-aligned box
    // around the corners, so a rotated graphic gets a larger rectangle than its own. Without a
    // canvas it stays in world space.
    Vector3 lo{Mathf::Infinity, Mathf::Infinity, 0}, hi{Mathf::NegativeInfinity, Mathf::NegativeInfinity, 0};
    for (const Vector3& p : rt->GetWorldCorners()) {
        const Vector3 q = root ? root->InverseTransformPoint(p) : p;
        lo = Vector3::Min(lo, q);
        hi = Vector3::Max(hi, q);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

void MaskableGraphic::Cull(const Rect& clipRect, bool validRect)
{
    // An invalid clip rectangle means nothing is visible, so it culls without computing the
    // overlap.
    UpdateCull(!validRect || !clipRect.Overlaps(rootCanvasRect(), true));
}

void MaskableGraphic::UpdateCull(bool cull)
{
    CanvasRenderer* r = canvasRenderer();
    if (r->cull == cull) return;
    // Stored before the event is raised, so listeners that read the renderer see the new state.
    r->cull = cull;
    onCullStateChanged.Invoke(cull);
    OnCullingChanged();
}

void MaskableGraphic::SetClipRect(const Rect& clipRect, bool validRect)
{
    if (validRect) canvasRenderer()->EnableRectClipping(clipRect);
    else canvasRenderer()->DisableRectClipping();
}

void MaskableGraphic::SetClipSoftness(const Vector2& softness) { canvasRenderer()->setClippingSoftness(softness); }

void MaskableGraphic::RecalculateMasking()
{
    StencilMaterial::Remove(m_maskMaterial.get());
    m_maskMaterial.reset();
    m_shouldRecalculateStencil = true;
    SetMaterialDirty();
}

void MaskableGraphic::UpdateClipParent()
{
    RectMask2D* newParent = (m_maskable && IsActive()) ? MaskUtilities::GetRectMaskForClippable(this) : nullptr;
    RectMask2D* old = m_parentMask.get();
    // If newParent is null it differs from old, so the IsActive call is reached only with a valid
    // pointer.
    if (old && (newParent != old || !newParent->IsActive())) {
        old->RemoveClippable(this);
        // Once unregistered, the old mask no longer updates this graphic, so a culled one must be
        // shown again here.
        UpdateCull(false);
    }
    if (newParent && newParent->IsActive()) newParent->AddClippable(this);
    m_parentMask = Ref<RectMask2D>(newParent);
}

void MaskableGraphic::OnEnable()
{
    Graphic::OnEnable();
    if (m_isMaskingGraphic) MaskUtilities::NotifyStencilStateChanged(this);
    m_shouldRecalculateStencil = true;
    UpdateClipParent();
    SetMaterialDirty();
}

void MaskableGraphic::OnDisable()
{
    Graphic::OnDisable();
    m_shouldRecalculateStencil = true;
    SetMaterialDirty();
    // Runs after the base class has handled the disable: with IsActive() false the new parent is
    // null, which unregisters the graphic.
    UpdateClipParent();
    StencilMaterial::Remove(m_maskMaterial.get());
    m_maskMaterial.reset();
    if (m_isMaskingGraphic) MaskUtilities::NotifyStencilStateChanged(this);
}

void MaskableGraphic::OnDestroy()
{
    if (RectMask2D* m = m_parentMask.get()) m->RemoveClippable(this);
    m_parentMask.reset();
    Graphic::OnDestroy();
}

void MaskableGraphic::OnTransformParentChanged()
{
    Graphic::OnTransformParentChanged();
    // A disabled graphic can skip this, because OnEnable does the same work later.
    if (!isActiveAndEnabled()) return;
    m_shouldRecalculateStencil = true;
    UpdateClipParent();
    SetMaterialDirty();
}

void MaskableGraphic::OnCanvasHierarchyChanged()
{
    Graphic::OnCanvasHierarchyChanged();
    if (!isActiveAndEnabled()) return;
    m_shouldRecalculateStencil = true;
    UpdateClipParent();
    SetMaterialDirty();
}

} // namespace engine::ui
