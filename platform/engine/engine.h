#pragma once
// The frame loop. Frames advance by a fixed frame time (deterministic) or by the real clock.
#include <cstdint>
#include <functional>

namespace engine {

class Object;

// Points of the frame where platform services run their own pass (see docs/architecture.md).
enum class FrameStage {
    FixedStep,    // after each fixed step's FixedUpdate and its routines
    AfterUpdate,  // after Update, the timed calls and the routines, before LateUpdate
    CanvasUpdate, // after LateUpdate and OnGUI: layout and graphic rebuilds
    Render,       // after the canvas stage: cameras draw; before the end-of-frame routines
};
inline constexpr int kFrameStageCount = 4;

class Engine {
public:
    // Destroys every object (OnDisable, OnDestroy), forgets scenes, timed calls, routines, queued
    // messages and log handlers, and restarts the clocks at zero. The preference store, the
    // application paths and the device clock are left as they are.
    static void Reset();
    // How many times Reset has run: services outside the engine that keep state between frames start
    // over when it changes.
    static uint64_t ResetCount();

    // Fixed mode (the default): every frame advances real and unscaled time by this many seconds.
    static void SetFrameTime(float seconds);
    static float FrameTime();
    // Real-time mode: frames advance by the measured clock and the loop paces itself to the frame time.
    static void SetRealTimeMode(bool realTime);
    static bool RealTimeMode();

    // Runs one frame.
    static void Step();
    // Runs `frames` frames, stopping early when the application quits; returns the frames run.
    static int Run(int frames);
    // Runs frames until `seconds` of real (unscaled) time have passed or the application quits.
    static int RunFor(double seconds);

    // Application pause and focus, as the platform reports them; the components hear of it at the start
    // of the next frame (OnApplicationPause / OnApplicationFocus).
    static void SetPaused(bool paused);
    static bool IsPaused();
    static void SetFocused(bool focused);

    // Ends the application: OnApplicationQuit on every component, the preference store saved, then every
    // object destroyed. Done by the loop when Application::Quit was called.
    static void Shutdown();

    // Work run at the start of every frame, before any component (platform services that poll).
    static int AddFrameStartHook(std::function<void()> hook);
    static void RemoveFrameStartHook(int token);
    // Work run at a stage of every frame, in the order added. A hook added or removed during a stage
    // takes effect at the stage's next run.
    static int AddFrameStageHook(FrameStage stage, std::function<void()> hook);
    static void RemoveFrameStageHook(int token);
    // Work run for each object about to be destroyed (a scene object and each of its components, a
    // component alone, or a free object), before its OnDisable and OnDestroy. Must not destroy objects.
    static int AddDestroyHook(std::function<void(Object&)> hook);
    static void RemoveDestroyHook(int token);

    // Live objects (scene objects and components), for tests and diagnostics.
    static int LiveObjectCount();
};

} // namespace engine
