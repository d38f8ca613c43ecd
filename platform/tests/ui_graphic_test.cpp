// Graphics and their meshes: the rebuild flow of the canvas update, the vertex builder, every image kind,
// raw images, mesh modifiers and the shadow effects.
#include "ui_fixture.h"

#include "platform/engine/ui/canvas_update.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/mesh_effect.h"

namespace enginetest {
namespace {

using namespace engine;
using namespace engine::ui;

// A test here chains three helpers: sprite() makes the picture, image() hangs it under the
// fixture's canvas, and rebuilt() runs the canvas update that fills the mesh. Vertices are read
// only after such an update, since the setters just leave the graphic waiting for its next
// rebuild.
class GraphicTest : public UITest {
protected:
    // The sprite covers the whole gradient texture, with its pivot in the centre. The border is in
    // pixels, in the order left, bottom, right, top.
    Sprite* sprite(int w, int h, Vector4 border = {})
    {
        Texture2D* tex = gradientTexture(w, h);
        return Sprite::Create(tex, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f}, 100.0f, border);
    }
    // The rect is centred on its pivot, so a size of {200, 100} gives mesh coordinates from (-100,
    // -50) to (100, 50). A null sprite is allowed and gives a plain quad.
    Image* image(Vector2 size, Sprite* s, Image::Type type)
    {
        auto* img = add<Image>("img", size);
        img->setSprite(s);
        img->setType(type);
        return img;
    }
    // The renderer belongs to the graphic, so destroying the graphic's object ends the use of the
    // returned pointer.
    const CanvasRenderer* rebuilt(Graphic* g)
    {
        Canvas::ForceUpdateCanvases();
        return g->canvasRenderer();
    }
};

TEST_F(GraphicTest, VertexBuilderQuadsStreamsAndWrites)
{
    VertexHelper vh;
    std::array<UIVertex, 4> quad;
    // Each corner's x is its own index, so the positions in the stream below tell which corner
    // they came from.
    for (int i = 0; i < 4; ++i) quad[static_cast<size_t>(i)].position = {static_cast<float>(i), 0, 0};
    vh.AddUIVertexQuad(quad);
    EXPECT_EQ(vh.indices(), (std::vector<int>{0, 1, 2, 2, 3, 0})) << "a quad a, b, c, d is (a, b, c) and (c, d, a)";
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    ASSERT_EQ(stream.size(), 6u);
    // The stream has the indices resolved: entries follow 0, 1, 2, 2, 3, 0, so entry 3 is corner 2
    // and entry 5 is corner 0 again.
    EXPECT_EQ(stream[3].position.x, 2.0f);
    EXPECT_EQ(stream[5].position.x, 0.0f);
    vh.Clear();
    // Reading a stream back does not merge equal corners: the quad's 4 vertices become 6, with one
    // index each.
    vh.AddUIVertexTriangleStream(stream);
    EXPECT_EQ(vh.currentVertCount(), 6);
    EXPECT_EQ(vh.currentIndexCount(), 6);
    UIVertex v;
    // PopulateUIVertex fills a copy. Changing v alone leaves the mesh as it was until SetUIVertex
    // writes it back.
    vh.PopulateUIVertex(v, 4);
    v.color = {1, 2, 3, 4};
    vh.SetUIVertex(v, 4);
    vh.PopulateUIVertex(v, 4);
    EXPECT_EQ(v.color, (Color32{1, 2, 3, 4}));
    // No normal was set on the quad, so this is the default of UIVertex, kept through the stream
    // and the write.
    EXPECT_EQ(v.normal, (Vector3{0, 0, -1}));
    // With 6 vertices the last valid index is 5, so 6 tests the first one past the end.
    EXPECT_THROW(vh.PopulateUIVertex(v, 6), std::out_of_range);
}

TEST_F(GraphicTest, ADirtyGraphicRebuildsOnceAndACleanCanvasDoesNoWork)
{
    Image* img = image({200, 100}, nullptr, Image::Type::Simple);
    // A new graphic starts out dirty, so the first frame rebuilds it without any setter being
    // called.
    Engine::Step();
    EXPECT_EQ(CanvasUpdateRegistry::lastStats().graphicsRebuilt, 1);
    Engine::Step();
    EXPECT_EQ(CanvasUpdateRegistry::lastStats().graphicsRebuilt, 0);
    EXPECT_EQ(CanvasUpdateRegistry::lastStats().layoutRebuilt, 0);
    img->setColor(Color::red());
    img->setColor(Color::green()); // twice, rebuilt once
    Engine::Step();
    EXPECT_EQ(CanvasUpdateRegistry::lastStats().graphicsRebuilt, 1);
    ASSERT_EQ(img->canvasRenderer()->vertices().size(), 4u);
    // The one rebuild uses the colour set last.
    EXPECT_EQ(img->canvasRenderer()->vertices()[0].color, (Color32{0, 255, 0, 255}));
    // Without a sprite: the pixel-adjusted rect with UVs 0..1.
    EXPECT_EQ(verts(img->canvasRenderer()), "(-100,-50 uv 0,0)(-100,50 uv 0,1)(100,50 uv 1,1)(100,-50 uv 1,0)");
    EXPECT_EQ(indices(img->canvasRenderer()), "0,1,2,2,3,0");
    EXPECT_EQ(img->canvasRenderer()->GetMaterial(), Graphic::defaultGraphicMaterial());
}

TEST_F(GraphicTest, SimpleAndSlicedImages)
{
    struct Case {
        const char* name;
        Vector2 size;
        Vector2 spriteSize;
        Vector4 border;
        Image::Type type;
        bool preserveAspect, fillCenter;
        const char* vertices; // the first vertices
        // Four vertices for each quad: 36 is the full 3 x 3 grid, 32 the grid without its centre.
        size_t vertexCount;
    };
    // Two cases worked through: a 100 x 50 sprite kept in aspect in a 100 x 100 rect gets the
    // height 100 / 2 = 50, so y runs from -25 to 25. Borders of 10 + 10 in a rect 15 wide are
    // scaled by 15 / 20 to 7.5 each and meet at x = 0, while their UVs stay at 0.1. Quads without
    // area, as from the zero bottom border there, still count towards the 36.
    const Case cases[] = {
        {"simple", {200, 100}, {100, 100}, {}, Image::Type::Simple, false, true,
         "(-100,-50 uv 0,0)(-100,50 uv 0,1)(100,50 uv 1,1)(100,-50 uv 1,0)", 4},
        {"aspect kept, placed by the pivot", {100, 100}, {100, 50}, {}, Image::Type::Simple, true, true,
         "(-50,-25 uv 0,0)(-50,25 uv 0,1)(50,25 uv 1,1)(50,-25 uv 1,0)", 4},
        {"sliced without borders is simple", {200, 100}, {100, 100}, {}, Image::Type::Sliced, false, true,
         "(-100,-50 uv 0,0)(-100,50 uv 0,1)(100,50 uv 1,1)(100,-50 uv 1,0)", 4},
        {"sliced", {200, 100}, {100, 100}, {10, 10, 10, 10}, Image::Type::Sliced, false, true,
         "(-100,-50 uv 0,0)(-100,-40 uv 0,0.1)(-90,-40 uv 0.1,0.1)(-90,-50 uv 0.1,0)(-100,-40 uv 0,0.1)(-100,40 uv 0,0.9)", 36},
        {"sliced without its centre", {200, 100}, {100, 100}, {10, 10, 10, 10}, Image::Type::Sliced, false, false,
         "(-100,-50 uv 0,0)", 32},
        {"borders wider than the rect shrink together", {15, 100}, {100, 100}, {10, 0, 10, 0}, Image::Type::Sliced, false, true,
         "(-7.5,-50 uv 0,0)(-7.5,-50 uv 0,0)(0,-50 uv 0.1,0)(0,-50 uv 0.1,0)", 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image* img = image(c.size, sprite(static_cast<int>(c.spriteSize.x), static_cast<int>(c.spriteSize.y), c.border), c.type);
        img->setPreserveAspect(c.preserveAspect);
        img->setFillCenter(c.fillCenter);
        const CanvasRenderer* r = rebuilt(img);
        EXPECT_EQ(r->vertices().size(), c.vertexCount);
        // Only the beginning of the mesh is compared, as far as the case spells it out; the vertex
        // count covers the rest.
        EXPECT_EQ(verts(r).substr(0, std::string(c.vertices).size()), c.vertices);
        EXPECT_EQ(r->indices().size(), c.vertexCount / 4 * 6);
        // Removed at once, so that the canvas holds just the image of the current case.
        Object::DestroyImmediate(img->gameObject());
    }
}

TEST_F(GraphicTest, SlicedCornersKeepTheirSizeAndTheLastQuadIsTheUpperRightCorner)
{
    // Four different borders, so that swapping any two sides would change the numbers below.
    Image* img = image({200, 100}, sprite(100, 100, {10, 20, 30, 40}), Image::Type::Sliced);
    const CanvasRenderer* r = rebuilt(img);
    ASSERT_EQ(r->vertices().size(), 36u);
    const auto& v = r->vertices();
    // Quad 8 (x = 2, y = 2): from (100 - 30, 50 - 40) to the upper right corner, UVs from the inner corner.
    EXPECT_EQ(v[32].position, (Vector3{70, 10, 0}));
    // Vertices 32 to 35 go round the quad from its lower left, so 34 is the corner opposite to 32.
    EXPECT_EQ(v[34].position, (Vector3{100, 50, 0}));
    // The inner corner lies at 1 - 30 / 100 across and 1 - 40 / 100 up the texture.
    EXPECT_FLOAT_EQ(v[32].uv0.x, 0.7f);
    EXPECT_FLOAT_EQ(v[32].uv0.y, 0.6f);
    // Quads are laid column by column, each with 4 vertices and 6 indices. Quad 8 thus starts at
    // vertex 32 and index 48, and index 53 closes its second triangle at the vertex where the
    // first began.
    EXPECT_EQ(r->indices()[48], 32);
    EXPECT_EQ(r->indices()[53], 32);
}

TEST_F(GraphicTest, TiledImages)
{
    // A repeating texture tiles by its UVs: one quad, UVs beyond 1.
    Image* repeat = image({250, 100}, sprite(100, 100), Image::Type::Tiled);
    // 250 / 100 gives 2.5 repeats across and 100 / 100 gives one up.
    EXPECT_EQ(verts(rebuilt(repeat)), "(-125,-50 uv 0,0)(-125,50 uv 0,1)(125,50 uv 2.5,1)(125,-50 uv 2.5,0)");

    // A clamping texture needs a quad per tile; the last tile is cut with its UVs.
    Sprite* clamped = sprite(100, 100);
    // Set before the image is made, so that its first rebuild already sees a clamping texture.
    clamped->texture()->wrapMode = TextureWrapMode::Clamp;
    Image* tiles = image({250, 100}, clamped, Image::Type::Tiled);
    const CanvasRenderer* r = rebuilt(tiles);
    // Tiles start at x = -125, -25 and 75. The third has only 50 of its 100 units left, so its UVs
    // stop at 0.5.
    ASSERT_EQ(r->vertices().size(), 12u);
    EXPECT_EQ(r->vertices()[8].position, (Vector3{75, -50, 0}));
    EXPECT_EQ(r->vertices()[10].position, (Vector3{125, 50, 0}));
    EXPECT_FLOAT_EQ(r->vertices()[10].uv0.x, 0.5f);

    // With borders: centre tiles, then the repeated borders, then the four corners.
    Image* bordered = image({120, 120}, sprite(100, 100, {10, 10, 10, 10}), Image::Type::Tiled);
    const CanvasRenderer* b = rebuilt(bordered);
    // Tile 80 x 80 in a centre of 100 x 100: 2 x 2 centre tiles, 2 x 2 side tiles on each side, 4 corners.
    EXPECT_EQ(b->vertices().size(), (4u + 8u + 4u) * 4u);
    // The upper right corner comes last, and its last vertex is the lower right one: the outer
    // edge at x = 60, the inner border line at y = 60 - 10.
    EXPECT_EQ(b->vertices().back().position, (Vector3{60, 50, 0}));

    // Too many tiles: larger tiles and an error.
    Sprite* tiny = sprite(1, 1);
    tiny->texture()->wrapMode = TextureWrapMode::Clamp;
    // One tile per unit would take 400 x 400 quads, or 640000 vertices.
    Image* huge = image({400, 400}, tiny, Image::Type::Tiled);
    const CanvasRenderer* h = rebuilt(huge);
    EXPECT_LE(h->vertices().size(), static_cast<size_t>(Image::kMaxTiledVertices));
    // The lower bound shows that the tiles grow only as far as needed; falling back to a single
    // stretched quad would fail here.
    EXPECT_GT(h->vertices().size(), 60000u);
    EXPECT_TRUE(logged("would need more than 65000 vertices"));
}

TEST_F(GraphicTest, FilledImagesForEveryMethod)
{
    struct Case {
        Image::FillMethod method;
        // The meaning depends on the method: 0 is the left and 1 the right edge for Horizontal, 1
        // is the top for Vertical, and for Radial360 0 is the bottom and 2 the top.
        int origin;
        // Matters to the radial methods. From the bottom, a quarter turn clockwise fills the lower
        // left quadrant, and the other way the lower right one.
        bool clockwise;
        // Half of a Radial90 cuts the rect along its diagonal: the quad stays, but its fourth
        // vertex falls onto the third at (100, 100), leaving one triangle. An eighth of a
        // Radial360 does the same to a single quadrant. An amount of 0.0005 draws nothing.
        float amount;
        const char* vertices;
    };
    // A 100 x 100 rect from (0, 0) (pivot at the lower left).
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, true, 0.5f, "(0,0 uv 0,0)(0,100 uv 0,1)(50,100 uv 0.5,1)(50,0 uv 0.5,0)"},
        {Image::FillMethod::Horizontal, 1, true, 0.25f, "(75,0 uv 0.75,0)(75,100 uv 0.75,1)(100,100 uv 1,1)(100,0 uv 1,0)"},
        {Image::FillMethod::Vertical, 1, true, 0.25f, "(0,75 uv 0,0.75)(0,100 uv 0,1)(100,100 uv 1,1)(100,75 uv 1,0.75)"},
        {Image::FillMethod::Radial90, 0, true, 0.5f, "(0,0 uv 0,0)(0,100 uv 0,1)(100,100 uv 1,1)(100,100 uv 1,1)"},
        {Image::FillMethod::Radial90, 0, true, 1.0f, "(0,0 uv 0,0)(0,100 uv 0,1)(100,100 uv 1,1)(100,0 uv 1,0)"},
        {Image::FillMethod::Radial180, 0, true, 0.5f, "(0,0 uv 0,0)(0,100 uv 0,1)(50,100 uv 0.5,1)(50,0 uv 0.5,0)"},
        {Image::FillMethod::Radial360, 0, true, 0.25f, "(0,0 uv 0,0)(0,50 uv 0,0.5)(50,50 uv 0.5,0.5)(50,0 uv 0.5,0)"},
        {Image::FillMethod::Radial360, 0, true, 0.125f, "(0,0 uv 0,0)(0,0 uv 0,0)(50,50 uv 0.5,0.5)(50,0 uv 0.5,0)"},
        {Image::FillMethod::Radial360, 0, false, 0.25f, "(50,0 uv 0.5,0)(50,50 uv 0.5,0.5)(100,50 uv 1,0.5)(100,0 uv 1,0)"},
        {Image::FillMethod::Radial360, 2, true, 0.25f, "(50,50 uv 0.5,0.5)(50,100 uv 0.5,1)(100,100 uv 1,1)(100,50 uv 1,0.5)"},
        {Image::FillMethod::Radial360, 0, true, 0.0005f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin) + " amount " + std::to_string(c.amount));
        Image* img = image({100, 100}, sprite(100, 100), Image::Type::Filled);
        // Moves the local origin to the lower left corner, so the expected positions run from 0 to
        // 100 and equal the UVs times 100.
        img->rectTransform()->setPivot({0, 0});
        img->setFillMethod(c.method);
        img->setFillOrigin(c.origin);
        img->setFillClockwise(c.clockwise);
        img->setFillAmount(c.amount);
        const std::string got = verts(rebuilt(img));
        EXPECT_EQ(got.substr(0, std::string(c.vertices).size()), c.vertices);
        // An empty prefix matches any mesh, so the case that must draw nothing needs this full
        // comparison.
        if (std::string(c.vertices).empty()) {
            EXPECT_EQ(got, "");
        }
        Object::DestroyImmediate(img->gameObject());
    }
    // A full turn in quarters: every quadrant with some fill gets a quad.
    Image* img = image({100, 100}, sprite(100, 100), Image::Type::Filled);
    // 0.6 of a turn is 2.4 quarters: two whole quadrants and a cut one, 3 x 4 vertices. No fill
    // method is set, so the count also relies on the default going round the full turn.
    img->setFillAmount(0.6f);
    EXPECT_EQ(rebuilt(img)->vertices().size(), 12u);
    img->setFillAmount(7.0f);
    EXPECT_EQ(img->fillAmount(), 1.0f) << "the amount is clamped";
}

