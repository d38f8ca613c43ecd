#pragma once
// Test support: steps engine frames until a condition holds, for work that runs in real time on other
// threads (network transfers, worker threads). Gives up after the deadline.
#include "platform/engine/engine.h"

#include <chrono>
#include <thread>

namespace engine::testing {

template <class Done>
bool StepUntil(Done done, std::chrono::milliseconds deadline = std::chrono::seconds(20))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Engine::Step();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

// Steps frames for a span of real time.
inline void StepFor(std::chrono::milliseconds span)
{
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        Engine::Step();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

} // namespace engine::testing
