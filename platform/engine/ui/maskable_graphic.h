#pragma once
// Graphics that masks clip: a rect mask above clips them to its rectangle and culls them when they lie
// wholly outside it; a stencil mask above makes them draw with a stencil-testing material.
#include "platform/engine/ui/clipping.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/ui_event.h"

namespace engine::ui {

class RectMask2D;

class MaskableGraphic : public Graphic, public IClippable, public IMaskable, public IMaterialModifier {
public:
    // Raised with true when a rect mask culls the graphic, false when it shows it again.
    using CullStateChangedEvent = UIEvent<bool>;
    CullStateChangedEvent onCullStateChanged;

    bool maskable() const { return m_maskable; }
    void setMaskable(bool v);
    // A graphic that is itself a stencil mask's shape.
    bool isMaskingGraphic() const { return m_isMaskingGraphic; }
    void setIsMaskingGraphic(bool v);
    // The stencil depth last used for the material (0: not masked).
    int stencilValue() const { return m_stencilValue; }

    Material* GetModifiedMaterial(Material* baseMaterial) override;
    // IClippable
    GameObject* clippableObject() const override { return gameObject(); }
    RectTransform* clippableRect() const override { return rectTransform(); }
    void RecalculateClipping() override { UpdateClipParent(); }
    void Cull(const Rect& clipRect, bool validRect) override;
    void SetClipRect(const Rect& clipRect, bool validRect) override;
    void SetClipSoftness(const Vector2& softness) override;
    // IMaskable
    void RecalculateMasking() override;

    // The graphic's rectangle in its root canvas's space.
    Rect rootCanvasRect() const;

protected:
    MaskableGraphic() = default;
    MaskableGraphic(const MaskableGraphic& other);
    void VisitReferences(ReferenceVisitor& v) override { onCullStateChanged.VisitReferences(v); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;
    void OnCanvasHierarchyChanged() override;

private:
    void UpdateClipParent();
    void UpdateCull(bool cull);
    bool m_maskable = true;
    bool m_isMaskingGraphic = false;
    bool m_shouldRecalculateStencil = true;
    int m_stencilValue = 0;
    Ref<Material> m_maskMaterial;
    Ref<RectMask2D> m_parentMask;
};

} // namespace engine::ui