TEST_F(GraphicTest, NativeSizePaddingAndPreferredSizes)
{
    Sprite* s = sprite(64, 32, {8, 0, 8, 0});
    Image* img = image({10, 10}, s, Image::Type::Simple);
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->sizeDelta(), (Vector2{64, 32}));
    EXPECT_EQ(img->preferredWidth(), 64.0f);
    img->setType(Image::Type::Sliced);
    // The left and right borders, 8 + 8; the 48 pixels between them can shrink away.
    EXPECT_EQ(img->preferredWidth(), 16.0f) << "a sliced image needs only its borders";

    // A trimmed sprite: its transparent padding is left out of the drawn quad.
    Sprite* trimmed = Sprite::Create(gradientTexture(50, 50), {0, 0, 50, 50}, {0.5f, 0.5f});
    // Padding is left, bottom, right, top: 25 + 50 + 25 across and 0 + 50 + 50 up. In a 100 x 100
    // rect the drawn part is therefore x from -25 to 25 and y from -50 to 0.
    trimmed->setPadding({25, 0, 25, 50}); // the whole sprite is 100 x 100
    Image* t = image({100, 100}, trimmed, Image::Type::Simple);
    EXPECT_EQ(verts(rebuilt(t)), "(-25,-50 uv 0,0)(-25,0 uv 0,1)(25,0 uv 1,1)(25,-50 uv 1,0)");
    // The padding is not in the texture, so the UVs still span all of it.
    EXPECT_EQ(SpriteUtility::GetOuterUV(trimmed), (Vector4{0, 0, 1, 1}));
}

