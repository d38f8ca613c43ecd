// The template-configured animation component: made from a template entry, played, restarted and killed.
#include "tween_fixture.h"

#include "platform/engine/gameobject.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/transform.h"
#include "platform/tween/animation.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace tweentest {
namespace {

using ::testing::ElementsAre;
using tween::TweenAnimation;

// Exercises a tween component that is described in JSON, built onto an object and then watched
// through that object's transform. Build turns a component entry into a live object, and Heights
// or Step then advances the engine a quarter second at a time. The tests cover automatic and
// manual starting, restarting, killing, copying and the refusal of bad entries. The factory has to
// be registered before a scene is built, which SetUp does after the base set-up has fixed the
// frame time.
class AnimationTest : public TweenTest {
protected:
    void SetUp() override
    {
        TweenTest::SetUp();
        TweenAnimation::RegisterFactory();
    }
    // The argument must be one complete JSON object, because it is pasted as text into the
    // component list of a single object named "box".
    engine::GameObject* Build(const char* componentJson)
    {
        const auto scene = nlohmann::json::parse(std::string(R"({"objects": [{"name": "box", "components": [)") +
                                                 componentJson + "]}]}");
        return engine::SceneFile::Build(scene).at(0);
    }
    // Samples after each step, so the first entry is the height one frame in, not the resting
    // height.
    std::vector<float> Heights(engine::Transform* t, int frames)
    {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            Step(1);
            out.push_back(t->localPosition().y);
        }
        return out;
    }
};

TEST_F(AnimationTest, ConfiguredInATemplateAndPlayedWhenItStarts)
{
    // Each play lasts two frames, so y climbs 1 then 2, and the second play returns through 1 to
    // 0. The fifth frame shows that it stays there.
    engine::GameObject* go = Build(R"({"type": "TweenAnimation", "kind": "LocalMove", "endValue": [0, 2, 0],
        "duration": 0.5, "ease": 1, "loops": 2, "loopType": 1, "id": "bounce"})");
    auto* anim = go->GetComponent<TweenAnimation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_THAT(Heights(go->transform(), 5), ElementsAre(1, 2, 1, 0, 0));
    EXPECT_TRUE(anim->tween().IsActive()) << "kept after it finishes";

    anim->Restart();
    EXPECT_THAT(Heights(go->transform(), 2), ElementsAre(1, 2));
    EXPECT_EQ(tween::Tweens::KillById("bounce"), 1);
    // The end value is absolute: from y 1 towards 2, one frame of two gives 1.5. Replaying the old
    // start of 0 would give 1.
    go->transform()->setLocalPosition({0, 1, 0});
    anim->Restart(); // killed from outside: a new tween, from where the object stands
    EXPECT_THAT(Heights(go->transform(), 1), ElementsAre(1.5f));
    anim->Kill();
    EXPECT_FALSE(anim->tween().IsActive());
    EXPECT_THAT(Heights(go->transform(), 1), ElementsAre(1.5f));
}

TEST_F(AnimationTest, WithoutAutoPlayItWaitsForPlayAndRestartsWithItsDelay)
{
    engine::GameObject* go = Build(R"({"type": "TweenAnimation", "kind": "Scale", "endValue": [3, 3, 3],
        "duration": 1, "ease": 1, "delay": 0.25, "autoPlay": false})");
    auto* anim = go->GetComponent<TweenAnimation>();
    Step(2);
    EXPECT_FALSE(anim->tween().IsActive());
    anim->Play();
    // Three frames are 0.75 s. The delay takes 0.25, leaving half of the one-second move from 1 to
    // 3, hence 2.
    Step(3);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.0f);
    anim->Restart();
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f) << "back to its start at once";
    Step(1);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f) << "its delay again";
}

TEST_F(AnimationTest, ACopyAnimatesItsOwnObjectAndDestroyingItKillsTheTween)
{
    engine::GameObject* go = Build(R"({"type": "TweenAnimation", "kind": "LocalRotate", "endValue": [0, 0, 90],
        "duration": 0.5, "ease": 1, "autoPlay": false})");
    engine::GameObject* copy = engine::GameObject::Instantiate(go);
    auto* anim = copy->GetComponent<TweenAnimation>();
    ASSERT_NE(anim, nullptr);
    anim->Play();
    Step(2);
    EXPECT_NEAR(copy->transform()->localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 0.0f, 1e-3f);
    // The handle is copied out first, as the component must not be read once destroyed.
    tween::Tween tw = anim->tween();
    engine::Object::DestroyImmediate(anim);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(AnimationTest, BadTemplateEntriesAreRefusedWithAReason)
{
    struct Bad {
        const char* json;
        const char* reason;
    };
    const Bad cases[] = {
        {R"({"type": "TweenAnimation", "kind": "Spin"})", "\"kind\" must be one of"},
        {R"({"type": "TweenAnimation", "endValue": [1, 2, 3, 4, 5]})", "\"endValue\""},
        {R"({"type": "TweenAnimation", "endValue": ["up"]})", "\"endValue\""},
        {R"({"type": "TweenAnimation", "duration": -1})", "must not be negative"},
        {R"({"type": "TweenAnimation", "loopType": 7})", "\"loopType\""},
        {R"({"type": "TweenAnimation", "ease": "fast"})", "\"ease\" must be a number"},
        {R"({"type": "TweenAnimation", "id": 3})", "\"id\" must be a text"},
    };
    for (const Bad& c : cases) {
        // Without this, a reason logged for an earlier entry could satisfy the check for this one.
        capture.clear();
        engine::GameObject* go = Build(c.json);
        EXPECT_EQ(go->GetComponent<TweenAnimation>(), nullptr) << c.json;
        EXPECT_TRUE(capture.logged(c.reason)) << c.json;
    }
}

} // namespace
} // namespace tweentest
