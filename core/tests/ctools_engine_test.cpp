// The engine pieces the tools stand on: lookups over the loaded scenes, animation states as clocks, and
// the input state with the UI hooks.
#include "platform/engine/animation.h"
#include "platform/engine/engine.h"
#include "platform/engine/find.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/input.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Animation;
using engine::Engine;
using engine::GameObject;
using engine::WrapMode;

// Adds nothing to its base, so the tests can search for a type that no other object carries.
class Marker : public engine::ScriptBehaviour {};

GameObject* Make(const char* name, GameObject* parent = nullptr)
{
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform());
    return go;
}

TEST(EngineFindTest, LooksThroughTheActiveSceneThenTheKeptObjects)
{
    engine::testing::Sandbox sandbox;
    GameObject* kept = Make("Kept");
    engine::Object::DontDestroyOnLoad(kept);
    GameObject* a = Make("A");
    GameObject* inner = Make("Inner", a);
    GameObject* off = Make("Off", a);
    off->SetActive(false);
    Marker* mKept = kept->AddComponent<Marker>();
    Marker* mInner = inner->AddComponent<Marker>();
    Marker* mOff = off->AddComponent<Marker>();
    mInner->setEnabled(false); // disabled components still count

    // Kept was created first, yet it comes last: objects marked to survive loading are listed
    // after the roots of the active scene, whatever their age.
    EXPECT_EQ(engine::LoadedRootObjects(), (std::vector<GameObject*>{a, kept}));
    // Results follow the hierarchy, parents' children in order. mOff is missing because its object
    // is inactive, and passing true brings it in between the other two.
    EXPECT_EQ(engine::FindObjectsOfType<Marker>(), (std::vector<Marker*>{mInner, mKept}));
    EXPECT_EQ(engine::FindObjectsOfType<Marker>(true), (std::vector<Marker*>{mInner, mOff, mKept}));
    EXPECT_EQ(engine::FindObjectOfType<Marker>(), mInner);

    // This second Inner is active itself but sits below the inactive Off, so it counts as inactive
    // and is found only when inactive objects are asked for.
    Make("Inner", off);
    EXPECT_EQ(engine::FindObjectsByName("Inner", false).size(), 1u);
    EXPECT_EQ(engine::FindObjectsByName("Inner", true).size(), 2u);

    EXPECT_EQ(engine::FindIncludingInactive("Off"), off);
    EXPECT_EQ(GameObject::Find("Off"), nullptr);
    EXPECT_EQ(engine::FindIncludingInactive("A/Off/Inner"), off->transform()->GetChild(0)->gameObject());
    // A leading slash ties the first name to a root object. A bare "Off" matches at any depth, but
    // "/Off" does not, since Off lies below A.
    EXPECT_EQ(engine::FindIncludingInactive("/A/Off"), off);
    EXPECT_EQ(engine::FindIncludingInactive("/Off"), nullptr); // not a root
    EXPECT_EQ(engine::FindIncludingInactive("Kept"), kept);
    EXPECT_EQ(engine::FindIncludingInactive(""), nullptr);
}

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each Step advances the clocks by a quarter of a second, a value binary floats hold
        // exactly, so the expected times below can be counted in steps.
        Engine::SetFrameTime(0.25f);
        anim = Make("Hero")->AddComponent<Animation>();
    }
    engine::testing::Sandbox sandbox;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, StatesRunAsClocksAndOnceStatesEnd)
{
    anim->AddClip("idle", 1.0f, WrapMode::Loop);
    anim->AddClip("attack", 0.5f);
    // No default was set, so the first clip added becomes the one that starts by itself.
    EXPECT_EQ(anim->clip, "idle");
    EXPECT_EQ(anim->GetClipCount(), 2);
    Engine::Step(); // starts (the default state plays automatically) and runs its first frame
    EXPECT_TRUE(anim->IsPlaying("idle"));
    const engine::AnimationState* idle = anim->GetState("idle");
    EXPECT_FLOAT_EQ(idle->time, 0.25f);
    for (int i = 0; i < 4; ++i) Engine::Step();
    EXPECT_FLOAT_EQ(idle->time, 1.25f);
    // The state's own time is not wrapped: it reads 1.25 after five steps, and only clipTime folds
    // it back into the one-second clip, giving 0.25.
    EXPECT_FLOAT_EQ(idle->clipTime(anim->EffectiveWrapMode(*idle)), 0.25f);

    // Play takes effect at once: idle is stopped and rewound before any further step runs.
    EXPECT_TRUE(anim->Play("attack"));
    EXPECT_FALSE(anim->IsPlaying("idle"));
    EXPECT_EQ(idle->time, 0.0f); // stopped states rewind
    Engine::Step();
    EXPECT_TRUE(anim->IsPlaying("attack"));
    // attack stands at 0.25 after one step and reaches its 0.5 s length on this one, which ends
    // and rewinds it.
    Engine::Step();
    EXPECT_FALSE(anim->isPlaying()); // 0.5 s played once
    EXPECT_EQ(anim->GetState("attack")->time, 0.0f);
}

