#pragma once
// The on-screen keyboard of the device.
namespace engine {

class TouchScreenKeyboard {
public:
    static bool visible();
    // The platform side shows or hides the keyboard (text fields, tests).
    static void SetVisible(bool visible);
};

} // namespace engine
