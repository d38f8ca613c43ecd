#include "lua_fixture.h"

#include "platform/engine/animator.h"

using namespace engine;
using namespace enginetest;

namespace {

class Listener : public ScriptBehaviour {
public:
    Listener()
    {
        RegisterMessage("OnHit", [this](const MessageArg& a) {
            journal().push_back("hit " + std::get<std::string>(a) + " @" + std::to_string(Time::frameCount()));
        });
    }
};

class AnimatorTest : public EngineTest {
protected:
    Animator* fish()
    {
        GameObject* go = GameObject::Create("fish");
        go->AddComponent<Listener>();
        Animator* a = go->AddComponent<Animator>();
        auto c = std::make_shared<RuntimeAnimatorController>();
        c->AddClip("idle01", 1.0f, true);
        c->AddClip("dead", 0.5f, false);
        c->AddClip("swim", 2.0f, true);
        c->AddState("idle01", "idle01");
        c->AddState("dead", "dead");
        c->AddState("fast", "swim", 2.0f); // a state of its own over a clip of another name
        c->AddParameter({"dead_fade", AnimatorControllerParameterType::Float, 0.25f});
        c->AddParameter({"hits", AnimatorControllerParameterType::Int, 0, 3});
        c->AddParameter({"angry", AnimatorControllerParameterType::Bool});
        c->AddParameter({"fire", AnimatorControllerParameterType::Trigger});
        c->defaultState = "idle01";
        a->runtimeAnimatorController = c;
        return a;
    }
};

} // namespace

TEST_F(AnimatorTest, ParametersHoldTypedValuesFromTheirDefaults)
{
    Animator* a = fish();
    EXPECT_EQ(a->parameterCount(), 4);
    EXPECT_FLOAT_EQ(a->GetFloat("dead_fade"), 0.25f);
    EXPECT_EQ(a->GetInteger("hits"), 3);
    a->SetFloat("dead_fade", 0.5f);
    a->SetInteger(Animator::StringToHash("hits"), 7);
    a->SetBool("angry", true);
    a->SetTrigger("fire");
    EXPECT_FLOAT_EQ(a->GetFloat(Animator::StringToHash("dead_fade")), 0.5f);
    EXPECT_EQ(a->GetInteger("hits"), 7);
    EXPECT_TRUE(a->GetBool("angry"));
    EXPECT_TRUE(a->GetBool("fire"));
    a->ResetTrigger("fire");
    EXPECT_FALSE(a->GetBool("fire"));

    // Wrong kinds and unknown names change nothing and say so.
    a->SetFloat("hits", 1.5f);
    EXPECT_EQ(a->GetInteger("hits"), 7);
    EXPECT_TRUE(logged("parameter 'hits' is a Int, not a Float"));
    EXPECT_FLOAT_EQ(a->GetFloat("nope"), 0.0f);
    EXPECT_TRUE(logged("parameter 'nope' does not exist"));

    // Values belong to the animator; the controller is shared.
    GameObject* other = GameObject::Create("other");
    Animator* b = other->AddComponent<Animator>();
    b->runtimeAnimatorController = a->runtimeAnimatorController;
    EXPECT_FLOAT_EQ(b->GetFloat("dead_fade"), 0.25f);
    EXPECT_EQ(Animator::StringToHash("idle01"), Animator::StringToHash(std::string("idle") + "01"));
}

TEST_F(AnimatorTest, StatesPlayFromTheDefaultAndCrossFadeIntoTheTarget)
{
    Engine::SetFrameTime(0.1f);
    Animator* a = fish();
    Engine::Step(); // started in the default state, and moved by the frame's update
    ASSERT_TRUE(a->isPlaying());
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("idle01"));
    Engine::Run(3);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.4f, 1e-4);

    // A state with its own speed over a clip of another name.
    ASSERT_TRUE(a->Play("fast", -1, 0.0f));
    Engine::Step();
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("fast"));
    EXPECT_FALSE(info.IsName("swim"));
    EXPECT_NEAR(info.normalizedTime, 0.1f, 1e-4) << "0.1 s at speed 2 over a 2 s clip";
    EXPECT_TRUE(info.loop);
    EXPECT_FALSE(a->Play("swim")) << "the clip's name is not a state";

    // Cross-fade: the target and its normalised duration are recorded; the blend takes 0.25 x 2 s.
    ASSERT_TRUE(a->CrossFade("dead", 0.25f));
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->transitionTarget(), "dead");
    EXPECT_FLOAT_EQ(a->transitionNormalizedDuration(), 0.25f);
    EXPECT_FLOAT_EQ(a->GetAnimatorTransitionInfo().duration, 0.5f);
    Engine::Run(3);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("fast"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo().IsName("dead"));
    EXPECT_NEAR(a->GetAnimatorTransitionInfo().normalizedTime, 0.6f, 1e-4);
    Engine::Run(2);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("dead"));
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f, 1e-4) << "the target ran during the blend";

    // Play without a time keeps a playing state going; with one it starts there.
    a->Play("dead");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f, 1e-4);
    a->Play("dead", -1, 0.0f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    a->speed = 0.5f;
    Engine::Step();
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.1f, 1e-4);
}

