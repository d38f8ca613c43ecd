/*
 * Draws triangles on the CPU into the pixel and optional depth buffers a Target points at. A
 * DrawState, filled by hand or from a material, carries texture, tint, blending, culling and depth
 * settings for a whole call. DrawTriangles takes vertices already in pixels, while
 * DrawTrianglesClip first cuts clip-space triangles at the near and far planes and projects them.
 * Both then hand one triangle at a time to rasterise, which finds the covered pixels,
 * interpolates, samples and blends. Triangles land in index order, so later ones blend over
 * earlier ones, and both calls return the number of pixel writes.
 */
#include "platform/engine/render/raster.h"

#include "platform/engine/log.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/render_state.h"
#include "platform/engine/texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace engine::raster {

// ---------------- targets and state ----------------

Target Target::Of(RenderTexture& texture, bool withDepth)
{
    // A Target borrows the texture's buffers through bare pointers, so the texture must outlive it
    // and its buffers must stay where they are while the Target is in use.
    Target t;
    t.color = texture.pixelBuffer().data();
    t.width = texture.width();
    t.height = texture.height();
    // A depth buffer is attached when the texture was made with one or the caller asks for it.
    if (texture.depth() > 0 || withDepth) t.depth = texture.depthBuffer().data();
    return t;
}

Target Target::Of(Texture& texture)
{
    Target t;
    t.color = texture.pixelBuffer().data();
    t.width = texture.width();
    t.height = texture.height();
    return t;
}

void DrawState::UseTexture(const Texture* t)
{
    // The sampling flags are copied now, so a later change of the texture's filter or wrap mode
    // does not reach this state. Any filter but Point counts as bilinear, and any wrap mode but
    // Repeat is sampled as clamp. A null texture leaves both flags as they were.
    texture = t;
    if (t) {
        bilinear = t->filterMode != FilterMode::Point;
        repeat = t->wrapMode == TextureWrapMode::Repeat;
    }
}

namespace {

// Shaders drawn as texture x colour, each named once per engine run.
void noteFallback(const Shader* shader)
{
    static uint64_t generation = ~uint64_t{0};
    static std::set<std::string> noted;
    const uint64_t now = detail::renderState().generation;
    // The set outlives an engine run because it is static; a changed generation number empties it
    // so that the new run logs its shaders again.
    if (generation != now) {
        noted.clear();
        generation = now;
    }
    const std::string name = shader ? shader->name() : std::string("(none)");
    if (noted.insert(name).second) Debug::Log("Shader \"" + name + "\" is drawn as texture x vertex colour");
}

} // namespace

DrawState DrawState::FromMaterial(const Material* material, const MaterialPropertyBlock* block, const Shader* shaderOverride)
{
    // The property ids are looked up on the first call and kept for later ones.
    static const int mainTex = Shader::PropertyToID("_MainTex");
    static const int mainTexST = Shader::PropertyToID("_MainTex_ST");
    static const int colorId = Shader::PropertyToID("_Color");
    static const int tintId = Shader::PropertyToID("_TintColor");
    DrawState s;
    const Shader* shader = shaderOverride ? shaderOverride : (material ? material->shader() : nullptr);
    s.UseTexture(EffectiveTexture(material, block, mainTex));
    // A scale and offset in the block wins over the material's. With neither block nor material,
    // the DrawState default stays.
    if (block && block->values().GetVector(mainTexST)) s.textureST = *block->values().GetVector(mainTexST);
    else if (material) s.textureST = material->GetTextureST(mainTex);
    // _Color goes before _TintColor wherever it comes from: a block that sets _TintColor has no
    // effect on a material that has _Color. When neither property exists, the tint keeps its
    // default.
    const bool hasColor = (material && material->HasProperty(colorId)) || (block && block->values().GetVector(colorId));
    const bool hasTint = (material && material->HasProperty(tintId)) || (block && block->values().GetVector(tintId));
    if (hasColor) s.tint = Color::FromVector4(EffectiveVector(material, block, colorId));
    else if (hasTint) s.tint = Color::FromVector4(EffectiveVector(material, block, tintId));
    if (shader && shader->hasDrawing()) {
        s.blend = shader->blend();
        s.depthTest = shader->description().zTest;
        s.depthWrite = shader->description().zWrite;
        s.cull = shader->description().cull;
    } else {
        // A missing shader, or one without a drawing description, is treated as a see-through
        // surface: it is hidden by nearer depth but writes none, so it does not hide what is drawn
        // after it. Culling keeps the DrawState default.
        noteFallback(shader);
        s.blend = ShaderBlend::Alpha;
        s.depthTest = true;
        s.depthWrite = false;
    }
    return s;
}

