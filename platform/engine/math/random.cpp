/*
 * Steps a four-word generator and shapes its output into floats, integers, points and rotations.
 * The helpers draw from NextUInt, directly or through value(), so a sequence repeats only with the
 * same seed and the same order of calls. Random forwards to one process-wide RandomState through
 * WithShared, which locks around each call.
 */
#include "platform/engine/math/random.h"

#include <chrono>
#include <mutex>

namespace engine {

void RandomState::InitState(int seed)
{
    m_state.s0 = static_cast<uint32_t>(seed);
    // The + 1 keeps seed 0 from filling the state with zeros: it gives 0, 1, 1812433254 and so on.
    m_state.s1 = m_state.s0 * 1812433253u + 1u;
    m_state.s2 = m_state.s1 * 1812433253u + 1u;
    m_state.s3 = m_state.s2 * 1812433253u + 1u;
}

void RandomState::setState(const State& state)
{
    // From four zero words the step yields zero forever.
    if (state.s0 == 0 && state.s1 == 0 && state.s2 == 0 && state.s3 == 0) {
        InitState(0);
        return;
    }
    m_state = state;
}

uint32_t RandomState::NextUInt()
{
    // t must be taken before the shift below overwrites s0.
    uint32_t t = m_state.s0 ^ (m_state.s0 << 11);
    m_state.s0 = m_state.s1;
    m_state.s1 = m_state.s2;
    m_state.s2 = m_state.s3;
    m_state.s3 = m_state.s3 ^ (m_state.s3 >> 19) ^ t ^ (t >> 8);
    return m_state.s3;
}

// The low 23 bits run from 0 to 8388607, which a float holds exactly, so the top value divides to
// exactly 1.
float RandomState::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f; }

float RandomState::Range(float minInclusive, float maxInclusive)
{
    float t = value();
    float r = minInclusive + (maxInclusive - minInclusive) * t;
    float lo = Mathf::Min(minInclusive, maxInclusive), hi = Mathf::Max(minInclusive, maxInclusive);
    // Rounding in the interpolation could step just past an end.
    return Mathf::Clamp(r, lo, hi);
}

int RandomState::Range(int minInclusive, int maxExclusive)
{
    // Returns without advancing the generator, and keeps the modulo below from seeing a zero span.
    if (minInclusive == maxExclusive) return minInclusive;
    uint32_t r = NextUInt();
    if (minInclusive < maxExclusive) {
        // Unsigned arithmetic holds spans too wide for int. Range(3, 7) has span 4 and yields 3 to
        // 6.
        uint32_t span = static_cast<uint32_t>(maxExclusive) - static_cast<uint32_t>(minInclusive);
        return static_cast<int>(static_cast<uint32_t>(minInclusive) + r % span);
    }
    // Counts down from the inclusive end: Range(7, 3) yields 7 down to 4.
    uint32_t span = static_cast<uint32_t>(minInclusive) - static_cast<uint32_t>(maxExclusive);
    return static_cast<int>(static_cast<uint32_t>(minInclusive) - r % span);
}

Vector2 RandomState::insideUnitCircle()
{
    float angle = value() * 2.0f * Mathf::PI;
    // Area grows with the radius squared, so the square root keeps points from crowding the
    // centre; a draw of 0.25 gives radius 0.5.
    float radius = Mathf::Sqrt(value());
    return {Mathf::Cos(angle) * radius, Mathf::Sin(angle) * radius};
}

Vector3 RandomState::onUnitSphere()
{
    // Slices of equal height cut equal areas from a sphere, so a uniform z gives uniform coverage.
    float z = Range(-1.0f, 1.0f);
    float angle = value() * 2.0f * Mathf::PI;
    float ring = Mathf::Sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {Mathf::Cos(angle) * ring, Mathf::Sin(angle) * ring, z};
}

Vector3 RandomState::insideUnitSphere()
{
    Vector3 dir = onUnitSphere();
    // Volume grows with the cube of the radius, hence the cube root: 0.125 gives 0.5.
    float radius = Mathf::Pow(value(), 1.0f / 3.0f);
    return dir * radius;
}

Quaternion RandomState::rotation()
{
    // Uniform unit quaternion from three uniform numbers.
    float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
    // The squares of a and b sum to 1, so the four components already have unit length apart from
    // rounding.
    float a = Mathf::Sqrt(1.0f - u1), b = Mathf::Sqrt(u1);
    return Quaternion::Normalize({a * Mathf::Sin(u2), a * Mathf::Cos(u2), b * Mathf::Sin(u3), b * Mathf::Cos(u3)});
}

namespace {

struct Shared {
    std::mutex mutex;
    RandomState rng;
    Shared()
    {
        auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        // Folds both halves of the tick count into the seed, so the shared sequence varies between
        // runs until InitState or setState fixes it.
        rng.InitState(static_cast<int>(static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(ticks >> 32)));
    }
};

Shared& shared()
{
    // Built on first use; the language makes this initialisation thread-safe.
    static Shared s;
    return s;
}

// Holds the lock for the whole of f, so results needing several draws are not interleaved with
// other threads. The mutex is not recursive, so f must not call Random.
template <class F>
auto WithShared(F&& f)
{
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    return f(s.rng);
}

} // namespace

// Reseeds for all threads; their later calls still share one sequence, so a repeatable one needs
// its own RandomState.
void Random::InitState(int seed) { WithShared([&](RandomState& r) { r.InitState(seed); return 0; }); }
RandomState::State Random::state() { return WithShared([](RandomState& r) { return r.state(); }); }
void Random::setState(const RandomState::State& st) { WithShared([&](RandomState& r) { r.setState(st); return 0; }); }
float Random::value() { return WithShared([](RandomState& r) { return r.value(); }); }
float Random::Range(float a, float b) { return WithShared([&](RandomState& r) { return r.Range(a, b); }); }
int Random::Range(int a, int b) { return WithShared([&](RandomState& r) { return r.Range(a, b); }); }
Vector2 Random::insideUnitCircle() { return WithShared([](RandomState& r) { return r.insideUnitCircle(); }); }
Vector3 Random::insideUnitSphere() { return WithShared([](RandomState& r) { return r.insideUnitSphere(); }); }
Vector3 Random::onUnitSphere() { return WithShared([](RandomState& r) { return r.onUnitSphere(); }); }
Quaternion Random::rotation() { return WithShared([](RandomState& r) { return r.rotation(); }); }

} // namespace engine
