/*
 * Runs the particle simulation from a registry that each system joins on construction and leaves
 * on destruction. A step run before the cameras render calls StepAll, which turns activation into
 * Play and steps the active systems. Step first ages, moves and removes the particles there are,
 * then emits for the same span of time through emitOver and emitOne. The renderer keeps no
 * particles: it finds the system on its own object and derives count and bounds from it.
 */
#include "platform/engine/particles/particle_system.h"

#include "platform/engine/gameobject.h"
#include "platform/engine/render/camera_pass.h"
#include "platform/engine/render/draw_geometry.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {

std::vector<ParticleSystem*>& registry()
{
    static std::vector<ParticleSystem*> all;
    return all;
}

void registerStep()
{
    // One step serves all systems; adding it again would advance each of them twice a frame.
    static bool done = false;
    if (done) return;
    done = true;
    detail::AddPreCameraStep([] { ParticleSystem::StepAll(); });
}

uint32_t autoSeed()
{
    // The increment is odd, so the wrapping sum passes through every 32-bit value before a seed
    // repeats.
    static std::atomic<uint32_t> next{0x9E3779B9u};
    return next.fetch_add(0x6C8E9CF5u);
}

// A stable value in 0..1 from a particle's seed (one per use).
float seeded(uint32_t seed, uint32_t salt)
{
    // The same seed and salt give the same value, so Step can draw a particle's factors again
    // without storing them. Salts in use: 1 lifetime, 2 speed, 3 to 5 size, 6 to 8 rotation, 9
    // gravity, 10 to 13 velocity over lifetime. A new use needs a new salt, or it moves in
    // lockstep with an old one.
    uint32_t h = seed ^ (salt * 0x9E3779B9u);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

constexpr Vector3 kGravity{0.0f, -9.81f, 0.0f};
// Bounds the substeps of Simulate, the cycles one Step can pass through and the repeats of an
// endless burst.
constexpr int kMaxLoopsPerStep = 10000;

} // namespace

// ---------------- ParticleSystem ----------------

ParticleSystem::ParticleSystem()
    : randomSeed(autoSeed()), m_random(static_cast<int>(randomSeed))
{
    registry().push_back(this);
    registerStep();
    RenderPipeline::EnsureInstalled();
}

// With automatic seeds the copy draws its own, so clones differ; otherwise it keeps the seed and
// repeats the same sequence.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other), main(other.main), emission(other.emission), velocityOverLifetime(other.velocityOverLifetime),
      randomSeed(other.useAutoRandomSeed ? autoSeed() : other.randomSeed), useAutoRandomSeed(other.useAutoRandomSeed),
      m_random(static_cast<int>(randomSeed))
{
    // A copy starts without particles and plays on awake like a new system.
    registry().push_back(this);
    registerStep();
    RenderPipeline::EnsureInstalled();
}

// The registry holds raw pointers, so an entry left behind would dangle in StepAll.
ParticleSystem::~ParticleSystem() { std::erase(registry(), this); }

const std::vector<ParticleSystem*>& ParticleSystem::All() { return registry(); }

// Runs op on this system or on every system in its subtree. The handles are collected before the
// first op runs, so the component lists are not being walked meanwhile, and a system destroyed by
// then reads as null and is skipped.
template <class F>
void ParticleSystem::forEach(bool withChildren, F&& op)
{
    // Keeps play on awake from overriding a script: after a Stop before the first frame, StepAll
    // leaves the system stopped.
    m_explicit = true;
    if (!withChildren || !gameObject()) {
        op(*this);
        return;
    }
    std::vector<Ref<ParticleSystem>> systems;
    gameObject()->VisitSubtree(true, [&](const GameObject* g) {
        for (const auto& c : g->components())
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && ps->control()->object) systems.emplace_back(ps);
        return true;
    });
    for (auto& s : systems)
        if (ParticleSystem* ps = s.get()) {
            ps->m_explicit = true;
            op(*ps);
        }
}

