/*
 * Keeps the state of sprite images and raw texture images and turns each real change into the
 * smallest dirtying that covers it. A new sprite dirties everything, since texture, layout size
 * and mesh may all differ, while shape settings such as type or fill dirty the vertices alone.
 * Layout sizes and native sizes are derived from the active sprite and pixelsPerUnit(), so an
 * override sprite changes them too. The raycast test runs the drawing backwards, from a screen
 * point through the drawn rectangle to a texel, and so has to agree with how the mesh generators
 * lay the sprite out. Raw images build their single quad here.
 */
#include "platform/engine/ui/image.h"

#include "platform/engine/render/material.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/rect_transform_utility.h"

namespace engine::ui {

// ---------------- image ----------------

Sprite* Image::activeSprite() const { return m_overrideSprite ? m_overrideSprite.get() : m_sprite.get(); }

// The check looks at m_sprite and not at activeSprite(), so a new sprite dirties the image even
// while an override hides it.
void Image::setSprite(Sprite* sprite)
{
    if (m_sprite.get() == sprite) return;
    m_sprite = Ref<Sprite>(sprite);
    SetAllDirty();
}

// Passing null removes the override, and activeSprite() falls back to m_sprite.
void Image::setOverrideSprite(Sprite* sprite)
{
    if (m_overrideSprite.get() == sprite) return;
    m_overrideSprite = Ref<Sprite>(sprite);
    SetAllDirty();
}

void Image::setType(Type t)
{
    if (t == m_type) return;
    m_type = t;
    SetVerticesDirty();
}
void Image::setPreserveAspect(bool v)
{
    if (v == m_preserveAspect) return;
    m_preserveAspect = v;
    SetVerticesDirty();
}
void Image::setFillCenter(bool v)
{
    if (v == m_fillCenter) return;
    m_fillCenter = v;
    SetVerticesDirty();
}
// An origin number means a different edge or corner under each method (1 is Right, Top or
// TopLeft), so the old one is not carried over. A caller that sets both must set the method first,
// or its origin is lost.
void Image::setFillMethod(FillMethod m)
{
    if (m == m_fillMethod) return;
    m_fillMethod = m;
    SetVerticesDirty();
    m_fillOrigin = 0;
}
void Image::setFillAmount(float amount)
{
    // Clamping comes before the comparison, so setting 1.5 on an image already at 1 causes no
    // rebuild.
    amount = Mathf::Clamp01(amount);
    if (amount == m_fillAmount) return;
    m_fillAmount = amount;
    SetVerticesDirty();
}
void Image::setFillClockwise(bool v)
{
    if (v == m_fillClockwise) return;
    m_fillClockwise = v;
    SetVerticesDirty();
}
void Image::setFillOrigin(int origin)
{
    if (origin == m_fillOrigin) return;
    m_fillOrigin = origin;
    SetVerticesDirty();
}
void Image::setUseSpriteMesh(bool v)
{
    if (v == m_useSpriteMesh) return;
    m_useSpriteMesh = v;
    SetVerticesDirty();
}
void Image::setPixelsPerUnitMultiplier(float v)
{
    // The floor keeps the multiplier above zero, because border and tile sizes are divided by a
    // product that contains it.
    v = Mathf::Max(0.01f, v);
    if (v == m_pixelsPerUnitMultiplier) return;
    m_pixelsPerUnitMultiplier = v;
    SetVerticesDirty();
}

// Sprite pixels per canvas unit, the divisor that turns pixels into units. A sprite at 100 on a
// canvas with reference 50 gives 2, so 64 pixels become 32 units. A missing sprite or canvas, or a
// reference of zero or less, counts as 100.
float Image::pixelsPerUnit() const
{
    const float spritePpu = activeSprite() ? activeSprite()->pixelsPerUnit() : 100.0f;
    const float reference = canvas() ? canvas()->referencePixelsPerUnit() : 100.0f;
    return reference > 0 ? spritePpu / reference : spritePpu / 100.0f;
}

bool Image::hasBorder() const
{
    Sprite* s = activeSprite();
    return s && s->border().sqrMagnitude() > 0.0f;
}

Texture* Image::mainTexture() const
{
    // A sprite without a texture gives white; the material's texture is consulted only when there
    // is no sprite.
    if (Sprite* s = activeSprite()) return s->texture() ? static_cast<Texture*>(s->texture()) : Texture2D::whiteTexture();
    if (m_material && m_material->mainTexture()) return m_material->mainTexture();
    return Texture2D::whiteTexture();
}

void Image::SetNativeSize()
{
    Sprite* s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    const float ppu = pixelsPerUnit();
    // The anchors are brought together first, so that the size delta is the size itself and not an
    // addition to a stretched anchor span.
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta({s->rect().width / ppu, s->rect().height / ppu});
    SetAllDirty();
}

float Image::preferredWidth() const
{
    Sprite* s = activeSprite();
    if (!s) return 0;
    // Sliced and tiled images ask for the sprite's minimum size, since their middle can stretch or
    // repeat. m_pixelsPerUnitMultiplier plays no part here.
    if (m_type == Type::Sliced || m_type == Type::Tiled) return SpriteUtility::GetMinSize(s).x / pixelsPerUnit();
    return s->rect().width / pixelsPerUnit();
}

float Image::preferredHeight() const
{
    Sprite* s = activeSprite();
    if (!s) return 0;
    if (m_type == Type::Sliced || m_type == Type::Tiled) return SpriteUtility::GetMinSize(s).y / pixelsPerUnit();
    return s->rect().height / pixelsPerUnit();
}

bool Image::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera)
{
    if (alphaHitTestMinimumThreshold <= 0) return true;
    if (alphaHitTestMinimumThreshold > 1) return false;
    Sprite* s = activeSprite();
    if (!s || !s->texture()) return true;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint, eventCamera, local)) return false;
    const Rect r = GetPixelAdjustedRect();
    // The point as a fraction of the drawn rectangle, then into the sprite's pixels (borders of a sliced
    // image keep their size).
    Vector2 p{local.x - r.x, local.y - r.y};
    const Rect tr = s->textureRect();
    Vector2 pixel;
    if (m_type == Type::Sliced && hasBorder()) {
        // Same borders as GenerateSlicedSprite uses; a change to one must be made in both, or hits
        // drift away from the picture.
        const Vector4 b = GetAdjustedBorders(s->border() / multipliedPixelsPerUnit(), r);
        const Vector4 sb = s->border();
        // Maps one axis piecewise. With size 100, borders of 10 and a 60 pixel sprite with 20
        // pixel borders, 5 gives 10, 50 gives 20 + 40 / 80 * 20 = 30, and 95 gives 60 - 5 / 10 *
        // 20 = 50.
        auto map = [](float v, float size, float lo, float hi, float spriteSize, float slo, float shi) {
            if (v < lo) return lo > 0 ? v / lo * slo : 0.0f;
            if (v > size - hi) return hi > 0 ? spriteSize - (size - v) / hi * shi : spriteSize;
            const float mid = size - lo - hi;
            return mid > 0 ? slo + (v - lo) / mid * (spriteSize - slo - shi) : slo;
        };
        pixel = {map(p.x, r.width, b.x, b.z, s->rect().width, sb.x, sb.z), map(p.y, r.height, b.y, b.w, s->rect().height, sb.y, sb.w)};
    } else {
        pixel = {r.width > 0 ? p.x / r.width * s->rect().width : 0, r.height > 0 ? p.y / r.height * s->rect().height : 0};
    }
    // The texture rectangle leaves out the padding, so the padding is subtracted. Rounding down
    // matters just outside the edge: with tr.x 0, padding 4 and pixel 3.5 the result is -1 and is
    // rejected, where truncation would give texel 0.
    const int x = Mathf::FloorToInt(tr.x + pixel.x - s->padding().x);
    const int y = Mathf::FloorToInt(tr.y + pixel.y - s->padding().y);
    if (x < tr.x || y < tr.y || x >= tr.xMax() || y >= tr.yMax()) return false; // in the transparent padding
    return s->texture()->GetPixel32(x, y).a / 255.0f >= alphaHitTestMinimumThreshold;
}

