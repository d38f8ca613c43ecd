#pragma once
// Masks. A rect mask clips the maskable graphics below it to its rectangle (with padding and soft edges),
// culls those wholly outside it, and lets raycasts through only inside it. A stencil mask (Mask) makes
// its graphic the shape: the graphics below draw with stencil-testing materials (recorded as material
// values; the drawing clips them to the mask graphic's rectangle), and raycasts pass only inside it.
#include "platform/engine/events/ui_behaviour.h"
#include "platform/engine/ui/clipping.h"
#include "platform/engine/ui/graphic.h"

#include <unordered_set>
#include <vector>

namespace engine {
class Canvas;
class Transform;
} // namespace engine

namespace engine::ui {

class MaskableGraphic;

enum class StencilOp : int { Keep = 0, Zero = 1, Replace = 2, IncrementSaturate = 3, DecrementSaturate = 4, Invert = 5, IncrementWrap = 6, DecrementWrap = 7 };
enum class CompareFunction : int { Disabled = 0, Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6, GreaterEqual = 7, Always = 8 };
enum class ColorWriteMask : int { None = 0, Alpha = 1, Blue = 2, Green = 4, Red = 8, All = 15 };

// Shared copies of materials with stencil settings ("_Stencil", "_StencilOp", "_StencilComp",
// "_StencilReadMask", "_StencilWriteMask", "_ColorMask", "_UseUIAlphaClip"), counted by their users.
class StencilMaterial {
public:
    static Material* Add(Material* baseMaterial, int stencilID, StencilOp operation, CompareFunction compare,
                         ColorWriteMask colorWriteMask, int readMask = 255, int writeMask = 255);
    static void Remove(Material* customMaterial);
    static void ClearAll();
    static int count();
};

class RectMask2D : public events::UIBehaviour, public IClipper, public ICanvasRaycastFilter {
public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D& other);
    ~RectMask2D() override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<RectMask2D>(*this); }

    // Shrinks the clip rectangle: left, bottom, right, top.
    Vector4 padding() const { return m_padding; }
    void setPadding(const Vector4& p);
    // Soft edges in pixels.
    Vector2Int softness() const { return m_softness; }
    void setSoftness(const Vector2Int& s);
    RectTransform* rectTransform() const;
    // Its rectangle in its root canvas's space.
    Rect canvasRect() const;

    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) override;
    void PerformClipping() override;
    void AddClippable(IClippable* clippable);
    void RemoveClippable(IClippable* clippable);
    int clippableCount() const { return static_cast<int>(m_maskableTargets.size() + m_clipTargets.size()); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnCanvasHierarchyChanged() override;

private:
    Canvas* canvas() const;
    std::unordered_set<MaskableGraphic*> m_maskableTargets;
    std::unordered_set<IClippable*> m_clipTargets;
    std::vector<RectMask2D*> m_clippers;
    bool m_shouldRecalculateClipRects = true;
    bool m_forceClip = false;
    Rect m_lastClipRect{-1e30f, -1e30f, -1, -1};
    Vector4 m_padding;
    Vector2Int m_softness;
    bool m_registered = false;
};

class Mask : public events::UIBehaviour, public ICanvasRaycastFilter, public IMaterialModifier {
public:
    Mask() = default;
    Mask(const Mask& other);
    ~Mask() override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Mask>(*this); }

    bool showMaskGraphic() const { return m_showMaskGraphic; }
    void setShowMaskGraphic(bool v);
    Graphic* graphic() const;
    RectTransform* rectTransform() const;
    // Active and on an object with a graphic.
    bool MaskEnabled() const;

    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) override;
    Material* GetModifiedMaterial(Material* baseMaterial) override;

    // The stencil values the mask's material was last given: reference, operation, comparison, masks.
    struct StencilRecord {
        int stencilID = 0, readMask = 255, writeMask = 255;
        StencilOp operation = StencilOp::Keep;
        CompareFunction compare = CompareFunction::Always;
        ColorWriteMask colorMask = ColorWriteMask::All;
    };
    StencilRecord stencilRecord() const { return m_record; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_showMaskGraphic = true;
    Ref<Material> m_maskMaterial, m_unmaskMaterial;
    StencilRecord m_record;
};

class MaskUtilities {
public:
    // Tells the maskables and clippables below a mask that it changed.
    static void Notify2DMaskStateChanged(Component* mask);
    static void NotifyStencilStateChanged(Component* mask);
    // The transform of the outermost canvas above `start`, or of the first one that overrides sorting.
    static Transform* FindRootSortOverrideCanvas(Transform* start);
    // How many enabled stencil masks lie above `transform`, up to `stopAfter`.
    static int GetStencilDepth(Transform* transform, Transform* stopAfter);
    static bool IsDescendantOrSelf(const Transform* father, const Transform* child);
    // The nearest enabled rect mask above the clippable's object (not on it), unless a canvas that
    // overrides sorting lies between.
    static RectMask2D* GetRectMaskForClippable(IClippable* clippable);
    // The enabled rect masks from `clipper` up, stopping at a canvas that overrides sorting.
    static void GetRectMasksForClip(RectMask2D* clipper, std::vector<RectMask2D*>& masks);
};

} // namespace engine::ui
