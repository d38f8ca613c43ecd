#pragma once
// Keeps an orthographic camera's visible width that of the design aspect: the size becomes the design
// size times the design aspect over the camera's aspect.
#include "platform/engine/behaviour.h"
#include "platform/engine/camera.h"

namespace VelmoCommon {

class AdaptiveUtil : public engine::ScriptBehaviour {
public:
    engine::Ref<engine::Camera> m_camera;
    float m_fOrthographicSize = 0.0f;   // the design orthographic size
    float m_fOrthographicAspect = 0.0f; // the design aspect, width / height

    AdaptiveUtil() = default;
    AdaptiveUtil(const AdaptiveUtil& other)
        : engine::ScriptBehaviour(other), m_camera(other.m_camera), m_fOrthographicSize(other.m_fOrthographicSize),
          m_fOrthographicAspect(other.m_fOrthographicAspect)
    {
    }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<AdaptiveUtil>(*this); }
    void VisitReferences(engine::ReferenceVisitor& visitor) override { visitor(m_camera); }

    // Stores both and logs them; the camera is not changed.
    void InitOrthographic(float fSize, float fASpect);
    float GetOrthographicSize(float fAspect) const { return m_fOrthographicSize * m_fOrthographicAspect / fAspect; }

    void Start() override;
};

} // namespace VelmoCommon
