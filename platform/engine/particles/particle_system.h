#pragma once
// Particle systems: a real list of particles per system, emitted over time and in bursts, moved every
// frame (before the cameras render) by their velocity, the animated velocity of the velocity-over-
// lifetime settings and gravity, and removed when their lifetime runs out. Scripts and components read
// and write the live particles. Positions are in the simulation space: the system's own space (Local) or
// the world (World).
//
// Emission: particles start at the system's origin, moving along its forward axis at the start speed.
// A system plays on awake when its object is (or becomes) active; a non-looping system stops emitting
// after its duration and stops once its last particle has died.
#include "platform/engine/component.h"
#include "platform/engine/math/math.h"
#include "platform/engine/particles/min_max_curve.h"
#include "platform/engine/render/renderer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class ParticleSystem;
class ParticleSystemRenderer;
class Transform;

// The most particles any system holds, whatever its maxParticles says.
inline constexpr int kParticleCeiling = 1000000;

enum class ParticleSystemSimulationSpace : int { Local = 0, World = 1, Custom = 2 };
enum class ParticleSystemScalingMode : int { Hierarchy = 0, Local = 1, Shape = 2 };
enum class ParticleSystemStopBehavior : int { StopEmittingAndClear = 0, StopEmitting = 1 };

struct Particle {
    Vector3 position;
    Vector3 velocity;
    Vector3 animatedVelocity; // from the velocity-over-lifetime settings, at the last step
    float remainingLifetime = 0.0f;
    float startLifetime = 0.0f;
    Vector3 startSize3D{1, 1, 1};
    Vector3 rotation3D;        // degrees
    Vector3 angularVelocity3D; // degrees per second
    Color32 startColor{255, 255, 255, 255};
    uint32_t randomSeed = 0;

    Vector3 totalVelocity() const { return velocity + animatedVelocity; }
    float startSize() const { return startSize3D.x; }
    void setStartSize(float s) { startSize3D = {s, s, s}; }
    float rotation() const { return rotation3D.z; }
    void setRotation(float degrees) { rotation3D.z = degrees; }
    float angularVelocity() const { return angularVelocity3D.z; }
    void setAngularVelocity(float d) { angularVelocity3D.z = d; }
    // 0 at birth, 1 at death.
    float normalizedAge() const { return startLifetime > 0.0f ? 1.0f - remainingLifetime / startLifetime : 1.0f; }
};

struct ParticleSystemMain {
    float duration = 5.0f;
    bool loop = true;
    bool prewarm = false;
    MinMaxCurve startDelay{0.0f};
    MinMaxCurve startLifetime{5.0f};
    MinMaxCurve startSpeed{5.0f};
    bool startSize3D = false;
    MinMaxCurve startSizeX{1.0f}; // the start size when not 3D
    MinMaxCurve startSizeY{1.0f};
    MinMaxCurve startSizeZ{1.0f};
    bool startRotation3D = false;
    MinMaxCurve startRotationX{0.0f}; // radians
    MinMaxCurve startRotationY{0.0f};
    MinMaxCurve startRotationZ{0.0f}; // the start rotation when not 3D
    float flipRotation = 0.0f;
    Color startColor = Color::white();
    MinMaxCurve gravityModifier{0.0f};
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    ParticleSystemScalingMode scalingMode = ParticleSystemScalingMode::Local;
    bool playOnAwake = true;
    int maxParticles = 1000;

    MinMaxCurve& startSize() { return startSizeX; }
    MinMaxCurve& startRotation() { return startRotationZ; }
};

struct ParticleBurst {
    float time = 0.0f;
    MinMaxCurve count{30.0f};
    int cycleCount = 1; // 0: every interval while the system plays
    float repeatInterval = 0.01f;
    float probability = 1.0f;
};

struct ParticleSystemEmission {
    bool enabled = true;
    MinMaxCurve rateOverTime{10.0f};
    std::vector<ParticleBurst> bursts;
};

struct ParticleSystemVelocityOverLifetime {
    bool enabled = false;
    MinMaxCurve x{0.0f}, y{0.0f}, z{0.0f};
    ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;
    MinMaxCurve speedModifier{1.0f};
};

class ParticleSystem : public Component {
public:
    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<ParticleSystem>(*this); }

    // Every live system, in creation order.
    static const std::vector<ParticleSystem*>& All();

    ParticleSystemMain main;
    ParticleSystemEmission emission;
    ParticleSystemVelocityOverLifetime velocityOverLifetime;
    uint32_t randomSeed = 0;
    bool useAutoRandomSeed = true;

    // With children: the systems on the object's descendants too (inactive ones included).
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Moves the system by `t` seconds now (from the start when `restart`) and leaves it paused.
    void Simulate(float t, bool withChildren = true, bool restart = true, bool fixedTimeStep = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    bool isPlaying() const { return m_playing; }
    bool isPaused() const { return m_paused; }
    bool isStopped() const { return !m_playing && !m_paused; }
    bool isEmitting() const { return m_playing && m_emitting; }
    // Playing, or still holding particles.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    // Seconds into the current cycle.
    float time() const { return m_time; }
    void setTime(float t) { m_time = t; }

    const std::vector<Particle>& particles() const { return m_particles; }
    // Copies up to out.size() live particles from `offset`; returns how many.
    int GetParticles(std::span<Particle> out, int offset = 0) const;
    // Replaces the live particles by the first `size` of `in` (negative: all), at most maxParticles;
    // particles with no remaining lifetime go at the next step.
    void SetParticles(std::span<const Particle> in, int size = -1);

    ParticleSystemRenderer* renderer() const;

    // One step of `dt` seconds of the system's own time (the frame's pass calls it).
    void Step(float dt);
    // Every system on an active object, by the frame's delta.
    static void StepAll();

private:
    template <class F>
    void forEach(bool withChildren, F&& op);
    int capacity() const;
    void emitOne(const Transform* t);
    void emitOver(float from, float to);

    std::vector<Particle> m_particles;
    RandomState m_random;
    float m_time = 0.0f;
    float m_delayLeft = 0.0f;
    float m_emitCarry = 0.0f;
    bool m_playing = false;
    bool m_paused = false;
    bool m_emitting = false;
    bool m_wasActive = false;
    bool m_explicit = false; // played, stopped or paused since it last became active
};

// Draws nothing headless: the camera pass records its particle count and bounds.
class ParticleSystemRenderer : public Renderer {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<ParticleSystemRenderer>(*this); }

    float minParticleSize = 0.0f;
    float maxParticleSize = 0.5f;
    int renderMode = 0; // Billboard

    bool drawsParticles() const override { return true; }
    int particleCount() const override;
    // The box around the particles (their size included), in world space.
    Bounds bounds() const override;
    Bounds localBounds() const override;
    bool Geometry(const Camera&, RenderGeometry&) const override { return false; }

private:
    const ParticleSystem* system() const;
};

} // namespace engine
