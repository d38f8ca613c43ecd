// Particle systems under CS.Engine. The module properties (`ps.main`, `ps.emission`,
// `ps.velocityOverLifetime`) are handles that read and write the system's settings, so
// `ps.main.startSizeMultiplier = 2` changes the system. Live particles cross as tables of values.
#include "platform/engine/particles/particle_system.h"
#include "platform/lua/bind_engine_internal.h"
#include "platform/lua/bind_render.h"

namespace lua::renderbind {

using namespace engine;

namespace {

using PS = ParticleSystem;

// Holds a reference to the system and no settings of its own, so copies of a handle all act on the
// same system. The three handle structs have the same layout but stay separate types, because each
// is registered as its own Lua class with its own properties.
struct MainModule {
    Ref<PS> system;
};
struct EmissionModule {
    Ref<PS> system;
};
struct VelocityModule {
    Ref<PS> system;
};

template <class M>
PS& of(const M& m)
{
    // Looked up on every access rather than once, since a script may keep a handle such as `local
    // m = ps.main` after the system is gone. The access then ends in an exception instead of a
    // null dereference. Every property and method of the module classes goes through here.
    PS* ps = m.system.get();
    if (!ps) throw std::runtime_error("the particle system has been destroyed");
    return *ps;
}

// A MinMaxCurve setting with its multiplier: "name" and "nameMultiplier".
template <class M, class C>
void curveProperty(C& cls, const std::string& name, MinMaxCurve& (*field)(PS&))
{
    // The getter lambda has no declared return type, so it returns a copy of the curve even though
    // field yields a reference. Changing a member of the curve a script has read therefore leaves
    // the system alone until the curve is assigned back: `local c = ps.main.startSpeed;
    // c.constantMax = 3; ps.main.startSpeed = c`. The multiplier property works on the stored
    // curve directly. M can't be deduced from the arguments, so callers name it.
    cls.Property(name, [field](M& m) { return field(of(m)); }, [field](M& m, const MinMaxCurve& v) { field(of(m)) = v; })
        .Property(name + "Multiplier", [field](M& m) { return field(of(m)).multiplier(); },
                  [field](M& m, float v) { field(of(m)).setMultiplier(v); });
}

// The name becomes the Lua property and expr is the member path inside the system:
// PS_FIELD(MainModule, main, loop, main.loop) makes a property "loop" that reads and writes
// of(m).main.loop. The decltype gives the setter the member's declared type, so the type isn't
// repeated at each use. The getter returns a copy.
#define PS_FIELD(M, cls, name, expr)                                                                                 \
    cls.Property(#name, [](M& m) { return of(m).expr; }, [](M& m, decltype(std::declval<PS&>().expr) v) { of(m).expr = v; })

void registerModules()
{
    // This local shares its name with a member of the system. In the PS_FIELD lines the second
    // argument is this class object, while the `main.` in the last argument is the system's
    // member.
    lua::Class<MainModule> main("Engine.ParticleSystem.MainModule");
    PS_FIELD(MainModule, main, duration, main.duration);
    PS_FIELD(MainModule, main, loop, main.loop);
    PS_FIELD(MainModule, main, prewarm, main.prewarm);
    PS_FIELD(MainModule, main, startSize3D, main.startSize3D);
    PS_FIELD(MainModule, main, startRotation3D, main.startRotation3D);
    PS_FIELD(MainModule, main, flipRotation, main.flipRotation);
    PS_FIELD(MainModule, main, startColor, main.startColor);
    PS_FIELD(MainModule, main, simulationSpace, main.simulationSpace);
    PS_FIELD(MainModule, main, simulationSpeed, main.simulationSpeed);
    PS_FIELD(MainModule, main, useUnscaledTime, main.useUnscaledTime);
    PS_FIELD(MainModule, main, scalingMode, main.scalingMode);
    PS_FIELD(MainModule, main, playOnAwake, main.playOnAwake);
    PS_FIELD(MainModule, main, maxParticles, main.maxParticles);
    // The explicit MinMaxCurve& return type is required: without it the lambda would return a copy
    // and wouldn't convert to the function pointer curveProperty takes. For the same reason these
    // lambdas can't capture anything.
    curveProperty<MainModule>(main, "startDelay", [](PS& s) -> MinMaxCurve& { return s.main.startDelay; });
    curveProperty<MainModule>(main, "startLifetime", [](PS& s) -> MinMaxCurve& { return s.main.startLifetime; });
    curveProperty<MainModule>(main, "startSpeed", [](PS& s) -> MinMaxCurve& { return s.main.startSpeed; });
    // startSize and startSizeX are two names for one stored curve, so a write to either shows in
    // both. Setting startSizeMultiplier to 2 changes the X curve and leaves Y and Z as they were.
    curveProperty<MainModule>(main, "startSize", [](PS& s) -> MinMaxCurve& { return s.main.startSizeX; });
    curveProperty<MainModule>(main, "startSizeX", [](PS& s) -> MinMaxCurve& { return s.main.startSizeX; });
    curveProperty<MainModule>(main, "startSizeY", [](PS& s) -> MinMaxCurve& { return s.main.startSizeY; });
    curveProperty<MainModule>(main, "startSizeZ", [](PS& s) -> MinMaxCurve& { return s.main.startSizeZ; });
    // The plain rotation is the Z curve, so startRotation and startRotationZ always read the same.
    curveProperty<MainModule>(main, "startRotation", [](PS& s) -> MinMaxCurve& { return s.main.startRotationZ; });
    curveProperty<MainModule>(main, "startRotationX", [](PS& s) -> MinMaxCurve& { return s.main.startRotationX; });
    curveProperty<MainModule>(main, "startRotationY", [](PS& s) -> MinMaxCurve& { return s.main.startRotationY; });
    curveProperty<MainModule>(main, "startRotationZ", [](PS& s) -> MinMaxCurve& { return s.main.startRotationZ; });
    curveProperty<MainModule>(main, "gravityModifier", [](PS& s) -> MinMaxCurve& { return s.main.gravityModifier; });

    // The number of arguments separates the factories: two give a fixed count, three a minimum and
    // maximum, four a count with cycles and interval. Burst(0.5, 10, 20) thus means between 10 and
    // 20 particles at time 0.5, not 10 particles in 20 cycles. No factory sets probability, which
    // keeps its default until the field is written. minCount and maxCount view the curve's float
    // constants as integers, so a stored 2.9 reads as 2.
    lua::Class<ParticleBurst>("Engine.ParticleSystem.Burst")
        .Factory([](float time, float count) { return ParticleBurst{time, MinMaxCurve(count)}; })
        .Factory([](float time, int min, int max) {
            return ParticleBurst{time, MinMaxCurve(static_cast<float>(min), static_cast<float>(max))};
        })
        .Factory([](float time, float count, int cycles, float interval) {
            return ParticleBurst{time, MinMaxCurve(count), cycles, interval};
        })
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count)
        .Field("cycleCount", &ParticleBurst::cycleCount)
        .Field("repeatInterval", &ParticleBurst::repeatInterval)
        .Field("probability", &ParticleBurst::probability)
        .Property("minCount", [](ParticleBurst& b) { return static_cast<int>(b.count.constantMin); },
                  [](ParticleBurst& b, int v) { b.count.constantMin = static_cast<float>(v); })
        .Property("maxCount", [](ParticleBurst& b) { return static_cast<int>(b.count.constantMax); },
                  [](ParticleBurst& b, int v) { b.count.constantMax = static_cast<float>(v); });

    lua::Class<EmissionModule> emission("Engine.ParticleSystem.EmissionModule");
    PS_FIELD(EmissionModule, emission, enabled, emission.enabled);
    curveProperty<EmissionModule>(emission, "rateOverTime", [](PS& s) -> MinMaxCurve& { return s.emission.rateOverTime; });
    emission.Property("burstCount", [](EmissionModule& m) { return static_cast<int>(of(m).emission.bursts.size()); })
        .Method("SetBursts", [](EmissionModule& m, std::vector<ParticleBurst> b) { of(m).emission.bursts = std::move(b); })
        .Method("SetBursts", [](EmissionModule& m, std::vector<ParticleBurst> b, int n) {
            // Keeps at most n bursts and never pads the list: with 3 bursts, n = 2 keeps the first
            // two, n = 5 keeps all three and n = -1 keeps none. The negative value is raised to 0
            // before the cast, as it would otherwise become a huge size_t and keep everything.
            b.resize(std::min(b.size(), static_cast<size_t>(std::max(0, n))));
            of(m).emission.bursts = std::move(b);
        })
        .Method("GetBursts", [](EmissionModule& m) { return of(m).emission.bursts; })
        .Method("GetBurst", [](EmissionModule& m, int i) {
            auto& b = of(m).emission.bursts;
            // Indexes count from 0, unlike Lua lists, so with 3 bursts only 0 to 2 are accepted.
            // The size is cast to int to keep the comparison signed.
            if (i < 0 || i >= static_cast<int>(b.size())) throw std::out_of_range("EmissionModule.GetBurst: index out of range");
            // Returns a copy, so an edited burst has to go back through SetBurst to take effect.
            return b[static_cast<size_t>(i)];
        })
        .Method("SetBurst", [](EmissionModule& m, int i, const ParticleBurst& v) {
            auto& b = of(m).emission.bursts;
            if (i < 0 || i >= static_cast<int>(b.size())) throw std::out_of_range("EmissionModule.SetBurst: index out of range");
            // Replaces an existing burst in place. An index equal to the size is rejected above,
            // so the list can't grow this way; SetBursts changes its length.
            b[static_cast<size_t>(i)] = v;
        });

    lua::Class<VelocityModule> velocity("Engine.ParticleSystem.VelocityOverLifetimeModule");
    PS_FIELD(VelocityModule, velocity, enabled, velocityOverLifetime.enabled);
    PS_FIELD(VelocityModule, velocity, space, velocityOverLifetime.space);
    // Through curveProperty each axis also gains a multiplier, so scripts see x and xMultiplier,
    // and likewise for y and z.
    curveProperty<VelocityModule>(velocity, "x", [](PS& s) -> MinMaxCurve& { return s.velocityOverLifetime.x; });
    curveProperty<VelocityModule>(velocity, "y", [](PS& s) -> MinMaxCurve& { return s.velocityOverLifetime.y; });
    curveProperty<VelocityModule>(velocity, "z", [](PS& s) -> MinMaxCurve& { return s.velocityOverLifetime.z; });
    curveProperty<VelocityModule>(velocity, "speedModifier", [](PS& s) -> MinMaxCurve& { return s.velocityOverLifetime.speedModifier; });
}
#undef PS_FIELD

void registerValues()
{
    lua::Enum<ParticleSystemCurveMode>("Engine.ParticleSystemCurveMode", {{"Constant", ParticleSystemCurveMode::Constant},
                                                                          {"Curve", ParticleSystemCurveMode::Curve},
                                                                          {"TwoCurves", ParticleSystemCurveMode::TwoCurves},
                                                                          {"TwoConstants", ParticleSystemCurveMode::TwoConstants}});
    lua::Enum<ParticleSystemSimulationSpace>("Engine.ParticleSystemSimulationSpace",
                                             {{"Local", ParticleSystemSimulationSpace::Local},
                                              {"World", ParticleSystemSimulationSpace::World},
                                              {"Custom", ParticleSystemSimulationSpace::Custom}});
    lua::Enum<ParticleSystemScalingMode>("Engine.ParticleSystemScalingMode", {{"Hierarchy", ParticleSystemScalingMode::Hierarchy},
                                                                              {"Local", ParticleSystemScalingMode::Local},
                                                                              {"Shape", ParticleSystemScalingMode::Shape}});
    lua::Enum<ParticleSystemStopBehavior>("Engine.ParticleSystemStopBehavior",
                                          {{"StopEmittingAndClear", ParticleSystemStopBehavior::StopEmittingAndClear},
                                           {"StopEmitting", ParticleSystemStopBehavior::StopEmitting}});

    // With two arguments the type of the second decides: two numbers make a range, and a number
    // with an AnimationCurve makes a scaled curve. A third argument adds the second curve.
    // constant and curve go through accessor functions, while the minimum and maximum members are
    // exposed as plain fields.
    lua::Class<MinMaxCurve>("Engine.ParticleSystem.MinMaxCurve")
        .Factory([](float c) { return MinMaxCurve(c); })
        .Factory([](float a, float b) { return MinMaxCurve(a, b); })
        .Factory([](float m, const AnimationCurve& c) { return MinMaxCurve(m, c); })
        .Factory([](float m, const AnimationCurve& a, const AnimationCurve& b) { return MinMaxCurve(m, a, b); })
        .Field("mode", &MinMaxCurve::mode)
        .Property("constant", &MinMaxCurve::constant, &MinMaxCurve::setConstant)
        .Field("constantMin", &MinMaxCurve::constantMin)
        .Field("constantMax", &MinMaxCurve::constantMax)
        .Field("curveMultiplier", &MinMaxCurve::curveMultiplier)
        .Property("curve", &MinMaxCurve::curve, &MinMaxCurve::setCurve)
        .Field("curveMin", &MinMaxCurve::curveMin)
        .Field("curveMax", &MinMaxCurve::curveMax)
        .Method("Evaluate", [](MinMaxCurve& c, float t) { return c.Evaluate(t); })
        .Method("Evaluate", [](MinMaxCurve& c, float t, float lerp) { return c.Evaluate(t, lerp); });

    // A particle held by a script is a value of its own, so edits reach the system only when the
    // list is passed to SetParticles. animatedVelocity and totalVelocity can be read but not set.
    lua::Class<Particle>("Engine.ParticleSystem.Particle")
        .Constructor<>()
        .Field("position", &Particle::position)
        .Field("velocity", &Particle::velocity)
        .ReadOnlyField("animatedVelocity", &Particle::animatedVelocity)
        .Property("totalVelocity", &Particle::totalVelocity)
        .Field("remainingLifetime", &Particle::remainingLifetime)
        .Field("startLifetime", &Particle::startLifetime)
        .Property("startSize", &Particle::startSize, &Particle::setStartSize)
        .Field("startSize3D", &Particle::startSize3D)
        .Property("rotation", &Particle::rotation, &Particle::setRotation)
        .Field("rotation3D", &Particle::rotation3D)
        .Property("angularVelocity", &Particle::angularVelocity, &Particle::setAngularVelocity)
        .Field("angularVelocity3D", &Particle::angularVelocity3D)
        .Field("startColor", &Particle::startColor)
        .Field("randomSeed", &Particle::randomSeed)
        .Method("GetCurrentSize", [](Particle& p, PS*) { return p.startSize(); })
        .Method("GetCurrentColor", [](Particle& p, PS*) { return p.startColor; });
}

PS* addSystem(GameObject& go)
{
    PS* ps = go.AddComponent<PS>();
    // A renderer is added only if the object has none, so one placed there beforehand is kept and
    // isn't doubled.
    if (!go.GetComponent<ParticleSystemRenderer>()) go.AddComponent<ParticleSystemRenderer>();
    return ps;
}

} // namespace

void RegisterParticles()
{
    registerValues();
    registerModules();
    // Reading main, emission or velocityOverLifetime builds a new handle around a reference to
    // this system. These properties have no setter, so a module is changed through its members and
    // not replaced as a whole. Overloads with fewer arguments leave the remaining ones to the C++
    // defaults.
    lua::Class<PS>("Engine.ParticleSystem")
        .Base<Component>()
        .Property("main", [](PS& s) { return MainModule{Ref<PS>(&s)}; })
        .Property("emission", [](PS& s) { return EmissionModule{Ref<PS>(&s)}; })
        .Property("velocityOverLifetime", [](PS& s) { return VelocityModule{Ref<PS>(&s)}; })
        .Property("isPlaying", &PS::isPlaying)
        .Property("isPaused", &PS::isPaused)
        .Property("isStopped", &PS::isStopped)
        .Property("isEmitting", &PS::isEmitting)
        .Property("particleCount", &PS::particleCount)
        .Property("time", &PS::time, &PS::setTime)
        .Field("randomSeed", &PS::randomSeed)
        .Field("useAutoRandomSeed", &PS::useAutoRandomSeed)
        .Method("Play", [](PS& s) { s.Play(); })
        .Method("Play", [](PS& s, bool children) { s.Play(children); })
        .Method("Stop", [](PS& s) { s.Stop(); })
        .Method("Stop", [](PS& s, bool children) { s.Stop(children); })
        .Method("Stop", [](PS& s, bool children, ParticleSystemStopBehavior b) { s.Stop(children, b); })
        .Method("Pause", [](PS& s) { s.Pause(); })
        .Method("Pause", [](PS& s, bool children) { s.Pause(children); })
        .Method("Clear", [](PS& s) { s.Clear(); })
        .Method("Clear", [](PS& s, bool children) { s.Clear(children); })
        .Method("Simulate", [](PS& s, float t) { s.Simulate(t); })
        .Method("Simulate", [](PS& s, float t, bool children) { s.Simulate(t, children); })
        .Method("Simulate", [](PS& s, float t, bool children, bool restart) { s.Simulate(t, children, restart); })
        .Method("Simulate", [](PS& s, float t, bool children, bool restart, bool fixed) { s.Simulate(t, children, restart, fixed); })
        .Method("Emit", &PS::Emit)
        .Method("IsAlive", [](PS& s) { return s.IsAlive(); })
        .Method("IsAlive", [](PS& s, bool) { return s.IsAlive(); })
        .Method("GetParticles", [](PS& s) { return s.particles(); })
        .Method("GetParticles", [](PS& s, int max) {
            // The vector gets its final size first, because the call below receives no other
            // limit. With 4 live particles, a max of 10 gives 4 entries, 2 gives 2, and -3 is
            // raised to 0 and gives an empty list.
            std::vector<Particle> out(std::min(static_cast<size_t>(std::max(0, max)), s.particles().size()));
            s.GetParticles(out);
            return out;
        })
        .Method("SetParticles", [](PS& s, const std::vector<Particle>& p) { s.SetParticles(p); })
        .Method("SetParticles", [](PS& s, const std::vector<Particle>& p, int size) { s.SetParticles(p, size); });
    // Registers addSystem as the factory for this type, so a system created through it comes with
    // a renderer. ParticleSystemRenderer below needs no such extra step and uses the plain form.
    RegisterComponentFactory(typeid(PS), [](GameObject& go) -> Component* { return addSystem(go); });

    lua::Class<ParticleSystemRenderer>("Engine.ParticleSystemRenderer")
        .Base<Renderer>()
        .Field("minParticleSize", &ParticleSystemRenderer::minParticleSize)
        .Field("maxParticleSize", &ParticleSystemRenderer::maxParticleSize)
        .Field("renderMode", &ParticleSystemRenderer::renderMode);
    RegisterComponentFactory<ParticleSystemRenderer>();
}

} // namespace lua::renderbind
