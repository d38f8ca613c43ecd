#pragma once
// Frame time of the engine and the device's wall clock.
#include <cstdint>

namespace engine {

// Frame and game time, advanced by the frame loop (see Engine). Read-only for the system except timeScale.
class Time {
public:
    static float time();              // scaled game time at the start of this frame
    static float deltaTime();         // scaled; fixedDeltaTime inside FixedUpdate
    static float unscaledTime();
    static float unscaledDeltaTime();
    // Real seconds since the engine started. In fixed-frame mode it is the frames' simulated clock and
    // holds still within a frame; in real-time mode it follows the machine's clock, so it also moves
    // within a frame between two reads.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float fixedTime();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static float fixedUnscaledTime();
    static float timeScale();
    static void setTimeScale(float scale);   // negative values are refused (logged) and leave it as it was
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float seconds);
    static float timeSinceLevelLoad();
    static int frameCount();
    static bool inFixedTimeStep();
};

// The device's wall clock: UTC time and the device's time-zone offset. Tests replace it to set the date,
// jump forward (an application left in the background) or move the zone.
class DeviceClock {
public:
    // Microseconds since 1970-01-01 00:00 UTC.
    static int64_t NowUtcMicros();
    // Offset of the device's local time from UTC, in seconds, at the given instant.
    static int32_t LocalOffsetSeconds(int64_t utcMicros);

    // Replaces the clock by a fixed instant that moves only through Advance (and with the frame loop when
    // the engine runs in fixed-frame mode: every frame advances it by the frame time).
    static void SetFixed(int64_t utcMicros);
    static void Advance(double seconds);
    // Forces the device zone; unset uses the machine's zone.
    static void SetLocalOffset(int32_t seconds);
    static void ClearLocalOffset();
    // Back to the machine's own clock and zone.
    static void UseSystemClock();
    static bool IsFixed();
};

// A broken-down calendar time.
struct DateTimeParts {
    int year, month, day, hour, minute, second, millisecond;
    int dayOfYear; // 1 to 366
    int dayOfWeek; // 0 Sunday to 6 Saturday
};
// Calendar fields of utcMicros shifted by offsetSeconds (proleptic Gregorian, no zone database).
DateTimeParts BreakDownTime(int64_t utcMicros, int32_t offsetSeconds);
// Inverse of BreakDownTime for the date and time fields (dayOfYear/dayOfWeek ignored).
int64_t ComposeTimeMicros(int year, int month, int day, int hour, int minute, int second, int millisecond,
                          int32_t offsetSeconds);

namespace detail {
// Frame-loop access to the time state.
// Clocks accumulate in double and are read as float, so long runs do not drift.
struct TimeState {
    double time = 0, unscaledTime = 0, realtime = 0;
    double fixedTime = 0, fixedUnscaledTime = 0, levelLoadTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f, timeScale = 1, maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixedStep = false;
    double frameStartClock = -1; // steady-clock seconds at the frame's start in real-time mode, else -1
};
TimeState& timeState();
void ResetTime();
} // namespace detail

} // namespace engine
