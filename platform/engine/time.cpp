/*
 * Holds the frame clock, the device clock and calendar arithmetic. Time's getters and setters work
 * on one shared TimeState, without a lock. DeviceClock takes the time and local offset from the
 * system unless an override is set, under one mutex. BreakDownTime and ComposeTimeMicros turn UTC
 * microseconds and an offset into date fields and back, using no shared state.
 */
#include "platform/engine/time.h"

#include "platform/engine/log.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <optional>

namespace engine {

namespace detail {
TimeState& timeState()
{
    static TimeState s;
    return s;
}
void ResetTime() { timeState() = TimeState{}; }
} // namespace detail

using detail::timeState;

float Time::time()
{
    const auto& s = timeState();
    // Inside a fixed step callers get the fixed clock, and deltaTime switches likewise, so the
    // same code can run in both kinds of update.
    return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time);
}
float Time::deltaTime()
{
    const auto& s = timeState();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledTime() { return static_cast<float>(timeState().unscaledTime); }
float Time::unscaledDeltaTime() { return timeState().unscaledDeltaTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::realtimeSinceStartupAsDouble()
{
    const auto& s = timeState();
    // With a negative frameStartClock the stored value is returned unchanged. Otherwise the
    // steady-clock time since the frame start is added, so the result moves on within a frame.
    if (s.frameStartClock < 0) return s.realtime;
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    return s.realtime + std::max(0.0, now - s.frameStartClock);
}
float Time::fixedTime() { return static_cast<float>(timeState().fixedTime); }
float Time::fixedDeltaTime() { return timeState().fixedDeltaTime; }
void Time::setFixedDeltaTime(float seconds)
{
    // The negated test refuses NaN as well as zero and negative values.
    if (!(seconds > 0)) {
        Debug::LogError("Time.fixedDeltaTime must be positive");
        return;
    }
    timeState().fixedDeltaTime = seconds;
}
float Time::fixedUnscaledTime() { return static_cast<float>(timeState().fixedUnscaledTime); }
float Time::timeScale() { return timeState().timeScale; }
void Time::setTimeScale(float scale)
{
    // Zero is allowed; for a negative, NaN or infinite scale the old one stays.
    if (!(scale >= 0) || std::isinf(scale)) {
        Debug::LogError("Time.timeScale is out of range; it must be a finite value of 0 or more");
        return;
    }
    timeState().timeScale = scale;
}
float Time::maximumDeltaTime() { return timeState().maximumDeltaTime; }
void Time::setMaximumDeltaTime(float seconds)
{
    if (seconds > 0) timeState().maximumDeltaTime = seconds;
}
// Subtracts in double and narrows last, which keeps short intervals accurate after a long run.
float Time::timeSinceLevelLoad() { return static_cast<float>(timeState().time - timeState().levelLoadTime); }
int Time::frameCount() { return timeState().frameCount; }
bool Time::inFixedTimeStep() { return timeState().inFixedStep; }

// ---- device clock ----
namespace {
// Guards the two overrides below; an empty one means the system's own value is used.
std::mutex g_clockMutex;
std::optional<int64_t> g_fixedMicros;
std::optional<int32_t> g_offset;

int64_t systemMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}
} // namespace

int64_t DeviceClock::NowUtcMicros()
{
    std::lock_guard lock(g_clockMutex);
    return g_fixedMicros ? *g_fixedMicros : systemMicros();
}

int32_t DeviceClock::LocalOffsetSeconds(int64_t utcMicros)
{
    {
        // The inner block releases the lock before localtime_r runs. The system's offset depends
        // on the instant asked for, so daylight saving is included.
        std::lock_guard lock(g_clockMutex);
        if (g_offset) return *g_offset;
    }
    std::time_t t = static_cast<std::time_t>(utcMicros / 1000000);
    std::tm tm{};
    localtime_r(&t, &tm);
    return static_cast<int32_t>(tm.tm_gmtoff);
}

void DeviceClock::SetFixed(int64_t utcMicros)
{
    std::lock_guard lock(g_clockMutex);
    g_fixedMicros = utcMicros;
}

void DeviceClock::Advance(double seconds)
{
    std::lock_guard lock(g_clockMutex);
    // Does nothing on the system clock. 1.5 adds 1500000 microseconds; a negative value moves
    // back.
    if (g_fixedMicros) *g_fixedMicros += static_cast<int64_t>(std::llround(seconds * 1e6));
}

void DeviceClock::SetLocalOffset(int32_t seconds)
{
    std::lock_guard lock(g_clockMutex);
    g_offset = seconds;
}

void DeviceClock::ClearLocalOffset()
{
    std::lock_guard lock(g_clockMutex);
    g_offset.reset();
}

void DeviceClock::UseSystemClock()
{
    std::lock_guard lock(g_clockMutex);
    g_fixedMicros.reset();
    g_offset.reset();
}

bool DeviceClock::IsFixed()
{
    std::lock_guard lock(g_clockMutex);
    return g_fixedMicros.has_value();
}

// ---- calendar ----
namespace {
// Days since 1970-01-01 of a civil date (Howard Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so the leap day falls last. 1970-01-01 becomes year 1969: era
    // 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Rounds down where plain division truncates towards zero: -1 divided by 400 gives -1, not 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
} // namespace

DateTimeParts BreakDownTime(int64_t utcMicros, int32_t offsetSeconds)
{
    const int64_t local = utcMicros + static_cast<int64_t>(offsetSeconds) * 1000000;
    // Rounding down keeps inDay non-negative before 1970: -1 microsecond at offset 0 is day -1,
    // 1969-12-31 23:59:59.999.
    const int64_t days = floorDiv(local, 86400LL * 1000000);
    const int64_t inDay = local - days * 86400LL * 1000000;
    DateTimeParts p{};
    civilFromDays(days, p.year, p.month, p.day);
    const int64_t secs = inDay / 1000000;
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    p.millisecond = static_cast<int>(inDay / 1000 % 1000);
    p.dayOfYear = static_cast<int>(days - daysFromCivil(p.year, 1, 1)) + 1;
    // The added 7 keeps the sum positive for earlier days: day -1 gives 3, Wednesday, as Sunday is
    // 0.
    p.dayOfWeek = static_cast<int>(((days % 7) + 7 + 4) % 7); // 1970-01-01 was a Thursday
    return p;
}

int64_t ComposeTimeMicros(int year, int month, int day, int hour, int minute, int second, int millisecond,
                          int32_t offsetSeconds)
{
    const int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // The fields are local time, so the offset is subtracted: 02:00 at offset 7200 is 00:00 UTC.
    // They are not range-checked; hour 24 runs into the next day.
    const int64_t secs = days * 86400 + hour * 3600LL + minute * 60LL + second - offsetSeconds;
    return secs * 1000000 + millisecond * 1000LL;
}

} // namespace engine
