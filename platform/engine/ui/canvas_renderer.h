#pragma once
// The drawing half of a UI graphic: its final mesh, colour and alpha (cross-fades change these, not the
// graphic's colour), materials and texture, rectangle clipping and culling, and its place in the canvas's
// draw order. Canvas drawing reads it.
#include "platform/engine/component.h"
#include "platform/engine/math/math.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/vertex_helper.h"

#include <vector>

namespace engine {

class Material;
class Texture;

class CanvasRenderer : public Component {
public:
    CanvasRenderer() = default;
    // A copy starts empty: its graphic fills it again.
    CanvasRenderer(const CanvasRenderer& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<CanvasRenderer>(*this); }

    // The mesh as the graphic built it (positions in the object's local space).
    void SetMesh(const VertexHelper& mesh);
    void Clear();
    const std::vector<UIVertex>& vertices() const { return m_vertices; }
    const std::vector<int>& indices() const { return m_indices; }

    Color GetColor() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }
    float GetAlpha() const { return m_color.a; }
    void SetAlpha(float a) { m_color.a = a; }
    // The alpha of the canvas groups above it, as last drawn.
    float GetInheritedAlpha() const { return m_inheritedAlpha; }
    void SetInheritedAlpha(float a) { m_inheritedAlpha = a; }

    bool cull = false;
    bool cullTransparentMesh = false;
    bool hasMoved = false;

    int materialCount() const { return static_cast<int>(m_materials.size()); }
    void setMaterialCount(int n);
    void SetMaterial(Material* material, int index);
    void SetMaterial(Material* material, Texture* texture);
    Material* GetMaterial(int index = 0) const;
    int popMaterialCount() const { return static_cast<int>(m_popMaterials.size()); }
    void setPopMaterialCount(int n);
    void SetPopMaterial(Material* material, int index);
    Material* GetPopMaterial(int index) const;
    void SetTexture(Texture* texture);
    Texture* GetTexture() const { return m_texture.get(); }
    void SetAlphaTexture(Texture* texture) { m_alphaTexture = Ref<Texture>(texture); }

    // Clipping by a rect mask: a rectangle in the root canvas's space, and soft edges in pixels.
    void EnableRectClipping(const Rect& rect);
    void DisableRectClipping();
    bool hasRectClipping() const { return m_hasClip; }
    Rect clipRect() const { return m_clipRect; }
    Vector2 clippingSoftness() const { return m_softness; }
    void setClippingSoftness(const Vector2& s) { m_softness = s; }

    // Index in the canvas's draw order (-1 when it is not drawn), and within its own canvas.
    int absoluteDepth() const { return m_absoluteDepth; }
    int relativeDepth() const { return m_relativeDepth; }
    void SetDepth(int absolute, int relative)
    {
        m_absoluteDepth = absolute;
        m_relativeDepth = relative;
    }

private:
    std::vector<UIVertex> m_vertices;
    std::vector<int> m_indices;
    Color m_color = Color::white();
    float m_inheritedAlpha = 1.0f;
    std::vector<Ref<Material>> m_materials;
    std::vector<Ref<Material>> m_popMaterials;
    Ref<Texture> m_texture, m_alphaTexture;
    bool m_hasClip = false;
    Rect m_clipRect;
    Vector2 m_softness;
    int m_absoluteDepth = -1, m_relativeDepth = -1;
};

} // namespace engine
