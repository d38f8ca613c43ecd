#pragma once
// The software rasteriser: triangles into a pixel buffer (bottom row first), with barycentric colour and
// UV, point or bilinear sampling, repeat or clamp wrapping, opaque / source-alpha / additive blending, a
// scissor rectangle and an optional depth buffer (less-or-equal test). Pixel centres sit at (x + 0.5,
// y + 0.5); edges follow a top-left rule, so triangles sharing an edge cover each pixel once.
#include "platform/engine/math/math.h"
#include "platform/engine/render/shader.h"

#include <optional>
#include <span>
#include <vector>

namespace engine {

class Texture;
class RenderTexture;
class Material;
class MaterialPropertyBlock;

namespace raster {

// Where triangles land: colour pixels and, when depth-tested, one depth value per pixel.
struct Target {
    Color32* color = nullptr;
    float* depth = nullptr; // null: no depth buffer
    int width = 0;
    int height = 0;

    // The render texture's pixels, and its depth buffer when it has one (depth > 0) or `withDepth`.
    static Target Of(RenderTexture& texture, bool withDepth = false);
    // Any texture's pixels, no depth.
    static Target Of(Texture& texture);
};

struct DrawState {
    const Texture* texture = nullptr; // null: every texel is `defaultTexel`
    Color defaultTexel = Color::white();
    bool bilinear = false;
    bool repeat = false;           // wrap mode: repeat, else clamp
    Vector4 textureST{1, 1, 0, 0}; // uv * (x, y) + (z, w)
    Color tint = Color::white();   // multiplies every vertex colour
    ShaderBlend blend = ShaderBlend::Alpha;
    std::optional<RectInt> scissor; // pixels; drawing stays inside
    bool depthTest = false;
    bool depthWrite = false;
    CullMode cull = CullMode::Off; // front faces wind clockwise on screen

    // Sampling and wrapping as the texture asks for (point filter: point; repeat wrap: repeat).
    void UseTexture(const Texture* t);
    // Texture, its offset and scale, tint ("_Color", else "_TintColor", else white), blend and depth
    // switches and culling of a material (or of `shader` in place of the material's), with the block over
    // it. A shader the rasteriser has no drawing for draws as texture x vertex colour with alpha blending;
    // its name is logged once.
    static DrawState FromMaterial(const Material* material, const MaterialPropertyBlock* block = nullptr,
                                  const Shader* shader = nullptr);
};

// Screen-space vertex: x, y in pixels from the lower left; z the depth 0 (near) .. 1 (far).
struct Vertex {
    Vector3 position;
    Color color = Color::white();
    Vector2 uv;
};

// Clip-space vertex (a projection times a view times the model point).
struct ClipVertex {
    Vector4 position;
    Color color = Color::white();
    Vector2 uv;
};

// Fills the colour (inside the scissor, when given) and/or the depth buffer.
void Clear(Target& target, bool color, Color32 value, bool depth = false, float depthValue = 1.0f,
           std::optional<RectInt> scissor = std::nullopt);

// Draws `indices.size() / 3` triangles; indices outside the vertex list skip their triangle. Returns the
// number of pixels written.
int DrawTriangles(Target& target, const DrawState& state, std::span<const Vertex> vertices, std::span<const int> indices);

// The same for clip-space vertices: clipped to the near and far planes, mapped into `viewport` (pixels),
// colour and UV interpolated perspective-correct.
int DrawTrianglesClip(Target& target, const DrawState& state, std::span<const ClipVertex> vertices,
                      std::span<const int> indices, const Rect& viewport);

// The colour of a texture at uv (0..1 across), point or bilinear, repeat or clamp.
Color Sample(const Texture& texture, Vector2 uv, bool bilinear, bool repeat);

} // namespace raster
} // namespace engine
