/*
 * Renders small scenes and checks the result in three ways: pixels of the screen or a texture, the
 * pipeline's record of the frame, and a journal written by hooks. A test builds its scene with the
 * fixture, steps the engine to run the frame's pass, and compares. The scripts defined here plug
 * into that pass as image effects or visibility listeners. The record describes the current frame,
 * so it has to be read before the next step.
 */
#include "render_fixture.h"

#include "platform/engine/layers.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/sorting.h"

using namespace engine;
using namespace enginetest;

namespace {

// Writes each hook to the journal with the object's name, so a test can check both how often and
// in which order they fired.
class VisibilityLog : public ScriptBehaviour, public VisibilityListener {
public:
    void OnBecameVisible() override { journal().push_back(name() + ".visible"); }
    void OnBecameInvisible() override { journal().push_back(name() + ".invisible"); }
};

// Writes a solid colour over the left half of the image and notes what it was given.
class HalfFill : public ScriptBehaviour, public ImageEffect {
public:
    Color32 fill;
    explicit HalfFill(Color32 c = {}) : fill(c) {}
    // Paints into the source image itself and then hands it on. A null destination stands for the
    // camera's own target, and Blit accepts it.
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override
    {
        journal().push_back(name() + ".effect");
        sources.push_back(source);
        destinations.push_back(destination);
        // On a 64 pixel wide image this fills columns 0 to 31 and leaves 32 to 63 as they were.
        for (int y = 0; y < source->height(); ++y)
            for (int x = 0; x < source->width() / 2; ++x) source->SetPixel32(x, y, fill);
        Graphics::Blit(source, destination);
    }
    // One entry per call. The pointers are kept for comparison, since an intermediate image may
    // not outlast the frame.
    std::vector<RenderTexture*> sources, destinations;
};

} // namespace

TEST_F(RenderTest, TheCameraDrawsWhatItSeesIntoTheScreen)
{
    makeCamera();
    GameObject* red = cube({0, 0, 5}, Color::red());
    Engine::Step();

    EXPECT_EQ(screen(32, 32), (Color32{255, 0, 0, 255})) << "the cube in the middle of the view";
    EXPECT_EQ(screen(2, 2), (Color32{0, 0, 0, 255})) << "background around it";
    EXPECT_EQ(screen(61, 61), (Color32{0, 0, 0, 255}));
    // A unit cube at distance 4.5 (its front face) under a 60 degree view: about 12 pixels across.
    int width = 0;
    // Counts red pixels along the middle row; each comparison adds 0 or 1.
    for (int x = 0; x < 64; ++x) width += screen(x, 32).r == 255;
    // At 4.5 units the view is 2 * 4.5 * tan 30 = 5.2 units high, so one unit covers 64 / 5.2 =
    // 12.3 pixels. The tolerance allows for edge pixels.
    EXPECT_NEAR(width, 64 / (2 * 4.5 * std::tan(30 * Mathf::Deg2Rad)), 1.5);

    const RenderRecord& rec = RenderPipeline::frameRecord();
    ASSERT_EQ(rec.cameras.size(), 1u);
    EXPECT_FALSE(rec.cameras[0].onDemand);
    EXPECT_EQ(rec.DrawnBy(rec.cameras[0].cameraId), std::vector<int>{id(red->GetComponent<MeshRenderer>())});
    // About 12 by 12 pixels, or 144, are expected, so 100 leaves room for rounding.
    EXPECT_GT(rec.draws[0].pixels, 100);
}

