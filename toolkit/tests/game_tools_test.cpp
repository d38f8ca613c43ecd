// The script helper functions, the reference tables and the small helper components.
#include "core/util/language_manager.h"
#include "platform/android/device.h"
#include "platform/android/java_class.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "toolkit/gamebase/game_tools.h"
#include "toolkit/gamebase/helpers.h"
#include "toolkit/gamekit/language_switch_behaviour.h"
#include "toolkit/gamekit/reference_collector.h"
#include "toolkit_fixture.h"

namespace toolkittest {
namespace {

using GameBase::GameTools::GameTools;
using engine::GameObject;
using engine::Vector3;

TEST(GameToolsTest, CircleAgainstRectangle)
{
    // A 4 × 2 box centred at the origin: P1 two units along x, P2 one unit along y.
    struct Case {
        float x, y, r;
        bool hit;
    };
    // The corner cases tell a true distance from a check per axis. A circle at (2.6, 1.6) is 0.6
    // off the corner (2, 1) both ways, 0.85 in all, and hits; at (2.8, 1.8) it is 1.13 away and
    // misses, although each gap is below the radius. At (3, 0) the gap equals the radius, and
    // touching counts as a hit.
    const Case cases[] = {{3, 0, 1, true}, {3, 2, 1, false}, {2.6f, 1.6f, 1, true}, {0, 0, 0.1f, true},
                          {0, 2.5f, 1, false}, {0, 1.9f, 1, true}, {2.8f, 1.8f, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(GameTools::IsCircleIntersectRectangle(c.x, c.y, c.r, 0, 0, 2, 0, 0, 1), c.hit) << c.x << "," << c.y;
}

TEST(GameToolsTest, GeometryHelpers)
{
    EXPECT_TRUE(GameTools::IsContrastX({1, 0, 0}, {-1, 5, 0}));
    EXPECT_FALSE(GameTools::IsContrastX({1, 0, 0}, {0, 5, 0}));
    EXPECT_FLOAT_EQ(GameTools::DistanceBetweenTwoPoints(0, 0, 3, 4), 5.0f);
    EXPECT_FLOAT_EQ(GameTools::DistanceFromPointToLine(0, 5, -1, 0, 1, 0), 5.0f);
    EXPECT_TRUE(std::isnan(GameTools::DistanceFromPointToLine(1, 1, 2, 2, 2, 2))) << "a line of one point divides by zero";
    // The angle is in degrees from +y towards +x, so 90 with radius 2 lies at (2, 0) and 0 with
    // radius 3 at (0, 3).
    const Vector3 p = GameTools::GetUAnglePos(90, 2);
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    EXPECT_NEAR(GameTools::GetUAnglePos(0, 3).y, 3.0f, 1e-6f);
}

TEST(GameToolsTest, RichTextStripping)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // A colour tag goes only if a closing tag follows on the same line: an opening without one
    // stays, while two openings before a single closing both go. Characters beyond ASCII must come
    // through whole, in the text as well as in a tag's value.
    const Case cases[] = {
        {"a <color=#ff0000>red</color> b", "a red b"},
        {"<b>bold</b>", "bold"},
        {"<b>x<br>y</b>", "xy"},
        {"<i>slanted</i>", "<i>slanted</i>"}, // no "=": not a match
        {"<i=1>slanted</i>", "slanted"},
        {"<size=30>big</size> and <color=#fff><b>both</b></color>", "big and both"},
        {"<color=#fff>one\ntwo</color>", "<color=#fff>one\ntwo</color>"}, // does not cross a line end
        {"<color=#fff>a</color><color=#000>b</color>", "ab"},
        {"<color=#fff><color=#000>x</color>", "x"},
        {"<color=#fff>open", "<color=#fff>open"},
        {"plain 中文", "plain 中文"},
        {"<color=红>文字</color>", "文字"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameTools::GetNoneRichText(c.in), c.out) << c.in;
}

class GameToolsSceneTest : public ToolkitScriptTest {};

TEST_F(GameToolsSceneTest, FindChildSearchesEachChildBeforeItsChildren)
{
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a");
    GameObject* deep = GameObject::Create("x");
    GameObject* b = GameObject::Create("x");
    a->transform()->SetParent(root->transform(), false);
    deep->transform()->SetParent(a->transform(), false);
    b->transform()->SetParent(root->transform(), false);
    // The x below a is met before the x that is root's second child, because the whole subtree of
    // a is searched before the next sibling.
    EXPECT_EQ(GameTools::FindChild(root->transform(), "x"), deep->transform()) << "depth first";
    b->SetActive(false);
    EXPECT_EQ(GameTools::FindChild(root->transform(), "a"), a->transform());
    EXPECT_EQ(GameTools::FindChild(root->transform(), "none"), nullptr);
    EXPECT_EQ(GameTools::FindChild(nullptr, "x"), nullptr);
}

TEST_F(GameToolsSceneTest, AnglesAndTheViewTest)
{
    GameObject* from = GameObject::Create("from");
    GameObject* to = GameObject::Create("to");
    to->transform()->setPosition({1, 0, 1});
    // The object from stands at the origin facing +z, so the angle is counted from its forward
    // direction, positive towards +x and negative towards -x.
    EXPECT_NEAR(GameTools::GetPositionAngle(from->transform(), to->transform()), 45.0f, 1e-4f);
    to->transform()->setPosition({-1, 0, 1});
    EXPECT_NEAR(GameTools::GetPositionAngle(from->transform(), to->transform()), -45.0f, 1e-4f);

    GameObject* camGo = GameObject::Create("camera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    EXPECT_TRUE(GameTools::IsInView({0, 0, 10}, cam, 0.1f));
    EXPECT_FALSE(GameTools::IsInView({0, 0, -10}, cam, 0.1f)) << "behind the camera";
    // A point at viewport x 0.05.
    const Vector3 edge = cam->ViewportToWorldPoint({0.05f, 0.5f, 10});
    // With a margin of 0.1 a point must lie that far inside the viewport, so 0.05 is out; with no
    // margin the same point is in. Without a camera nothing is in view.
    EXPECT_FALSE(GameTools::IsInView(edge, cam, 0.1f));
    EXPECT_TRUE(GameTools::IsInView(edge, cam, 0.0f));
    EXPECT_FALSE(GameTools::IsInView(edge, nullptr, 0.0f));
}

TEST_F(GameToolsSceneTest, ParticleHelpers)
{
    GameObject* root = GameObject::Create("fx");
    GameObject* child = GameObject::Create("spark");
    child->transform()->SetParent(root->transform(), false);
    auto* a = root->AddComponent<engine::ParticleSystem>();
    auto* b = child->AddComponent<engine::ParticleSystem>();
    child->SetActive(false);
    // These lookups also change what they find: this one switches the inactive child on, and the
    // next one writes its flag into the loop setting of the systems. Calling them just to count
    // therefore alters the scene.
    EXPECT_EQ(GameTools::GetActParticleSystems(root, true).size(), 2u) << "inactive ones included";
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(GameTools::GetLoopParticleSystems(root->transform(), false).size(), 2u);
    EXPECT_FALSE(b->main.loop);
    GameTools::PlayParticleSystems(root, false);
    EXPECT_FALSE(a->isPlaying());
    GameTools::PlayParticleSystems(root->transform(), true);
    EXPECT_TRUE(a->isPlaying());
    // The scale multiplies the start size, 2 × 1.5 = 3, and a system that was playing has to be
    // playing afterwards.
    a->main.startSize().setConstant(2.0f);
    GameTools::ScaleShurikenSystems(root, 1.5f);
    EXPECT_FLOAT_EQ(a->main.startSize().constant(), 3.0f);
    EXPECT_TRUE(a->isPlaying());
    // Both conditions are set on b and neither on a, which serves as the control. The y angle of
    // 90 degrees arrives negated and in radians in the z start rotation, about -1.5708.
    b->main.startRotation3D = true;
    b->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    GameTools::SetObjectParticleEuler(root, nullptr, {0, 90, 0});
    EXPECT_NEAR(b->main.startRotationZ.multiplier(), -1.5707963f, 1e-5f);
    EXPECT_FLOAT_EQ(a->main.startRotationZ.multiplier(), 0.0f) << "only 3D-rotated world-space systems";
}

TEST_F(GameToolsSceneTest, CanvasLookupAndTextWidth)
{
    GameObject* root = GameObject::CreateWith<engine::RectTransform>("root");
    auto* outer = root->AddComponent<engine::Canvas>();
    GameObject* panel = GameObject::CreateWith<engine::RectTransform>("panel");
    panel->transform()->SetParent(root->transform(), false);
    auto* inner = panel->AddComponent<engine::Canvas>();
    GameObject* label = GameObject::CreateWith<engine::RectTransform>("label");
    label->transform()->SetParent(panel->transform(), false);
    // The search goes up from the label and passes over a canvas that is switched off, so
    // disabling the panel's canvas leads on to the root's.
    EXPECT_EQ(GameTools::FindCanvas(label, false), inner);
    inner->setEnabled(false);
    EXPECT_EQ(GameTools::FindCanvas(label, false), outer) << "the nearest one active and enabled";

    auto* text = label->AddComponent<engine::ui::Text>();
    text->setFont(engine::Font::builtIn());
    text->setFontSize(20);
    const float one = GameTools::GetCharacterWidthInText(text, "a", false);
    EXPECT_GT(one, 0.0f);
    // These letters have one width in the built-in font, so widths can be checked by counting
    // characters. The tagged text below has nine, two of them visible. Passing true is not enough
    // to leave the tags out; the label has to support rich text too.
    EXPECT_FLOAT_EQ(GameTools::GetCharacterWidthInText(text, "abc", false), 3 * one);
    text->setSupportRichText(true);
    EXPECT_FLOAT_EQ(GameTools::GetCharacterWidthInText(text, "<b>ab</b>", true), 2 * one);
    text->setSupportRichText(false);
    EXPECT_FLOAT_EQ(GameTools::GetCharacterWidthInText(text, "<b>ab</b>", true), 9 * one) << "the label shows the tags";
    EXPECT_FLOAT_EQ(GameTools::GetCharacterWidthInText(nullptr, "ab", true), 0.0f);
}

TEST_F(GameToolsSceneTest, ReferenceCollectorsLookUpByKey)
{
    GameObject* host = GameObject::Create("host");
    // An inactive host keeps the component asleep until m_listReference is filled, because
    // activation is what loads the dictionary.
    host->SetActive(false);
    auto* refs = host->AddComponent<GameKit::ReferenceCollector>();
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    auto* cam = second->AddComponent<engine::Camera>();
    refs->m_listReference = {{"btn", first}, {"btn", second}, {"cam", second}, {"comp", cam}};
    host->SetActive(true); // loads the dictionary
    EXPECT_EQ(refs->Get<GameObject>("btn"), first) << "the first of a repeated key";
    EXPECT_EQ(refs->GetComponent<engine::Camera>("cam"), cam);
    EXPECT_EQ(refs->Get<GameObject>("missing"), nullptr);
    // A missing key answers null, but a wrong type throws: btn holds a game object and not a
    // camera, and comp holds the camera itself and not an object to search. From script the same
    // comp lookup gives nil instead.
    EXPECT_THROW(refs->Get<engine::Camera>("btn"), std::invalid_argument) << "a typed lookup of another type fails";
    EXPECT_THROW(refs->GetComponent<engine::Camera>("comp"), std::invalid_argument);

    setGlobal("refs", refs);
    EXPECT_EQ(value("refs:GetComponent('cam', CS.Engine.Camera) ~= nil"), "true");
    EXPECT_EQ(value("refs:Get('cam', CS.Engine.Camera).name"), "second") << "the type is ignored";
    EXPECT_EQ(value("refs:GetComponent('comp', CS.Engine.Camera)"), "nil");
    EXPECT_EQ(value("#refs.m_listReference"), "4");
    refs->SortReference();
    EXPECT_EQ(refs->m_listReference.back().key, "comp");

    // The object second is also listed under btn and still exists, but it does not move up when
    // first goes: the key stays known without a live object.
    engine::Object::Destroy(first);
    Step();
    EXPECT_FALSE(refs->HasObject("btn"));
    EXPECT_TRUE(refs->HasReference("btn"));

    // The global twin answers null instead of failing, and its Get with a type looks up the component.
    GameObject* other = GameObject::Create("other");
    other->SetActive(false);
    // The leading colons choose the global class rather than the one in GameKit. With the type as
    // a template argument its Get answers null for an entry of another type; with the type passed
    // as a value it searches the entry's components.
    auto* twin = other->AddComponent<::ReferenceCollector>();
    twin->m_listReference = {{"cam", second}};
    other->SetActive(true);
    EXPECT_EQ(twin->Get<engine::Camera>("cam"), nullptr);
    EXPECT_EQ(twin->Get<GameObject>("cam"), second);
    EXPECT_EQ(twin->Get("cam", std::type_identity<engine::Camera>{}), cam);
}

TEST_F(GameToolsSceneTest, LanguageSwitchAndHelpers)
{
    // The language is shared state, so it is saved here and put back below. The component acts on
    // it as soon as it is added, with no frame needed: zh-TW hides the object and zh-CN leaves it
    // shown.
    const std::string saved = Common::Util::LanguageManager::GetLanguage();
    Common::Util::LanguageManager::SetLanguage("zh-TW");
    GameObject* tw = GameObject::Create("tw");
    tw->AddComponent<GameKit::LanguageSwitchBehaviour>();
    EXPECT_FALSE(tw->activeSelf());
    Common::Util::LanguageManager::SetLanguage("zh-CN");
    GameObject* cn = GameObject::Create("cn");
    cn->AddComponent<GameKit::LanguageSwitchBehaviour>();
    EXPECT_TRUE(cn->activeSelf());
    Common::Util::LanguageManager::SetLanguage(saved);

    GameObject* follower = GameObject::Create("follower");
    GameObject* target = GameObject::Create("target");
    auto* f = follower->AddComponent<GameBase::GameTools::FollowTarget>();
    f->target = target->transform();
    f->offV3 = {0, 1, 0};
    target->transform()->setPosition({3, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(follower->transform()->position().x, 3.0f);
    EXPECT_FLOAT_EQ(follower->transform()->position().y, 1.0f);

    GameObject* animated = GameObject::Create("animated");
    auto* anim = animated->AddComponent<engine::Animation>();
    anim->AddClip("idle", 1.0f);
    auto* speed = animated->AddComponent<GameBase::GameTools::AniSpeedControl>();
    speed->m_fAniSetSpeed = 2.0f;
    Step();
    EXPECT_FLOAT_EQ(anim->GetState("idle")->speed, 2.0f);
    EXPECT_FLOAT_EQ(speed->appliedSpeed(), 2.0f);
    GameObject* bare = GameObject::Create("bare");
    auto* none = bare->AddComponent<GameBase::GameTools::AniSpeedControl>();
    none->m_fAniSetSpeed = 3.0f;
    Step();
    EXPECT_FLOAT_EQ(none->appliedSpeed(), 1.0f) << "without an animation nothing is applied";
}

TEST_F(GameToolsSceneTest, HideSplashAsksTheSplashScreenInstance)
{
    auto& device = android::Device::Instance();
    // The device is one shared instance that keeps a record of calls, so it is reset before calls
    // are counted. The script call has to fetch the instance of the splash class and then call the
    // hiding method on it, once each.
    device.ResetDefaults();
    run("CS.GameBase.GameTools.HideSplash.Hide()");
    EXPECT_TRUE(device.SplashHidden());
    EXPECT_EQ(device.CallsOf(android::kSplashScreenClass, "getInstance").size(), 1u);
    EXPECT_EQ(device.CallsOf(android::kSplashScreenClass, "onHideSplash").size(), 1u);
    EXPECT_TRUE(logged("HideSplash"));
}

} // namespace
} // namespace toolkittest
