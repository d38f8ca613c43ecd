#pragma once
// Callable types through which the shell holds script functions and the timers hold their callbacks.
// Each is a plain std::function: empty means "none", and anything callable with the listed arguments
// (a lambda, a bound member, a wrapped script function) can stand behind it.
#include <any>
#include <functional>
#include <string>

namespace Common::Util {

// One argument of each type parameter, in order; the result is an int (1 to 6 arguments).
template <class... Args>
    requires(sizeof...(Args) >= 1 && sizeof...(Args) <= 6)
using ActionInt = std::function<int(Args...)>;

// One argument of each type parameter, in order; the result is a text (1 to 6 arguments).
template <class... Args>
    requires(sizeof...(Args) >= 1 && sizeof...(Args) <= 6)
using ActionStr = std::function<std::string(Args...)>;

// Five arguments, no result.
template <class T1, class T2, class T3, class T4, class T5>
using Action = std::function<void(T1, T2, T3, T4, T5)>;

// A timer callback without argument.
using TimerCallback = std::function<void()>;
// A timer callback that receives the value given when the timer was scheduled.
using TimerArgCallback = std::function<void(const std::any& param)>;

} // namespace Common::Util
