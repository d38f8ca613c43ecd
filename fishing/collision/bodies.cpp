/*
 * Keeps the screen shapes of fish and bullets in line with their transforms. InitBody collects
 * point transforms by child name, and ComputeCollisionPoint projects them into polygons with
 * integer coordinates. The fish hit test and the bullet's bounce at the screen edge read those
 * polygons, not the transforms, so a compute has to follow InitBody and any movement before they
 * give current results. Bullets also hold script functions, which are called on a hit and after a
 * bounce.
 */
#include "fishing/collision/bodies.h"

#include "fishing/collision/script_calls.h"
#include "fishing/common/int_math.h"
#include "platform/engine/application.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"

#include <cmath>
#include <string>

namespace FishingGame {
namespace {

// Also the limit for a bullet's points, "Collsion0" to "Collsion9".
constexpr int kMaxPoints = 10; // point children "0".."9"

// Projects each live point into its polygon: the first call builds the polygons, later ones write the
// same points in place. Points whose transform is gone keep their last value.
template <class OnPoint>
void projectGroups(PolygonSet& polygons, const std::vector<std::vector<engine::Ref<engine::Transform>>>& groups,
                   const ScreenProjector& projector, OnPoint onPoint)
{
    // An empty set is the signal to build, which is why the Reset methods clear the polygons:
    // otherwise a reused body would keep the old sizes.
    const bool build = polygons.empty();
    if (build) polygons.resize(groups.size());
    size_t flat = 0;
    for (size_t g = 0; g < groups.size() && g < polygons.size(); ++g) {
        Polygon& poly = polygons[g];
        if (build) poly.resize(groups[g].size());
        // flat numbers the points across all groups. It advances in the loop header, so a vanished
        // point does not shift the later ones: after a group of 4, point 2 of the next group is 6.
        for (size_t k = 0; k < groups[g].size() && k < poly.size(); ++k, ++flat) {
            const engine::Transform* t = groups[g][k].get();
            if (!t) continue;
            const engine::Vector3 world = t->position();
            const engine::Vector3 screen = projector.Project(world);
            poly[k].x = IntMath::Trunc(screen.x);
            poly[k].y = IntMath::Trunc(screen.y);
            onPoint(flat, world);
        }
    }
}

} // namespace

// ---------------- fish ----------------

void FG_FishBump::InitBody(lua::TableRef table, engine::Transform* trans, engine::Camera* camera)
{
    // Clears what an earlier use left behind. If a check below fails, the body has no points and
    // PtInCircle finds nothing, though a fish with a transform can still count as in view.
    Reset();
    luaTable = std::move(table);
    m_fishCamera = camera;
    fishBody = trans;
    if (!trans) {
        engine::Debug::LogError("FG_FishBump InitBody: the fish transform is null");
        return;
    }
    const std::string name = trans->gameObject()->name();
    const FG_Collision* comp = trans->gameObject()->GetComponent<FG_Collision>();
    if (!comp) {
        engine::Debug::LogError("FG_FishBump InitBody: the fish " + name + " needs the fg_collision component");
        return;
    }
    const engine::Transform* root = comp->collision.get();
    if (!root) {
        engine::Debug::LogError("FG_FishBump InitBody: the collision root of fg_collision is missing from the template of " + name);
        return;
    }
    for (int g = 0; g < 3; ++g) {
        engine::Transform* group = root->Find("Collsion" + std::to_string(g));
        // A missing group is skipped, so positions in the list are not group numbers: with only
        // "Collsion0" and "Collsion2", the latter is at index 1.
        if (!group) continue;
        std::vector<engine::Ref<engine::Transform>> points;
        for (int k = 0; k < kMaxPoints; ++k) {
            engine::Transform* p = group->Find(std::to_string(k));
            // Points, in contrast, end at the first gap: "0", "1", "3" gives two.
            if (!p) break;
            points.emplace_back(p);
        }
        lis3dPointParents.emplace_back(group);
        lis3dPoints.push_back(std::move(points));
    }
    size_t total = 0;
    for (const auto& g : lis3dPoints) total += g.size();
    // One slot per point over all groups, matching the flat index of projectGroups.
    m_listFishCollisionPos.items().assign(total, engine::Vector3::zero());
}

void FG_FishBump::Reset()
{
    luaTable.Dispose();
    lisCollisionPoints->clear();
    lis3dPoints.clear();
    lis3dPointParents.clear();
    m_fishCamera = nullptr;
    tmpCollisionPoint = CollisionPoint();
    fishBody = nullptr;
    fishViewPos = engine::Vector3::zero();
    m_listFishCollisionPos.Clear();
    m_bInView = false;
    bHide = false;
}

engine::GameObject* FG_FishBump::GetBodyObj() const
{
    const engine::Transform* t = fishBody.get();
    return t ? t->gameObject() : nullptr;
}

void FG_FishBump::ComputeCollisionPoint() { ComputeCollisionPoint(ScreenProjector(m_fishCamera.get())); }

void FG_FishBump::ComputeCollisionPoint(const ScreenProjector& projector)
{
    const engine::Transform* body = fishBody.get();
    // The polygons keep their last values here; m_bInView is what tells that they were not
    // refreshed.
    if (!projector.valid() || !body) {
        m_bInView = false;
        return;
    }
    auto& world = m_listFishCollisionPos.items();
    projectGroups(*lisCollisionPoints, lis3dPoints, projector, [&](size_t i, const engine::Vector3& w) {
        if (i < world.size()) world[i] = w;
    });
    fishViewPos = projector.Project(body->position());
    // Only the sign of z decides. x and y are not compared with the screen size, so a fish beside
    // the screen can still be in view.
    m_bInView = fishViewPos.z > 0.0f;
}

bool FG_FishBump::PtInCircle(float x, float y, int iRound)
{
    // The same conversion as for the polygon points, so both sides compare in integer coordinates.
    tmpCollisionPoint.x = IntMath::Trunc(x);
    tmpCollisionPoint.y = IntMath::Trunc(y);
    for (const Polygon& poly : *lisCollisionPoints)
        if (FG_FishCollision::PtInCircle(poly, tmpCollisionPoint, iRound)) return true;
    return false;
}

// ---------------- bullet ----------------

void FG_ShotBump::InitBody(lua::TableRef table, engine::Transform* trans, engine::Camera* camera, float fAngle)
{
    Reset();
    m_shotCamera = camera;
    // Copied, not moved, because the function lookups below still need table.
    luaTable = table;
    luaCollisionFish = table.GetFunction("CollisionFish");
    luaHitFrame = table.GetFunction("HitFrame");
    if (trans) {
        for (int k = 0; k < kMaxPoints; ++k) {
            engine::Transform* p = trans->Find("Collsion" + std::to_string(k));
            // The numbering must have no gap: points after a missing number are not found.
            if (!p) break;
            lisCollsion3dPoint.emplace_back(p);
        }
    }
    m_Transform = trans;
    SetAngle(fAngle);
}

void FG_ShotBump::Reset()
{
    luaTable.Dispose();
    luaCollisionFish.Dispose();
    luaHitFrame.Dispose();
    lisCollsion3dPoint.clear();
    lisCollisionPoint->clear();
    m_shotCamera = nullptr;
    m_Transform = nullptr;
    m_bIsLeftDir = false;
    m_bIsUpDir = false;
    m_fSelfAngle = 0.0f;
    m_bIsLocked = false;
}

void FG_ShotBump::SetAngle(float angle)
{
    // Any angle, also below -360, lands in 0..360.
    float a = std::fmod(angle + 360.0f, 360.0f);
    // fmod keeps the sign of its first operand: -400 gives -40 here and becomes 320, while -30
    // already came out as 330.
    if (a < 0.0f) a += 360.0f;
    // A tiny negative value plus 360 can round to exactly 360, which has to become 0.
    if (a >= 360.0f) a -= 360.0f;
    m_fSelfAngle = a;
    UpdateShotDirction();
}

void FG_ShotBump::UpdateShotDirction()
{
    // 0 points up and the angle grows to the right: 45 is right and up, 135 right and down, 225
    // left and down, 315 left and up. Exactly 180 counts as left, 90 and 270 as up.
    m_bIsLeftDir = m_fSelfAngle >= 180.0f;
    m_bIsUpDir = !(m_fSelfAngle > 90.0f && m_fSelfAngle < 270.0f);
}

void FG_ShotBump::ComputeCollisionPoint() { ComputeCollisionPoint(ScreenProjector(m_shotCamera.get())); }

void FG_ShotBump::ComputeCollisionPoint(const ScreenProjector& projector)
{
    if (!projector.valid()) return;
    // One polygon of all the bullet's points, built on the first call.
    PolygonSet& polygons = *lisCollisionPoint;
    if (polygons.empty()) polygons.emplace_back(lisCollsion3dPoint.size());
    Polygon& poly = polygons.front();
    for (size_t k = 0; k < lisCollsion3dPoint.size() && k < poly.size(); ++k) {
        const engine::Transform* t = lisCollsion3dPoint[k].get();
        // A point whose transform is gone keeps its last screen position.
        if (!t) continue;
        const engine::Vector3 screen = projector.Project(t->position());
        poly[k].x = IntMath::Trunc(screen.x);
        poly[k].y = IntMath::Trunc(screen.y);
    }
}

void FG_ShotBump::CollisionObject(const lua::TableRef& collisionObj) { ScriptCall::Call(luaCollisionFish, luaTable, collisionObj); }

void FG_ShotBump::bounced(bool keepLock)
{
    // SetAngle does not turn the transform; the new angle reaches it here.
    if (engine::Transform* t = m_Transform.get()) t->setLocalEulerAngles({0.0f, m_fSelfAngle, 0.0f});
    if (!keepLock) m_bIsLocked = false;
    // Called last, so the script sees the new angle, direction and lock state.
    ScriptCall::Call(luaHitFrame, luaTable, m_fSelfAngle);
}

void FG_ShotBump::Antimissile()
{
    const PolygonSet& polygons = *lisCollisionPoint;
    if (polygons.empty() || polygons.front().empty()) return;
    const CollisionPoint q = polygons.front().front();
    const int width = engine::Screen::width(), height = engine::Screen::height();
    // Bounces only while the bullet heads outwards. Without the direction check, a bullet still
    // outside on the next call would be turned back again. In a corner the x side goes first and y
    // waits for a later call.
    if ((q.x < 0 && m_bIsLeftDir) || (q.x > width && !m_bIsLeftDir)) {
        m_fSelfAngle = 360.0f - m_fSelfAngle;
        m_bIsLeftDir = !m_bIsLeftDir;
    } else if ((q.y < 0 && !m_bIsUpDir) || (q.y > height && m_bIsUpDir)) {
        // Mirrors up and down: 135 becomes 45 and 225 becomes 315. The split at 180 keeps the
        // result from going negative, as 180 - 225 would.
        m_fSelfAngle = m_fSelfAngle <= 180.0f ? 180.0f - m_fSelfAngle : 540.0f - m_fSelfAngle;
        m_bIsUpDir = !m_bIsUpDir;
    } else {
        return;
    }
    bounced(false);
}

// Bounces without looking at position or direction, so the caller must know that a border was hit.
// Two equal calls in a row cancel out: with bXDir, 30 becomes 150 and then 30 again.
void FG_ShotBump::BorderAntimissile(bool bXDir)
{
    const PolygonSet& polygons = *lisCollisionPoint;
    if (polygons.empty() || polygons.front().empty()) return;
    if (bXDir) {
        m_fSelfAngle = m_fSelfAngle <= 180.0f ? 180.0f - m_fSelfAngle : 540.0f - m_fSelfAngle;
        m_bIsUpDir = !m_bIsUpDir;
        // This bounce keeps the lock; the sideways one below, such as 30 to 330, releases it.
        bounced(true);
    } else {
        m_fSelfAngle = 360.0f - m_fSelfAngle;
        m_bIsLeftDir = !m_bIsLeftDir;
        bounced(false);
    }
}

} // namespace FishingGame
