#pragma once
// Shows its object only while the language is Simplified Chinese ("zh-CN"), decided when created.
#include "platform/engine/behaviour.h"

namespace GameKit {

class LanguageSwitchBehaviour : public engine::ScriptBehaviour {
public:
    LanguageSwitchBehaviour() = default;
    LanguageSwitchBehaviour(const LanguageSwitchBehaviour& other) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<LanguageSwitchBehaviour>(*this); }

    void Awake() override;
};

} // namespace GameKit
