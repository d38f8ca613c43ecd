#pragma once
// Graphics: UI components that draw a mesh in a canvas. Marking a graphic dirty queues it for the next
// canvas update, which rebuilds it once: its mesh (OnPopulateMesh through the vertex builder, then every
// mesh modifier on its object in component order, enabled or not, each testing its own activity) and its
// material (the material for rendering, after the material modifiers). Culled graphics keep their dirt
// until they are shown again.
#include "platform/engine/events/ui_behaviour.h"
#include "platform/engine/math/math.h"
#include "platform/engine/ui/canvas_update.h"
#include "platform/engine/ui/vertex_helper.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Camera;
class Canvas;
class CanvasRenderer;
class Material;
class RectTransform;
class Texture;
} // namespace engine

namespace engine::ui {

// Components that change a graphic's mesh after it is built (effects, shadows).
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

// Components that change the material a graphic draws with (masks, material effects).
class IMaterialModifier {
public:
    virtual ~IMaterialModifier() = default;
    virtual Material* GetModifiedMaterial(Material* baseMaterial) = 0;
};

// Components that decide whether a screen point over their object counts for raycasts.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) = 0;
};

class Graphic : public events::UIBehaviour, public ICanvasElement {
public:
    ~Graphic() override;

    // The shared default UI material ("UI/Default").
    static Material* defaultGraphicMaterial();
    // The builder every graphic fills during its rebuild (one, reused).
    static VertexHelper& sharedVertexHelper();

    Color color() const { return m_color; }
    void setColor(const Color& c);
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool v);
    // Grows (negative) or shrinks the raycast area: left, bottom, right, top.
    Vector4 raycastPadding;
    // Index in the canvas's draw order (-1 when not drawn).
    int depth() const;
    RectTransform* rectTransform() const;
    // The nearest enabled canvas above (or on) the object.
    Canvas* canvas() const;
    CanvasRenderer* canvasRenderer() const;

    virtual Material* defaultMaterial() const { return defaultGraphicMaterial(); }
    virtual Material* material() const;
    virtual void setMaterial(Material* material);
    // The material after the material modifiers of the object.
    virtual Material* materialForRendering() const;
    // White when nothing else is set.
    virtual Texture* mainTexture() const;

    virtual void SetAllDirty();
    virtual void SetLayoutDirty();
    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    bool verticesDirty() const { return m_vertsDirty; }
    bool materialDirty() const { return m_materialDirty; }

    // ICanvasElement
    void Rebuild(CanvasUpdate update) override;
    Transform* transform() const override { return Component::transform(); }
    void LayoutComplete() override {}
    void GraphicUpdateComplete() override {}
    bool IsDestroyed() const override { return UIBehaviour::IsDestroyed(); }

    virtual void OnCullingChanged();
    // The point counts when the filters on the object and above let it through (stopping at a canvas
    // that overrides sorting, and at a group that ignores its parents).
    virtual bool Raycast(const Vector2& screenPoint, const Camera* eventCamera);
    Vector2 PixelAdjustPoint(const Vector2& point) const;
    Rect GetPixelAdjustedRect() const;
    // Fades the canvas renderer's colour (and/or alpha) to the target over `duration` seconds.
    virtual void CrossFadeColor(const Color& targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    virtual void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    virtual void SetNativeSize() {}

    void RegisterDirtyLayoutCallback(std::function<void()> action) { m_onLayoutDirty.push_back(std::move(action)); }
    void RegisterDirtyVerticesCallback(std::function<void()> action) { m_onVerticesDirty.push_back(std::move(action)); }
    void RegisterDirtyMaterialCallback(std::function<void()> action) { m_onMaterialDirty.push_back(std::move(action)); }
    void UnregisterDirtyCallbacks();

    // Meshes of graphics that cannot use the vertex builder (kept for components that ask for it off).
    bool useLegacyMeshGeneration = false;

protected:
    Graphic();
    Graphic(const Graphic& other);

    virtual void UpdateGeometry();
    virtual void UpdateMaterial();
    // The default mesh: the pixel-adjusted rectangle as one quad, UVs 0..1.
    virtual void OnPopulateMesh(VertexHelper& vh);
    virtual void OnFillVBO(std::vector<UIVertex>& vbo) {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRectTransformDimensionsChange() override;
    void OnBeforeTransformParentChanged() override;
    void OnTransformParentChanged() override;
    void OnDidApplyAnimationProperties() override { SetAllDirty(); }
    void OnCanvasHierarchyChanged() override;

    Ref<Material> m_material;
    Color m_color = Color::white();
    bool m_raycastTarget = true;

private:
    friend class GraphicRegistry;
    void CacheCanvas() const;
    void Register();
    void Unregister();
    void DoMeshGeneration();

    mutable Ref<Canvas> m_canvas;
    mutable bool m_canvasCached = false;
    mutable Ref<CanvasRenderer> m_renderer;
    mutable Ref<RectTransform> m_rectTransform;
    Ref<Canvas> m_registeredCanvas;
    bool m_vertsDirty = false, m_materialDirty = false;
    int m_registryIndex = -1, m_raycastIndex = -1;
    const Canvas* m_registryKey = nullptr; // the canvas the graphic is listed with
    std::vector<std::function<void()>> m_onLayoutDirty, m_onVerticesDirty, m_onMaterialDirty;
};

// The graphics of every canvas, and those that take raycasts.
class GraphicRegistry {
public:
    static void RegisterGraphicForCanvas(Canvas* canvas, Graphic* graphic);
    static void UnregisterGraphicForCanvas(Canvas* canvas, Graphic* graphic);
    static void RegisterRaycastGraphicForCanvas(Canvas* canvas, Graphic* graphic);
    static void UnregisterRaycastGraphicForCanvas(Canvas* canvas, Graphic* graphic);
    static const std::vector<Graphic*>& GetGraphicsForCanvas(const Canvas* canvas);
    static const std::vector<Graphic*>& GetRaycastableGraphicsForCanvas(const Canvas* canvas);
    // Changes every time a graphic joins or leaves a canvas (draw orders follow it).
    static uint64_t version();
};

} // namespace engine::ui