TEST_F(GraphicTest, RawImagesUseTheirUVRect)
{
    auto* raw = add<RawImage>("raw", {100, 50});
    raw->setTexture(gradientTexture(8, 8));
    // Position then size: u runs from 0.25 to 0.25 + 2.
    raw->setUVRect({0.25f, 0, 2, 1});
    EXPECT_EQ(verts(rebuilt(raw)), "(-50,-25 uv 0.25,0)(-50,25 uv 0.25,1)(50,25 uv 2.25,1)(50,-25 uv 2.25,0)");
    // The native size counts the repeats: 8 x 2 by 8 x 1.
    raw->SetNativeSize();
    EXPECT_EQ(raw->rectTransform()->sizeDelta(), (Vector2{16, 8}));
    auto* plain = add<RawImage>("plain");
    EXPECT_EQ(plain->mainTexture(), Texture2D::whiteTexture());
}

// Leaves the mesh alone and logs its label, whether it is active and how many vertices reached it,
// which shows both the order of the modifiers and what the earlier ones did.
class Recorder : public BaseMeshEffect {
public:
    // Not owned. Both recorders share one string, so its text gives the order of the calls. It
    // must be set before the first rebuild, because ModifyMesh writes through it unchecked.
    std::string* log = nullptr;
    std::string label;
    void ModifyMesh(VertexHelper& vh) override
    {
        *log += label + (IsActive() ? "+" : "-") + std::to_string(vh.currentVertCount()) + ";";
    }
};