// ---------------- sampling ----------------

namespace {

inline int wrapIndex(int i, int n, bool repeat)
{
    if (repeat) {
        // The remainder keeps the sign of i in C++, hence the correction: with n = 4, index -1
        // gives -1 and then 3, and index 4 gives 0. Clamping gives 0 and 3 for the same two. n
        // must not be 0.
        i %= n;
        return i < 0 ? i + n : i;
    }
    return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

// floor() for |v| below 2^31 without a library call.
inline int floorToInt(float v)
{
    // The cast cuts towards zero, which is one too high for negative fractions: -1.25 becomes -1,
    // and as -1 > -1.25 the result is -2.
    const int i = static_cast<int>(v);
    return static_cast<float>(i) > v ? i - 1 : i;
}

constexpr float kCoordLimit = 1e6f; // texture coordinates beyond this (and NaN) read as 0

inline float wrapCoord(float u, bool repeat)
{
    // Written as a negated range test because comparisons with NaN are false, so NaN also ends up
    // here. The limit keeps the value well inside what floorToInt can cast.
    if (!(u >= -kCoordLimit && u <= kCoordLimit)) return 0.0f;
    // -0.25 becomes 0.75. A tiny negative value can round to exactly 1, and clamping also allows
    // 1, so callers must still limit the texel index they compute from this.
    if (repeat) return u - static_cast<float>(floorToInt(u));
    return u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
}

struct Texel {
    float r, g, b, a;
};

inline Texel texelAt(const Color32* px, int w, int x, int y)
{
    // Pixels are stored row by row. No range check is made here: x and y must already be wrapped
    // or clamped.
    const Color32 c = px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    constexpr float k = 1.0f / 255.0f;
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}

inline Texel sample(const Texture& t, float u, float v, bool bilinear, bool repeat)
{
    // The texture needs at least one texel each way; rasterise checks this before it gets here.
    const int w = t.width(), h = t.height();
    const Color32* px = t.pixels().data();
    u = wrapCoord(u, repeat);
    v = wrapCoord(v, repeat);
    if (!bilinear) {
        // A coordinate of exactly 1 would give index w, one past the row, so it is held at w - 1.
        const int x = std::min(static_cast<int>(u * static_cast<float>(w)), w - 1);
        const int y = std::min(static_cast<int>(v * static_cast<float>(h)), h - 1);
        return texelAt(px, w, x, y);
    }
    // Texel centres lie at half positions, hence the 0.5. With w = 4, u = 0.5 gives fx = 1.5, an
    // even mix of texels 1 and 2. At u = 0, fx is -0.5: repeat mixes texels 3 and 0, while clamp
    // reads texel 0 twice.
    const float fx = u * static_cast<float>(w) - 0.5f, fy = v * static_cast<float>(h) - 0.5f;
    const int x0 = floorToInt(fx), y0 = floorToInt(fy);
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    const int xa = wrapIndex(x0, w, repeat), xb = wrapIndex(x0 + 1, w, repeat);
    const int ya = wrapIndex(y0, h, repeat), yb = wrapIndex(y0 + 1, h, repeat);
    const Texel a = texelAt(px, w, xa, ya), b = texelAt(px, w, xb, ya);
    const Texel c = texelAt(px, w, xa, yb), d = texelAt(px, w, xb, yb);
    auto lerp = [](float p, float q, float s) { return p + (q - p) * s; };
    return {lerp(lerp(a.r, b.r, tx), lerp(c.r, d.r, tx), ty), lerp(lerp(a.g, b.g, tx), lerp(c.g, d.g, tx), ty),
            lerp(lerp(a.b, b.b, tx), lerp(c.b, d.b, tx), ty), lerp(lerp(a.a, b.a, tx), lerp(c.a, d.a, tx), ty)};
}

inline uint8_t toByte(float f)
{
    // The negated test sends NaN to 0 along with the negatives. In between, the value is rounded
    // to nearest: 0.5 gives 127.5 + 0.5 = 128.
    if (!(f > 0.0f)) return 0;
    if (f >= 1.0f) return 255;
    return static_cast<uint8_t>(f * 255.0f + 0.5f);
}

} // namespace

Color Sample(const Texture& texture, Vector2 uv, bool bilinear, bool repeat)
{
    // Gives the same filtering as drawing does, but without tint, scale or offset. The texture
    // must have pixels.
    const Texel t = sample(texture, uv.x, uv.y, bilinear, repeat);
    return {t.r, t.g, t.b, t.a};
}

// ---------------- clearing ----------------

namespace {

// The drawable pixel range: the target, cut by the scissor.
struct Bounds2 {
    int x0, y0, x1, y1; // inclusive min, exclusive max
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

Bounds2 drawable(const Target& target, const std::optional<RectInt>& scissor)
{
    Bounds2 b{0, 0, target.width, target.height};
    if (scissor) {
        // The far edges are added in 64 bits because x + width may exceed int. With a target 100
        // wide, a scissor at x = 90 of width 20 leaves 90 .. 100. A scissor wholly outside leaves
        // min >= max, which empty() reports.
        const int64_t sx1 = static_cast<int64_t>(scissor->x) + scissor->width;
        const int64_t sy1 = static_cast<int64_t>(scissor->y) + scissor->height;
        b.x0 = std::max(b.x0, scissor->x);
        b.y0 = std::max(b.y0, scissor->y);
        b.x1 = static_cast<int>(std::min<int64_t>(b.x1, sx1));
        b.y1 = static_cast<int>(std::min<int64_t>(b.y1, sy1));
    }
    return b;
}

} // namespace

void Clear(Target& target, bool color, Color32 value, bool depth, float depthValue, std::optional<RectInt> scissor)
{
    // Colour and depth are cleared independently, and a buffer the target lacks is passed over.
    // The value replaces what is there without blending.
    const Bounds2 b = drawable(target, scissor);
    if (b.empty()) return;
    for (int y = b.y0; y < b.y1; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(target.width);
        if (color && target.color) std::fill(target.color + row + b.x0, target.color + row + b.x1, value);
        if (depth && target.depth) std::fill(target.depth + row + b.x0, target.depth + row + b.x1, depthValue);
    }
}

// ---------------- triangles ----------------

namespace {

// A vertex ready for rasterising: screen position, depth, 1/w and the attributes (r, g, b, a, u, v),
// the attributes divided by w when interpolated perspective-correct.
struct ScreenVertex {
    float x, y, z, invW;
    std::array<float, 6> attr;
};

constexpr int kAttrs = 6;

struct Plane2 {
    float a, b, c; // value at (x, y) = a * x + b * y + c
    float at(float x, float y) const { return a * x + b * y + c; }
};

// The plane through three values at three screen points.
Plane2 planeOf(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2, float f0, float f1, float f2,
               float invArea)
{
    // Solves for the slopes from the differences to v0. invArea must be 1 / the doubled signed
    // area of the same three vertices in the same order. For points (0,0), (10,0), (0,10) with
    // values 0, 1, 0, a = 1 * 10 / 100 = 0.1, b = 0 and c = 0, so x = 5 reads 0.5.
    const float dx1 = v1.x - v0.x, dy1 = v1.y - v0.y, dx2 = v2.x - v0.x, dy2 = v2.y - v0.y;
    const float df1 = f1 - f0, df2 = f2 - f0;
    const float a = (df1 * dy2 - df2 * dy1) * invArea;
    const float b = (df2 * dx1 - df1 * dx2) * invArea;
    return {a, b, f0 - a * v0.x - b * v0.y};
}

// Takes the direction of an edge of a counter-clockwise triangle: going down in y means the inside
// lies to its right, and a level edge running towards smaller x has the inside at smaller y. Two
// triangles sharing an edge run along it in opposite directions, so just one of them gets true.
inline bool topLeft(float dx, float dy) { return dy < 0.0f || (dy == 0.0f && dx < 0.0f); }

inline void blendPixel(Color32& dst, float r, float g, float b, float a, ShaderBlend blend)
{
    // The incoming colour may lie outside 0 .. 1, as toByte limits the result.
    switch (blend) {
    case ShaderBlend::Opaque:
        dst = {toByte(r), toByte(g), toByte(b), toByte(a)};
        return;
    case ShaderBlend::Alpha: {
        constexpr float k = 1.0f / 255.0f;
        // The colour is weighted by its alpha here, so it must not be multiplied beforehand. Red 1
        // with alpha 0.25 over black gives 0.25, stored as 64. Alpha itself goes through the same
        // formula.
        const float ia = 1.0f - a;
        dst = {toByte(r * a + dst.r * k * ia), toByte(g * a + dst.g * k * ia), toByte(b * a + dst.b * k * ia),
               toByte(a * a + dst.a * k * ia)};
        return;
    }
    case ShaderBlend::Additive: {
        constexpr float k = 1.0f / 255.0f;
        // Sums saturate instead of wrapping: 200 / 255 plus 0.5 is about 1.28 and is stored as
        // 255.
        dst = {toByte(dst.r * k + r * a), toByte(dst.g * k + g * a), toByte(dst.b * k + b * a), toByte(dst.a * k + a * a)};
        return;
    }
    }
}

int rasterise(Target& target, const DrawState& st, ScreenVertex v0, ScreenVertex v1, ScreenVertex v2, bool perspective,
              const Bounds2& clip)
{
    // Twice the signed area. The negated test below drops zero-area triangles and NaN positions,
    // which would otherwise spoil the division for invArea.
    float area = (v1.x - v0.x) * (v2.y - v0.y) - (v2.x - v0.x) * (v1.y - v0.y);
    if (!(std::fabs(area) > 0.0f) || !std::isfinite(area)) return 0;
    // Front faces wind clockwise on screen: a negative area here.
    const bool front = area < 0.0f;
    // Facing must be read before the swap, which makes the area positive for both windings. A cull
    // mode other than Back or Front draws both sides.
    if ((st.cull == CullMode::Back && !front) || (st.cull == CullMode::Front && front)) return 0;
    if (area < 0.0f) {
        // Whole vertices are swapped, so colours and uv move with their positions. The planes and
        // edges below rely on this order and on the positive area.
        std::swap(v1, v2);
        area = -area;
    }
    const float invArea = 1.0f / area;

    const float minXf = std::min({v0.x, v1.x, v2.x}), maxXf = std::max({v0.x, v1.x, v2.x});
    const float minYf = std::min({v0.y, v1.y, v2.y}), maxYf = std::max({v0.y, v1.y, v2.y});
    // The box is cut to the clip range, so a large triangle costs no more than the drawable area.
    // A minimum below -1 is raised to -1, and a maximum beyond the clip lowered to one past it,
    // ahead of the casts: -1e20 has no int value. A triangle from x = 2.3 to 5.6 gives pixels 2 to
    // 5.
    const int bx0 = std::max(clip.x0, static_cast<int>(std::floor(std::max(minXf, -1.0f))));
    const int by0 = std::max(clip.y0, static_cast<int>(std::floor(std::max(minYf, -1.0f))));
    const int bx1 = std::min(clip.x1, static_cast<int>(std::ceil(std::min(maxXf, static_cast<float>(clip.x1) + 1.0f))));
    const int by1 = std::min(clip.y1, static_cast<int>(std::ceil(std::min(maxYf, static_cast<float>(clip.y1) + 1.0f))));
    if (bx0 >= bx1 || by0 >= by1) return 0;

    // Edge functions, positive inside (counter-clockwise after the swap). Each is computed from its lower
    // end point and negated for the other direction, so that two triangles sharing an edge get exactly
    // opposite values there and the top-left rule gives every pixel on it to one of them.
    struct Edge {
        float a, b, c;
        bool inclusive;
    };
    auto edge = [](const ScreenVertex& p, const ScreenVertex& q) {
        // The end points are ordered by x, then by y, so the choice does not depend on which
        // triangle asks.
        const bool flip = q.x < p.x || (q.x == p.x && q.y < p.y);
        const ScreenVertex& s = flip ? q : p;
        const ScreenVertex& t = flip ? p : q;
        const float dx = t.x - s.x, dy = t.y - s.y;
        // c makes the function zero at s. The top-left test takes the edge's own direction from p
        // to q, not the sorted one; with the sorted one, both triangles would claim or both refuse
        // the pixels on a shared edge.
        Edge e{-dy, dx, dy * s.x - dx * s.y, topLeft(q.x - p.x, q.y - p.y)};
        if (flip) e.a = -e.a, e.b = -e.b, e.c = -e.c;
        return e;
    };
    const Edge edges[3] = {edge(v1, v2), edge(v2, v0), edge(v0, v1)};

    // Depth after the division by w, 1/w, and attributes divided by w all vary linearly across the
    // screen, so one plane each is enough.
    const Plane2 zPlane = planeOf(v0, v1, v2, v0.z, v1.z, v2.z, invArea);
    const Plane2 wPlane = planeOf(v0, v1, v2, v0.invW, v1.invW, v2.invW, invArea);
    std::array<Plane2, kAttrs> attr;
    bool flat = true;
    for (int k = 0; k < kAttrs; ++k) {
        attr[static_cast<size_t>(k)] = planeOf(v0, v1, v2, v0.attr[static_cast<size_t>(k)], v1.attr[static_cast<size_t>(k)],
                                                v2.attr[static_cast<size_t>(k)], invArea);
        // Flat means equal colours at all three corners; uv (4 and 5) may still vary.
        if (k < 4 && (v0.attr[static_cast<size_t>(k)] != v1.attr[static_cast<size_t>(k)] ||
                      v0.attr[static_cast<size_t>(k)] != v2.attr[static_cast<size_t>(k)]))
            flat = false;
    }
    // Perspective attributes are divided by w, so equal stored values would still need the
    // per-pixel multiplication; the flat and solid shortcuts are therefore ruled out.
    if (perspective) flat = false;

    const Texture* tex = st.texture;
    // A texture without pixels is drawn as the default texel, which also keeps zero sizes out of
    // the index arithmetic.
    const bool textured = tex && tex->width() > 0 && tex->height() > 0 && !tex->pixels().empty();
    // Point sampling is done in the loop: the texel straight from the pixels.
    const Color32* texels = textured ? tex->pixels().data() : nullptr;
    const int texW = textured ? tex->width() : 0, texH = textured ? tex->height() : 0;
    const float texWf = static_cast<float>(texW), texHf = static_cast<float>(texH);
    const Texel defaultTexel{st.defaultTexel.r, st.defaultTexel.g, st.defaultTexel.b, st.defaultTexel.a};
    // Without a depth buffer, both the test and the write are skipped whatever the state asks for.
    const bool depth = target.depth && (st.depthTest || st.depthWrite);
    // One colour for the whole triangle, written as it is: no per-pixel work beyond coverage.
    const bool solid = !textured && flat && !depth && st.blend == ShaderBlend::Opaque;
    // Worked out for every triangle but used just on the solid path; the corner colours are equal
    // there, so v0 speaks for all three.
    const Color32 solidColor{toByte(defaultTexel.r * v0.attr[0] * st.tint.r), toByte(defaultTexel.g * v0.attr[1] * st.tint.g),
                             toByte(defaultTexel.b * v0.attr[2] * st.tint.b), toByte(defaultTexel.a * v0.attr[3] * st.tint.a)};
    int written = 0;

    for (int y = by0; y < by1; ++y) {
        // Coverage and values are taken at pixel centres.
        const float py = static_cast<float>(y) + 0.5f;
        float base[3];
        int lo = bx0, hi = bx1;
        for (int k = 0; k < 3; ++k) {
            const Edge& e = edges[k];
            base[k] = e.b * py + e.c;
            // The row's pixels inside this edge, with a pixel to spare each side; the exact test decides.
            if (e.a == 0.0f) {
                // A level edge has the same value along the whole row, so a negative one rules the
                // row out. Later edges only raise lo or lower hi, so the range stays empty.
                if (base[k] < 0.0f) lo = hi;
                continue;
            }
            // Solves a * (x + 0.5) + base = 0 for x. With a = 2 and base = -7, cross is 3 and
            // testing starts at pixel 2.
            const float cross = -base[k] / e.a - 0.5f;
            // A nearly level edge can overflow this division; the range is then left wider and the
            // exact test sorts out the pixels.
            if (!std::isfinite(cross)) continue;
            // A positive a means the inside lies to the right, so the edge limits the start of the
            // run; a negative one limits its end.
            if (e.a > 0.0f) lo = std::max(lo, static_cast<int>(std::max(std::floor(cross), static_cast<float>(bx0))) - 1);
            else hi = std::min(hi, static_cast<int>(std::min(std::ceil(cross), static_cast<float>(bx1))) + 2);
        }
        // The spare pixels can stick out of the box. Without this second limit, the loop could
        // write outside the row or the scissor.
        lo = std::max(lo, bx0);
        hi = std::min(hi, bx1);
        if (lo >= hi) continue;
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(target.width);
        float attrBase[kAttrs];
        // The y part of each plane is fixed along a row, so the inner loop adds only the x part.
        for (int k = 0; k < kAttrs; ++k) attrBase[k] = attr[static_cast<size_t>(k)].b * py + attr[static_cast<size_t>(k)].c;
        const float zBase = zPlane.b * py + zPlane.c, wBase = wPlane.b * py + wPlane.c;
        for (int x = lo; x < hi; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float w0 = edges[0].a * px + base[0];
            const float w1 = edges[1].a * px + base[1];
            const float w2 = edges[2].a * px + base[2];
            if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
            // A pixel centre exactly on an edge belongs to this triangle only if that edge is top
            // or left; otherwise blended neighbours would both paint it.
            if ((w0 == 0.0f && !edges[0].inclusive) || (w1 == 0.0f && !edges[1].inclusive) || (w2 == 0.0f && !edges[2].inclusive))
                continue;
            const size_t i = row + static_cast<size_t>(x);
            ++written;
            if (solid) {
                target.color[i] = solidColor;
                continue;
            }
            if (depth) {
                const float z = zPlane.a * px + zBase;
                // Equal depth passes, so drawing the same surface again shows on top. The negated
                // test makes a NaN depth fail. The count is taken back because hidden pixels are
                // not reported as written.
                if (st.depthTest && !(z <= target.depth[i])) {
                    --written;
                    continue;
                }
                // Written before the colour is known, so even a fully transparent pixel leaves its
                // depth when depthWrite is on.
                if (st.depthWrite) target.depth[i] = z;
            }
            float a[kAttrs];
            if (flat) {
                for (int k = 0; k < 4; ++k) a[k] = v0.attr[static_cast<size_t>(k)];
                a[4] = attr[4].a * px + attrBase[4];
                a[5] = attr[5].a * px + attrBase[5];
            } else {
                for (int k = 0; k < kAttrs; ++k) a[k] = attr[static_cast<size_t>(k)].a * px + attrBase[k];
                if (perspective) {
                    // Dividing by the interpolated 1/w restores the true value. Halfway on screen
                    // between u = 0 at w = 1 and u = 1 at w = 4, u/w is 0.125 and 1/w is 0.625, so
                    // u is 0.2 rather than 0.5.
                    const float iw = wPlane.a * px + wBase;
                    const float wv = iw != 0.0f ? 1.0f / iw : 0.0f;
                    for (float& v : a) v *= wv;
                }
            }
            Texel t = defaultTexel;
            if (textured) {
                // x and y of textureST scale, z and w shift: u = 0.5 with scale 2 and offset 0.25
                // gives 1.25, which repeat reads as 0.25. This comes before wrapping, so tiling
                // works.
                const float u = a[4] * st.textureST.x + st.textureST.z;
                const float v = a[5] * st.textureST.y + st.textureST.w;
                if (st.bilinear) {
                    t = sample(*tex, u, v, true, st.repeat);
                } else {
                    // Must pick the same texel as the point branch of sample, including the limit
                    // for a coordinate of 1.
                    const int tx = std::min(static_cast<int>(wrapCoord(u, st.repeat) * texWf), texW - 1);
                    const int ty = std::min(static_cast<int>(wrapCoord(v, st.repeat) * texHf), texH - 1);
                    t = texelAt(texels, texW, tx, ty);
                }
            }
            const float r = t.r * a[0] * st.tint.r, g = t.g * a[1] * st.tint.g, b = t.b * a[2] * st.tint.b;
            const float al = t.a * a[3] * st.tint.a;
            blendPixel(target.color[i], r, g, b, al, st.blend);
        }
    }
    return written;
}

ScreenVertex toScreen(const Vertex& v)
{
    // Positions are taken as pixels, with z used directly as depth. The attributes stay undivided
    // and 1/w is just filled with 1, which fits perspective = false.
    return {v.position.x, v.position.y, v.position.z, 1.0f, {v.color.r, v.color.g, v.color.b, v.color.a, v.uv.x, v.uv.y}};
}

bool validTriangle(std::span<const int> indices, size_t t, size_t count)
{
    // The caller guarantees that t * 3 + 2 is inside the list. Negatives are tested first, since
    // the cast would turn them into huge unsigned numbers.
    for (size_t k = 0; k < 3; ++k) {
        const int i = indices[t * 3 + k];
        if (i < 0 || static_cast<size_t>(i) >= count) return false;
    }
    return true;
}

// Clip-space polygon clipping against z >= -w (near) and z <= w (far).
using ClipPoly = std::array<ClipVertex, 9>;

ClipVertex lerpVertex(const ClipVertex& a, const ClipVertex& b, float t)
{
    // Blending before the division by w is what keeps colour and uv right at the cut; position.w
    // is blended along with them.
    auto l = [t](float p, float q) { return p + (q - p) * t; };
    return {{l(a.position.x, b.position.x), l(a.position.y, b.position.y), l(a.position.z, b.position.z), l(a.position.w, b.position.w)},
            {l(a.color.r, b.color.r), l(a.color.g, b.color.g), l(a.color.b, b.color.b), l(a.color.a, b.color.a)},
            {l(a.uv.x, b.uv.x), l(a.uv.y, b.uv.y)}};
}

int clipAgainst(const ClipPoly& in, int n, ClipPoly& out, float sign)
{
    // Inside when w + sign * z >= 0 (sign 1: near, -1: far).
    int m = 0;
    // Walks the edges in order, keeping inside corners and adding a point at each crossing, so
    // winding is preserved. One corner outside turns a triangle into 4 points, two leave 3, and
    // all three leave 0. `in` and `out` must be different arrays, as `out` is filled while `in` is
    // still read.
    for (int i = 0; i < n; ++i) {
        const ClipVertex& a = in[static_cast<size_t>(i)];
        const ClipVertex& b = in[static_cast<size_t>((i + 1) % n)];
        const float da = a.position.w + sign * a.position.z, db = b.position.w + sign * b.position.z;
        if (da >= 0.0f && m < 9) out[static_cast<size_t>(m++)] = a;
        // The distances have different signs here, so da - db is not 0. With da = 1 and db = -3,
        // the cut is at t = 0.25.
        if ((da >= 0.0f) != (db >= 0.0f) && m < 9) out[static_cast<size_t>(m++)] = lerpVertex(a, b, da / (da - db));
    }
    return m;
}

} // namespace

int DrawTriangles(Target& target, const DrawState& state, std::span<const Vertex> vertices, std::span<const int> indices)
{
    if (!target.color || target.width <= 0 || target.height <= 0) return 0;
    const Bounds2 clip = drawable(target, state.scissor);
    if (clip.empty()) return 0;
    int written = 0;
    // One or two leftover indices at the end are ignored, and a triangle with a bad index is
    // skipped without stopping the others. Overlapping triangles count a pixel once for each
    // write.
    for (size_t t = 0; t * 3 + 2 < indices.size(); ++t) {
        if (!validTriangle(indices, t, vertices.size())) continue;
        written += rasterise(target, state, toScreen(vertices[static_cast<size_t>(indices[t * 3])]),
                             toScreen(vertices[static_cast<size_t>(indices[t * 3 + 1])]),
                             toScreen(vertices[static_cast<size_t>(indices[t * 3 + 2])]), false, clip);
    }
    return written;
}

int DrawTrianglesClip(Target& target, const DrawState& state, std::span<const ClipVertex> vertices,
                      std::span<const int> indices, const Rect& viewport)
{
    if (!target.color || target.width <= 0 || target.height <= 0) return 0;
    // The viewport only places and scales the picture; what cuts it at the sides is the target and
    // the scissor.
    const Bounds2 clip = drawable(target, state.scissor);
    if (clip.empty()) return 0;
    auto project = [&](const ClipVertex& c) {
        // Needs w > 0, which the usable test ensures. With x / w = 0.5 and a viewport from 0 of
        // width 200, x lands at 150. Depth runs from 0 at the near plane to 1 at the far plane.
        const float iw = 1.0f / c.position.w;
        ScreenVertex s;
        s.x = viewport.x + (c.position.x * iw * 0.5f + 0.5f) * viewport.width;
        s.y = viewport.y + (c.position.y * iw * 0.5f + 0.5f) * viewport.height;
        s.z = c.position.z * iw * 0.5f + 0.5f;
        s.invW = iw;
        s.attr = {c.color.r * iw, c.color.g * iw, c.color.b * iw, c.color.a * iw, c.uv.x * iw, c.uv.y * iw};
        return s;
    };
    int written = 0;
    ClipPoly a, b;
    for (size_t t = 0; t * 3 + 2 < indices.size(); ++t) {
        if (!validTriangle(indices, t, vertices.size())) continue;
        for (size_t k = 0; k < 3; ++k) a[k] = vertices[static_cast<size_t>(indices[t * 3 + k])];
        int n = clipAgainst(a, 3, b, 1.0f);
        // The second cut goes back into a, so the finished polygon is always read from there.
        n = clipAgainst(b, n, a, -1.0f);
        if (n < 3) continue;
        bool usable = true;
        // Passing both planes means w is at least 0, but 0 itself can remain and project divides
        // by it. One such corner drops the whole triangle.
        for (int k = 0; k < n; ++k) usable &= a[static_cast<size_t>(k)].position.w > 1e-6f;
        if (!usable) continue;
        const ScreenVertex first = project(a[0]);
        // The clipped polygon is convex, so a fan from its first corner covers it: 4 points give
        // (0, 1, 2) and (0, 2, 3). The shared diagonal is projected to identical values both
        // times, so its pixels are painted once.
        for (int k = 1; k + 1 < n; ++k)
            written += rasterise(target, state, first, project(a[static_cast<size_t>(k)]),
                                 project(a[static_cast<size_t>(k + 1)]), true, clip);
    }
    return written;
}

} // namespace engine::raster