// ---------------- raw image ----------------

void RawImage::setTexture(Texture* t)
{
    if (m_texture.get() == t) return;
    m_texture = Ref<Texture>(t);
    SetVerticesDirty();
    SetMaterialDirty();
}

void RawImage::setUVRect(const Rect& r)
{
    if (r == m_uvRect) return;
    m_uvRect = r;
    SetVerticesDirty();
}

Texture* RawImage::mainTexture() const
{
    if (m_texture) return m_texture.get();
    if (m_material && m_material->mainTexture()) return m_material->mainTexture();
    return Texture2D::whiteTexture();
}

void RawImage::SetNativeSize()
{
    Texture* tex = mainTexture();
    RectTransform* rt = rectTransform();
    if (!tex || !rt) return;
    // The size covers the shown part of the texture, in pixels without any per-unit scaling: 256
    // pixels with a UV width of 0.5 give 128.
    const int w = Mathf::RoundToInt(static_cast<float>(tex->width()) * m_uvRect.width);
    const int h = Mathf::RoundToInt(static_cast<float>(tex->height()) * m_uvRect.height);
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta({static_cast<float>(w), static_cast<float>(h)});
}

void RawImage::OnPopulateMesh(VertexHelper& vh)
{
    // The fixed indices 0 to 3 below are right only in an empty builder.
    vh.Clear();
    if (!mainTexture()) return;
    const Rect r = GetPixelAdjustedRect();
    const Color32 c = Color32::FromColor(m_color);
    const Rect uv = m_uvRect;
    vh.AddVert({r.xMin(), r.yMin(), 0}, c, Vector2{uv.xMin(), uv.yMin()});
    vh.AddVert({r.xMin(), r.yMax(), 0}, c, Vector2{uv.xMin(), uv.yMax()});
    vh.AddVert({r.xMax(), r.yMax(), 0}, c, Vector2{uv.xMax(), uv.yMax()});
    vh.AddVert({r.xMax(), r.yMin(), 0}, c, Vector2{uv.xMax(), uv.yMin()});
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

} // namespace engine::ui
