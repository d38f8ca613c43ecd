// Canvas drawing: pixels of drawn frames (colours, textures, group alpha, rect and stencil masks, the draw
// order, camera canvases), cull events, and frame captures.
#include "ui_fixture.h"

#include "platform/engine/camera.h"
#include "platform/engine/render/material.h"
#include "platform/engine/ui/canvas_draw.h"
#include "platform/engine/ui/frame_capture.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/text.h"

#include <filesystem>

namespace enginetest {
namespace {

using namespace engine;
using namespace engine::ui;

// Builds coloured rectangles on the fixture's canvas, lets Engine::Step() draw a frame and reads
// single pixels back from the screen buffer. On the overlay canvas positions are pixels and box()
// places its image by the centre, so a 100-wide box at 100 covers 50 to 150. A change to the scene
// shows in the buffer after the next step, not before.
class DrawTest : public UITest {
protected:
    Image* box(const std::string& name, Vector2 at, Vector2 size, Color c, Transform* parent = nullptr)
    {
        RectTransform* rt = ui(name, size, parent);
        rt->setPosition({at.x, at.y, 0});
        auto* img = rt->gameObject()->AddComponent<Image>();
        img->setColor(c);
        return img;
    }
    static Color32 px(int x, int y) { return RenderTexture::screenBuffer().GetPixel32(x, y); }
};

TEST_F(DrawTest, ImagesDrawInOrderWithTheirColourTextureAndGroupAlpha)
{
    box("Red", {100, 100}, {100, 100}, Color::red());
    // Red covers x from 50 to 150 and blue from 100 to 200, so the pixel at 120 lies in both.
    Image* blue = box("Blue", {150, 100}, {100, 100}, Color::blue()); // the later sibling draws over
    RectTransform* faded = ui("Faded", {100, 100});
    faded->setPosition({400, 400, 0});
    faded->gameObject()->AddComponent<CanvasGroup>()->setAlpha(0.5f);
    box("Green", {400, 400}, {100, 100}, Color::green(), faded);
    Image* textured = box("Textured", {700, 300}, {64, 64}, Color::white());
    textured->setSprite(Sprite::Create(gradientTexture(64, 64), {0, 0, 64, 64}));
    Engine::Step();

    EXPECT_EQ(px(60, 60), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(px(120, 100), (Color32{0, 0, 255, 255})) << "the overlap shows the later one";
    EXPECT_EQ(px(300, 300), (Color32{0, 0, 0, 255})) << "nothing drew there: black";
    // 0.5 * 255 = 127.5, which rounds up to 128.
    const Color32 g = px(400, 400);
    EXPECT_EQ(g.g, 128) << "half the group's alpha over black";
    EXPECT_EQ(g.r, 0);
    // The image's lower left corner is at (668, 268) and its 64 units show 64 texels, one pixel
    // each, so the offset within the image is the texel.
    const Color32 t = px(700 - 32 + 10, 300 - 32 + 20); // texel (10, 20) of the gradient
    EXPECT_NEAR(t.r, 10, 1);
    EXPECT_NEAR(t.g, 20, 1);
    // Red, blue, green and the textured image; the faded parent has a group but no graphic and
    // does not count.
    EXPECT_EQ(CanvasDrawing::drawnThisFrame(), 4);

    blue->setEnabled(false);
    Engine::Step();
    EXPECT_EQ(px(120, 100), (Color32{255, 0, 0, 255}));
}

TEST_F(DrawTest, RectMasksClipDrawingAndCullWhatLiesOutside)
{
    RectTransform* mask = ui("Mask", {100, 100});
    mask->setPosition({300, 300, 0});
    mask->gameObject()->AddComponent<RectMask2D>();
    Image* wide = box("Wide", {300, 300}, {400, 50}, Color::white(), mask);
    Image* outside = box("Outside", {600, 300}, {50, 50}, Color::white(), mask);
    std::vector<bool> culls;
    // Added before the first frame, because the listener hears changes and the first cull happens
    // in that frame.
    outside->onCullStateChanged.AddListener([&](bool c) { culls.push_back(c); });
    Engine::Step();
    EXPECT_EQ(px(300, 300), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(px(345, 300), (Color32{255, 255, 255, 255}));
    // The mask covers 250 to 350 and the wide image 100 to 500, so 345 and 355 are both within the
    // image and the mask alone makes the difference.
    EXPECT_EQ(px(355, 300), (Color32{0, 0, 0, 255})) << "beyond the mask's right edge at 350";
    EXPECT_TRUE(outside->canvasRenderer()->cull);
    EXPECT_EQ(culls, (std::vector<bool>{true}));
    EXPECT_EQ(px(600, 300), (Color32{0, 0, 0, 255}));
    // Moved to the middle of the mask, the image is drawn again. The list then holds two entries
    // for two frames, one for each change.
    outside->rectTransform()->setPosition({300, 300, 0});
    Engine::Step();
    EXPECT_EQ(culls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(outside->canvasRenderer()->cull);
    (void)wide;
}

TEST_F(DrawTest, StencilMasksClipToTheirGraphicAndRecordTheirStencil)
{
    Image* maskImage = box("Mask", {500, 500}, {60, 60}, Color::red());
    auto* m = maskImage->gameObject()->AddComponent<Mask>();
    Image* inner = box("Inner", {500, 500}, {200, 200}, Color::green(), maskImage->rectTransform());
    Engine::Step();
    EXPECT_EQ(px(500, 500), (Color32{0, 255, 0, 255}));
    // The inner image reaches 600 and the mask graphic 530, so 540 is cut off by the stencil and
    // not by the image's own edge.
    EXPECT_EQ(px(540, 500), (Color32{0, 0, 0, 255})) << "outside the mask graphic";
    EXPECT_EQ(m->stencilRecord().stencilID, 1);
    EXPECT_EQ(m->stencilRecord().operation, StencilOp::Replace);
    Material* innerMat = inner->canvasRenderer()->GetMaterial();
    ASSERT_NE(innerMat, nullptr);
    // The two halves of the stencil work: the mask replaces the stencil value with its ID of 1,
    // and its child draws where the value equals 1.
    EXPECT_EQ(innerMat->GetInt("_Stencil"), 1);
    EXPECT_EQ(innerMat->GetInt("_StencilComp"), static_cast<int>(CompareFunction::Equal));

    // The hidden graphic must still write the stencil, or the child would fail its test and
    // vanish. The child is made half transparent so that red left under it would show; blue at
    // half strength over black gives 128.
    m->setShowMaskGraphic(false);
    inner->setColor({0, 0, 1, 0.5f});
    Engine::Step();
    const Color32 under = px(500, 500);
    EXPECT_EQ(under.r, 0) << "the hidden mask graphic draws nothing under it";
    EXPECT_EQ(under.b, 128);
}

TEST_F(DrawTest, CameraCanvasesDrawThroughTheirCamera)
{
    GameObject* camGo = GameObject::Create("Cam");
    camGo->setTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    cam->orthographic = true;
    // The size is half the height of the view: 2 * 360 = 720 units for 720 pixels, so one unit is
    // one pixel and the image's edge is 100 pixels from the centre.
    cam->orthographicSize = 360;
    canvas->setRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->setWorldCamera(cam);
    canvas->setPlaneDistance(50);
    Image* img = add<Image>("Img", {200, 100});
    img->setColor(Color::yellow());
    Engine::Step();
    // The canvas covers the camera's view: its centre is the screen's.
    const Color32 centre = px(640, 360);
    EXPECT_EQ(centre.r, 255);
    // Color::yellow() is not pure yellow; it carries a little blue, 4 of 255.
    EXPECT_EQ(centre.b, 4);
    EXPECT_EQ(px(640 + 110, 360), (Color32{0, 0, 0, 255}));
}

TEST_F(DrawTest, TextDrawsItsGlyphsFromTheAtlas)
{
    auto* t = add<Text>("Label", {200, 40});
    t->setFont(Font::builtIn());
    t->setFontSize(20);
    t->setColor(Color::white());
    t->setText("H");
    // A pivot at the top left puts the first glyph's cell at x = 100 and downwards from y = 200.
    // The box outline therefore has its left edge at x = 101, and 105 lies in its hollow.
    t->rectTransform()->setPivot({0, 1});
    t->rectTransform()->setPosition({100, 200, 0});
    Engine::Step();
    // The built-in glyph is a box drawn one pixel inside its cell: its left edge, not its inside.
    EXPECT_GT(px(101, 190).r, 128);
    EXPECT_EQ(px(105, 190).r, 0);
}

TEST_F(DrawTest, FramesAreCapturedAsNumberedPictures)
{
    box("Red", {640, 360}, {100, 100}, Color::red());
    const auto dir = sandbox.folder / "frames";
    std::string error;
    ASSERT_TRUE(FrameCapture::Start(dir.string(), 2, error)) << error;
    // With an interval of 2, five frames give pictures of frames 2 and 4. The number in the name
    // is the frame's, not a count of pictures, so there is a gap at 3.
    Engine::Run(5);
    FrameCapture::Stop();
    EXPECT_EQ(FrameCapture::written(), 2);
    ASSERT_TRUE(std::filesystem::exists(dir / "frame_000002.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "frame_000004.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "frame_000003.png"));
    const std::string bytes = engine::testing::ReadFile(dir / "frame_000004.png");
    // The size of 1 x 1 is a placeholder: LoadImage gives the texture the size of the picture, as
    // the width checked below shows.
    Texture2D* shot = Texture2D::Create(1, 1);
    ASSERT_TRUE(shot->LoadImage(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
    EXPECT_EQ(shot->width(), 1280);
    EXPECT_EQ(shot->GetPixel32(640, 360), (Color32{255, 0, 0, 255}));
    // An interval of 0 is refused by the return value.
    EXPECT_FALSE(FrameCapture::Start(dir.string(), 0, error));
}

} // namespace
} // namespace enginetest
