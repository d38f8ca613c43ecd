/*
 * Covers RandomState, a seeded xorshift generator, and the static Random that runs on a shared
 * state of its own. The tests check that a sequence repeats from a seed or a saved state, that the
 * ranges keep their bounds, and that the geometric samples have the right lengths. Seeds are
 * fixed, so even the statistical limits give the same result on each run.
 */
#include "platform/tests/math_test_util.h"

#include <set>
#include <vector>

using namespace engine;

TEST(RandomTest, SameSeedSameSequenceAcrossInstancesAndTheStatic)
{
    RandomState a(1234), b(1234), c(1235);
    std::vector<uint32_t> seqA, seqC;
    for (int i = 0; i < 32; ++i) {
        uint32_t va = a.NextUInt();
        EXPECT_EQ(va, b.NextUInt());
        seqA.push_back(va);
        seqC.push_back(c.NextUInt());
    }
    EXPECT_NE(seqA, seqC);

    Random::InitState(99);
    RandomState mirror(99);
    // Both sides must make the same calls in the same order, since draws advance the state and one
    // extra would shift what follows.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Random::value(), mirror.value());
        EXPECT_EQ(Random::Range(-5, 5), mirror.Range(-5, 5));
        EXPECT_EQ(Random::insideUnitSphere(), mirror.insideUnitSphere());
    }
}

TEST(RandomTest, SeedingAndStepFollowTheDocumentedXorshift)
{
    RandomState r(7);
    RandomState::State s = r.state();
    EXPECT_EQ(s.s0, 7u);
    // The arithmetic wraps at 32 bits: 7 * 1812433253 + 1 becomes 4097098180.
    EXPECT_EQ(s.s1, 7u * 1812433253u + 1u);
    EXPECT_EQ(s.s3, (s.s2 * 1812433253u + 1u));
    // With s0 = 7, t is 7 ^ 14336 = 14343. The new word mixes t with the last one, and the others
    // move down a place, so the old s1 becomes s0.
    uint32_t t = s.s0 ^ (s.s0 << 11);
    uint32_t expected = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    EXPECT_EQ(r.NextUInt(), expected);
    EXPECT_EQ(r.state().s0, s.s1);
}

TEST(RandomTest, StateSaveAndRestoreReplaysTheSequence)
{
    RandomState r(42);
    r.NextUInt();
    RandomState::State saved = r.state();
    float first = r.value();
    int second = r.Range(0, 1000);
    r.setState(saved);
    EXPECT_EQ(r.value(), first);
    EXPECT_EQ(r.Range(0, 1000), second);
    // With four zero words the shifts and xors would yield zero forever, so setState has to put
    // something else in place.
    r.setState(RandomState::State{}); // all zero would stall xorshift
    EXPECT_NE(r.NextUInt(), 0u);
    EXPECT_NE(r.NextUInt(), r.NextUInt());
}

TEST(RandomTest, RangesStayInBounds)
{
    RandomState r(5);
    std::set<int> seen, swapped, wide;
    // Each starts at the far end, so the first draws pull them apart towards the true extremes.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = Mathf::Min(lo, v);
        hi = Mathf::Max(hi, v);
        float f = r.Range(-2.5f, 4.0f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 4.0f);
        float g = r.Range(3.0f, 1.0f); // reversed
        ASSERT_GE(g, 1.0f);
        ASSERT_LE(g, 3.0f);
        // Integer ranges leave out the second bound, so this gives -3 to 3, seven values. Float
        // ranges may return both ends.
        int n = r.Range(-3, 4);
        ASSERT_GE(n, -3);
        ASSERT_LT(n, 4);
        seen.insert(n);
        // The first bound stays included and the second excluded even when reversed, which leaves
        // 10, 9 and 8.
        int m = r.Range(10, 7); // 8..10
        ASSERT_GE(m, 8);
        ASSERT_LE(m, 10);
        swapped.insert(m);
        // The span is 4294967295, too large for a signed int.
        int w = r.Range(INT32_MIN, INT32_MAX); // span does not overflow
        ASSERT_LT(w, INT32_MAX);
        wide.insert(w < 0 ? -1 : 1);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(swapped, (std::set<int>{8, 9, 10}));
    EXPECT_EQ(wide.size(), 2u);
    EXPECT_LT(lo, 1e-3f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.Range(6, 6), 6);
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, GeometricSamples)
{
    RandomState r(11);
    Vector3 sum = Vector3::zero();
    float maxInside = 0;
    for (int i = 0; i < 5000; ++i) {
        Vector2 c = r.insideUnitCircle();
        ASSERT_LE(c.magnitude(), 1.0f + 1e-6f);
        Vector3 s = r.insideUnitSphere();
        ASSERT_LE(s.magnitude(), 1.0f + 1e-6f);
        maxInside = Mathf::Max(maxInside, s.magnitude());
        Vector3 on = r.onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
        sum += on;
        Quaternion q = r.rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    EXPECT_GT(maxInside, 0.95f);
    // The mean of 5000 even unit vectors has a length of around 1 / sqrt(5000) = 0.014, well under
    // the limit.
    EXPECT_LT((sum / 5000.0f).magnitude(), 0.05f); // no strong bias in direction
}
