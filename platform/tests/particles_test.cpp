#include "lua_fixture.h"

#include "platform/engine/particles/particle_system.h"
#include "platform/engine/render/camera_pass.h"
#include "platform/engine/camera.h"

using namespace engine;
using namespace enginetest;

namespace {

class ParticleTest : public EngineTest {
protected:
    ParticleSystem* system(const char* name = "fx")
    {
        GameObject* go = GameObject::Create(name);
        auto* ps = go->AddComponent<ParticleSystem>();
        go->AddComponent<ParticleSystemRenderer>();
        ps->main.playOnAwake = false;
        return ps;
    }
};

} // namespace

TEST_F(ParticleTest, ParticlesMoveAgeAndDieOnTime)
{
    Engine::SetFrameTime(0.1f);
    ParticleSystem* ps = system();
    ps->main.startLifetime = MinMaxCurve(1.0f);
    ps->main.startSpeed = MinMaxCurve(2.0f);
    ps->emission.rateOverTime = MinMaxCurve(0.0f);
    ps->Emit(3);
    ASSERT_EQ(ps->particleCount(), 3);
    EXPECT_EQ(ps->particles()[0].velocity, (Vector3{0, 0, 2})) << "along the system's forward axis";

    Engine::Run(5); // 0.5 s
    ASSERT_EQ(ps->particleCount(), 3);
    EXPECT_NEAR(ps->particles()[0].position.z, 1.0f, 1e-4);
    EXPECT_NEAR(ps->particles()[0].remainingLifetime, 0.5f, 1e-4);
    EXPECT_NEAR(ps->particles()[0].normalizedAge(), 0.5f, 1e-4);
    Engine::Run(4); // 0.9 s
    EXPECT_EQ(ps->particleCount(), 3);
    Engine::Run(1); // 1.0 s: lifetime over
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, EmissionFollowsRateBurstsDurationAndLooping)
{
    Engine::SetFrameTime(0.1f);
    ParticleSystem* ps = system();
    ps->main.duration = 1.0f;
    ps->main.loop = false;
    ps->main.startLifetime = MinMaxCurve(10.0f);
    ps->emission.rateOverTime = MinMaxCurve(10.0f);
    ps->emission.bursts.push_back({0.5f, MinMaxCurve(5.0f)});
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    Engine::Run(5); // [0, 0.5): 5 from the rate
    EXPECT_EQ(ps->particleCount(), 5);
    Engine::Run(1); // the burst at 0.5 and one more
    EXPECT_EQ(ps->particleCount(), 11);
    Engine::Run(10);
    EXPECT_EQ(ps->particleCount(), 15) << "10 over the duration and the burst, then no more";
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "playing while particles live";

    // Looping: the burst comes again every cycle.
    ParticleSystem* loop = system("loop");
    loop->main.duration = 1.0f;
    loop->main.startLifetime = MinMaxCurve(100.0f);
    loop->emission.rateOverTime = MinMaxCurve(0.0f);
    loop->emission.bursts.push_back({0.0f, MinMaxCurve(2.0f)});
    loop->Play();
    Engine::Run(25);
    EXPECT_EQ(loop->particleCount(), 6) << "bursts at 0, 1 and 2 s";

    // A start delay holds the first emission back.
    ParticleSystem* delayed = system("delayed");
    delayed->main.startDelay = MinMaxCurve(0.3f);
    delayed->emission.bursts.push_back({0.0f, MinMaxCurve(4.0f)});
    delayed->emission.rateOverTime = MinMaxCurve(0.0f);
    delayed->Play();
    Engine::Run(3);
    EXPECT_EQ(delayed->particleCount(), 0);
    Engine::Run(1);
    EXPECT_EQ(delayed->particleCount(), 4);

    // Stopping: no more emission; clearing drops what lives.
    delayed->Stop();
    EXPECT_TRUE(delayed->isStopped());
    EXPECT_EQ(delayed->particleCount(), 4);
    delayed->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(delayed->particleCount(), 0);
}

