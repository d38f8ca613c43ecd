#pragma once
// Shared fixture for tween tests: a clean engine stepping a quarter second a frame, a traced value and a
// journal of callbacks.
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/testing/sandbox.h"
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tweentest {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Engine::SetFrameTime(kFrame);
        engine::Time::setFixedDeltaTime(1000.0f); // no fixed steps unless a test asks
    }

    static constexpr float kFrame = 0.25f;

    // A float tween of `value` from its current value.
    tween::Tween FloatTo(float end, float duration)
    {
        return tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // Records "<name>" in the journal.
    tween::Callback Note(std::string name)
    {
        return [this, name = std::move(name)] { journal.push_back(name); };
    }
    // Steps n frames and returns the value after each.
    std::vector<float> Frames(int n)
    {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) {
            engine::Engine::Step();
            out.push_back(value);
        }
        return out;
    }
    static void Step(int n = 1)
    {
        for (int i = 0; i < n; ++i) engine::Engine::Step();
    }

    engine::testing::Sandbox sandbox{"tween_test"};
    engine::testing::LogCapture capture;
    float value = 0;
    std::vector<std::string> journal;
};

} // namespace tweentest