TEST_F(AnimationTest, BackwardsPlayEndsAtTheStartAndSpeedScalesTime)
{
    // Must be switched off before the first Step, because that step is what starts the default
    // state.
    anim->playAutomatically = false;
    engine::AnimationState* s = anim->AddClip("open", 1.0f);
    Engine::Step();
    EXPECT_FALSE(anim->isPlaying());
    anim->Play("open");
    s->speed = -2.0f;
    // Set after Play, so that the backwards run has time to use up. At speed -2 a step takes off 2
    // * 0.25 = 0.5, so the clock goes 1.0, 0.5, 0 and the state ends at the start of the clip.
    s->time = 1.0f;
    Engine::Step();
    EXPECT_FLOAT_EQ(s->time, 0.5f);
    EXPECT_TRUE(anim->IsPlaying("open"));
    Engine::Step();
    EXPECT_FALSE(anim->IsPlaying("open"));

    engine::testing::LogCapture log;
    EXPECT_FALSE(anim->Play("missing"));
    EXPECT_TRUE(log.logged("Warning: The animation state missing could not be played because it couldn't be found!"));
}

TEST_F(AnimationTest, WrapModesAndCopies)
{
    engine::AnimationState s("swing", 2.0f, WrapMode::PingPong);
    // On a clip of length 2, ping-pong at 3 is one second into the way back, 2 * 2 - 3 = 1, and
    // looping gives 3 - 2 = 1 as well.
    s.time = 3.0f;
    EXPECT_FLOAT_EQ(s.clipTime(WrapMode::PingPong), 1.0f);
    EXPECT_FLOAT_EQ(s.clipTime(WrapMode::Loop), 1.0f);
    s.time = 5.0f;
    EXPECT_FLOAT_EQ(s.clipTime(WrapMode::ClampForever), 2.0f);
    // Normalized time is 5 / 2 = 2.5. It is not clamped, although clipTime stops at 2.
    EXPECT_FLOAT_EQ(s.normalizedTime(), 2.5f);

    // "hold" is added without a mode of its own, so the component's mode applies. Four steps run
    // four times its length, where a clip played once would have stopped after the first.
    anim->wrapMode = WrapMode::ClampForever;
    anim->AddClip("hold", 0.25f);
    anim->Play("hold");
    for (int i = 0; i < 4; ++i) Engine::Step();
    EXPECT_TRUE(anim->IsPlaying("hold")); // clamps, keeps playing

    GameObject* copy = GameObject::Instantiate(anim->gameObject());
    Animation* other = copy->GetComponent<Animation>();
    ASSERT_NE(other, nullptr);
    // The copy gets its own state objects but carries over that the clip is playing, so changing
    // one animation's clock leaves the other's alone.
    EXPECT_NE(other->GetState("hold"), anim->GetState("hold"));
    EXPECT_TRUE(other->IsPlaying("hold"));
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Input::ResetForTests(); }
    // Input state and UI hooks are global. A hook left installed would go on answering for later
    // tests.
    void TearDown() override
    {
        engine::Input::ResetForTests();
        engine::EventSystemHooks::IsPointerOverUI = nullptr;
    }
    engine::testing::Sandbox sandbox;
};

TEST_F(InputTest, KeysAreDownInTheFrameAfterThePress)
{
    using engine::Input;
    using engine::KeyCode;
    // The held state changes immediately, but the down and up edges appear only after the next
    // Step and last for that one frame. GetKey and GetKeyDown therefore disagree until then.
    Input::SetKey(KeyCode::Escape, true);
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    Engine::Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    Engine::Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::SetKey(KeyCode::Escape, false);
    Engine::Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::anyKey());

    Input::SetMousePosition({3, 4, 0});
    Input::SetMouseButton(0, true);
    Engine::Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::mousePosition().x, 3.0f);
}

TEST_F(InputTest, MultiTouchSwitchAndUIHooks)
{
    using engine::Input;
    auto touch = [](int id, float x) {
        engine::Touch t;
        t.fingerId = id;
        t.position = {x, x};
        return t;
    };
    Input::SetTouches({touch(0, 1), touch(1, 2)});
    EXPECT_EQ(Input::touchCount(), 2);
    // Switching multi-touch off hides the second touch from the count and the list alike, though
    // both were set before.
    Input::setMultiTouchEnabled(false);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches().size(), 1u);
    // The id 0 comes from the default touch. The touch that was set at index 1 had id 1.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0); // out of range: a default touch
    EXPECT_EQ(Input::GetTouch(0).position.x, 1.0f);

    // Without an installed hook, the queries answer "not over UI" and an empty hit list instead of
    // failing.
    EXPECT_FALSE(engine::EventSystemHooks::PointerOverUI(0));
    EXPECT_TRUE(engine::EventSystemHooks::Raycast({0, 0}).empty());
    // Once the hook is set its answer is passed on, pointer id included, so 3 is over the UI and
    // -1 is not.
    engine::EventSystemHooks::IsPointerOverUI = [](int id) { return id == 3; };
    EXPECT_TRUE(engine::EventSystemHooks::PointerOverUI(3));
    EXPECT_FALSE(engine::EventSystemHooks::PointerOverUI(-1));
}

} // namespace
