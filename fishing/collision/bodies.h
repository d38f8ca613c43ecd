#pragma once
// The bodies of the collision container: a fish with up to three collision polygons and a bullet with
// one, each bound to a transform, a camera and the object's script table. Bodies are pooled; a body
// given back to its pool starts a new generation, so a script handle to the old one can tell.
#include "fishing/collision/fish_collision.h"
#include "fishing/collision/screen_projector.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/camera.h"
#include "platform/engine/transform.h"
#include "platform/lua/live.h"
#include "platform/lua/refs.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace FishingGame {

// On fish templates: the root of the collision groups "Collsion0".."Collsion2".
class FG_Collision : public engine::ScriptBehaviour {
public:
    FG_Collision() = default;
    FG_Collision(const FG_Collision& other) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<FG_Collision>(*this); }
    engine::Ref<engine::Transform> collision;
    engine::Ref<engine::Transform> autoFire; // for the scripts
    void VisitReferences(engine::ReferenceVisitor& visit) override
    {
        visit(collision);
        visit(autoFire);
    }
};

// What both kinds share: the generation and the projector of the body's own camera.
class BodyBase : public FG_IBumped {
public:
    uint32_t generation() const { return m_generation; }
    // Called when the body goes back to its pool.
    void NextGeneration() { ++m_generation; }

private:
    uint32_t m_generation = 1;
};

class FG_FishBump : public BodyBase {
public:
    static constexpr const char* kScriptName = "FG_FishBump";
    FG_FishBump() = default;
    FG_FishBump(const FG_FishBump&) = delete;
    FG_FishBump& operator=(const FG_FishBump&) = delete;

    lua::TableRef luaTable;
    std::shared_ptr<PolygonSet> lisCollisionPoints = std::make_shared<PolygonSet>(); // one polygon per group
    std::vector<std::vector<engine::Ref<engine::Transform>>> lis3dPoints;
    std::vector<engine::Ref<engine::Transform>> lis3dPointParents;
    engine::Ref<engine::Camera> m_fishCamera;
    CollisionPoint tmpCollisionPoint;
    engine::Ref<engine::Transform> fishBody;
    engine::Vector3 fishViewPos;
    lua::List<engine::Vector3> m_listFishCollisionPos; // world positions, groups concatenated
    bool bHide = false;

    bool bInView() const { return m_bInView; }
    void setBInView(bool v) { m_bInView = v; }

    void InitBody(lua::TableRef table, engine::Transform* trans, engine::Camera* camera);
    void Reset();
    void ChangeFishCamera(engine::Camera* camera) { m_fishCamera = camera; }
    bool IsLua(const lua::TableRef& table) const { return luaTable.SameAs(table); }
    engine::GameObject* GetBodyObj() const;
    engine::Vector3 GetFishViewPos() const { return fishViewPos; }
    // Projects with the body's camera.
    void ComputeCollisionPoint();
    // Projects with a projector of the body's camera (the container shares one per frame).
    void ComputeCollisionPoint(const ScreenProjector& projector);
    const PolygonSet& GetCollisions() const override { return *lisCollisionPoints; }
    const lua::List<engine::Vector3>& GetCollisionsWorldPos() const { return m_listFishCollisionPos; }
    bool PtInCircle(float x, float y, int iRound);

private:
    bool m_bInView = false;
};

class FG_ShotBump : public BodyBase {
public:
    static constexpr const char* kScriptName = "FG_ShotBump";
    FG_ShotBump() = default;
    FG_ShotBump(const FG_ShotBump&) = delete;
    FG_ShotBump& operator=(const FG_ShotBump&) = delete;

    lua::TableRef luaTable;
    lua::FunctionRef luaCollisionFish; // the table's "CollisionFish"
    lua::FunctionRef luaHitFrame;      // the table's "HitFrame"
    std::vector<engine::Ref<engine::Transform>> lisCollsion3dPoint;
    std::shared_ptr<PolygonSet> lisCollisionPoint = std::make_shared<PolygonSet>(); // one polygon
    engine::Ref<engine::Camera> m_shotCamera;
    engine::Ref<engine::Transform> m_Transform;
    bool m_bIsLeftDir = false;
    bool m_bIsUpDir = false;
    float m_fSelfAngle = 0.0f;
    bool m_bIsLocked = false; // skips hit tests until a border bounce

    void InitBody(lua::TableRef table, engine::Transform* trans, engine::Camera* camera, float fAngle);
    void Reset();
    // Stores the heading in 0..360 and sets both direction flags; the transform is not turned.
    void SetAngle(float angle);
    // Bounces at the screen border the first point has passed.
    void Antimissile();
    // A forced bounce: true reflects at the top or bottom border, false at a side.
    void BorderAntimissile(bool bXDir);
    void ComputeCollisionPoint();
    void ComputeCollisionPoint(const ScreenProjector& projector);
    // Calls the table's "CollisionFish" with the bullet's table and the fish's.
    void CollisionObject(const lua::TableRef& collisionObj);
    const PolygonSet& GetCollisions() const override { return *lisCollisionPoint; }

protected:
    void UpdateShotDirction();

private:
    // Turns the transform to the heading, clears the lock unless kept, and reports the heading.
    void bounced(bool keepLock);
};

// A stack of bodies for reuse; giving back the body already on top is refused.
template <class T>
class BodyPool {
public:
    std::shared_ptr<T> Get()
    {
        if (m_free.empty()) return std::make_shared<T>();
        std::shared_ptr<T> body = std::move(m_free.back());
        m_free.pop_back();
        return body;
    }
    bool Release(std::shared_ptr<T> body)
    {
        if (!body || (!m_free.empty() && m_free.back() == body)) return false;
        m_free.push_back(std::move(body));
        return true;
    }
    int countInactive() const { return static_cast<int>(m_free.size()); }

private:
    std::vector<std::shared_ptr<T>> m_free;
};

} // namespace FishingGame
