#pragma once
// Destroy (AutoDestroy) or hide (AutoDisappear) the object after a lifetime of real time. The object goes
// in the first frame whose real time since start-up has reached the start time plus the lifetime, so a
// lifetime of 0 removes it in its first frame.
#include "platform/engine/behaviour.h"

namespace VelmoCommon {

class AutoDestroy : public engine::ScriptBehaviour {
public:
    float fLife = 0.0f;

    AutoDestroy() = default;
    AutoDestroy(const AutoDestroy& other)
        : engine::ScriptBehaviour(other), fLife(other.fLife)
    {
    }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<AutoDestroy>(*this); }

    void Start() override;
    void Update() override;

private:
    float fTimer = 0.0f;
};

class AutoDisappear : public engine::ScriptBehaviour {
public:
    float fLife = 0.0f;

    AutoDisappear() = default;
    AutoDisappear(const AutoDisappear& other)
        : engine::ScriptBehaviour(other), fLife(other.fLife)
    {
    }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<AutoDisappear>(*this); }

    // Restarts the count from now and disables the component; it goes on when enabled again.
    void Rest();

    void Start() override;
    void Update() override;

private:
    float fTimer = 0.0f;
};

} // namespace VelmoCommon