TEST_F(RenderTest, SelectionFollowsMaskFrustumAndState)
{
    Camera* cam = makeCamera();
    // Only this cube should be drawn. Each of the others fails for one reason of its own, so a
    // broken check shows up as one extra id.
    GameObject* seen = cube({0, 0, 5}, Color::red(), "seen");
    GameObject* masked = cube({1, 0, 6}, Color::green(), "masked");
    GameObject* behind = cube({0, 0, -5}, Color::blue(), "behind");
    GameObject* beside = cube({40, 0, 5}, Color::blue(), "beside");
    GameObject* inactive = cube({-1, 0, 6}, Color::blue(), "inactive");
    GameObject* disabled = cube({0, 1, 6}, Color::blue(), "disabled");
    masked->setLayer(LayerMask::NameToLayer("Invisible"));
    // Every bit except the one of the hidden layer.
    cam->cullingMask = ~(1 << LayerMask::NameToLayer("Invisible"));
    inactive->SetActive(false);
    disabled->GetComponent<MeshRenderer>()->setEnabled(false);
    Engine::Step();

    const int camId = id(cam);
    EXPECT_EQ(RenderPipeline::frameRecord().DrawnBy(camId), std::vector<int>{id(seen->GetComponent<MeshRenderer>())});
    for (GameObject* go : {masked, behind, beside, inactive, disabled})
        EXPECT_FALSE(go->GetComponent<MeshRenderer>()->isVisible()) << go->name();
    EXPECT_TRUE(seen->GetComponent<MeshRenderer>()->isVisible());

    // The mask as it stands at the render: showing the layer draws the cube too.
    cam->cullingMask = -1;
    Engine::Step();
    // The seen and the masked cube. The other four are still excluded by position or state.
    EXPECT_EQ(RenderPipeline::frameRecord().DrawnBy(camId).size(), 2u);

    // A disabled camera is not part of the frame's pass.
    cam->setEnabled(false);
    Engine::Step();
    // A disabled camera leaves no entry at all, not an entry without draws.
    EXPECT_TRUE(RenderPipeline::frameRecord().cameras.empty());
}

TEST_F(RenderTest, OpaqueDrawsNearFirstAndTransparentFarFirstBySortingLayerAndOrder)
{
    Camera* cam = makeCamera();
    // The far cube is made before the near one, so the expected order cannot come from creation
    // order.
    GameObject* far = cube({0, 0, 9}, Color::red(), "far");
    GameObject* near = cube({0, 0, 4}, Color::green(), "near");
    GameObject* glassFar = cube({0, 2, 9}, Color::white(), "glassFar");
    GameObject* glassNear = cube({0, 2, 4}, Color::white(), "glassNear");
    for (GameObject* g : {glassFar, glassNear})
        g->GetComponent<MeshRenderer>()->setSharedMaterial(Material::Create(Shader::Find("Unlit/Transparent")));
    Engine::Step();
    auto order = RenderPipeline::frameRecord().DrawnBy(id(cam));
    // Opaque objects go near first, so depth testing can reject hidden pixels early. Transparent
    // ones go far first, because blending needs what lies behind to be in the image already.
    const std::vector<int> expected{id(near->GetComponent<Renderer>()), id(far->GetComponent<Renderer>()),
                                    id(glassFar->GetComponent<Renderer>()), id(glassNear->GetComponent<Renderer>())};
    EXPECT_EQ(order, expected);

    // A higher sorting order draws later whatever the distance; a sorting group on a parent governs.
    glassFar->GetComponent<Renderer>()->sortingOrder = 5;
    Engine::Step();
    order = RenderPipeline::frameRecord().DrawnBy(id(cam));
    EXPECT_EQ(order.back(), id(glassFar->GetComponent<Renderer>()));
    GameObject* group = GameObject::Create("group");
    // The group's 9 replaces the renderer's own 0 and beats the 5 of glassFar. The true argument
    // of SetParent keeps the cube where it is in the world.
    group->AddComponent<SortingGroup>()->sortingOrder = 9;
    glassNear->transform()->SetParent(group->transform(), true);
    EXPECT_EQ(SortingGroup::GoverningGroup(*glassNear->GetComponent<Renderer>()), group->GetComponent<SortingGroup>());
    Engine::Step();
    order = RenderPipeline::frameRecord().DrawnBy(id(cam));
    EXPECT_EQ(order.back(), id(glassNear->GetComponent<Renderer>()));
}

TEST_F(RenderTest, VisibilityHooksFireOncePerChange)
{
    Camera* cam = makeCamera();
    GameObject* c = cube({0, 0, 5}, Color::red(), "fish");
    c->AddComponent<VisibilityLog>();
    // Two steps with nothing changed in between: the hook must fire on the change, not in every
    // frame that draws the object.
    Engine::Step();
    Engine::Step();
    EXPECT_EQ(journal(), std::vector<std::string>{"fish.visible"});
    c->transform()->setPosition({0, 0, -5}); // behind the camera
    Engine::Step();
    Engine::Step();
    EXPECT_EQ(journal(), (std::vector<std::string>{"fish.visible", "fish.invisible"}));

    // Seen by a second camera only: still visible; an on-demand render counts too.
    GameObject* back = GameObject::Create("back");
    // Turned half a circle, this camera looks along -z, where the cube now is.
    back->transform()->setEulerAngles({0, 180, 0});
    Camera* rear = back->AddComponent<Camera>();
    Engine::Step();
    EXPECT_EQ(journal().back(), "fish.visible");
    rear->setEnabled(false);
    // The camera is disabled, so this call is the one render that sees the cube, and the following
    // step has to take it into account.
    rear->Render(); // before the frame's pass
    Engine::Step();
    // Three entries: visible, invisible, and visible again from the second camera.
    EXPECT_EQ(journal().size(), 3u) << "still visible: the on-demand render saw it";
    // Nothing has seen the cube since the last step, so now it becomes invisible.
    Engine::Step();
    EXPECT_EQ(journal().back(), "fish.invisible");
    (void)cam;
}

