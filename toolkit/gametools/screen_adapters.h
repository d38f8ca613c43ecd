#pragma once
// Screen adaptation of UI elements: AutoAdapter moves an element's left anchor inward on notched screens;
// AutoRectAdapter scales an element for screens wider than the design, or for tablets.
#include "platform/engine/behaviour.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/ui/canvas_scaler.h"

namespace Common::GameTools {

class AutoAdapter : public engine::ScriptBehaviour {
public:
    // The inset in pixels when not 0; otherwise 0.06 of the width.
    static inline int NOSAFE_AREA = 0;

    AutoAdapter() = default;
    AutoAdapter(const AutoAdapter& other) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<AutoAdapter>(*this); }

    void Awake() override;
};

class AutoRectAdapter : public engine::ScriptBehaviour {
public:
    AutoRectAdapter() = default;
    AutoRectAdapter(const AutoRectAdapter& other)
        : engine::ScriptBehaviour(other), v3OriginScale(other.v3OriginScale)
    {
    }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<AutoRectAdapter>(*this); }

    // The factor the scale taken at creation is multiplied by on this screen (1 when it stays).
    static float ScaleFactor(float screenWidth, float screenHeight, const engine::Vector2& referenceResolution,
                             float matchWidthOrHeight, bool isPad);

    void Awake() override;
    void OnEnable() override;

protected:
    engine::Ref<engine::ui::CanvasScaler> rootCanvasScaler;
    engine::Vector3 v3OriginScale{1, 1, 1};

private:
    static constexpr double kLogBase = 2.0;
    void FindRootCanvasScaler();
};

} // namespace Common::GameTools
