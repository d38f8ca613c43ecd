#pragma once
// The canvas scaler: sets its root canvas's scale factor every frame, at a constant pixel size, with the
// screen size (against a reference resolution, matching width, height or a log-weighted mix of both,
// expanding or shrinking), or at a constant physical size (from the screen's dpi).
#include "platform/engine/events/ui_behaviour.h"
#include "platform/engine/math/math.h"

namespace engine {
class Canvas;
}

namespace engine::ui {

class CanvasScaler : public events::UIBehaviour {
public:
    enum class ScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode : int { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    enum class Unit : int { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler& o);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<CanvasScaler>(*this); }

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float referencePixelsPerUnit = 100;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0: match the width, 1: the height (clamped to 0..1).
    float matchWidthOrHeight() const { return m_match; }
    void setMatchWidthOrHeight(float v) { m_match = Mathf::Clamp01(v); }
    Unit physicalUnit = Unit::Points;
    float fallbackScreenDPI = 96;
    float defaultSpriteDPI = 96;
    float dynamicPixelsPerUnit = 1;

    // Applies the mode to the canvas now (Update does every frame).
    void Handle();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { Handle(); }

private:
    void SetScaleFactor(float s);
    void SetReferencePixelsPerUnit(float r);
    Canvas* canvas() const;
    float m_match = 0;
    float m_prevScaleFactor = 1, m_prevReferencePixelsPerUnit = 100;
    bool m_warned = false;
};

} // namespace engine::ui