TEST_F(GraphicTest, ModifiersRunInComponentOrderEnabledOrNotAndShadowsCopyTheMesh)
{
    Image* img = image({100, 100}, nullptr, Image::Type::Simple);
    img->setColor({1, 1, 1, 0.5f});
    std::string log;
    auto* a = img->gameObject()->AddComponent<Recorder>();
    a->log = &log;
    a->label = "a";
    auto* shadow = img->gameObject()->AddComponent<Shadow>();
    shadow->setEffectColor({1, 0, 0, 0.5f});
    shadow->setEffectDistance({2, -3});
    auto* b = img->gameObject()->AddComponent<Recorder>();
    b->log = &log;
    b->label = "b";
    // Disabling does not take the recorder out of the chain; it is still called and logs "-".
    b->setEnabled(false);
    Canvas::ForceUpdateCanvases();
    // The first recorder sees the 4 vertices of the plain quad. The shadow turns them into a
    // stream of 6 and puts a moved copy in front, so the second sees 12.
    EXPECT_EQ(log, "a+4;b-12;") << "each modifier tests its own activity";
    const auto& v = img->canvasRenderer()->vertices();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].position, (Vector3{-48, -53, 0})) << "the shadow first, moved";
    // 128 x 128 / 255 is 64.25.
    EXPECT_EQ(v[0].color, (Color32{255, 0, 0, 64})) << "its alpha 128 times the graphic's 128, truncated";
    EXPECT_EQ(v[6].position, (Vector3{-50, -50, 0}));
    EXPECT_EQ(v[6].color, (Color32{255, 255, 255, 128}));

    // Each axis of the distance is limited, here to 600.
    shadow->setEffectDistance({1000, 0});
    EXPECT_EQ(shadow->effectDistance().x, 600.0f);
    // Destroyed at once, or its copy would still be in the mesh when the outline is counted.
    Object::DestroyImmediate(shadow);
    img->gameObject()->AddComponent<Outline>();
    log.clear();
    Canvas::ForceUpdateCanvases();
    // Five layers of 6 stream vertices.
    EXPECT_EQ(img->canvasRenderer()->vertices().size(), 30u) << "four shadows and the mesh";
}

