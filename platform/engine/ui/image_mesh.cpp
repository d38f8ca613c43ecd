// The meshes of images: simple, sliced, tiled and filled.
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"

#include <cmath>

namespace engine::ui {

// Appends to whatever the builder holds, so callers can lay many quads in a row. The corners must
// come in order around the quad, since both triangles share the diagonal from corner 0 to corner
// 2. The z of the UVs is dropped; it exists so that RadialCut can treat positions and UVs alike.
void AddQuad(VertexHelper& vh, const std::array<Vector3, 4>& positions, Color32 color, const std::array<Vector3, 4>& uvs)
{
    // Read before the vertices are added, as the triangles count from it: with 8 vertices present
    // they are (8, 9, 10) and (10, 11, 8).
    const int start = vh.currentVertCount();
    for (int i = 0; i < 4; ++i) vh.AddVert(positions[i], color, Vector2{uvs[i].x, uvs[i].y});
    vh.AddTriangle(start, start + 1, start + 2);
    vh.AddTriangle(start + 2, start + 3, start);
}

void AddQuad(VertexHelper& vh, const Vector2& posMin, const Vector2& posMax, Color32 color, const Vector2& uvMin, const Vector2& uvMax)
{
    const int start = vh.currentVertCount();
    vh.AddVert({posMin.x, posMin.y, 0}, color, Vector2{uvMin.x, uvMin.y});
    vh.AddVert({posMin.x, posMax.y, 0}, color, Vector2{uvMin.x, uvMax.y});
    vh.AddVert({posMax.x, posMax.y, 0}, color, Vector2{uvMax.x, uvMax.y});
    vh.AddVert({posMax.x, posMin.y, 0}, color, Vector2{uvMax.x, uvMin.y});
    vh.AddTriangle(start, start + 1, start + 2);
    vh.AddTriangle(start + 2, start + 3, start);
}

// Picks the generator for the type. Each generator clears the builder itself before adding
// vertices, and those for sprite meshes and slices rely on the sprite check made here. Without a
// sprite the type is ignored and the plain quad of the base class is drawn.
void Image::OnPopulateMesh(VertexHelper& vh)
{
    if (!activeSprite()) {
        Graphic::OnPopulateMesh(vh);
        return;
    }
    switch (m_type) {
    case Type::Simple:
        if (m_useSpriteMesh) GenerateSprite(vh, m_preserveAspect);
        else GenerateSimpleSprite(vh, m_preserveAspect);
        break;
    case Type::Sliced: GenerateSlicedSprite(vh); break;
    case Type::Tiled: GenerateTiledSprite(vh); break;
    case Type::Filled: GenerateFilledSprite(vh, m_preserveAspect); break;
    }
}

// Shrinks one side of the rectangle so that it takes the sprite's proportions, and never enlarges
// it. The space gained is split by the pivot, so the picture stays put relative to it. A 200 x 100
// sprite in a 100 x 100 rectangle gets height 50, and with pivot.y 0.5 it moves up by 25.
void Image::PreserveSpriteAspectRatio(Rect& rect, const Vector2& spriteSize) const
{
    const float spriteRatio = spriteSize.x / spriteSize.y;
    const float rectRatio = rect.width / rect.height;
    const Vector2 pivot = rectTransform() ? rectTransform()->pivot() : Vector2{0.5f, 0.5f};
    if (spriteRatio > rectRatio) {
        const float oldHeight = rect.height;
        rect.height = rect.width * (1.0f / spriteRatio);
        rect.y += (oldHeight - rect.height) * pivot.y;
    } else {
        const float oldWidth = rect.width;
        rect.width = rect.height * spriteRatio;
        rect.x += (oldWidth - rect.width) * pivot.x;
    }
}

// Padding is turned into fractions of the sprite and then applied to the rectangle, so it scales
// with the image. A 100 pixel wide sprite with 10 pixels of left padding, drawn 200 wide, starts
// 20 from the left.
Vector4 Image::GetDrawingDimensions(bool shouldPreserveAspect) const
{
    Sprite* s = activeSprite();
    const Vector4 padding = s ? SpriteUtility::GetPadding(s) : Vector4{};
    const Vector2 size = s ? Vector2{s->rect().width, s->rect().height} : Vector2{};
    Rect r = GetPixelAdjustedRect();
    const int spriteW = Mathf::RoundToInt(size.x), spriteH = Mathf::RoundToInt(size.y);
    // Padding as fractions of the sprite (a sprite of no pixels has none).
    const float fw = spriteW > 0 ? static_cast<float>(spriteW) : 1.0f, fh = spriteH > 0 ? static_cast<float>(spriteH) : 1.0f;
    const Vector4 v{padding.x / fw, padding.y / fh, (fw - padding.z) / fw, (fh - padding.w) / fh};
    // The aspect is fixed before the padding fractions are applied, because they refer to the
    // whole sprite, padding included.
    if (shouldPreserveAspect && size.sqrMagnitude() > 0.0f) PreserveSpriteAspectRatio(r, size);
    return {r.x + r.width * v.x, r.y + r.height * v.y, r.x + r.width * v.z, r.y + r.height * v.w};
}

// Works per axis on pairs: x and z are left and right, y and w are bottom and top. The border is a
// copy, so the caller's value stays as it was.
Vector4 Image::GetAdjustedBorders(Vector4 border, const Rect& adjustedRect) const
{
    const Rect original = rectTransform() ? rectTransform()->rect() : adjustedRect;
    for (int axis = 0; axis <= 1; ++axis) {
        const float originalSize = axis == 0 ? original.width : original.height;
        const float adjustedSize = axis == 0 ? adjustedRect.width : adjustedRect.height;
        // A pixel-adjusted rect scales its borders along.
        if (originalSize != 0) {
            const float ratio = adjustedSize / originalSize;
            border[axis] *= ratio;
            border[axis + 2] *= ratio;
        }
        // Borders that do not fit shrink together.
        const float combined = border[axis] + border[axis + 2];
        // Both borders take the same factor, which keeps their proportion and stops them from
        // crossing. Borders of 30 and 30 in a width of 40 add up to 60, so each is scaled by 40 /
        // 60 to 20 and the middle is left with no width.
        if (adjustedSize < combined && combined != 0) {
            const float ratio = adjustedSize / combined;
            border[axis] *= ratio;
            border[axis + 2] *= ratio;
        }
    }
    return border;
}

void Image::GenerateSimpleSprite(VertexHelper& vh, bool preserveAspect)
{
    const Vector4 v = GetDrawingDimensions(preserveAspect);
    // The outer UVs match the rectangle without its padding, which is what GetDrawingDimensions
    // returns.
    const Vector4 uv = activeSprite() ? SpriteUtility::GetOuterUV(activeSprite()) : Vector4{};
    const Color32 c = Color32::FromColor(m_color);
    vh.Clear();
    vh.AddVert({v.x, v.y, 0}, c, Vector2{uv.x, uv.y});
    vh.AddVert({v.x, v.w, 0}, c, Vector2{uv.x, uv.w});
    vh.AddVert({v.z, v.w, 0}, c, Vector2{uv.z, uv.w});
    vh.AddVert({v.z, v.y, 0}, c, Vector2{uv.z, uv.y});
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

// Draws the sprite's own vertices and triangles instead of a quad, stretched to the rectangle. It
// uses the sprite unchecked, so it may be called only when there is an active one.
void Image::GenerateSprite(VertexHelper& vh, bool preserveAspect)
{
    Sprite* s = activeSprite();
    const Vector2 spriteSize{s->rect().width, s->rect().height};
    Rect r = GetPixelAdjustedRect();
    if (preserveAspect && spriteSize.sqrMagnitude() > 0.0f) PreserveSpriteAspectRatio(r, spriteSize);
    // The sprite's mesh is in units from its pivot: map its bounds onto the drawn rectangle.
    const Bounds b = s->bounds();
    const Vector2 lo{b.min().x, b.min().y}, size{b.size().x, b.size().y};
    const Color32 c = Color32::FromColor(m_color);
    vh.Clear();
    const auto verts = s->vertices();
    const auto uvs = s->uv();
    for (size_t i = 0; i < verts.size(); ++i) {
        // The position as a fraction of the mesh bounds: with bounds from -0.5 to 0.5, a vertex at
        // 0 lands in the middle. Bounds without extent on an axis put every vertex at the lower
        // edge instead of dividing by zero.
        const float fx = size.x != 0 ? (verts[i].x - lo.x) / size.x : 0.0f;
        const float fy = size.y != 0 ? (verts[i].y - lo.y) / size.y : 0.0f;
        // Vertices beyond the end of the UV list get a default UV, so the vertex count and with it
        // the triangle indices stay valid.
        vh.AddVert({r.x + fx * r.width, r.y + fy * r.height, 0}, c, i < uvs.size() ? uvs[i] : Vector2{});
    }
    const auto tris = s->triangles();
    // Testing i + 2 drops an incomplete last triangle, and unlike size() - 2 it cannot wrap around
    // on an empty list.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) vh.AddTriangle(tris[i], tris[i + 1], tris[i + 2]);
}

// Four cut positions per axis (outer edge, two border lines, outer edge) give a grid of three by
// three quads. Position and UV arrays share their indices, so corners keep their size while edges
// and centre stretch. At width 100 with borders of 10 and no padding the cuts are 0, 10, 90 and
// 100.
void Image::GenerateSlicedSprite(VertexHelper& vh)
{
    if (!hasBorder()) {
        // Without borders there is nothing to slice, and the whole sprite is stretched; the aspect
        // setting does not apply to sliced images.
        GenerateSimpleSprite(vh, false);
        return;
    }
    Sprite* s = activeSprite();
    const Vector4 outer = SpriteUtility::GetOuterUV(s), inner = SpriteUtility::GetInnerUV(s);
    const float ppu = multipliedPixelsPerUnit();
    const Vector4 padding = SpriteUtility::GetPadding(s) / ppu;
    const Rect rect = GetPixelAdjustedRect();
    const Vector4 border = GetAdjustedBorders(s->border() / ppu, rect);

    // Entries 0 and 3 are the outer edges, moved in by the padding; entries 1 and 2 are the border
    // lines. They are relative to the rectangle's lower left corner until the loop below adds its
    // position.
    std::array<Vector2, 4> vert = {Vector2{padding.x, padding.y}, Vector2{border.x, border.y},
                                   Vector2{rect.width - border.z, rect.height - border.w},
                                   Vector2{rect.width - padding.z, rect.height - padding.w}};
    for (auto& p : vert) p = p + Vector2{rect.x, rect.y};
    const std::array<Vector2, 4> uv = {Vector2{outer.x, outer.y}, Vector2{inner.x, inner.y}, Vector2{inner.z, inner.w},
                                       Vector2{outer.z, outer.w}};
    const Color32 c = Color32::FromColor(m_color);
    vh.Clear();
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            // Cell (1, 1) is the centre. Leaving it out gives a frame of 8 quads, 32 vertices
            // instead of 36.
            if (!m_fillCenter && x == 1 && y == 1) continue;
            AddQuad(vh, {vert[x].x, vert[y].y}, {vert[x + 1].x, vert[y + 1].y}, c, {uv[x].x, uv[y].y}, {uv[x + 1].x, uv[y + 1].y});
        }
}

// Repeats the sprite's middle over the area inside the borders, and the border strips along the
// edges. It works in coordinates from the rectangle's lower left corner and adds origin as each
// quad is emitted. Tiles start at the lower left, so cut tiles fall at the right and top.
void Image::GenerateTiledSprite(VertexHelper& vh)
{
    Sprite* s = activeSprite();
    Vector4 outer, inner, border;
    Vector2 spriteSize{100, 100};
    if (s) {
        outer = SpriteUtility::GetOuterUV(s);
        inner = SpriteUtility::GetInnerUV(s);
        border = s->border();
        spriteSize = {s->rect().width, s->rect().height};
    }
    const Rect rect = GetPixelAdjustedRect();
    const float ppu = multipliedPixelsPerUnit();
    // Tile size comes from the sprite's own borders, before the next step replaces border with the
    // version fitted to the rectangle. A 64 pixel sprite with borders of 8 gives tiles of 48 at
    // one pixel per unit.
    float tileWidth = (spriteSize.x - border.x - border.z) / ppu;
    float tileHeight = (spriteSize.y - border.y - border.w) / ppu;
    border = GetAdjustedBorders(border / ppu, rect);
    const Vector2 uvMin{inner.x, inner.y}, uvMax{inner.z, inner.w};
    // The tiled region, from the rect's lower left corner.
    const float xMin = border.x, xMax = rect.width - border.z, yMin = border.y, yMax = rect.height - border.w;
    vh.Clear();
    Vector2 clipped = uvMax;
    // A sprite whose borders leave no middle gets one tile across the whole region, which also
    // keeps a zero or negative size out of the divisions below.
    if (tileWidth <= 0) tileWidth = xMax - xMin;
    if (tileHeight <= 0) tileHeight = yMax - yMin;
    const Color32 c = Color32::FromColor(m_color);
    const Vector2 origin{rect.x, rect.y};

    // Wrapping repeats the entire texture, so it can stand in for tiles only when the sprite has
    // no borders and does not share a packed texture.
    const bool repeatable = s && s->texture() && !hasBorder() && !s->packed() && s->texture()->wrapMode == TextureWrapMode::Repeat;
    if (!s || repeatable) {
        // The texture repeats by itself: one quad with UVs beyond the sprite.
        const Vector2 uvScale{(xMax - xMin) / tileWidth, (yMax - yMin) / tileHeight};
        if (m_fillCenter)
            AddQuad(vh, Vector2{xMin, yMin} + origin, Vector2{xMax, yMax} + origin, c, Vector2::Scale(uvMin, uvScale), Vector2::Scale(uvMax, uvScale));
        return;
    }

    // A quad per tile; the number of tiles is limited so that the mesh stays below kMaxTiledVertices.
    int64_t tilesW = 0, tilesH = 0;
    const double maxTiles = kMaxTiledVertices / 4.0;
    auto tooMany = [&] {
        Debug::LogError("The tiled image '" + gameObject()->name() + "' would need more than " + std::to_string(kMaxTiledVertices) +
                        " vertices; its tiles are drawn larger. A texture whose wrap mode is Repeat (not packed, without borders) "
                        "tiles without this limit.");
    };
    if (m_fillCenter) {
        // Rounded up, so the last tile may stick out and is cut later: a region of 100 with tiles
        // of 48 needs 3.
        tilesW = static_cast<int64_t>(std::ceil((xMax - xMin) / tileWidth));
        tilesH = static_cast<int64_t>(std::ceil((yMax - yMin) / tileHeight));
        // With borders, the two extra columns and rows stand for the border strips and corners.
        // The product is taken in double, so huge tile counts cannot overflow before the limit is
        // tested.
        const double vertices = hasBorder() ? (tilesW + 2.0) * (tilesH + 2.0) * 4.0 : double(tilesW) * double(tilesH) * 4.0;
        if (vertices > kMaxTiledVertices) {
            tooMany();
            const double ratio = hasBorder() ? (tilesW + 2.0) / (tilesH + 2.0) : double(tilesW) / double(tilesH);
            double targetW = std::sqrt(maxTiles / ratio);
            double targetH = targetW * ratio;
            if (hasBorder()) {
                targetW -= 2;
                targetH -= 2;
            }
            tilesW = static_cast<int64_t>(std::floor(targetW));
            tilesH = static_cast<int64_t>(std::floor(targetH));
            // The loops place tiles by multiplying index and size, so the size has to follow the
            // reduced count for the tiles to reach the far edge.
            tileWidth = (xMax - xMin) / static_cast<float>(tilesW);
            tileHeight = (yMax - yMin) / static_cast<float>(tilesH);
        }
    } else if (hasBorder()) {
        // Without the centre only the borders repeat, each along one axis.
        tilesW = static_cast<int64_t>(std::ceil((xMax - xMin) / tileWidth));
        tilesH = static_cast<int64_t>(std::ceil((yMax - yMin) / tileHeight));
        // Two strips of tilesH quads, two of tilesW and four corners make (tilesH + tilesW + 2) *
        // 2 quads of four vertices.
        const double vertices = (tilesH + tilesW + 2.0) * 2.0 * 4.0;
        if (vertices > kMaxTiledVertices) {
            tooMany();
            const double ratio = double(tilesW) / double(tilesH);
            const double targetW = (maxTiles - 4) / (2 * (1.0 + ratio));
            const double targetH = targetW * ratio;
            tilesW = static_cast<int64_t>(std::floor(targetW));
            tilesH = static_cast<int64_t>(std::floor(targetH));
            tileWidth = (xMax - xMin) / static_cast<float>(tilesW);
            tileHeight = (yMax - yMin) / static_cast<float>(tilesH);
        }
    }

    if (m_fillCenter) {
        for (int64_t j = 0; j < tilesH; ++j) {
            const float y1 = yMin + static_cast<float>(j) * tileHeight;
            float y2 = yMin + static_cast<float>(j + 1) * tileHeight;
            if (y2 > yMax) {
                // The UV is cut by the same share as the tile, so the picture is cropped and not
                // squeezed. A tile from 96 to 144 in a region ending at 100 keeps 4 / 48 of its UV
                // span.
                clipped.y = uvMin.y + (uvMax.y - uvMin.y) * (yMax - y1) / (y2 - y1);
                y2 = yMax;
            }
            // The last tile of the row before may have cut clipped.x, so each row starts again
            // from the full tile.
            clipped.x = uvMax.x;
            for (int64_t i = 0; i < tilesW; ++i) {
                const float x1 = xMin + static_cast<float>(i) * tileWidth;
                float x2 = xMin + static_cast<float>(i + 1) * tileWidth;
                if (x2 > xMax) {
                    clipped.x = uvMin.x + (uvMax.x - uvMin.x) * (xMax - x1) / (x2 - x1);
                    x2 = xMax;
                }
                AddQuad(vh, Vector2{x1, y1} + origin, Vector2{x2, y2} + origin, c, uvMin, clipped);
            }
        }
    }
    // Without borders the mesh is complete here, and it stays empty if the centre is switched off
    // as well.
    if (!hasBorder()) return;
    // Left and right borders, repeated upwards.
    clipped = uvMax;
    // Strips use the tile heights of the centre so that their pattern lines up with it. Across the
    // border the UV runs from the outer to the inner edge once; along it the UV repeats and is cut
    // like a tile.
    for (int64_t j = 0; j < tilesH; ++j) {
        const float y1 = yMin + static_cast<float>(j) * tileHeight;
        float y2 = yMin + static_cast<float>(j + 1) * tileHeight;
        if (y2 > yMax) {
            clipped.y = uvMin.y + (uvMax.y - uvMin.y) * (yMax - y1) / (y2 - y1);
            y2 = yMax;
        }
        AddQuad(vh, Vector2{0, y1} + origin, Vector2{xMin, y2} + origin, c, {outer.x, uvMin.y}, {uvMin.x, clipped.y});
        AddQuad(vh, Vector2{xMax, y1} + origin, Vector2{rect.width, y2} + origin, c, {uvMax.x, uvMin.y}, {outer.z, clipped.y});
    }
    // Bottom and top borders, repeated to the right.
    clipped = uvMax;
    for (int64_t i = 0; i < tilesW; ++i) {
        const float x1 = xMin + static_cast<float>(i) * tileWidth;
        float x2 = xMin + static_cast<float>(i + 1) * tileWidth;
        if (x2 > xMax) {
            clipped.x = uvMin.x + (uvMax.x - uvMin.x) * (xMax - x1) / (x2 - x1);
            x2 = xMax;
        }
        AddQuad(vh, Vector2{x1, 0} + origin, Vector2{x2, yMin} + origin, c, {uvMin.x, outer.y}, {clipped.x, uvMin.y});
        AddQuad(vh, Vector2{x1, yMax} + origin, Vector2{x2, rect.height} + origin, c, {uvMin.x, uvMax.y}, {clipped.x, outer.w});
    }
    // The corners.
    AddQuad(vh, Vector2{0, 0} + origin, Vector2{xMin, yMin} + origin, c, {outer.x, outer.y}, {uvMin.x, uvMin.y});
    // Corners are neither repeated nor cut: each spans its two borders and takes the UV area
    // between the outer and inner rectangles.
    AddQuad(vh, Vector2{xMax, 0} + origin, Vector2{rect.width, yMin} + origin, c, {uvMax.x, outer.y}, {outer.z, uvMin.y});
    AddQuad(vh, Vector2{0, yMax} + origin, Vector2{xMin, rect.height} + origin, c, {outer.x, uvMax.y}, {uvMin.x, outer.w});
    AddQuad(vh, Vector2{xMax, yMax} + origin, Vector2{rect.width, rect.height} + origin, c, {uvMax.x, uvMax.y}, {outer.z, outer.w});
}

namespace {
// Moves the corners of a quad (from the lower left, clockwise) so that it covers the part of a quarter
// turn about `corner` given by cos and sin.
void radialCut(std::array<Vector3, 4>& xy, float cos, float sin, bool invert, int corner)
{
    // Indices relative to the pivot corner: i0 is the pivot, i2 lies opposite, and i1 and i3 are
    // its neighbours. The corners stay four in number, so a slice smaller than half is a triangle
    // with two corners in one place.
    const int i0 = corner, i1 = (corner + 1) % 4, i2 = (corner + 2) % 4, i3 = (corner + 3) % 4;
    // From an odd corner the next one clockwise lies sideways, from an even corner it lies up or
    // down. Hence the two branches, which swap the roles of x and y.
    if ((corner & 1) == 1) {
        if (sin > cos) {
            cos /= sin;
            sin = 1.0f;
            if (invert) {
                xy[i1].x = Mathf::Lerp(xy[i0].x, xy[i2].x, cos);
                xy[i2].x = xy[i1].x;
            }
        } else if (cos > sin) {
            sin /= cos;
            cos = 1.0f;
            if (!invert) {
                xy[i2].y = Mathf::Lerp(xy[i0].y, xy[i2].y, sin);
                xy[i3].y = xy[i2].y;
            }
        } else {
            cos = 1.0f;
            sin = 1.0f;
        }
        if (!invert) xy[i3].x = Mathf::Lerp(xy[i0].x, xy[i2].x, cos);
        else xy[i1].y = Mathf::Lerp(xy[i0].y, xy[i2].y, sin);
    } else {
        // Dividing by the larger of the two stretches the direction until it meets the quad's
        // edge, here the vertical side. At 22.5 degrees, 0.383 / 0.924 puts the meeting point
        // 0.414 of the way up.
        if (cos > sin) {
            sin /= cos;
            cos = 1.0f;
            if (!invert) {
                // Below the diagonal the slice is a triangle, so i2 has to come down to the
                // meeting point; the last step then brings i1 to the same place.
                xy[i1].y = Mathf::Lerp(xy[i0].y, xy[i2].y, sin);
                xy[i2].y = xy[i1].y;
            }
        } else if (sin > cos) {
            cos /= sin;
            sin = 1.0f;
            if (invert) {
                xy[i2].x = Mathf::Lerp(xy[i0].x, xy[i2].x, cos);
                xy[i3].x = xy[i2].x;
            }
        } else {
            // On the exact diagonal the ray meets the opposite corner, so only the last step has
            // to move a point.
            cos = 1.0f;
            sin = 1.0f;
        }
        if (invert) xy[i3].y = Mathf::Lerp(xy[i0].y, xy[i2].y, sin);
        else xy[i1].x = Mathf::Lerp(xy[i0].x, xy[i2].x, cos);
    }
}
} // namespace

// Positions and UVs are cut with the same angle, which keeps the texture in place while the slice
// grows. Both arrays are changed in place, so a caller cutting several quads must refill them each
// time. From corner 0, inverted, a fill of 0.25 gives 67.5 degrees: the slice lies between the
// left side and a point 0.414 along the top.
bool Image::RadialCut(std::array<Vector3, 4>& xy, std::array<Vector3, 4>& uv, float fill, bool invert, int corner)
{
    if (fill < 0.001f) return false;
    // Seen from an odd corner the sides swap places, so the sense is flipped to keep one turning
    // direction for all corners.
    if ((corner & 1) == 1) invert = !invert;
    // A full quarter needs no cut. The inverted case has no exit of its own, as a fill of 1 gives
    // an angle of 0 there and the corners stay where they are.
    if (!invert && fill > 0.999f) return true;
    float angle = Mathf::Clamp01(fill);
    if (invert) angle = 1.0f - angle;
    angle *= 90.0f * Mathf::Deg2Rad;
    const float cos = Mathf::Cos(angle), sin = Mathf::Sin(angle);
    radialCut(xy, cos, sin, invert, corner);
    radialCut(uv, cos, sin, invert, corner);
    return true;
}

// Straight fills shorten one quad; radial fills split the rectangle into one, two or four parts,
// each a quarter turn about its own pivot, and cut each part by its share of the amount.
void Image::GenerateFilledSprite(VertexHelper& vh, bool preserveAspect)
{
    // Clearing comes before the early return, so an amount near zero leaves an empty mesh and not
    // the previous contents.
    vh.Clear();
    if (m_fillAmount < 0.001f) return;
    Vector4 v = GetDrawingDimensions(preserveAspect);
    const Vector4 outer = activeSprite() ? SpriteUtility::GetOuterUV(activeSprite()) : Vector4{};
    float tx0 = outer.x, ty0 = outer.y, tx1 = outer.z, ty1 = outer.w;
    // Horizontal and vertical fills end the quad early.
    if (m_fillMethod == FillMethod::Horizontal) {
        const float fill = (tx1 - tx0) * m_fillAmount;
        if (m_fillOrigin == 1) {
            // Origin 1 keeps the right edge and moves the left one: from 0 to 200 at 0.25, the
            // quad starts at 150. The UV moves by the same share, so the texture is uncovered and
            // not squeezed.
            v.x = v.z - (v.z - v.x) * m_fillAmount;
            tx0 = tx1 - fill;
        } else {
            v.z = v.x + (v.z - v.x) * m_fillAmount;
            tx1 = tx0 + fill;
        }
    } else if (m_fillMethod == FillMethod::Vertical) {
        const float fill = (ty1 - ty0) * m_fillAmount;
        if (m_fillOrigin == 1) {
            v.y = v.w - (v.w - v.y) * m_fillAmount;
            ty0 = ty1 - fill;
        } else {
            v.w = v.y + (v.w - v.y) * m_fillAmount;
            ty1 = ty0 + fill;
        }
    }
    std::array<Vector3, 4> xy = {Vector3{v.x, v.y, 0}, Vector3{v.x, v.w, 0}, Vector3{v.z, v.w, 0}, Vector3{v.z, v.y, 0}};
    std::array<Vector3, 4> uv = {Vector3{tx0, ty0, 0}, Vector3{tx0, ty1, 0}, Vector3{tx1, ty1, 0}, Vector3{tx1, ty0, 0}};
    const Color32 c = Color32::FromColor(m_color);
    const bool radial = m_fillMethod != FillMethod::Horizontal && m_fillMethod != FillMethod::Vertical;
    // At full amount every radial method shows the whole rectangle, so one quad replaces the
    // parts.
    if (m_fillAmount >= 1.0f || !radial) {
        AddQuad(vh, xy, c, uv);
        return;
    }
    // The quad (positions and UVs) covering the fractions (fx0..fx1, fy0..fy1) of the drawn rectangle.
    auto part = [&](float fx0, float fx1, float fy0, float fy1) {
        // Rewrites x and y of all four corners in both arrays, which undoes the cuts RadialCut
        // made for the part before.
        xy[0].x = xy[1].x = Mathf::Lerp(v.x, v.z, fx0);
        xy[2].x = xy[3].x = Mathf::Lerp(v.x, v.z, fx1);
        xy[0].y = xy[3].y = Mathf::Lerp(v.y, v.w, fy0);
        xy[1].y = xy[2].y = Mathf::Lerp(v.y, v.w, fy1);
        uv[0].x = uv[1].x = Mathf::Lerp(tx0, tx1, fx0);
        uv[2].x = uv[3].x = Mathf::Lerp(tx0, tx1, fx1);
        uv[0].y = uv[3].y = Mathf::Lerp(ty0, ty1, fy0);
        uv[1].y = uv[2].y = Mathf::Lerp(ty0, ty1, fy1);
    };
    if (m_fillMethod == FillMethod::Radial90) {
        if (RadialCut(xy, uv, m_fillAmount, m_fillClockwise, m_fillOrigin)) AddQuad(vh, xy, c, uv);
    } else if (m_fillMethod == FillMethod::Radial180) {
        for (int side = 0; side < 2; ++side) {
            float fx0 = 0, fx1 = 1, fy0 = 0, fy1 = 1;
            // Decides which half is side 0, so that side 0 is the first one a clockwise sweep
            // passes: the left half for Bottom, the upper for Left, the right for Top, the lower
            // for Right.
            const int even = m_fillOrigin > 1 ? 1 : 0;
            if (m_fillOrigin == 0 || m_fillOrigin == 2) {
                if (side == even) fx0 = 0.0f, fx1 = 0.5f;
                else fx0 = 0.5f, fx1 = 1.0f;
            } else {
                if (side == even) fy0 = 0.5f, fy1 = 1.0f;
                else fy0 = 0.0f, fy1 = 0.5f;
            }
            part(fx0, fx1, fy0, fy1);
            // Each half takes its share of twice the amount, counted from the side where the sweep
            // starts. Clockwise at 0.75, side 0 gets 1.5, clamped to full, and side 1 gets 0.5.
            const float value = m_fillClockwise ? m_fillAmount * 2.0f - static_cast<float>(side)
                                                : m_fillAmount * 2.0f - static_cast<float>(1 - side);
            // The formula picks the corner of the half that lies in the middle of the origin edge.
            // For Bottom these are corner 3 of the left half and corner 0 of the right half, the
            // same point.
            if (RadialCut(xy, uv, Mathf::Clamp01(value), m_fillClockwise, (side + m_fillOrigin + 3) % 4)) AddQuad(vh, xy, c, uv);
        }
    } else {
        // The quarters go clockwise from the lower left, numbered like the corners of a quad.
        for (int corner = 0; corner < 4; ++corner) {
            const float fx0 = corner < 2 ? 0.0f : 0.5f, fx1 = corner < 2 ? 0.5f : 1.0f;
            const float fy0 = (corner == 0 || corner == 3) ? 0.0f : 0.5f, fy1 = (corner == 0 || corner == 3) ? 0.5f : 1.0f;
            part(fx0, fx1, fy0, fy1);
            // k is the quarter's place in a clockwise sweep from the origin; counterclockwise the
            // place is 3 - k. At 0.4 clockwise the shares are 1.6, 0.6, -0.4 and -1.4: one full
            // quarter, one cut to 0.6, and two clamped to 0, which RadialCut rejects.
            const int k = (corner + m_fillOrigin) % 4;
            const float value = m_fillClockwise ? m_fillAmount * 4.0f - static_cast<float>(k) : m_fillAmount * 4.0f - static_cast<float>(3 - k);
            // The corner opposite the quarter's outer one is the centre of the rectangle, the
            // pivot shared by all four.
            if (RadialCut(xy, uv, Mathf::Clamp01(value), m_fillClockwise, (corner + 2) % 4)) AddQuad(vh, xy, c, uv);
        }
    }
}

} // namespace engine::ui
