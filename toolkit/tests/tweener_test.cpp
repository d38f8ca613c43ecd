// The GameKit tween engine: runs, delays, loop styles, directions, Begin and the finished event.
#include "toolkit/gamekit/tweener.h"
#include "toolkit/gamekit/vector_extension.h"
#include "toolkit_fixture.h"

#include <any>
#include <string>
#include <vector>

namespace toolkittest {
namespace {

// A tween that records what it is asked to apply.
class Probe : public GameKit::Tweener {
public:
    // One call of OnUpdate: the factor after easing, which may lie outside 0 to 1, and whether the
    // tween called it its last.
    struct Record {
        float factor;
        bool finished;
    };
    std::vector<Record> samples;
    void OnUpdate(float factor, bool isFinished) override { samples.push_back({factor, isFinished}); }
    // The tween's own running flag, separate from the component's enabled(): a finished tween with
    // useEnable has the first false and the second true.
    bool running() const { return mEnabled; }
    bool started() const { return mStarted; }
    void setParam(std::any p) { finishParam = std::move(p); }
    // With no samples yet the factor is -1, so a test expecting a real sample fails instead of
    // reading an empty vector.
    Record last() const { return samples.empty() ? Record{-1, false} : samples.back(); }
};

class TweenerTest : public ToolkitTest {
protected:
    // The tween needs no Play: the next Step starts it. Fields such as delay are therefore set
    // between Make and the first Step. Each call makes a new object and points go at it, so with
    // two tweens go is the later one's.
    Probe* Make(float duration, GameKit::LoopStyle style = GameKit::LoopStyle::Once)
    {
        go = engine::GameObject::Create("tween");
        Probe* p = go->AddComponent<Probe>();
        p->duration = duration;
        p->loopStyle = style;
        return p;
    }
    engine::GameObject* go = nullptr;
};

TEST_F(TweenerTest, OnceWithUseEnableFinishesAndStaysEnabled)
{
    Probe* p = Make(1.0f);
    int finished = 0;
    engine::GameObject* finishedWith = nullptr;
    std::string param;
    // Has to be a std::string: a bare literal would be stored as const char*, and the any_cast in
    // the listener would throw.
    p->setParam(std::string("P"));
    p->onFinished = std::make_shared<GameKit::Tweener::TweenerFinishedEvent>();
    p->onFinished->AddListener([&](engine::GameObject* g, const std::any& a) {
        ++finished;
        finishedWith = g;
        param = std::any_cast<std::string>(a);
    });
    Step(4); // the first frame fixes the start and moves a quarter
    EXPECT_FLOAT_EQ(p->last().factor, 1.0f);
    // Reaching 1 isn't enough, the factor has to pass it. Four steps of 0.25 give exactly 1.0 and
    // the tween still runs; the fifth gives 1.25, which is clamped to 1 and reported as finished.
    EXPECT_FALSE(p->last().finished);
    EXPECT_TRUE(p->running());
    Step();
    EXPECT_FLOAT_EQ(p->last().factor, 1.0f);
    EXPECT_TRUE(p->last().finished);
    EXPECT_FALSE(p->running());
    EXPECT_TRUE(p->enabled()) << "useEnable keeps the component enabled";
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(finishedWith, go);
    EXPECT_EQ(param, "P");
    const size_t n = p->samples.size();
    Step(3);
    EXPECT_EQ(p->samples.size(), n) << "a finished Once tween does nothing";
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenerTest, WithoutUseEnableItDisablesItselfAndPlayRunsAgainFromItsFactor)
{
    Probe* p = Make(1.0f);
    p->useEnable = false;
    Step(5);
    EXPECT_FALSE(p->enabled());
    EXPECT_TRUE(p->last().finished);
    p->samples.clear();
    // With useEnable off, the factor stays at 1 through Play. Play's own step adds nothing yet,
    // and the next Step passes 1 and finishes.
    p->Play(true); // re-enabled; Play's own step fixes the start at factor 1
    EXPECT_TRUE(p->enabled());
    ASSERT_FALSE(p->samples.empty());
    EXPECT_FALSE(p->last().finished);
    EXPECT_FLOAT_EQ(p->last().factor, 1.0f);
    Step();
    EXPECT_TRUE(p->last().finished) << "the factor is still 1: the next step finishes it";
    EXPECT_FALSE(p->enabled());
}

TEST_F(TweenerTest, DelayCountsOnTheClockTheTweenReads)
{
    Probe* scaled = Make(1.0f);
    scaled->delay = 0.5f;
    scaled->ignoreTimeScale = false;
    Probe* real = Make(1.0f);
    real->delay = 0.5f;
    engine::Time::setTimeScale(0.0f);
    Step(4);
    EXPECT_FLOAT_EQ(scaled->tweenFactor(), 0.0f) << "game time stands still: the delay never ends";
    // The first frame sets the start half a second ahead, so frames one and two wait and frames
    // three and four each add 0.25.
    EXPECT_FLOAT_EQ(real->tweenFactor(), 0.5f) << "half a second of real time waited, then two frames moved";
    // The scale belongs to the engine, and the fixture's SetUp sets only the frame time and the
    // fixed delta, so the test puts it back itself.
    engine::Time::setTimeScale(1.0f);
}

TEST_F(TweenerTest, ZeroDurationFinishesOnItsFirstStepInEitherDirection)
{
    Probe* p = Make(0.0f);
    Step();
    EXPECT_FLOAT_EQ(p->last().factor, 1.0f);
    EXPECT_TRUE(p->last().finished);
    EXPECT_EQ(p->amountPerDelta(), 1000.0f);

    Probe* r = Make(0.0f);
    r->useEnable = false;
    // Play runs a step itself, so the result is there without a call of Step.
    r->Play(false);
    EXPECT_TRUE(r->last().finished);
    EXPECT_FLOAT_EQ(r->last().factor, 1.0f) << "the jump of 1 ignores the direction";
}

TEST_F(TweenerTest, PingPongTurnsBackAndLoopInReverseStaysAtTheStart)
{
    engine::Engine::SetFrameTime(1.25f);
    // A frame's delta is capped at this maximum, which must be at least 1.25 for the long frame to
    // count in full.
    engine::Time::setMaximumDeltaTime(2.0f);
    Probe* p = Make(1.0f, GameKit::LoopStyle::PingPong);
    Step(); // Start fixes the clock, Update moves 1.25
    // The part beyond the end is reflected: 0 + 1.25 passes 1 by 0.25, so the factor becomes 1 -
    // 0.25 and the direction turns.
    EXPECT_FLOAT_EQ(p->tweenFactor(), 0.75f);
    EXPECT_EQ(p->direction(), GameKit::Direction::Reverse);
    EXPECT_FALSE(p->last().finished);

    engine::Engine::SetFrameTime(0.25f);
    Probe* loop = Make(1.0f, GameKit::LoopStyle::Loop);
    loop->Play(false);
    Step(8);
    // The raw factor keeps falling below 0 while each sample is clamped, so the tween goes on
    // applying its start value and never reports an end here.
    EXPECT_LT(loop->tweenFactor(), 0.0f) << "a reverse loop is not wrapped";
    EXPECT_FLOAT_EQ(loop->last().factor, 0.0f) << "sampled at the start";
}

TEST_F(TweenerTest, ToggleTurnsAroundOnlyOnceTheFactorMoved)
{
    Probe* p = Make(1.0f);
    // At factor 0 Toggle plays forward whatever the direction was, so a first Toggle starts the
    // tween instead of reversing it.
    p->Toggle();
    EXPECT_EQ(p->direction(), GameKit::Direction::Forward);
    Step(); // 0.25
    p->setTweenFactor(0.3f);
    p->Toggle();
    EXPECT_EQ(p->direction(), GameKit::Direction::Reverse);
    p->setTweenFactor(7.0f);
    EXPECT_FLOAT_EQ(p->tweenFactor(), 1.0f) << "the factor is clamped";
}

TEST_F(TweenerTest, BeginResetsEaseStyleAndListenersAndRestarts)
{
    Probe* p = Make(2.0f, GameKit::LoopStyle::PingPong);
    p->easeType = GameKit::TweenerEase::EaseType::OutBounce;
    p->useFixedUpdate = true;
    int heard = 0;
    p->onFinished = std::make_shared<GameKit::Tweener::TweenerFinishedEvent>();
    p->onFinished->AddListener([&](engine::GameObject*, const std::any&) { ++heard; });
    Step(2);
    // Begin works on a tween already under way: it puts the factor back to 0 and drops the style,
    // ease and listeners left by the earlier use. Fields it leaves alone, such as useFixedUpdate,
    // carry over to the new run.
    Probe* again = GameKit::Tweener::Begin<Probe>(go, 0.5f, 0.0f);
    EXPECT_EQ(again, p) << "the object's tween is reused";
    EXPECT_EQ(p->loopStyle, GameKit::LoopStyle::Once);
    EXPECT_EQ(p->easeType, GameKit::TweenerEase::EaseType::Linear);
    EXPECT_EQ(p->onFinished, nullptr);
    EXPECT_TRUE(p->useFixedUpdate) << "kept";
    EXPECT_FLOAT_EQ(p->tweenFactor(), 0.0f);
    // 1 / 0.5 s, so a quarter-second step moves the factor by 0.5.
    EXPECT_FLOAT_EQ(p->amountPerDelta(), 2.0f);
    EXPECT_EQ(GameKit::Tweener::Begin<Probe>(nullptr, 1, 0), nullptr);
    // Runs on fixed updates, since that flag was kept; the fixture makes the fixed delta equal to
    // the frame time, so the count of steps still holds. The third move, to 1.5, passes the end.
    Step(4);
    EXPECT_TRUE(p->last().finished);
    EXPECT_EQ(heard, 0) << "the old listener was dropped";
}

TEST_F(TweenerTest, EaseNoneSamplesTheCurveAndOvershootReachesOnUpdate)
{
    Probe* p = Make(1.0f);
    p->easeType = GameKit::TweenerEase::EaseType::None;
    // Sample applies a factor directly, without the clock, delay or direction, so no Step is
    // needed.
    p->Sample(0.5f, false);
    EXPECT_NEAR(p->last().factor, p->animationCurve.Evaluate(0.5f), 1e-6f);
    p->easeType = GameKit::TweenerEase::EaseType::OutBack;
    p->Sample(0.5f, false);
    EXPECT_GT(p->last().factor, 1.0f) << "passed on unclamped";
    p->Sample(3.0f, true);
    // OutBack is exactly 1 at 1, but unclamped input would carry it to about 29.4 at 3.
    EXPECT_FLOAT_EQ(p->last().factor, 1.0f) << "the factor itself is clamped before easing";
}

TEST_F(TweenerTest, EnablingAOnceTweenRestartsItAndDisablingMakesItWaitAgain)
{
    Probe* p = Make(1.0f);
    p->delay = 0.5f;
    // Two frames of delay, then one that moves.
    Step(3);
    ASSERT_GT(p->tweenFactor(), 0.0f);
    p->setEnabled(false);
    // Clearing the started flag is what makes the next run fix its start time and wait out the
    // delay again.
    EXPECT_FALSE(p->started());
    p->setEnabled(true);
    EXPECT_FLOAT_EQ(p->tweenFactor(), 0.0f);
    EXPECT_FALSE(p->last().finished);
    Step(2); // the start is fixed again and the delay runs
    EXPECT_FLOAT_EQ(p->tweenFactor(), 0.0f);
    Step();
    EXPECT_GT(p->tweenFactor(), 0.0f);
}

TEST_F(TweenerTest, ChangingTheDurationKeepsTheDirection)
{
    Probe* p = Make(1.0f);
    p->Play(false);
    p->duration = 4.0f;
    // The duration is a plain field, so amountPerDelta() has to notice the change when it is read.
    // The size becomes 1 / 4 and the minus sign from Play(false) is kept.
    EXPECT_FLOAT_EQ(p->amountPerDelta(), -0.25f);
}

TEST(VectorExtensionTest, AnglesAndRotation)
{
    using GameKit::VectorExtension;
    const engine::Vector3 x{1, 0, 0}, z{0, 0, 1}, up{0, 1, 0};
    // The sign comes from the cross product of the two vectors against up: x cross z points down,
    // hence -90, and swapping the arguments turns it round.
    EXPECT_NEAR(VectorExtension::VectorAngle(x, z, up), -90.0f, 1e-4f);
    EXPECT_NEAR(VectorExtension::VectorAngle(z, x, up), 90.0f, 1e-4f);
    EXPECT_FLOAT_EQ(VectorExtension::VectorAngle(x, x, up), 0.0f);
    EXPECT_NEAR(VectorExtension::VectorAngle(x, {-1, 0, 0}, up), 180.0f, 1e-4f) << "opposite counts as +";
    // {1, 1, 0} has length √2, so the lengths must be divided out: the bare dot product is 1,
    // which would read as 0 degrees.
    EXPECT_NEAR(VectorExtension::VectorAngleByDot({1, 1, 0}, x), 45.0f, 1e-4f);
    EXPECT_NEAR(VectorExtension::VectorAngleByCross({1, 1, 0}, x), 45.0f, 1e-3f);
    // The true angle is about 179.99 degrees, but the sine can't tell an angle from its
    // supplement, so the result is near 0.
    EXPECT_NEAR(VectorExtension::VectorAngleByCross({-1, 0.0001f, 0}, x), 0.0f, 0.01f) << "the cross form stays within 0..90";
    const engine::Vector2 r = VectorExtension::Rotate({1, 0}, 90.0f);
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    // Positive angles turn counterclockwise, taking +x to +y.
    EXPECT_NEAR(r.y, 1.0f, 1e-6f);
    const engine::Vector3 d = VectorExtension::Divide(engine::Vector3{6, 4, 1}, engine::Vector3{3, 2, 0});
    EXPECT_FLOAT_EQ(d.x, 2.0f);
    EXPECT_FLOAT_EQ(d.y, 2.0f);
    EXPECT_TRUE(std::isinf(d.z)) << "no check for zero";
}

} // namespace
} // namespace toolkittest
