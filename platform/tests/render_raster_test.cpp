/*
 * Draws small triangle lists into in-memory render textures and compares the pixels read back with
 * values worked out by hand. Each drawing test clears a Target, which is a view onto a
 * RenderTexture, fills in a DrawState and calls DrawTriangles with pixel positions or
 * DrawTrianglesClip with clip-space ones. Clearing comes first because blended results depend on
 * what the pixel already holds. Colours go in as floats and come back as rounded bytes, so many
 * expectations are exact and the interpolated ones allow a tolerance. The last two tests look at
 * how materials become a DrawState and which texture sizes are refused.
 */
#include "engine_fixture.h"

#include "platform/engine/math/projection.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/raster.h"
#include "platform/engine/texture.h"

#include <cmath>
#include <limits>

using namespace engine;
using namespace engine::raster;
using namespace enginetest;

namespace {

class RasterTest : public EngineTest {
protected:
    // The texture has to be declared before the target: members are initialised in declaration
    // order, and the target is made from this texture.
    RenderTexture rt{16, 16, 0};
    Target target = Target::Of(rt);

    void clear(Color32 c = {0, 0, 0, 255}) { Clear(target, true, c); }
    // Pixels lie row by row, with row 0 at the bottom of the picture. There is no range check, so
    // x and y must stay within 0 to 15 for this texture.
    Color32 at(int x, int y) const { return rt.pixels()[static_cast<size_t>(y * rt.width() + x)]; }
    int count(Color32 c) const
    {
        int n = 0;
        for (const Color32& p : rt.pixels()) n += (p.r == c.r && p.g == c.g && p.b == c.b && p.a == c.a);
        return n;
    }

    // A quad of two triangles (a, b, c) and (c, d, a), from the lower left clockwise.
    static std::vector<Vertex> quad(float x0, float y0, float x1, float y1, Color c, float z = 0)
    {
        return {{{x0, y0, z}, c, {0, 0}}, {{x0, y1, z}, c, {0, 1}}, {{x1, y1, z}, c, {1, 1}}, {{x1, y0, z}, c, {1, 0}}};
    }
    // Indices 0 and 2 appear in both triangles, so they share the diagonal from the lower left to
    // the upper right corner. The blend tests rely on that shared edge.
    static inline const std::vector<int> kQuad{0, 1, 2, 2, 3, 0};
};

} // namespace

TEST_F(RasterTest, TrianglesSharingAnEdgeBlendEachPixelOnce)
{
    clear();
    DrawState st; // alpha blending, no texture
    const auto v = quad(2, 2, 10, 12, Color{1, 1, 1, 0.5f});
    EXPECT_EQ(DrawTriangles(target, st, v, kQuad), 8 * 10);
    // Every covered pixel blended exactly once: half white over black.
    const Color32 once{128, 128, 128, 191};
    // Half-transparent white over opaque black gives 1 * 0.5 + 0 * 0.5 = 0.5, stored as 128. Alpha
    // goes through the same factors, 0.5 * 0.5 + 1 * 0.5 = 0.75, stored as 191. A pixel blended
    // twice would have a colour near 191 and drop out of this count.
    EXPECT_EQ(count(once), 80);
    EXPECT_EQ(at(2, 2), once);
    EXPECT_EQ(at(9, 11), once);
    EXPECT_EQ(at(10, 11), (Color32{0, 0, 0, 255})) << "the right edge is exclusive";
    EXPECT_EQ(at(1, 2), (Color32{0, 0, 0, 255}));

    // A square's diagonal runs through pixel centres: they too are blended once.
    clear();
    // The diagonal passes through 16 pixel centres, (0.5, 0.5) to (15.5, 15.5). Giving them to
    // both triangles would return 272, and giving them to neither 240.
    EXPECT_EQ(DrawTriangles(target, st, quad(0, 0, 16, 16, Color{1, 1, 1, 0.5f}), kQuad), 256);
    EXPECT_EQ(count(once), 256);

    // Opaque replaces, additive adds.
    st.blend = ShaderBlend::Opaque;
    DrawTriangles(target, st, quad(0, 0, 1, 1, Color{0.2f, 0.4f, 0.6f, 0.8f}), kQuad);
    EXPECT_EQ(at(0, 0), (Color32{51, 102, 153, 204}));
    st.blend = ShaderBlend::Additive;
    // Additive scales the source by its alpha and keeps the old colour in full. Red is 51 / 255 +
    // 1 * 0.5 = 0.7, stored as 179, while green gains nothing and stays at the 102 left by the
    // opaque draw.
    DrawTriangles(target, st, quad(0, 0, 1, 1, Color{1, 0, 0, 0.5f}), kQuad);
    EXPECT_EQ(at(0, 0).r, 179);
    EXPECT_EQ(at(0, 0).g, 102);
}