TEST_F(ParticleTest, AnimatedVelocityStartMultipliersAndWrittenBackParticles)
{
    Engine::SetFrameTime(0.25f);
    ParticleSystem* ps = system();
    ps->main.startLifetime = MinMaxCurve(10.0f);
    ps->main.startSpeed = MinMaxCurve(0.0f);
    ps->main.startSize() = MinMaxCurve(1.0f);
    ps->main.startSize().setMultiplier(ps->main.startSize().multiplier() * 3.0f);
    ps->main.startRotation3D = true;
    ps->main.startRotationZ.setMultiplier(-90.0f * Mathf::Deg2Rad);
    ps->velocityOverLifetime.enabled = true;
    ps->velocityOverLifetime.x = MinMaxCurve(4.0f);
    ps->emission.rateOverTime = MinMaxCurve(0.0f);
    ps->Emit(1);
    EXPECT_FLOAT_EQ(ps->particles()[0].startSize(), 3.0f);
    EXPECT_NEAR(ps->particles()[0].rotation3D.z, -90.0f, 1e-3);
    Engine::Step();
    const Particle p = ps->particles()[0];
    EXPECT_EQ(p.animatedVelocity, (Vector3{4, 0, 0}));
    EXPECT_EQ(p.velocity, Vector3::zero()) << "its own velocity stays";
    EXPECT_NEAR(p.position.x, 1.0f, 1e-5);

    // Steering: a component reads the particles, changes the velocity and writes them back.
    std::vector<Particle> buffer(50);
    const int n = ps->GetParticles(buffer);
    ASSERT_EQ(n, 1);
    buffer[0].velocity = Vector3{0, 2, 0} - buffer[0].animatedVelocity;
    ps->SetParticles(buffer, n);
    Engine::Step();
    EXPECT_NEAR(ps->particles()[0].position.x, 1.0f, 1e-5) << "the written velocity cancels the animated one";
    EXPECT_NEAR(ps->particles()[0].position.y, 0.5f, 1e-5);

    // Written particles are capped by maxParticles; hostile counts stay bounded.
    ps->main.maxParticles = 10;
    ps->SetParticles(std::vector<Particle>(500, buffer[0]));
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Emit(1 << 30);
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleTest, PlayOnAwakeWorldSpaceAndTheRenderersRecord)
{
    Engine::SetFrameTime(0.1f);
    GameObject* camGo = GameObject::Create("cam");
    Camera* cam = camGo->AddComponent<Camera>();
    GameObject* go = GameObject::Create("fx");
    go->transform()->setPosition({0, 0, 10});
    auto* ps = go->AddComponent<ParticleSystem>();
    auto* r = go->AddComponent<ParticleSystemRenderer>();
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->emission.rateOverTime = MinMaxCurve(0.0f);
    ps->emission.bursts.push_back({0.0f, MinMaxCurve(3.0f)});
    Engine::Step();
    EXPECT_TRUE(ps->isPlaying()) << "played on awake";
    EXPECT_EQ(ps->particleCount(), 3);
    EXPECT_EQ(ps->particles()[0].position, (Vector3{0, 0, 10})) << "world space: the system's position";
    Engine::Step();
    const auto& draws = RenderPipeline::frameRecord().draws;
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].rendererId, r->GetInstanceID());
    EXPECT_EQ(draws[0].particles, 3);
    EXPECT_EQ(draws[0].pixels, 0);
    EXPECT_GT(draws[0].bounds.center.z, 10.0f);

    // Deactivating and activating again restarts a play-on-awake system.
    go->SetActive(false);
    Engine::Step();
    go->SetActive(true);
    ps->Clear();
    Engine::Step();
    EXPECT_EQ(ps->particleCount(), 0) << "still in the same cycle: no new burst";
    (void)cam;
}

TEST_F(LuaEngineTest, ScriptsDriveParticleModules)
{
    run(R"(
        go = E.GameObject("fx")
        ps = go:AddComponent(E.ParticleSystem)
        ps.main.playOnAwake = false
        ps.main.startSizeMultiplier = ps.main.startSizeMultiplier * 2
        ps.main.loop = false
        ps.emission.rateOverTimeMultiplier = 0
        ps.emission:SetBursts({E.ParticleSystem.Burst(0, 7)})
        ps:Play()
    )");
    EXPECT_EQ(eval("return ps.main.startSizeMultiplier .. ' ' .. tostring(ps.main.loop) .. ' ' .. ps.emission.burstCount"), "2.0 false 1");
    EXPECT_EQ(eval("return tostring(ps.isPlaying) .. ' ' .. tostring(go ~= nil)"), "true true");
    Engine::Step();
    EXPECT_EQ(eval("return ps.particleCount"), "7");
    run("local parts = ps:GetParticles(); parts[1].remainingLifetime = 0.01; ps:SetParticles(parts)");
    Engine::Step();
    EXPECT_EQ(eval("return ps.particleCount"), "6");
    EXPECT_EQ(eval("return ps:GetComponent(E.ParticleSystemRenderer) ~= nil"), "true");
    EXPECT_EQ(eval("return E.ParticleSystem.MinMaxCurve(1, 3):Evaluate(0, 0.5)"), "2.0");
}
