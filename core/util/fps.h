#pragma once
// Draws the frame rate, measured every half second of real time, as a label coloured by the rate.
#include "platform/engine/behaviour.h"
#include "platform/engine/gui.h"

#include <string>

namespace Common::Util {

class Fps : public engine::ScriptBehaviour {
public:
    Fps();

    void Start() override;
    void Update() override;
    void OnGUI() override;

private:
    float m_fps = 0.0f;
    std::string m_format;
    engine::Rect position{60.0f, 0.0f, 200.0f, 200.0f};
    float m_LastUpdateShowTime = 0.0f;
    float m_UpdateShowDeltaTime = 0.5f;
    int m_FrameUpdate = 0;
    engine::GUIStyle green;
    engine::GUIStyle yellow;
    engine::GUIStyle red;
};

} // namespace Common::Util
