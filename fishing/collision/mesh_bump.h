#pragma once
// A scene prop that fish can swim behind: a depth box from its mesh renderer's bounds (the y range
// widened by half) and a height plane, which scripts test fish against.
#include "platform/engine/behaviour.h"
#include "platform/engine/camera.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/math/geometry.h"

#include <memory>

namespace FishingGame {

class FG_MeshBump : public engine::ScriptBehaviour {
public:
    FG_MeshBump() = default;
    FG_MeshBump(const FG_MeshBump& other) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<FG_MeshBump>(*this); }

    bool depthTest = true;
    bool heightTest = false;

    // Takes the mesh renderer's bounds (none gives an empty box at the origin).
    void Start() override;
    // Whether the fish lies inside the depth box in front of its back face, or below the height plane.
    bool DepthTest(const engine::GameObject* fishObj) const;
    // Whether the bounds' minimum corner projects onto the screen in front of the camera.
    static bool CheckMeshInView(const engine::Bounds& bound, const engine::Camera* cam);

    float maxY() const { return m_fMaxY; }
    float depthBack() const { return m_fDepthBack; }

private:
    static inline const float m_fborderScaleX = 1.0f;
    static inline const float m_fborderScaleY = 1.5f;
    static inline const float m_fborderScaleZ = 1.0f;
    float m_fMinX = 0, m_fMinY = 0, m_fMinZ = 0, m_fMaxX = 0, m_fMaxY = 0, m_fMaxZ = 0;
    float m_fDepthForward = 0, m_fDepthBack = 0;
    engine::Bounds m_bound;
};

} // namespace FishingGame