TEST_F(RenderTest, CommandBuffersRunAtTheirEventsInPathOrder)
{
    Camera* cam = makeCamera();
    GameObject* target = cube({0, 0, 5}, Color::red());
    CommandBuffer* late = CommandBuffer::Create();
    CommandBuffer* early = CommandBuffer::Create();
    CommandBuffer* last = CommandBuffer::Create();
    late->DrawRenderer(target->GetComponent<Renderer>(), flat(Color::blue()));
    early->ClearRenderTarget(true, true, Color::green());
    // Copies the target onto itself, which puts a command in the record without changing the
    // picture.
    last->Blit(RenderTargetIdentifier(BuiltinRenderTextureType::CameraTarget), RenderTargetIdentifier(BuiltinRenderTextureType::CameraTarget));
    // Added in the reverse of the order in which they should run, so the order in the record has
    // to come from the events.
    cam->AddCommandBuffer(CameraEvent::AfterEverything, last);
    cam->AddCommandBuffer(CameraEvent::AfterForwardAlpha, late);
    cam->AddCommandBuffer(CameraEvent::BeforeForwardOpaque, early);
    EXPECT_EQ(cam->commandBufferCount(), 3);
    Engine::Step();

    const auto& cmds = RenderPipeline::frameRecord().commands;
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].bufferId, id(early));
    EXPECT_EQ(cmds[0].event, static_cast<int>(CameraEvent::BeforeForwardOpaque));
    EXPECT_EQ(cmds[1].kind, CommandKind::DrawRenderer);
    EXPECT_EQ(cmds[1].rendererId, id(target->GetComponent<Renderer>()));
    EXPECT_EQ(cmds[2].event, static_cast<int>(CameraEvent::AfterEverything));
    // The camera cleared to black; green in the corner shows that the buffer's clear came after
    // that and before the cube was drawn.
    EXPECT_EQ(screen(2, 2), (Color32{0, 255, 0, 255})) << "the early clear";
    // The buffer draws the same faces at the same depth, so blue appears only if equal depth
    // passes the test.
    EXPECT_EQ(screen(32, 32), (Color32{0, 0, 255, 255})) << "the late draw over the cube";

    // Removed buffers no longer run; a disposed one leaves its camera at the end of the frame.
    cam->RemoveCommandBuffer(CameraEvent::AfterForwardAlpha, late);
    last->Dispose();
    Engine::Step();
    // Only the early buffer is left: one was removed from its event and the other was disposed.
    EXPECT_EQ(RenderPipeline::frameRecord().commands.size(), 1u);
    EXPECT_EQ(cam->commandBufferCount(), 1);
    cam->RemoveAllCommandBuffers();
    EXPECT_EQ(cam->commandBufferCount(), 0);
}

