#pragma once
// Images: a sprite drawn as one quad (simple), nine slices (sliced), repeated tiles (tiled) or partly
// (filled: horizontally, vertically or radially by an amount); raw images draw a texture with a UV rect.
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/maskable_graphic.h"

#include <array>

namespace engine {
class Sprite;
}

namespace engine::ui {

class Image : public MaskableGraphic, public ILayoutElement, public ICanvasRaycastFilter {
public:
    enum class Type : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    enum class OriginHorizontal : int { Left = 0, Right = 1 };
    enum class OriginVertical : int { Bottom = 0, Top = 1 };
    enum class Origin90 : int { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 : int { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 : int { Bottom = 0, Right = 1, Top = 2, Left = 3 };
    // More vertices than this in a tiled image make the tiles larger (with an error in the log).
    static constexpr int kMaxTiledVertices = 65000;

    Image() = default;
    Image(const Image& other) = default;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Image>(*this); }

    Sprite* sprite() const { return m_sprite.get(); }
    void setSprite(Sprite* sprite);
    Sprite* overrideSprite() const { return activeSprite(); }
    void setOverrideSprite(Sprite* sprite);
    // The override sprite when set, else the sprite.
    Sprite* activeSprite() const;
    Type type() const { return m_type; }
    void setType(Type t);
    bool preserveAspect() const { return m_preserveAspect; }
    void setPreserveAspect(bool v);
    bool fillCenter() const { return m_fillCenter; }
    void setFillCenter(bool v);
    FillMethod fillMethod() const { return m_fillMethod; }
    void setFillMethod(FillMethod m); // resets the origin to 0
    float fillAmount() const { return m_fillAmount; }
    void setFillAmount(float amount); // clamped to 0..1
    bool fillClockwise() const { return m_fillClockwise; }
    void setFillClockwise(bool v);
    int fillOrigin() const { return m_fillOrigin; }
    void setFillOrigin(int origin);
    bool useSpriteMesh() const { return m_useSpriteMesh; }
    void setUseSpriteMesh(bool v);
    float pixelsPerUnitMultiplier() const { return m_pixelsPerUnitMultiplier; }
    void setPixelsPerUnitMultiplier(float v);
    // The sprite's pixels per unit over the canvas's reference pixels per unit.
    float pixelsPerUnit() const;
    float multipliedPixelsPerUnit() const { return pixelsPerUnit() * m_pixelsPerUnitMultiplier; }
    bool hasBorder() const;
    // Points whose sprite alpha is below the threshold do not count for raycasts (0: every point counts).
    float alphaHitTestMinimumThreshold = 0;

    Texture* mainTexture() const override;
    void SetNativeSize() override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) override;

    // Cuts a quad (positions or UVs, corners from the lower left going clockwise) to the fill amount of a
    // quarter turn about `corner`; false when nothing is left.
    static bool RadialCut(std::array<Vector3, 4>& xy, std::array<Vector3, 4>& uv, float fill, bool invert, int corner);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    // The drawn rectangle (left, bottom, right, top): the pixel-adjusted rect less the sprite's padding,
    // narrowed to the sprite's aspect when asked.
    Vector4 GetDrawingDimensions(bool shouldPreserveAspect) const;
    // Borders scaled with the rect and shrunk together when they do not fit.
    Vector4 GetAdjustedBorders(Vector4 border, const Rect& adjustedRect) const;
    void PreserveSpriteAspectRatio(Rect& rect, const Vector2& spriteSize) const;

    void GenerateSimpleSprite(VertexHelper& vh, bool preserveAspect);
    void GenerateSprite(VertexHelper& vh, bool preserveAspect);
    void GenerateSlicedSprite(VertexHelper& vh);
    void GenerateTiledSprite(VertexHelper& vh);
    void GenerateFilledSprite(VertexHelper& vh, bool preserveAspect);

    Ref<Sprite> m_sprite, m_overrideSprite;
    Type m_type = Type::Simple;
    bool m_preserveAspect = false;
    bool m_fillCenter = true;
    FillMethod m_fillMethod = FillMethod::Radial360;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
    int m_fillOrigin = 0;
    bool m_useSpriteMesh = false;
    float m_pixelsPerUnitMultiplier = 1.0f;
};

// The quad of four corners (positions, UVs) added with the triangles (0, 1, 2), (2, 3, 0).
void AddQuad(VertexHelper& vh, const std::array<Vector3, 4>& positions, Color32 color, const std::array<Vector3, 4>& uvs);
// The axis-aligned quad from the lower left to the upper right corner.
void AddQuad(VertexHelper& vh, const Vector2& posMin, const Vector2& posMax, Color32 color, const Vector2& uvMin, const Vector2& uvMax);

class RawImage : public MaskableGraphic {
public:
    RawImage() = default;
    RawImage(const RawImage& other) = default;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<RawImage>(*this); }

    Texture* texture() const { return m_texture.get(); }
    void setTexture(Texture* t);
    Rect uvRect() const { return m_uvRect; }
    void setUVRect(const Rect& r);
    // The texture, else the material's main texture, else white.
    Texture* mainTexture() const override;
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

    Ref<Texture> m_texture;
    Rect m_uvRect{0, 0, 1, 1};
};

} // namespace engine::ui