void ParticleSystem::Play(bool withChildren)
{
    forEach(withChildren, [](ParticleSystem& s) {
        // Resuming leaves the clock, the carry and the particles as they were.
        if (s.m_paused) {
            s.m_paused = false;
            return;
        }
        // This also covers a non-looping system that has finished emitting but still has live
        // particles; it does not start over.
        if (s.m_playing) return;
        // A fixed seed rewinds the generator, so each fresh start draws the same numbers.
        if (!s.useAutoRandomSeed) s.m_random.InitState(static_cast<int>(s.randomSeed));
        s.m_playing = true;
        s.m_emitting = true;
        s.m_time = 0.0f;
        s.m_emitCarry = 0.0f;
        s.m_delayLeft = std::max(0.0f, s.main.startDelay.Evaluate(0.0f, s.m_random.value()));
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior)
{
    forEach(withChildren, [behavior](ParticleSystem& s) {
        // Particles left alive keep moving and ageing, because Step checks m_paused and not
        // m_playing for them.
        s.m_playing = false;
        s.m_paused = false;
        s.m_emitting = false;
        s.m_time = 0.0f;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) s.m_particles.clear();
    });
}

void ParticleSystem::Pause(bool withChildren)
{
    forEach(withChildren, [](ParticleSystem& s) {
        // A paused system is thus always a playing one too, which Play relies on when it only
        // clears the flag.
        if (s.m_playing) s.m_paused = true;
    });
}

void ParticleSystem::Clear(bool withChildren)
{
    forEach(withChildren, [](ParticleSystem& s) { s.m_particles.clear(); });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool fixedTimeStep)
{
    forEach(withChildren, [=](ParticleSystem& s) {
        if (restart) {
            s.m_particles.clear();
            s.m_playing = false;
            s.m_paused = false;
        }
        // Only this system, since the enclosing forEach already visits the children. One that was
        // merely paused is still playing and skips this, so the next line unpauses it; Step
        // ignores paused systems.
        if (!s.m_playing) s.Play(false);
        s.m_paused = false;
        float left = std::max(0.0f, std::isfinite(t) ? t : 0.0f);
        // With a fixed step of 0.02, t = 0.05 runs as 0.02, 0.02 and 0.01; otherwise it is one
        // step of 0.05. The floor keeps a zero fixed delta from making no progress.
        const float step = fixedTimeStep ? std::max(Time::fixedDeltaTime(), 1e-4f) : left;
        for (int i = 0; left > 0.0f && i < kMaxLoopsPerStep; ++i) {
            const float d = std::min(step, left);
            s.Step(d);
            left -= d;
        }
        // A system that ended during the run stays stopped rather than paused.
        if (s.m_playing) s.m_paused = true;
    });
}

int ParticleSystem::capacity() const { return std::clamp(main.maxParticles, 0, kParticleCeiling); }

void ParticleSystem::Emit(int count)
{
    const Transform* t = transform();
    // The room is negative when maxParticles was lowered below the live count; the loop then does
    // not run.
    count = std::min(std::max(0, count), capacity() - particleCount());
    for (int i = 0; i < count; ++i) emitOne(t);
}

void ParticleSystem::emitOne(const Transform* t)
{
    if (particleCount() >= capacity()) return;
    const float norm = main.duration > 0.0f ? std::clamp(m_time / main.duration, 0.0f, 1.0f) : 0.0f;
    Particle p;
    // Stored with the particle, because Step derives its gravity and velocity factors from it
    // later.
    p.randomSeed = m_random.NextUInt();
    const uint32_t seed = p.randomSeed;
    p.startLifetime = main.startLifetime.Evaluate(norm, seeded(seed, 1));
    // Written as a negation so that NaN is refused along with zero and negative lifetimes.
    if (!(p.startLifetime > 0.0f) || !std::isfinite(p.startLifetime)) return;
    p.remainingLifetime = p.startLifetime;
    const float speed = main.startSpeed.Evaluate(norm, seeded(seed, 2));
    const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    // World particles take the object's position and direction at birth and then no longer follow
    // it. Local ones start at the origin of the system's space; Custom is handled as Local, here
    // and in Step.
    const Vector3 forward = world && t ? t->forward() : Vector3::forward();
    p.position = world && t ? t->position() : Vector3::zero();
    p.velocity = forward * speed;
    if (main.startSize3D)
        p.startSize3D = {main.startSizeX.Evaluate(norm, seeded(seed, 3)), main.startSizeY.Evaluate(norm, seeded(seed, 4)),
                         main.startSizeZ.Evaluate(norm, seeded(seed, 5))};
    else
        p.setStartSize(main.startSizeX.Evaluate(norm, seeded(seed, 3)));
    // The curves are in radians and the particle in degrees, so a start rotation of pi/2 is stored
    // as 90.
    const float z = main.startRotationZ.Evaluate(norm, seeded(seed, 8)) * Mathf::Rad2Deg;
    if (main.startRotation3D)
        p.rotation3D = {main.startRotationX.Evaluate(norm, seeded(seed, 6)) * Mathf::Rad2Deg,
                        main.startRotationY.Evaluate(norm, seeded(seed, 7)) * Mathf::Rad2Deg, z};
    else
        p.rotation3D = {0, 0, z};
    p.startColor = Color32::FromColor(main.startColor);
    m_particles.push_back(p);
}

// Emits for the span from..to, in seconds of one cycle; Step splits its time so that a span does
// not run across the end of a cycle.
void ParticleSystem::emitOver(float from, float to)
{
    const Transform* t = transform();
    const float duration = main.duration;
    const float norm = duration > 0.0f ? std::clamp(from / duration, 0.0f, 1.0f) : 0.0f;
    const float rate = std::max(0.0f, emission.rateOverTime.Evaluate(norm, m_random.value()));
    // Fractions carry over between steps: at rate 10 and 60 steps a second each adds about 0.167,
    // so one particle comes out every sixth step.
    m_emitCarry += rate * (to - from);
    // Infinity or NaN would otherwise stay in the carry for good.
    if (!std::isfinite(m_emitCarry)) m_emitCarry = 0.0f;
    // A whole particle a hair short through rounding of the frame times still comes out.
    const int n = static_cast<int>(std::min(m_emitCarry + 1e-4f, static_cast<float>(kParticleCeiling)));
    // The whole n is taken off even if capacity stops the loop below, so a full system does not
    // save up particles. The carry can dip just below zero after the rounding allowance, and the
    // next span makes up for it.
    m_emitCarry -= static_cast<float>(n);
    for (int i = 0; i < n && particleCount() < capacity(); ++i) emitOne(t);
    // Bursts whose time falls in [from, to).
    for (const ParticleBurst& b : emission.bursts) {
        const int cycles = b.cycleCount <= 0 ? kMaxLoopsPerStep : b.cycleCount;
        // Keeps a zero interval from putting all repeats at one instant.
        const float interval = std::max(b.repeatInterval, 1e-4f);
        for (int k = 0; k < cycles; ++k) {
            const float at = b.time + interval * static_cast<float>(k);
            // Repeats come in rising time order, so the first one too late ends the search. With
            // the open end, a burst at 1.0 is left out of 0.9..1.0 and fires once in 1.0..1.1.
            if (at >= to || (duration > 0.0f && at >= duration)) break;
            if (at < from) continue;
            if (b.probability < 1.0f && m_random.value() > b.probability) continue;
            const float count = b.count.Evaluate(norm, m_random.value());
            // Clamped before the cast, as converting a float beyond int's range is undefined;
            // fractions are dropped, so 2.9 gives 2.
            const int c = static_cast<int>(std::clamp(count, 0.0f, static_cast<float>(kParticleCeiling)));
            for (int i = 0; i < c && particleCount() < capacity(); ++i) emitOne(t);
        }
    }
}

void ParticleSystem::Step(float dt)
{
    if (m_paused || !(dt > 0.0f) || !std::isfinite(dt)) return;
    const Transform* t = transform();
    const bool local = main.simulationSpace != ParticleSystemSimulationSpace::World;

    // Move and age what is there.
    Vector3 gravity = kGravity;
    // Gravity is a world direction, while local particles move in the system's space.
    if (local && t) gravity = t->InverseTransformDirection(kGravity);
    const auto& vol = velocityOverLifetime;
    const bool volWorld = vol.space == ParticleSystemSimulationSpace::World;
    // A constant gravity modifier needs no per-particle evaluation.
    const bool constantGravity = main.gravityModifier.mode == ParticleSystemCurveMode::Constant;
    const float gravityConstant = main.gravityModifier.constantMax;
    for (Particle& p : m_particles) {
        p.remainingLifetime -= dt;
        // Expired particles are not moved any more; the erase after the loop removes them.
        if (p.remainingLifetime <= 0.0f) continue;
        const float age = constantGravity && !vol.enabled ? 0.0f : p.normalizedAge();
        const float g = constantGravity ? gravityConstant : main.gravityModifier.Evaluate(age, seeded(p.randomSeed, 9));
        // Velocity changes before position: from rest with modifier 1 and dt 0.1, it becomes
        // -0.981 and the particle falls 0.0981 in this same step.
        if (g != 0.0f) p.velocity += gravity * (g * dt);
        if (vol.enabled) {
            Vector3 av{vol.x.Evaluate(age, seeded(p.randomSeed, 10)), vol.y.Evaluate(age, seeded(p.randomSeed, 11)),
                       vol.z.Evaluate(age, seeded(p.randomSeed, 12))};
            av = av * vol.speedModifier.Evaluate(age, seeded(p.randomSeed, 13));
            // Into the simulation space.
            if (t && volWorld && local) av = t->InverseTransformDirection(av);
            else if (t && !volWorld && !local) av = t->TransformDirection(av);
            // Replaced at each step and kept apart from velocity, so it does not build up and
            // vanishes once the setting is disabled.
            p.animatedVelocity = av;
        } else {
            p.animatedVelocity = Vector3::zero();
        }
        p.position += p.totalVelocity() * dt;
        p.rotation3D += p.angularVelocity3D * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return !(p.remainingLifetime > 0.0f); });

    // Emit for the time that passed.
    if (m_playing && m_emitting) {
        float run = dt;
        // The delay uses up part of the step: with 0.03 left and a run of 0.05, emission covers
        // the remaining 0.02.
        if (m_delayLeft > 0.0f) {
            const float used = std::min(run, m_delayLeft);
            m_delayLeft -= used;
            run -= used;
        }
        for (int i = 0; run > 0.0f && i < kMaxLoopsPerStep; ++i) {
            const float duration = main.duration;
            const float end = m_time + run;
            // Without a positive duration there is no cycle end, and m_time just grows.
            if (duration <= 0.0f || end < duration) {
                if (emission.enabled) emitOver(m_time, end);
                m_time = end;
                break;
            }
            // Finishes the cycle, then goes round with the rest: at 4.9 of 5 seconds with a run of
            // 0.3, it emits for 4.9..5 and then for 0..0.2, where early bursts fire again.
            if (emission.enabled) emitOver(m_time, duration);
            run = end - duration;
            if (!main.loop) {
                m_time = duration;
                m_emitting = false;
                break;
            }
            m_time = 0.0f;
        }
    }
    // A non-looping system counts as playing until its last particle is gone.
    if (m_playing && !m_emitting && m_particles.empty()) m_playing = false;
}

