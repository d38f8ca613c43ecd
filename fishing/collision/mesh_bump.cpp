/*
 * Takes the box limits once in Start and compares fish positions with those stored numbers
 * afterwards, so a DepthTest before Start sees limits of zero.
 */
#include "fishing/collision/mesh_bump.h"

#include "platform/engine/application.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/transform.h"

namespace FishingGame {

void FG_MeshBump::Start()
{
    const auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>();
    m_bound = renderer ? renderer->bounds() : engine::Bounds{};
    const engine::Vector3 lo = m_bound.min(), hi = m_bound.max();
    // The scale multiplies the corner coordinates themselves, not the size about the centre: a y
    // range of -2 to 4 becomes -3 to 6.
    m_fMinX = lo.x * m_fborderScaleX;
    m_fMaxX = hi.x * m_fborderScaleX;
    m_fMinY = lo.y * m_fborderScaleY;
    m_fMaxY = hi.y * m_fborderScaleY;
    m_fMinZ = lo.z * m_fborderScaleZ;
    m_fMaxZ = hi.z * m_fborderScaleZ;
    m_fDepthForward = m_fMinZ;
    m_fDepthBack = m_fMaxZ;
}

bool FG_MeshBump::DepthTest(const engine::GameObject* fishObj) const
{
    if (!fishObj) return false;
    const engine::Vector3 p = fishObj->transform()->position();
    // The depth branch has no near z limit, so a fish at any distance before the back face passes.
    // The comparisons are strict: an empty box holds nothing.
    return (depthTest && m_fMinX < p.x && p.x < m_fMaxX && m_fMinY < p.y && p.y < m_fMaxY && p.z < m_fMaxZ) || (heightTest && p.y < m_fMaxY);
}

bool FG_MeshBump::CheckMeshInView(const engine::Bounds& bound, const engine::Camera* cam)
{
    if (!cam) return false;
    const engine::Vector3 s = cam->WorldToScreenPoint(bound.center - bound.extents);
    return s.x >= 0.0f && s.x <= static_cast<float>(engine::Screen::width()) && s.y >= 0.0f &&
           s.y <= static_cast<float>(engine::Screen::height()) && s.z >= 0.0f;
}

} // namespace FishingGame