TEST_F(RenderTest, ImageEffectsChainFromTheCameraImageToItsTarget)
{
    Camera* cam = makeCamera();
    cube({0, 0, 5}, Color::red());
    // The effects run in the order in which the components were added, and the checks below depend
    // on it.
    auto* first = cam->gameObject()->AddComponent<HalfFill>(Color32{0, 0, 255, 255});
    auto* second = cam->gameObject()->AddComponent<HalfFill>(Color32{0, 255, 0, 255});
    Engine::Step();

    EXPECT_EQ(journal(), (std::vector<std::string>{"Main Camera.effect", "Main Camera.effect"}));
    ASSERT_EQ(first->sources.size(), 1u);
    EXPECT_NE(first->sources[0], nullptr);
    EXPECT_NE(first->destinations[0], nullptr) << "an intermediate image";
    EXPECT_EQ(second->sources[0], first->destinations[0]) << "each effect reads the previous one's result";
    EXPECT_EQ(second->destinations[0], nullptr) << "the last writes the camera's target: the screen";
    // The cube covers roughly columns 26 to 38 and the fill stops at 31, so column 35 still shows
    // the cube.
    EXPECT_EQ(screen(35, 32), (Color32{255, 0, 0, 255})) << "the right half of the cube survives both";
    EXPECT_EQ(screen(10, 32), (Color32{0, 255, 0, 255})) << "the second effect's fill";
    EXPECT_EQ(RenderPipeline::frameRecord().cameras[0].imageEffects, 2);

    // With the second effect off, the first is the last in the chain and must write to the screen
    // itself.
    second->setEnabled(false);
    journal().clear();
    Engine::Step();
    EXPECT_EQ(journal().size(), 1u);
    EXPECT_EQ(first->destinations.back(), nullptr);
    EXPECT_EQ(screen(10, 32), (Color32{0, 0, 255, 255}));

    // An effect switched off during the render (here by a drawer): the image still reaches the screen.
    const int token = RenderPipeline::AddCameraDrawer(0, [&](Camera&, RenderTexture&) { first->setEnabled(false); });
    journal().clear();
    Engine::Step();
    RenderPipeline::RemoveDrawer(token);
    EXPECT_TRUE(journal().empty());
    // Column 32 lies outside the fill in any case; column 10 is the one that shows no effect ran,
    // being plain background.
    EXPECT_EQ(screen(32, 32), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(screen(10, 32), (Color32{0, 0, 0, 255}));
}

TEST_F(RenderTest, ADisabledCameraRendersOnDemandIntoItsTextureWithTheMaskOfThatMoment)
{
    makeCamera();
    const int stage = LayerMask::NameToLayer("RenderTexture"), hidden = LayerMask::NameToLayer("Invisible");
    GameObject* model = cube({0, 0, 105}, Color::green(), "model");
    model->setLayer(hidden);
    GameObject* stageCam = GameObject::Create("Camera");
    // The stage lies 100 units along z, so this camera has the model 5 units in front of it.
    stageCam->transform()->setPosition({0, 0, 100});
    Camera* cam = stageCam->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::clear();
    cam->cullingMask = 1 << stage;
    cam->setEnabled(false);
    RenderTexture* rt = RenderTexture::GetTemporary(32, 32, 16);
    Engine::Step();
    EXPECT_TRUE(RenderPipeline::frameRecord().DrawnBy(id(cam)).empty()) << "disabled: not in the frame's pass";

    // Moved onto the stage layer for one render, then back.
    model->setLayer(stage);
    // Render draws at once, with the layer, mask and target of this moment. That is why all three
    // are set before the call and can be put back right after it.
    cam->setTargetTexture(rt);
    cam->Render();
    cam->setTargetTexture(nullptr);
    model->setLayer(hidden);
    EXPECT_EQ(pixel(*rt, 16, 16), (Color32{0, 255, 0, 255}));
    // The clear colour has alpha 0, so the area around the model stays transparent.
    EXPECT_EQ(pixel(*rt, 1, 1), (Color32{0, 0, 0, 0}));
    const RenderRecord& rec = RenderPipeline::frameRecord();
    ASSERT_FALSE(rec.cameras.empty());
    // An on-demand render is added to the current frame's record, after the cameras of the pass.
    EXPECT_TRUE(rec.cameras.back().onDemand);
    EXPECT_EQ(rec.cameras.back().targetId, id(rt));
    EXPECT_EQ(rec.DrawnBy(id(cam)), std::vector<int>{id(model->GetComponent<Renderer>())});
    // The camera's target was set back to null above, so no camera still points at the texture
    // when it is returned.
    RenderTexture::ReleaseTemporary(rt);
}

TEST_F(RenderTest, DrawersPlugInAfterTheCamerasRenderersAndOverlaysAfterAllCameras)
{
    Camera* cam = makeCamera();
    cube({0, 0, 5}, Color::red());
    std::vector<std::string> order;
    // The number sets the order among overlays: -1 runs before 10, although it is added later.
    const int a = RenderPipeline::AddOverlayDrawer(10, [&](RenderTexture& s) {
        order.push_back("overlay10");
        s.SetPixel32(0, 0, {1, 2, 3, 255});
    });
    const int b = RenderPipeline::AddCameraDrawer(0, [&](Camera& c, RenderTexture& t) {
        order.push_back("camera:" + c.name());
        EXPECT_EQ(pixel(t, 32, 32), (Color32{255, 0, 0, 255})) << "the renderers are drawn already";
    });
    const int c = RenderPipeline::AddOverlayDrawer(-1, [&](RenderTexture&) { order.push_back("overlay-1"); });
    Engine::Step();
    EXPECT_EQ(order, (std::vector<std::string>{"camera:Main Camera", "overlay-1", "overlay10"}));
    EXPECT_EQ(screen(0, 0), (Color32{1, 2, 3, 255}));
    // The drawers hold references to local variables of this test, so they must be gone before it
    // ends.
    for (int t : {a, b, c}) RenderPipeline::RemoveDrawer(t);
    order.clear();
    Engine::Step();
    EXPECT_TRUE(order.empty());

    // A drawer that removes itself and adds another: it runs once, the new one from the next frame.
    int self = 0, later = 0;
    // The token is captured by reference, because its value is known only once AddOverlayDrawer
    // has returned.
    self = RenderPipeline::AddOverlayDrawer(0, [&](RenderTexture&) {
        order.push_back("once");
        // The closure goes on using its captures after this call, so the pipeline must keep a
        // removed drawer alive until it returns, and must cope with its list changing while it
        // runs.
        RenderPipeline::RemoveDrawer(self);
        later = RenderPipeline::AddOverlayDrawer(0, [&](RenderTexture&) { order.push_back("later"); });
    });
    // Frame one runs the first drawer, which adds the second; frames two and three run the second.
    Engine::Run(3);
    RenderPipeline::RemoveDrawer(later);
    EXPECT_EQ(order, (std::vector<std::string>{"once", "later", "later"}));
    (void)cam;
}

TEST_F(RenderTest, ReplacementShadersDrawOnlyRenderersWithTheMatchingTag)
{
    Camera* cam = makeCamera();
    GameObject* opaque = cube({-1, 0, 6}, Color::red(), "opaque");
    GameObject* glass = cube({1, 0, 6}, Color::red(), "glass");
    glass->GetComponent<Renderer>()->setSharedMaterial(Material::Create(Shader::Find("Unlit/Transparent")));
    // With a tag name given, a renderer is drawn only if its shader has the same value for that
    // tag as the replacement shader. The transparent cube does not.
    cam->SetReplacementShader(Shader::Find("Unlit/Color"), "RenderType");
    Engine::Step();
    EXPECT_EQ(RenderPipeline::frameRecord().DrawnBy(id(cam)), std::vector<int>{id(opaque->GetComponent<Renderer>())});
    EXPECT_EQ(RenderPipeline::frameRecord().cameras[0].replacementShaderId, id(Shader::Find("Unlit/Color")));
    // An empty tag name drops the comparison, so both cubes are drawn with the replacement.
    cam->SetReplacementShader(Shader::Find("Unlit/Color"), "");
    Engine::Step();
    EXPECT_EQ(RenderPipeline::frameRecord().DrawnBy(id(cam)).size(), 2u);
    cam->ResetReplacementShader();
    Engine::Step();
    // An id of 0 stands for no replacement shader.
    EXPECT_EQ(RenderPipeline::frameRecord().cameras[0].replacementShaderId, 0);
}

TEST_F(RenderTest, BackFacesAreCulledAndDepthHidesWhatIsBehind)
{
    makeCamera();
    GameObject* quad = CreatePrimitive(PrimitiveType::Quad);
    quad->transform()->setPosition({0, 0, 3});
    quad->GetComponent<Renderer>()->setSharedMaterial(flat(Color::blue()));
    cube({0, 0, 8}, Color::red()); // behind the quad, drawn after it (farther)
    Engine::Step();
    EXPECT_EQ(screen(32, 32), (Color32{0, 0, 255, 255})) << "the quad faces the camera and hides the cube";
    // The half turn shows the camera the quad's back. Since a culled face must not write depth
    // either, the cube behind it appears.
    quad->transform()->setEulerAngles({0, 180, 0});
    Engine::Step();
    EXPECT_EQ(screen(32, 32), (Color32{255, 0, 0, 255})) << "seen from behind, the quad is culled";
}

TEST_F(RenderTest, ACapturedFrameShowsTheMeshWhereTheCameraSeesIt)
{
    makeCamera();
    cube({1.5f, 0, 6}, Color{1, 0.5f, 0, 1});
    Engine::Step();
    const RenderTexture& s = RenderTexture::screenBuffer();
    // The image goes through PNG and back, so the check also covers the row order and colours of
    // the encoder and decoder.
    const auto png = EncodePNG(s.width(), s.height(), s.pixels());
    int w = 0, h = 0;
    std::vector<Color32> back;
    ASSERT_TRUE(DecodeImage(png, w, h, back));
    ASSERT_EQ(w, 64);
    auto at = [&](int x, int y) { return back[static_cast<size_t>(y * w + x)]; };
    // The cube's centre projects to the right of the middle of the view.
    Camera* cam = Camera::main();
    // At distance 6 half the view is 6 * tan 30 = 3.46 units, so x is 32 + 32 * 1.5 / 3.46, about
    // column 45.
    const Vector3 p = cam->WorldToScreenPoint({1.5f, 0, 6});
    // 0.5 * 255 = 127.5, which is rounded up to 128.
    EXPECT_EQ(at(static_cast<int>(p.x), static_cast<int>(p.y)), (Color32{255, 128, 0, 255}));
    EXPECT_EQ(at(20, 32), (Color32{0, 0, 0, 255})) << "left of the middle: nothing";
    EXPECT_EQ(at(static_cast<int>(p.x), 60), (Color32{0, 0, 0, 255})) << "above the cube: nothing";
}

TEST_F(RenderTest, RenderersMakeTheirOwnMaterialOnceAndCopiesStartWithoutABlock)
{
    GameObject* go = cube({0, 0, 5}, Color::red(), "fish");
    auto* r = go->GetComponent<MeshRenderer>();
    // Must be read before material() is called, because from then on sharedMaterial() returns the
    // renderer's own copy.
    Material* shared = r->sharedMaterial();
    Material* own = r->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), shared->name() + " (Instance)");
    EXPECT_EQ(r->material(), own) << "made once";
    EXPECT_EQ(r->sharedMaterial(), own) << "the copy is now the renderer's material";
    // Recolouring the copy must not reach the shared material, which other objects may be using.
    own->setColor(Color::green());
    EXPECT_EQ(shared->color(), Color::red());

    // Two slots: each gets its own copy, once.
    r->setSharedMaterials({shared, shared});
    const auto mats = r->materials();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_NE(mats[0], mats[1]);
    EXPECT_EQ(r->materials(), mats);

    MaterialPropertyBlock block;
    block.SetFloat("_Hit", 1);
    r->SetPropertyBlock(&block);
    GameObject* copy = GameObject::Instantiate(go);
    auto* cr = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(cr->sharedMaterials(), r->sharedMaterials()) << "a copy shares the materials";
    EXPECT_FALSE(cr->HasPropertyBlock()) << "a block is the original's run-time state";
    // The material both objects share is already a copy, but it belongs to the original, so the
    // new renderer makes another.
    EXPECT_NE(cr->material(), r->sharedMaterial()) << "and makes its own copy when asked";
}

