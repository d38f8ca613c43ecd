// Transform shortcuts: moves, scale, the four rotate modes, shakes and punches.
#include "tween_fixture.h"

#include "platform/engine/gameobject.h"
#include "platform/engine/transform.h"
#include "platform/tween/shortcuts.h"

#include <gmock/gmock.h>

namespace tweentest {
namespace {

using engine::Quaternion;
using engine::Vector3;
using tween::Ease;
using tween::LoopType;
using tween::RotateMode;

// Drives transform shortcuts one frame at a time: a test starts a tween on a transform, steps the
// engine and compares the transform with the value worked out for that moment. Where a test sets
// no frame time, a frame lasts 0.25 s, so Step(2) is half of a one-second tween. GoogleTest builds
// a fresh fixture for each test, so no test sees the "mover" of another; it is created during
// construction, before SetUp runs.
class ShortcutTest : public TweenTest {
protected:
    engine::Transform* t = engine::GameObject::Create("mover")->transform();
};

// Compares by the angle between the rotations, not by components, so different Euler angles for
// one rotation match: a turn of 360 degrees matches identity.
MATCHER_P(SameRotation, q, "") { return Quaternion::Angle(arg, q) < 0.01f; }
// A NaN in any component fails the match, because a comparison with NaN is false.
MATCHER_P(NearVector, v, "") { return (arg - v).magnitude() < 1e-4f; }

TEST_F(ShortcutTest, MovesInWorldAndLocalSpace)
{
    engine::Transform* parent = engine::GameObject::Create("parent")->transform();
    parent->setPosition({10, 0, 0});
    t->SetParent(parent, false);
    // The target is a world position although t has a parent: from the parent's 10 to 14, half way
    // is 12. Read as a local target, 14 would lead to another place.
    tween::MoveTo(t, {14, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Step(2);
    EXPECT_THAT(t->position(), NearVector(Vector3{12, 0, 0}));

    engine::Transform* u = engine::GameObject::Create("snapped")->transform();
    u->SetParent(parent, false);
    // The last argument turns snapping to whole units on. A quarter of the way to (3, -3, 0) is
    // (0.75, -0.75, 0), which becomes (1, -1, 0), and the parent's 10 makes x 11 in the world.
    tween::LocalMoveTo(u, {3, -3, 0}, 1.0f, true).SetEase(Ease::Linear);
    Step(1);
    EXPECT_THAT(u->localPosition(), NearVector(Vector3{1, -1, 0})) << "0.75 and -0.75 snap away from zero";
    EXPECT_THAT(u->position(), NearVector(Vector3{11, -1, 0}));
}

TEST_F(ShortcutTest, ScaleByNumberOrVector)
{
    // A single number stands for all three axes: from 1 to 3, half way is 2 on each.
    tween::ScaleTo(t, 3.0f, 1.0f).SetEase(Ease::Linear);
    Step(2);
    EXPECT_THAT(t->localScale(), NearVector(Vector3{2, 2, 2}));
}

struct RotateCase {
    const char* name;
    RotateMode mode;
    Vector3 startEuler, endValue;
    Quaternion halfway; // world rotation at half time, linear ease
};

// Inherits the transform from ShortcutTest and adds the parameter, so each RotateCase runs on its
// own new transform.
class RotateTest : public ShortcutTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateTest, HalfwayRotation)
{
    const RotateCase& c = GetParam();
    t->setRotation(Quaternion::Euler(c.startEuler));
    tween::RotateTo(t, c.endValue, 1.0f, c.mode).SetEase(Ease::Linear);
    Step(2);
    EXPECT_THAT(t->rotation(), SameRotation(c.halfway));
}

// The first two rows share start and end and differ in the way taken: 270 is reached through -90,
// half of it -45, or by the full 270, half of it 135. The last two rows turn 45 of 90 degrees
// about x from a start turned by 90 about y; the added turn stands left of the start rotation for
// world axes and right of it for local ones.
INSTANTIATE_TEST_SUITE_P(
    Modes, RotateTest,
    ::testing::Values(
        RotateCase{"shortest", RotateMode::Shortest, {0, 0, 0}, {0, 0, 270}, Quaternion::Euler(0, 0, -45)},
        RotateCase{"beyond_360", RotateMode::FullTurns, {0, 0, 0}, {0, 0, 270}, Quaternion::Euler(0, 0, 135)},
        RotateCase{"world_axis_add", RotateMode::AddWorldAxes, {0, 90, 0}, {90, 0, 0},
                   Quaternion::AngleAxis(45, Vector3::right()) * Quaternion::Euler(0, 90, 0)},
        RotateCase{"local_axis_add", RotateMode::AddLocalAxes, {0, 90, 0}, {90, 0, 0},
                   Quaternion::Euler(0, 90, 0) * Quaternion::AngleAxis(45, Vector3::right())}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShortcutTest, BeyondModeSpinsFullTurnsAndLocalRotationStaysLocal)
{
    engine::Transform* parent = engine::GameObject::Create("parent")->transform();
    parent->setRotation(Quaternion::Euler(0, 0, 30));
    t->SetParent(parent, false);
    float turned = 0;
    // 720 degrees in one second are 180 a frame. The first check at 180 proves movement, since the
    // second, at 360, looks the same as the start.
    tween::LocalRotateTo(t, {0, 0, 720}, 1.0f, RotateMode::FullTurns)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { turned += 1; });
    Step(1);
    EXPECT_THAT(t->localRotation(), SameRotation(Quaternion::Euler(0, 0, 180)));
    Step(1);
    EXPECT_THAT(t->localRotation(), SameRotation(Quaternion::identity())) << "a full turn, not standing still";
    EXPECT_THAT(t->rotation(), SameRotation(Quaternion::Euler(0, 0, 30)));
}

TEST_F(ShortcutTest, RotationsFromAGivenStartAndRelative)
{
    tween::LocalRotateTo(t, {0, 0, 90}, 1.0f).SetEase(Ease::Linear).From(Vector3{0, 0, -90});
    EXPECT_THAT(t->localRotation(), SameRotation(Quaternion::Euler(0, 0, -90))) << "at the given start at once";
    Step(2);
    EXPECT_THAT(t->localRotation(), SameRotation(Quaternion::identity()));
    Step(2);

    engine::Transform* u = engine::GameObject::Create("relative")->transform();
    u->setLocalRotation(Quaternion::Euler(0, 30, 0));
    // Relative adds the end value to the start found on the transform: 30 + 60 = 90.
    tween::LocalRotateTo(u, {0, 60, 0}, 1.0f).SetEase(Ease::Linear).SetRelative();
    Step(4);
    EXPECT_THAT(u->localRotation(), SameRotation(Quaternion::Euler(0, 90, 0)));
}

TEST_F(ShortcutTest, IncrementalRotationKeepsTurning)
{
    // Each loop starts where the last one ended. Three loops of 0.5 s fill six frames and reach 3
    // * 90 = 270, where a restarting loop would end at 90.
    tween::LocalRotateTo(t, {0, 0, 90}, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    Step(6);
    EXPECT_THAT(t->localRotation(), SameRotation(Quaternion::Euler(0, 0, 270)));
}

TEST_F(ShortcutTest, ShakeWithAFixedSeedRepeatsStaysWithinItsStrengthAndReturns)
{
    auto run = [this](int seed) {
        // The previous run's shake is still going after its four frames. It has to be killed
        // before the position is reset, or two shakes would write the same local position.
        tween::Tweens::KillByTarget(t);
        t->setLocalPosition({5, 5, 0});
        // The seed is set before the shake is created, so that all random numbers the shake draws
        // come from it.
        tween::Tweens::SetRandomSeed(seed);
        tween::ShakePosition(t, 1.0f, Vector3{2, 1, 0}, 8, 90, false, true);
        std::vector<Vector3> path;
        for (int i = 0; i < 4; ++i) {
            Step(1);
            path.push_back(t->localPosition());
        }
        return path;
    };
    engine::Engine::SetFrameTime(1.0f / 16.0f);
    const std::vector<Vector3> other = run(43);
    const std::vector<Vector3> again = run(42);
    // This run comes last because its shake stays alive: the 16 frames stepped below continue it.
    // With the four already played, that makes 20/16 = 1.25 s, past the duration of 1 s.
    const std::vector<Vector3> first = run(42);
    for (size_t i = 0; i < first.size(); ++i) EXPECT_THAT(again[i], NearVector(first[i])) << "same seed, same shake";
    EXPECT_GT((other[1] - first[1]).magnitude(), 1e-3f) << "another seed, another shake";
    for (const Vector3& p : first) {
        EXPECT_LE(std::abs(p.x - 5), 2.0f + 1e-4f);
        EXPECT_LE(std::abs(p.y - 5), 1.0f + 1e-4f);
        EXPECT_EQ(p.z, 0.0f) << "no depth in the strength: flat";
    }
    Step(16);
    EXPECT_THAT(t->localPosition(), NearVector(Vector3{5, 5, 0})) << "back at the start at the end";
}

TEST_F(ShortcutTest, ShakeWithoutRandomnessSwingsToTheOppositeSideAndFades)
{
    engine::Engine::SetFrameTime(0.125f);
    tween::Tweens::SetRandomSeed(7);
    // Four points a second for one second: offsets at 0.25, 0.5 and 0.75, then back to the start.
    tween::ShakeScale(t, 1.0f, 1.0f, 4, 0, true);
    std::vector<Vector3> at;
    for (int i = 0; i < 8; ++i) {
        Step(1);
        at.push_back(t->localScale() - Vector3::one());
    }
    // Frames last 0.125 s, so indices 1, 3 and 5 are the moments 0.25, 0.5 and 0.75. The strengths
    // left there are 0.75, 0.5 and 0.25, which gives the ratios -2/3 and 1/3 to the first offset.
    const Vector3 o1 = at[1], o2 = at[3], o3 = at[5];
    EXPECT_NEAR(o1.magnitude(), 0.75f, 1e-5f) << "a unit direction at a uniform strength of 1, faded by a quarter";
    EXPECT_THAT(o2, NearVector(o1 * (-2.0f / 3.0f))) << "opposite, at half strength";
    EXPECT_THAT(o3, NearVector(o1 * (1.0f / 3.0f)));
    EXPECT_THAT(at[7], NearVector(Vector3::zero()));
}

TEST_F(ShortcutTest, PunchSwingsOutThenBackByItsElasticity)
{
    // One frame for each point of the punch, so every sample falls on a point and none between
    // two.
    engine::Engine::SetFrameTime(0.25f);
    t->setLocalPosition({1, 1, 1});
    tween::Tween tw = tween::PunchPosition(t, {0, 2, 0}, 1.0f, 4, 0.5f);
    EXPECT_EQ(tw.Target(), t);
    std::vector<float> ys;
    for (int i = 0; i < 4; ++i) {
        Step(1);
        ys.push_back(t->localPosition().y);
    }
    // Points at 0.25 .. 0.75: +2, -0.5 * 2 * 2/3, +2 * 1/3; the start again at the end.
    EXPECT_THAT(ys, ::testing::Pointwise(::testing::FloatNear(1e-5f), std::vector<float>{3.0f, 1.0f - 2.0f / 3.0f,
                                                                                         1.0f + 2.0f / 3.0f, 1.0f}));
}

TEST_F(ShortcutTest, VibratoIsBoundedWhateverTheInput)
{
    // Extreme input on purpose: a huge duration and count here, then a NaN duration, a negative
    // count and an elasticity above 1. The frame has to come to an end, and the shake is the one
    // tween still there to be killed.
    tween::ShakeRotation(t, 1e9f, 30.0f, 1 << 30, 45);
    tween::PunchScale(t, {1, 1, 1}, std::nanf(""), -5, 3.0f);
    Step(1);
    EXPECT_EQ(tween::Tweens::KillByTarget(t), 1) << "the punch without duration has finished";
}

TEST_F(ShortcutTest, NullTransformGivesAnInertHandle)
{
    // A null target still gives a handle that can be asked for its state; the message names the
    // shortcut that was called.
    tween::Tween tw = tween::MoveTo(nullptr, {1, 1, 1}, 1.0f);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_TRUE(capture.logged("MoveTo: the transform is null"));
}

} // namespace
} // namespace tweentest
