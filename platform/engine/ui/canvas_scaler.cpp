/*
 * Works out a scale factor and reference pixels per unit for the canvas on the same object and
 * passes them on when they change. Handle does the choosing, on enabling and at each Update; the
 * two setters remember the last value sent. Disabling sends the defaults 1 and 100.
 */
#include "platform/engine/ui/canvas_scaler.h"

#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/canvas.h"

#include <cmath>

namespace engine::ui {

// The remembered values and the warning flag are left out, so a copy applies its settings and
// warns for itself.
CanvasScaler::CanvasScaler(const CanvasScaler& o)
    : UIBehaviour(o), uiScaleMode(o.uiScaleMode), referencePixelsPerUnit(o.referencePixelsPerUnit), scaleFactor(o.scaleFactor),
      referenceResolution(o.referenceResolution), screenMatchMode(o.screenMatchMode), physicalUnit(o.physicalUnit),
      fallbackScreenDPI(o.fallbackScreenDPI), defaultSpriteDPI(o.defaultSpriteDPI), dynamicPixelsPerUnit(o.dynamicPixelsPerUnit),
      m_match(o.m_match)
{
}

Canvas* CanvasScaler::canvas() const { return gameObject() ? gameObject()->GetComponent<Canvas>() : nullptr; }

void CanvasScaler::OnEnable()
{
    // No usable scale equals -1, so the next Handle writes to the canvas even if the value is the
    // same as before disabling.
    m_prevScaleFactor = -1;
    m_prevReferencePixelsPerUnit = -1;
    Handle();
}

void CanvasScaler::OnDisable()
{
    SetScaleFactor(1);
    SetReferencePixelsPerUnit(100);
}

void CanvasScaler::SetScaleFactor(float s)
{
    // The comparison is with the last value sent, not with the canvas: a factor set on the canvas
    // directly stays until the computed one changes.
    if (s == m_prevScaleFactor) return;
    if (Canvas* c = canvas()) c->setScaleFactor(s);
    m_prevScaleFactor = s;
}

void CanvasScaler::SetReferencePixelsPerUnit(float r)
{
    if (r == m_prevReferencePixelsPerUnit) return;
    if (Canvas* c = canvas()) c->setReferencePixelsPerUnit(r);
    m_prevReferencePixelsPerUnit = r;
}

void CanvasScaler::Handle()
{
    Canvas* c = canvas();
    // Nested canvases read the root's scale factor, so there is nothing to set on them.
    if (!c || !c->isRootCanvas()) return;
    if (c->renderMode() == RenderMode::WorldSpace) {
        SetScaleFactor(dynamicPixelsPerUnit);
        SetReferencePixelsPerUnit(referencePixelsPerUnit);
        return;
    }
    switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize: SetScaleFactor(scaleFactor); break;
    case ScaleMode::ScaleWithScreenSize: {
        // Written as a negated test so that NaN is caught as well as 0 and negatives. The error is
        // logged once per scaler, not every frame.
        if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) {
            if (!m_warned) Debug::LogError("The canvas scaler of '" + gameObject()->name() + "' needs a reference resolution above 0; it scales by 1");
            m_warned = true;
            SetScaleFactor(1);
            break;
        }
        Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        if (c->renderMode() == RenderMode::ScreenSpaceCamera && c->worldCamera()) screen = c->worldCamera()->pixelRect().size();
        float s = 1;
        switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Mixing logarithms makes doubling and halving cancel out. With 800 x 600 as reference
            // and a 1600 x 600 screen the logs are 1 and 0; a match of 0.5 gives 2^0.5, about
            // 1.41.
            const float logWidth = std::log2(screen.x / referenceResolution.x);
            const float logHeight = std::log2(screen.y / referenceResolution.y);
            s = std::pow(2.0f, Mathf::Lerp(logWidth, logHeight, m_match));
            break;
        }
        // On that same screen the ratios are 2 and 1: Expand takes 1, so the canvas is at least
        // the reference size both ways, and Shrink takes 2, so it is at most that size.
        case ScreenMatchMode::Expand: s = Mathf::Min(screen.x / referenceResolution.x, screen.y / referenceResolution.y); break;
        case ScreenMatchMode::Shrink: s = Mathf::Max(screen.x / referenceResolution.x, screen.y / referenceResolution.y); break;
        }
        SetScaleFactor(s);
        break;
    }
    case ScaleMode::ConstantPhysicalSize: {
        const float dpi = Screen::dpi() > 0 ? Screen::dpi() : fallbackScreenDPI;
        float target = 72;
        switch (physicalUnit) {
        case Unit::Centimeters: target = 2.54f; break;
        case Unit::Millimeters: target = 25.4f; break;
        case Unit::Inches: target = 1; break;
        case Unit::Points: target = 72; break;
        case Unit::Picas: target = 6; break;
        }
        // The target is the number of units in an inch: points at 96 dpi give 96 / 72, about 1.33
        // pixels per unit.
        SetScaleFactor(dpi / target);
        // With the defaults this is 100 * 72 / 96 = 75. The return below keeps the shared
        // assignment after the switch from overwriting it.
        SetReferencePixelsPerUnit(defaultSpriteDPI > 0 ? referencePixelsPerUnit * target / defaultSpriteDPI : referencePixelsPerUnit);
        return;
    }
    }
    SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

} // namespace engine::ui