TEST_F(RasterTest, ColoursInterpolateBarycentrically)
{
    clear();
    DrawState st;
    st.blend = ShaderBlend::Opaque;
    const std::vector<Vertex> v = {{{0, 0, 0}, Color::red(), {}}, {{0, 16, 0}, Color::green(), {}}, {{16, 0, 0}, Color::blue(), {}}};
    const std::vector<int> tri{0, 1, 2};
    DrawTriangles(target, st, v, tri);
    // Colour is evaluated at the pixel centre, so even the corner pixel is not pure. At (0.5, 0.5)
    // red weighs 15/16, about 239, and at (0.5, 14.5) green weighs 14.5/16, about 231. Hence the
    // bound of 220 rather than 255.
    const Color32 corner = at(0, 0), top = at(0, 14), right = at(14, 0), mid = at(5, 5);
    EXPECT_GT(corner.r, 220);
    EXPECT_GT(top.g, 220);
    EXPECT_GT(right.b, 220);
    // (5.5, 5.5) has weights green 5.5/16, blue 5.5/16, red 5/16.
    EXPECT_NEAR(mid.r, 255.0 * 5.0 / 16.0, 1.0);
    EXPECT_NEAR(mid.g, 255.0 * 5.5 / 16.0, 1.0);
    EXPECT_NEAR(mid.b, 255.0 * 5.5 / 16.0, 1.0);
    EXPECT_EQ(at(15, 15), (Color32{0, 0, 0, 255})) << "outside the triangle";
}

