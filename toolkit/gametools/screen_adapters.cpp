/*
 * Adjusts UI elements to the shape of the screen when they wake or are enabled. AutoAdapter shifts
 * the left anchor once, on notched devices only. AutoRectAdapter stores the element's scale in
 * Awake, then on enabling finds the canvas scaler above it and multiplies the stored scale by a
 * factor from the screen and design aspect ratios.
 */
#include "toolkit/gametools/screen_adapters.h"

#include "core/platform/platform_api.h"
#include "core/util/const_data.h"
#include "core/util/list_pool.h"
#include "platform/engine/application.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"

#include <cmath>

namespace Common::GameTools {

void AutoAdapter::Awake()
{
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (!rect) return;
    // Anchors are fractions of the parent, so pixels are divided by the screen width: 90 pixels on
    // a width of 1800 give 0.05.
    const float inset = NOSAFE_AREA != 0 ? static_cast<float>(NOSAFE_AREA) / static_cast<float>(engine::Screen::width()) : 0.06f;
    if (!Common::Util::PlatformAPI::IsIphoneX() && !Common::Util::PlatformAPI::IsNotch()) return;
    const engine::Vector2 anchored = rect->anchoredPosition();
    rect->setAnchorMin(Common::Util::ConstData::V2(inset, rect->anchorMin().y));
    // Writing the old value back keeps the element's offset from its anchor, so it moves inward
    // with the anchor.
    rect->setAnchoredPosition(anchored);
}

float AutoRectAdapter::ScaleFactor(float screenWidth, float screenHeight, const engine::Vector2& referenceResolution,
                                   float matchWidthOrHeight, bool isPad)
{
    const float a = screenWidth / screenHeight;
    const float b = referenceResolution.x / referenceResolution.y;
    // A 2400x1080 screen with a 1920x1080 design gives 2.222 / 1.778 = 1.25.
    if (a > b) return a / b;
    if (!isPad) return 1.0f;
    // Blends in log space between the aspect ratio's effect (match 0) and none (match 1). For a
    // 4:3 tablet and a 16:9 design c = log2(0.75) = -0.415 and d = 0: match 0 gives 1.333, 0.5
    // gives 1.155 and 1 gives 1.
    const double c = std::log(a * referenceResolution.y / referenceResolution.x) / std::log(kLogBase);
    const double d = std::log(1.0) / std::log(kLogBase);
    const double power = c + (d - c) * matchWidthOrHeight;
    return static_cast<float>(1.0 / std::pow(kLogBase, power));
}

void AutoRectAdapter::Awake() { v3OriginScale = transform()->localScale(); }

void AutoRectAdapter::FindRootCanvasScaler()
{
    using Pool = Common::Util::Pools::ListPool<engine::Canvas*>;
    std::vector<engine::Canvas*>* canvases = Pool::Get();
    *canvases = gameObject()->GetComponentsInParent<engine::Canvas>(false);
    engine::Canvas* root = nullptr;
    for (engine::Canvas* c : *canvases)
        if (c->isRootCanvas()) {
            root = c;
            break;
        }
    // Without a canvas marked as root, the last one in the list stands in.
    if (!root && !canvases->empty()) root = canvases->back();
    Pool::Release(canvases);
    if (root) rootCanvasScaler = root->gameObject()->GetComponent<engine::ui::CanvasScaler>();
}

void AutoRectAdapter::OnEnable()
{
    if (!rootCanvasScaler) FindRootCanvasScaler();
    engine::ui::CanvasScaler* scaler = rootCanvasScaler.get();
    if (!scaler) return; // needs a root canvas scaler
    const float factor = ScaleFactor(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()),
                                     scaler->referenceResolution, scaler->matchWidthOrHeight(),
                                     Common::Util::PlatformAPI::IsPad());
    // Scaling starts from the stored scale, not the current one, so repeated enabling does not
    // multiply the factor up.
    if (factor != 1.0f) transform()->setLocalScale(v3OriginScale * factor);
}

} // namespace Common::GameTools