TEST_F(AnimatorTest, ClipEventsAddedAtRunTimeFireOncePerPass)
{
    Engine::SetFrameTime(0.1f);
    Animator* a = fish();
    AnimationClip* idle = a->runtimeAnimatorController->FindClip("idle01");
    idle->AddEvent({0.35f, "OnHit", "a"});
    idle->AddEvent({0.35f, "OnHit", "b"}); // same time: after the first
    Engine::Step();                        // frame 1: starts, t = 0.1
    Engine::Run(2);                        // t = 0.3
    EXPECT_TRUE(journal().empty());
    Engine::Step();                        // t = 0.4: through 0.35 once
    EXPECT_EQ(journal(), (std::vector<std::string>{"hit a @4", "hit b @4"}));
    Engine::Run(9);                        // t = 1.3
    EXPECT_EQ(journal().size(), 2u);
    Engine::Step();                        // t = 1.4: the next pass
    EXPECT_EQ(journal().size(), 4u);
    a->Advance(2.0f);                      // t = 3.4: two more passes in one step
    EXPECT_EQ(journal().size(), 8u);

    // A non-looping clip fires once and then holds.
    journal().clear();
    a->runtimeAnimatorController->FindClip("dead")->AddEvent({0.2f, "OnHit", "dead"});
    a->Play("dead", -1, 0.0f);
    a->Advance(5.0f);
    a->Advance(5.0f);
    EXPECT_EQ(journal().size(), 1u);
}

TEST_F(LuaEngineTest, ScriptsPlayStatesAndReadParameters)
{
    run(R"(
        local go = E.GameObject("fish")
        an = go:AddComponent(E.Animator)
        an:AddClip("dead", 1.0, false)
        local p = E.AnimatorControllerParameter()
        p.name = "dead_fade"; p.type = E.AnimatorControllerParameterType.Float; p.defaultFloat = 0.25
        an:AddParameter(p)
        fade = 0
        for _, q in ipairs(an.parameters) do if q.name == "dead_fade" then fade = an:GetFloat(q.name) end end
        an:Play("dead")
        an:Update(0.5)
    )");
    EXPECT_EQ(eval("return fade"), "0.25");
    EXPECT_EQ(eval("return an:GetCurrentAnimatorStateInfo(0).normalizedTime"), "0.5");
    EXPECT_EQ(eval("return an:GetCurrentAnimatorStateInfo(0):IsName('dead')"), "true");
    EXPECT_EQ(eval("return #an.runtimeAnimatorController.animationClips .. ' ' .. an.runtimeAnimatorController.animationClips[1].length"), "1 1.0");
    run("an:CrossFade('dead', 0.5)");
    EXPECT_EQ(eval("return tostring(an:IsInTransition(0))"), "true");
}

TEST_F(AnimatorTest, AnEventHandlerMayDestroyTheAnimator)
{
    Animator* a = fish();
    a->runtimeAnimatorController->FindClip("idle01")->AddEvent({0.1f, "OnHit", "first"});
    a->runtimeAnimatorController->FindClip("idle01")->AddEvent({0.1f, "OnHit", "second"});
    a->CrossFade("idle01", 0.5f); // not playing yet: starts it
    GameObject* go = a->gameObject();
    go->GetComponent<Listener>()->RegisterMessage("OnHit", [go](const MessageArg&) { Object::DestroyImmediate(go); });
    Ref<Animator> ref(a);
    a->Advance(0.5f);
    EXPECT_FALSE(ref) << "destroyed by its own event, and nothing touched afterwards";
}