TEST_F(GraphicTest, CrossFadesMoveTheRendererColourOverTime)
{
    Image* img = image({10, 10}, nullptr, Image::Type::Simple);
    Engine::SetFrameTime(0.1f);
    Engine::Step();
    // With frames of 0.1 s, a fade of 0.4 s moves a quarter of the way per step: 1, 0.75, 0.5.
    img->CrossFadeColor({0, 0, 0, 1}, 0.4f, true, true);
    EXPECT_NEAR(img->canvasRenderer()->GetColor().r, 0.75f, 1e-5f) << "the first step is taken at once";
    Engine::Step();
    EXPECT_NEAR(img->canvasRenderer()->GetColor().r, 0.5f, 1e-5f);
    // More frames than the fade has left, so it must stop exactly on its target.
    Engine::Run(5);
    EXPECT_EQ(img->canvasRenderer()->GetColor(), (Color{0, 0, 0, 1}));
    EXPECT_EQ(img->color(), Color::white()) << "the graphic's own colour stays";
    img->CrossFadeAlpha(0.0f, 0.0f, false);
    EXPECT_EQ(img->canvasRenderer()->GetColor(), (Color{0, 0, 0, 0})) << "zero duration: at once, rgb kept";
    Time::setTimeScale(0);
    // A fade takes its first step when it is started, so a frame at time scale 0 has to pass
    // first; otherwise that step would use the time of a frame run at full speed.
    Engine::Step();
    img->CrossFadeAlpha(1.0f, 1.0f, false);
    Engine::Run(3);
    EXPECT_EQ(img->canvasRenderer()->GetAlpha(), 0.0f) << "scaled time does not move at time scale 0";
    // The time scale is global and would otherwise stay at 0 after this test.
    Time::setTimeScale(1);
}

} // namespace
} // namespace enginetest
