#pragma once
// Shared fixture for engine tests: a clean engine and a component that records its life-cycle calls.
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enginetest {

inline std::vector<std::string>& journal()
{
    static std::vector<std::string> j;
    return j;
}

// Writes "<name>.<hook>" into the journal for every life-cycle call.
class Recorder : public engine::ScriptBehaviour {
public:
    std::string label;
    explicit Recorder(std::string l = "R")
        : label(std::move(l))
    {
    }
    void note(const char* hook) { journal().push_back(label + "." + hook); }
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
    void OnApplicationPause(bool p) override { note(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { note("Quit"); }
};

// A reset engine with temporary application folders and the engine log captured.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    bool logged(const std::string& needle) const { return capture.logged(needle); }

    engine::testing::Sandbox sandbox{"engine_test"};
    engine::testing::LogCapture capture;
    std::vector<std::string>& logs = capture.lines;
};

} // namespace enginetest
