#include "toolkit/velmo/adaptive_util.h"

#include "platform/engine/log.h"

#include <fmt/format.h>

namespace VelmoCommon {

void AdaptiveUtil::InitOrthographic(float fSize, float fASpect)
{
    m_fOrthographicSize = fSize;
    m_fOrthographicAspect = fASpect;
    engine::Debug::Log(fmt::format("AdaptiveUtil orthographic size: {}", fSize));
    engine::Debug::Log(fmt::format("AdaptiveUtil orthographic aspect: {}", fASpect));
}

void AdaptiveUtil::Start()
{
    engine::Camera* camera = m_camera.get();
    if (!camera) return; // needs a camera
    camera->orthographicSize = GetOrthographicSize(camera->aspect());
}

} // namespace VelmoCommon
