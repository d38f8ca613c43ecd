#pragma once
// Bullets against fish in screen space, once per frame: every body's points are projected with the
// fish or the bullet camera, each free bullet is tested against the fish in view (first hit wins),
// hits that something occludes are dropped, the bullet's script hears "CollisionFish", and every bullet
// bounces at the screen border ("HitFrame").
#include "core/util/indexed_set.h"
#include "fishing/collision/bodies.h"
#include "platform/engine/camera.h"

#include <memory>
#include <vector>

namespace FishingGame {

class FG_MeshBump;

class FG_CollisionContain {
public:
    using FishPtr = std::shared_ptr<FG_FishBump>;
    using ShotPtr = std::shared_ptr<FG_ShotBump>;

    Common::Util::Pools::IndexedSet<ShotPtr> m_Shots;
    BodyPool<FG_ShotBump> m_ShotsPool;
    Common::Util::Pools::IndexedSet<FishPtr> m_Fishs;
    BodyPool<FG_FishBump> m_FishsPool;
    engine::Ref<engine::Camera> m_fishCamera;
    engine::Ref<engine::Camera> m_shotCamera;
    std::vector<engine::Ref<FG_MeshBump>> m_lishMeshes;

    bool collisionEnabled() const { return m_collisionEnabled; }
    void setCollisionEnabled(bool v) { m_collisionEnabled = v; }

    // Starts a battle: both cameras, both sets emptied (the bodies in them are dropped, not pooled),
    // collisions on, the visible props collected.
    void Init(engine::Camera* fishCamera, engine::Camera* shotCamera);
    // Appends the props under "pro" that carry FG_MeshBump and a mesh renderer in view of the fish camera.
    void InitMesh();
    void ChangeFishCamera(engine::Camera* fishCamera);
    FishPtr AddFish(const lua::TableRef& luaTable, engine::Transform* trans);
    ShotPtr AddShot(const lua::TableRef& luaTable, engine::Transform* trans, float fAngle);
    // Gives the body back to its pool; a body not in the set is left alone.
    void RemoveFish(const FishPtr& bump);
    void RemoveShot(const ShotPtr& bump);
    // Whether something stands between the fish camera and the fish's origin.
    bool HideSimpleRayTest(const FG_FishBump& fish) const;
    // Whether fewer than half of the fish's points can be seen from the fish camera.
    bool HideRayTest(const FG_FishBump& fish) const;
    void Update();

private:
    bool m_collisionEnabled = false;
    ScreenProjector m_fishProjector;
    ScreenProjector m_shotProjector;
};

} // namespace FishingGame