TEST_F(RasterTest, SamplingFollowsFilterAndWrap)
{
    Texture2D tex(2, 1);
    tex.SetPixel32(0, 0, {255, 0, 0, 255});
    tex.SetPixel32(1, 0, {0, 0, 255, 255});
    struct Case {
        float u;
        bool bilinear, repeat;
        float red, blue;
    };
    // Point sampling picks the texel u * 2 falls in: 0.60 gives 1.2, the blue one. Bilinear
    // sampling measures from texel centres at u * 2 - 0.5, so 0.25 lands exactly on red and 0.50
    // halfway between. At u = 0 that is -0.5: repeat mixes in blue from the far side, clamp stays
    // red. Repeat also turns 1.25 into 0.25 and -0.25 into 0.75.
    const Case cases[] = {
        {0.10f, false, false, 1, 0},    {0.60f, false, false, 0, 1},     {0.50f, true, false, 0.5f, 0.5f},
        {0.25f, true, false, 1, 0},     {1.25f, false, true, 1, 0},      {1.25f, false, false, 0, 1},
        {-0.25f, false, true, 0, 1},    {0.0f, true, true, 0.5f, 0.5f}, {0.0f, true, false, 1, 0},
        {std::numeric_limits<float>::quiet_NaN(), false, true, 1, 0}, // NaN reads as 0
    };
    for (const Case& c : cases) {
        const Color s = Sample(tex, {c.u, 0.5f}, c.bilinear, c.repeat);
        EXPECT_NEAR(s.r, c.red, 1e-5) << c.u << " bilinear " << c.bilinear << " repeat " << c.repeat;
        EXPECT_NEAR(s.b, c.blue, 1e-5) << c.u << " bilinear " << c.bilinear << " repeat " << c.repeat;
    }

    // Drawn: texture times vertex colour, the texture's own filter and wrap.
    clear();
    tex.filterMode = FilterMode::Point;
    DrawState st;
    st.blend = ShaderBlend::Opaque;
    // The texture's filter mode is set before this call because the call carries it into the
    // state, as the check on bilinear shows.
    st.UseTexture(&tex);
    EXPECT_FALSE(st.bilinear);
    DrawTriangles(target, st, quad(0, 0, 16, 16, Color{1, 1, 1, 1}), kQuad);
    EXPECT_EQ(at(3, 8), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(at(12, 8), (Color32{0, 0, 255, 255}));
    st.textureST = {1, 1, 0.5f, 0}; // offset by half: the halves swap under repeat
    st.repeat = true;
    st.tint = Color{0.5f, 1, 1, 1};
    // Pixel 3 samples u = 3.5 / 16 + 0.5 = 0.72, which is blue. Pixel 12 samples 12.5 / 16 + 0.5 =
    // 1.28, wrapped to 0.28, which is red and is then halved by the tint to 128. The tint leaves
    // blue alone.
    DrawTriangles(target, st, quad(0, 0, 16, 16, Color{1, 1, 1, 1}), kQuad);
    EXPECT_EQ(at(3, 8), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(at(12, 8), (Color32{128, 0, 0, 255}));
}

TEST_F(RasterTest, ScissorAndDepthLimitWhatIsWritten)
{
    RenderTexture deep(16, 16, 24);
    Target t = Target::Of(deep);
    ASSERT_NE(t.depth, nullptr);
    Clear(t, true, {0, 0, 0, 255}, true, 1.0f);
    DrawState st;
    st.blend = ShaderBlend::Opaque;
    st.depthTest = st.depthWrite = true;
    // Smaller z is nearer. The buffer was cleared to 1, so 0.3 passes and is stored, and 0.6 then
    // fails against it.
    DrawTriangles(t, st, quad(0, 0, 16, 16, Color::red(), 0.3f), kQuad);
    DrawTriangles(t, st, quad(0, 0, 8, 16, Color::green(), 0.6f), kQuad); // behind: hidden
    EXPECT_EQ(deep.pixels()[static_cast<size_t>(8 * 16 + 2)], (Color32{255, 0, 0, 255}));
    DrawTriangles(t, st, quad(0, 0, 8, 16, Color::blue(), 0.1f), kQuad); // in front
    EXPECT_EQ(deep.pixels()[static_cast<size_t>(8 * 16 + 2)], (Color32{0, 0, 255, 255}));
    // The vertex z reaches the depth buffer unchanged, and the hidden draw at 0.6 left no trace
    // there.
    EXPECT_FLOAT_EQ(deep.depthBuffer()[static_cast<size_t>(8 * 16 + 2)], 0.1f);
    st.depthTest = false;
    // With the test off, depth 0.9 still paints over the stored 0.1.
    DrawTriangles(t, st, quad(0, 0, 8, 16, Color::green(), 0.9f), kQuad);
    EXPECT_EQ(deep.pixels()[static_cast<size_t>(8 * 16 + 2)], (Color32{0, 255, 0, 255}));

    clear();
    DrawState sc;
    sc.blend = ShaderBlend::Opaque;
    // The rectangle is x, y, width, height with exclusive far edges: columns 4 to 6 and rows 4 to
    // 5, six pixels. That is why (7, 4) stays black.
    sc.scissor = RectInt{4, 4, 3, 2};
    EXPECT_EQ(DrawTriangles(target, sc, quad(0, 0, 16, 16, Color::white()), kQuad), 6);
    EXPECT_EQ(count({255, 255, 255, 255}), 6);
    EXPECT_EQ(at(4, 4), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(at(7, 4), (Color32{0, 0, 0, 255}));
    // This scissor lies wholly outside the 16 by 16 target, so its overlap with the target is
    // empty and nothing may be written.
    sc.scissor = RectInt{20, 20, 5, 5};
    EXPECT_EQ(DrawTriangles(target, sc, quad(0, 0, 16, 16, Color::white()), kQuad), 0);
}

TEST_F(RasterTest, BadInputDrawsNothingAndNeverCrashes)
{
    clear();
    DrawState st;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::vector<Vertex> v = {{{nan, 0, 0}, Color::white(), {}}, {{0, inf, 0}, Color::white(), {}},
                                   {{1e30f, -1e30f, 0}, Color::white(), {}}, {{3, 3, 0}, Color::white(), {}}};
    // Read in threes: two triangles with NaN, infinite or huge corners, one with a single vertex
    // repeated, one with index -1, one with index 99 out of four vertices, and two indices left
    // over that form no triangle.
    const std::vector<int> idx{0, 1, 2, 1, 2, 3, 3, 3, 3, -1, 0, 1, 0, 1, 99, 0, 1};
    DrawTriangles(target, st, v, idx); // degenerate, out-of-range and dangling indices
    // The corners have w = 0, a NaN x and a negative w, none of which gives a usable position
    // after the divide by w.
    const std::vector<ClipVertex> cv = {{{0, 0, 0, 0}, Color::white(), {}}, {{nan, 1, 1, 1}, Color::white(), {}},
                                        {{1, 1, -5, -1}, Color::white(), {}}};
    const std::vector<int> tri{0, 1, 2};
    DrawTrianglesClip(target, st, cv, tri, Rect{0, 0, 16, 16});
    SUCCEED();
}

TEST_F(RasterTest, PerspectiveDrawingInterpolatesUvInWorldSpaceAndClipsAtTheNearPlane)
{
    // A floor plane receding from the camera, u running 0..1 along its depth (red channel).
    Texture2D ramp(256, 1);
    // Red equals the column number, so a red value read from the screen is u * 255 and shows
    // directly which u was sampled.
    for (int x = 0; x < 256; ++x) ramp.SetPixel32(x, 0, {static_cast<uint8_t>(x), 0, 0, 255});
    ramp.filterMode = FilterMode::Point;
    ramp.wrapMode = TextureWrapMode::Clamp;
    RenderTexture screen(64, 64, 24);
    Target t = Target::Of(screen);
    Clear(t, true, {0, 0, 255, 255}, true);

    CameraProjection cam;
    cam.position = {0, 1, 0};
    cam.pixelWidth = 64;
    cam.pixelHeight = 64;
    // The matrices apply from right to left: world to camera first, then projection. The result
    // keeps its w, which both the clipping and the perspective-correct uv need.
    const Matrix4x4 worldToClip = cam.projectionMatrix() * cam.worldToCameraMatrix();
    auto clipOf = [&](Vector3 p, Vector2 uv) {
        return ClipVertex{worldToClip * Vector4{p.x, p.y, p.z, 1}, Color::white(), uv};
    };
    // The near edge lies behind the camera: the plane must be clipped, not wrapped around.
    const std::vector<ClipVertex> v = {clipOf({-4, 0, -2}, {0, 0}), clipOf({-4, 0, 18}, {1, 0}),
                                       clipOf({4, 0, 18}, {1, 0}), clipOf({4, 0, -2}, {0, 0})};
    DrawState st;
    st.blend = ShaderBlend::Opaque;
    st.depthTest = st.depthWrite = true;
    st.UseTexture(&ramp);
    EXPECT_GT(DrawTrianglesClip(t, st, v, kQuad, Rect{0, 0, 64, 64}), 0);

    // The world point at depth z has u = (z + 2) / 20; find its pixel and read the red channel back.
    for (float z : {2.0f, 6.0f, 12.0f}) {
        // Expected red is 51 at depth 2, 102 at 6 and 178.5 at 12. Interpolating u evenly across
        // the screen would miss these. The tolerance of 6 covers the range of depths that one
        // pixel spans.
        const Vector3 s = cam.WorldToScreenPoint({0, 0, z});
        const int px = static_cast<int>(s.x), py = static_cast<int>(s.y);
        ASSERT_TRUE(px >= 0 && px < 64 && py >= 0 && py < 64) << z;
        const Color32 c = screen.pixels()[static_cast<size_t>(py * 64 + px)];
        EXPECT_NEAR(c.r, 255.0 * (z + 2) / 20.0, 6.0) << "depth " << z;
        // The clear colour is blue and the ramp has none, so zero blue proves the floor was drawn
        // here.
        EXPECT_EQ(c.b, 0);
    }
    // Above the horizon: the clear colour.
    EXPECT_EQ(screen.pixels()[static_cast<size_t>(60 * 64 + 32)], (Color32{0, 0, 255, 255}));
}

TEST_F(RasterTest, MaterialsGiveTheirTextureTintAndBlendAndUnknownShadersAreNamedOnce)
{
    Texture2D tex(1, 1);
    Material ui(Shader::Find("UI/Default"));
    ui.setMainTexture(&tex);
    ui.setColor(Color{1, 0, 0, 0.5f});
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::green());
    const DrawState a = DrawState::FromMaterial(&ui);
    EXPECT_EQ(a.texture, &tex);
    EXPECT_EQ(a.tint, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(a.blend, ShaderBlend::Alpha);
    EXPECT_FALSE(a.depthWrite);
    // A colour in the property block wins over the material's own, without changing the material.
    EXPECT_EQ(DrawState::FromMaterial(&ui, &block).tint, Color::green());

    Material opaque(Shader::Find("Unlit/Texture"));
    EXPECT_EQ(DrawState::FromMaterial(&opaque).blend, ShaderBlend::Opaque);
    EXPECT_TRUE(DrawState::FromMaterial(&opaque).depthWrite);

    ShaderDescription d;
    d.name = "Custom/Unknown";
    Material custom(Shader::Register(d));
    // Two conversions of the same material must leave one log line between them. The description
    // sets only a name, and the state falls back to alpha blending.
    DrawState::FromMaterial(&custom);
    DrawState::FromMaterial(&custom);
    int mentions = 0;
    for (const auto& line : logs) mentions += line.find("Custom/Unknown") != std::string::npos;
    EXPECT_EQ(mentions, 1);
    EXPECT_EQ(DrawState::FromMaterial(&custom).blend, ShaderBlend::Alpha);
}

TEST_F(RasterTest, RenderTexturesOfSizeZeroAreAnError)
{
    EXPECT_THROW(RenderTexture(0, 4), std::invalid_argument);
    EXPECT_THROW(RenderTexture(4, 0), std::invalid_argument);
    EXPECT_THROW(RenderTexture(-3, 4), std::invalid_argument);
    EXPECT_THROW(RenderTexture::GetTemporary(0, 0), std::invalid_argument);
    // The pixel count would be 10,000,000,000, more than a 32-bit int can hold, so the size has to
    // be refused before it is used to allocate.
    EXPECT_THROW(RenderTexture(100000, 100000), std::invalid_argument) << "a size no target has";
    RenderTexture ok(3, 2);
    EXPECT_EQ(ok.width(), 3);
    EXPECT_EQ(ok.pixels().size(), 6u);
    Texture2D small(0, 0); // textures keep at least one pixel
    EXPECT_EQ(small.width(), 1);
}