namespace {
// An effect that destroys things at once while the camera renders.
class Wrecker : public ScriptBehaviour, public ImageEffect {
public:
    // Pointers to objects that must still be alive when the effect runs.
    std::vector<Object*> victims;
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override
    {
        // Destroys at once, not at the end of the frame, so the pipeline meets the missing objects
        // in the middle of its loops.
        for (Object* v : victims) Object::DestroyImmediate(v);
        // Without this the next frame would destroy the same pointers again.
        victims.clear();
        Graphics::Blit(source, destination);
    }
};
} // namespace

TEST_F(RenderTest, EffectsThatDestroyCamerasAndEffectsMidRenderBreakNothing)
{
    Camera* first = makeCamera("first");
    Camera* second = makeCamera("second");
    // The higher depth makes this camera render later, so it is destroyed by the first camera's
    // effect before its own turn comes.
    second->depth = 1;
    cube({0, 0, 5}, Color::red());
    auto* wrecker = first->gameObject()->AddComponent<Wrecker>();
    auto* next = first->gameObject()->AddComponent<HalfFill>(Color32{0, 0, 255, 255});
    // One victim is a later camera, the other the next effect in the chain that is running, so
    // both loops are disturbed in one frame.
    wrecker->victims = {second->gameObject(), next};
    Engine::Step();
    EXPECT_EQ(RenderPipeline::frameRecord().cameras.size(), 1u) << "the destroyed camera is skipped";
    EXPECT_EQ(screen(32, 32), (Color32{255, 0, 0, 255}));
    // Blue here would mean that the destroyed effect still ran.
    EXPECT_EQ(screen(10, 32), (Color32{0, 0, 0, 255})) << "the destroyed effect passes the image on unchanged";
    // A second frame shows that nothing of the destroyed objects is left in the pipeline's lists.
    Engine::Step();
    EXPECT_EQ(screen(32, 32), (Color32{255, 0, 0, 255}));
}