void ParticleSystem::StepAll()
{
    auto& all = registry();
    for (size_t i = 0; i < all.size(); ++i) {
        ParticleSystem* s = all[i];
        const GameObject* go = s->gameObject();
        const bool active = go && s->control()->object && go->activeInHierarchy();
        // Only the change from inactive to active counts. An inactive system is not stepped but
        // keeps its state, so one that was playing carries on from there.
        if (active && !s->m_wasActive) {
            if (s->main.playOnAwake && !s->m_explicit && !s->m_playing) s->Play(false);
            s->m_explicit = false;
        }
        s->m_wasActive = active;
        if (!active) continue;
        float dt = s->main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
        // A speed of zero or less freezes the system, because Step ignores such a dt.
        dt *= s->main.simulationSpeed;
        s->Step(dt);
    }
}

int ParticleSystem::GetParticles(std::span<Particle> out, int offset) const
{
    // Also keeps the unsigned subtraction below from wrapping.
    if (offset < 0 || offset >= particleCount()) return 0;
    const size_t n = std::min(out.size(), m_particles.size() - static_cast<size_t>(offset));
    std::copy_n(m_particles.begin() + offset, n, out.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> in, int size)
{
    size_t n = size < 0 ? in.size() : std::min(in.size(), static_cast<size_t>(size));
    n = std::min(n, static_cast<size_t>(capacity()));
    m_particles.assign(in.begin(), in.begin() + static_cast<long>(n));
}

ParticleSystemRenderer* ParticleSystem::renderer() const
{
    const GameObject* go = gameObject();
    return go ? go->GetComponent<ParticleSystemRenderer>() : nullptr;
}

// ---------------- ParticleSystemRenderer ----------------

const ParticleSystem* ParticleSystemRenderer::system() const
{
    const GameObject* go = gameObject();
    if (!go) return nullptr;
    for (const auto& c : go->components())
        if (auto* s = dynamic_cast<const ParticleSystem*>(c.get()); s && s->control()->object) return s;
    return nullptr;
}

int ParticleSystemRenderer::particleCount() const
{
    const ParticleSystem* s = system();
    return s ? s->particleCount() : 0;
}

Bounds ParticleSystemRenderer::localBounds() const
{
    const ParticleSystem* s = system();
    if (!s || s->particles().empty()) return {};
    const auto& ps = s->particles();
    Vector3 lo = ps[0].position, hi = ps[0].position;
    float size = 0.0f;
    for (const Particle& p : ps) {
        lo = Vector3::Min(lo, p.position);
        hi = Vector3::Max(hi, p.position);
        // One margin for all particles, the largest extent of any of them; the absolute value
        // allows for negative sizes.
        size = std::max({size, std::fabs(p.startSize3D.x), std::fabs(p.startSize3D.y), std::fabs(p.startSize3D.z)});
    }
    Bounds b = Bounds::FromMinMax(lo, hi);
    b.Expand(size);
    return b;
}

Bounds ParticleSystemRenderer::bounds() const
{
    const ParticleSystem* s = system();
    const Bounds local = localBounds();
    // World particles are already in world coordinates, and the matrix would place them twice.
    // Without particles, the default box goes through the matrix instead.
    if (s && s->main.simulationSpace == ParticleSystemSimulationSpace::World && !s->particles().empty()) return local;
    return TransformBounds(localToWorldMatrix(), local);
}

} // namespace engine
