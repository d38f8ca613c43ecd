#pragma once
// Deterministic random numbers: xorshift128 seeded from a 32-bit seed.
//   seeding: s0 = seed, s[i] = 1812433253 * s[i-1] + 1 for i = 1..3 (uint32 arithmetic)
//   step:    t = s0 ^ (s0 << 11); s0 = s1; s1 = s2; s2 = s3; s3 = s3 ^ (s3 >> 19) ^ t ^ (t >> 8)
// RandomState is an independent generator (one per thread or per system); Random is the shared
// one, guarded by a mutex.
#include "platform/engine/math/quaternion.h"
#include "platform/engine/math/vector.h"

#include <cstdint>

namespace engine {

class RandomState {
public:
    struct State {
        uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    };

    RandomState() { InitState(0); }
    explicit RandomState(int seed) { InitState(seed); }

    void InitState(int seed);
    // The whole generator state, to save and restore a sequence. An all-zero state (which
    // xorshift cannot leave) is replaced by the state of seed 0.
    State state() const { return m_state; }
    void setState(const State& state);

    uint32_t NextUInt();
    // Uniform in [0, 1], both ends included (2^23 steps).
    float value();
    // Uniform in [min(a, b), max(a, b)], both ends included.
    float Range(float minInclusive, float maxInclusive);
    // min < max: min .. max - 1. min > max: max + 1 .. min (the exclusive end is still max).
    // min == max: min.
    int Range(int minInclusive, int maxExclusive);
    // Uniform inside the unit disc / ball, on the unit sphere.
    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    // Uniformly distributed rotation.
    Quaternion rotation();

private:
    State m_state;
};

struct Random {
    static void InitState(int seed);
    static RandomState::State state();
    static void setState(const RandomState::State& state);
    static float value();
    static float Range(float minInclusive, float maxInclusive);
    static int Range(int minInclusive, int maxExclusive);
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    static Quaternion rotationUniform() { return rotation(); }
};

} // namespace engine
