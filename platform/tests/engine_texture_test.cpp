/*
 * Covers pixel storage and what fills it: image encoding and decoding, copies from the active
 * render target, camera clears, and also the layer name table. Pixels are addressed from the lower
 * left, and the image tests rely on a pattern that encodes each pixel's position, so a flipped or
 * shifted row shows up as a wrong colour. The active target, settings and layer names are shared
 * state, which the tests using them reset before they end.
 */
#include "engine_fixture.h"

#include "platform/engine/camera.h"
#include "platform/engine/layers.h"
#include "platform/engine/settings.h"
#include "platform/engine/texture.h"

using namespace engine;
using namespace enginetest;

namespace {
// Red is x * 40 and green y * 40, so pixel (2, 1) is 80, 40, 7, 253. Coordinates up to 6 keep the
// products within a byte; larger ones would wrap and repeat colours.
Texture2D gradient(int w, int h)
{
    Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.SetPixel32(x, y, Color32{static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 40), 7, static_cast<uint8_t>(255 - x)});
    return t;
}
} // namespace

TEST_F(EngineTest, PngRoundTripKeepsEveryPixelAndTheBottomRowFirst)
{
    Texture2D t = gradient(5, 3);
    const auto png = t.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    // Starts at another size, so LoadImage has to resize the texture as well as fill it.
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.width(), 5);
    EXPECT_EQ(back.height(), 3);
    EXPECT_EQ(back.pixels(), t.pixels());

    // Rows in the file run top to bottom: the first decoded row of the file is our top row (y = 2).
    int w = 0, h = 0;
    std::vector<Color32> raw;
    ASSERT_TRUE(DecodeImage(png, w, h, raw));
    EXPECT_EQ(raw[0].g, 0) << "index 0 is the lower left pixel";
    // Index 2 * w is the first pixel of row 2, whose green is 2 * 40 = 80. DecodeImage therefore
    // hands rows over bottom first, already turned round from the file's order.
    EXPECT_EQ(raw[static_cast<size_t>(2 * w)].g, 80);
}

TEST_F(EngineTest, JpegRoundTripIsCloseAndOpaque)
{
    Texture2D t(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) t.SetPixel32(x, y, y < 8 ? Color32{200, 30, 30, 10} : Color32{20, 20, 220, 10});
    const auto jpg = t.EncodeToJPG(95);
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(jpg));
    // Both samples lie well inside their half, away from the edge at y = 8 where lossy coding
    // blends the colours. JPEG stores no alpha, so the 10 written above comes back as 255.
    const Color32 low = back.GetPixel32(3, 2), high = back.GetPixel32(3, 13);
    EXPECT_NEAR(low.r, 200, 12);
    EXPECT_NEAR(high.b, 220, 12);
    EXPECT_EQ(low.a, 255);
}

TEST_F(EngineTest, UndecodableImagesLeaveTheTextureAsItWas)
{
    Texture2D t = gradient(4, 4);
    const auto before = t.pixels();
    auto png = t.EncodeToPNG();
    // The third entry is a valid PNG cut to half its length, so it starts correctly and fails only
    // further on. The texture may therefore be changed only once the whole image has decoded.
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {1, 2, 3, 4},
        std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)),
        {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10},
    };
    for (const auto& bytes : bad) {
        EXPECT_FALSE(t.LoadImage(bytes)) << bytes.size();
        EXPECT_EQ(t.pixels(), before);
    }
    png[png.size() / 2] ^= 0x55; // a flipped bit inside the image data
    Texture2D other(2, 2);
    other.LoadImage(png); // may or may not decode; must not crash
}

TEST_F(EngineTest, ReadPixelsCopiesTheActiveTargetClipped)
{
    RenderTexture* rt = RenderTexture::GetTemporary(8, 8);
    rt->Clear(Color{1, 0, 0, 1});
    rt->SetPixel32(7, 7, Color32{0, 255, 0, 255});
    RenderTexture::setActive(rt);
    Texture2D dest(4, 4);
    // The rectangle covers source pixels 6 to 9, but the target ends at 7. Only a 2x2 corner is
    // copied, which puts source (7, 7) at destination (1, 1).
    dest.ReadPixels(Rect{6, 6, 4, 4}, 0, 0); // reaches past the source edge
    EXPECT_EQ(dest.GetPixel32(1, 1), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(dest.GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(dest.GetPixel32(3, 3), (Color32{0, 0, 0, 0})) << "outside the source: untouched";
    // The target is taken out of use as the active one before it goes back to the pool.
    RenderTexture::setActive(nullptr);
    RenderTexture::ReleaseTemporary(rt);
    EXPECT_EQ(RenderTexture::GetTemporary(8, 8), rt) << "a released target is reused";
    RenderTexture::ReleaseTemporary(rt);
}

TEST_F(EngineTest, CameraRenderClearsItsTargetByItsFlags)
{
    RenderTexture target(4, 2);
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->setTargetTexture(&target);
    EXPECT_EQ(cam->pixelWidth(), 4);
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color{0, 0, 1, 1};
    cam->Render();
    EXPECT_EQ(target.GetPixel32(3, 1), (Color32{0, 0, 255, 255}));
    cam->backgroundColor = Color{1, 1, 1, 1};
    // With Depth the colour pixels stay as they are, so the blue of the first render remains
    // although the background is now white.
    cam->clearFlags = CameraClearFlags::Depth;
    cam->Render();
    EXPECT_EQ(target.GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
}

TEST_F(EngineTest, LayerNamesFromTheEngineTheContentAndSettings)
{
    std::string error;
    ASSERT_TRUE(Settings::LoadText(R"({"layers": {"11": "Fish", "3": "Nope"}})", error));
    // Reset builds the names anew, so it has to follow the load for "Fish" to appear.
    LayerMask::Reset();
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Unit"), 10);
    EXPECT_EQ(LayerMask::NameToLayer("Fish"), 11);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1) << "the engine's own slots are not renamed";
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // A name without a layer adds no bit: Default gives 1 and UI gives 32, so the mask is 33.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "missing"}), 1 | (1 << 5));
    EXPECT_FALSE(LayerMask::SetLayerName(5, "x"));
    // Settings are cleared first, otherwise the Reset below would take "Fish" up again for later
    // tests.
    Settings::Clear();
    LayerMask::Reset();
}
