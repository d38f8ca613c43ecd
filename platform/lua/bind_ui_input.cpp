// The engine input beyond keys: touches, the mouse, axes, scroll, typed text and the gyroscope, and the
// feeding calls through which scripts (tests, tools) drive them.
#include "platform/engine/input.h"
#include "platform/lua/bind_ui.h"

namespace lua::uibind {

using namespace engine;

// Fills in the Lua side of engine input by binding enums, value types and the static Input class
// when it is called. Nothing is polled or stored here: each script read or call goes to the engine
// member bound under that name. The readers and the feeding calls, such as SetTouches and
// AddInputString, sit on the same Input class, so a script can feed input and read it back through
// one table. The lambdas around the axis and text calls fix the script-facing parameter list,
// taking names and typed text as std::string.
void RegisterInput()
{
    // Names are paired with the engine's own enumerators, so the numeric values follow the engine
    // header and are not repeated here.
    lua::Enum<TouchPhase>("Engine.TouchPhase", {{"Began", TouchPhase::Began}, {"Moved", TouchPhase::Moved}, {"Stationary", TouchPhase::Stationary},
                                                {"Ended", TouchPhase::Ended}, {"Canceled", TouchPhase::Canceled}});
    lua::Enum<TouchType>("Engine.TouchType", {{"Direct", TouchType::Direct}, {"Indirect", TouchType::Indirect}, {"Stylus", TouchType::Stylus}});
    // Touch is a plain value with a default constructor and writable fields, so a script can build
    // one and fill it in before feeding it.
    lua::Class<Touch>("Engine.Touch")
        .Constructor<>()
        .Field("fingerId", &Touch::fingerId)
        .Field("position", &Touch::position)
        .Field("rawPosition", &Touch::rawPosition)
        .Field("deltaPosition", &Touch::deltaPosition)
        .Field("deltaTime", &Touch::deltaTime)
        .Field("phase", &Touch::phase)
        .Field("tapCount", &Touch::tapCount)
        .Field("type", &Touch::type)
        .Field("pressure", &Touch::pressure);
    // No constructor is bound, so scripts get the gyroscope through Input.gyro. Just enabled and
    // updateInterval have setters; the sensor readings are bound with getters alone.
    lua::Class<Gyroscope>("Engine.Gyroscope")
        .Property("enabled", &Gyroscope::enabled, [](Gyroscope& g, bool v) { g.setEnabled(v); })
        .Property("attitude", &Gyroscope::attitude)
        .Property("rotationRate", &Gyroscope::rotationRate)
        .Property("rotationRateUnbiased", &Gyroscope::rotationRateUnbiased)
        .Property("gravity", &Gyroscope::gravity)
        .Property("userAcceleration", &Gyroscope::userAcceleration)
        .Property("updateInterval", &Gyroscope::updateInterval, [](Gyroscope& g, float v) { g.setUpdateInterval(v); });

    // Extends the key bindings of the engine's services.
    lua::Class<Input>("Engine.Input")
        .StaticProperty("multiTouchEnabled", &Input::multiTouchEnabled, &Input::setMultiTouchEnabled)
        .StaticProperty("touchCount", &Input::touchCount)
        .StaticProperty("touches", &Input::touches)
        .StaticProperty("touchSupported", &Input::touchSupported)
        .Static("GetTouch", &Input::GetTouch)
        .StaticProperty("mousePosition", &Input::mousePosition)
        .StaticProperty("mousePresent", &Input::mousePresent)
        .StaticProperty("mouseScrollDelta", &Input::mouseScrollDelta)
        .Static("GetMouseButton", &Input::GetMouseButton)
        .Static("GetMouseButtonDown", &Input::GetMouseButtonDown)
        .Static("GetMouseButtonUp", &Input::GetMouseButtonUp)
        .Static("GetAxis", [](const std::string& name) { return Input::GetAxis(name); })
        .Static("GetAxisRaw", [](const std::string& name) { return Input::GetAxisRaw(name); })
        .StaticProperty("inputString", [] { return Input::inputString(); })
        .StaticProperty("compositionString", [] { return Input::compositionString(); })
        .StaticProperty("gyro", &Input::gyro)
        .Static("SetTouches", &Input::SetTouches)
        .Static("SetMousePosition", &Input::SetMousePosition)
        .Static("SetMouseButton", &Input::SetMouseButton)
        .Static("SetMouseScrollDelta", &Input::SetMouseScrollDelta)
        .Static("AddInputString", [](const std::string& typed) { Input::AddInputString(typed); })
        .Static("SetGyroscope", &Input::SetGyroscope);
}

} // namespace lua::uibind
