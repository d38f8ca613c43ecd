/*
 * Runs the per-frame bullet and fish tests and keeps the bodies they work on. Update projects the
 * fish first, then takes each bullet through projection, hit search, script call and border bounce
 * before going on to the next. Bodies come from the pools in AddFish and AddShot and return
 * through RemoveFish and RemoveShot. Scripts called from Update may remove or add bodies at that
 * moment, so the loop holds shared handles and checks the bullet again after each step that can
 * call out.
 */
#include "fishing/collision/collision_contain.h"

#include "fishing/collision/mesh_bump.h"
#include "fishing/collision/occlusion.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/render/renderer.h"

#include <deque>

namespace FishingGame {
namespace {

// The shared projector when the body uses the container's camera, else one made for the body.
const ScreenProjector& projectorFor(const engine::Camera* camera, const ScreenProjector& shared, ScreenProjector& own)
{
    if (camera == shared.camera()) return shared;
    // The result refers to own, so it is good only until the next call that passes the same own;
    // Update uses each one at once.
    own.Reset(camera);
    return own;
}

} // namespace

void FG_CollisionContain::Init(engine::Camera* fishCamera, engine::Camera* shotCamera)
{
    m_fishCamera = fishCamera;
    m_shotCamera = shotCamera;
    m_Shots.Clear();
    m_Fishs.Clear();
    m_collisionEnabled = true;
    // Must follow the camera assignment, because the view check reads m_fishCamera.
    InitMesh();
}

void FG_CollisionContain::InitMesh()
{
    engine::GameObject* pro = engine::GameObject::Find("pro");
    if (!pro) return;
    std::deque<engine::Transform*> queue{pro->transform()};
    while (!queue.empty()) {
        engine::Transform* t = queue.front();
        queue.pop_front();
        auto* bump = t->gameObject()->GetComponent<FG_MeshBump>();
        const auto* renderer = t->gameObject()->GetComponent<engine::MeshRenderer>();
        if (bump && renderer && FG_MeshBump::CheckMeshInView(renderer->bounds(), m_fishCamera.get())) m_lishMeshes.emplace_back(bump);
        // Children are queued even when their parent does not qualify, so a prop below a plain
        // grouping node is still found.
        for (engine::Transform* c : t->children()) queue.push_back(c);
    }
}

void FG_CollisionContain::ChangeFishCamera(engine::Camera* fishCamera)
{
    m_fishCamera = fishCamera;
    // Each body keeps its own camera reference from InitBody, so the fish already in the set have
    // to be switched one by one.
    for (int i = 0; i < m_Fishs.Count(); ++i) m_Fishs[i]->ChangeFishCamera(fishCamera);
}

FG_CollisionContain::FishPtr FG_CollisionContain::AddFish(const lua::TableRef& luaTable, engine::Transform* trans)
{
    FishPtr body = m_FishsPool.Get();
    body->InitBody(luaTable, trans, m_fishCamera.get());
    m_Fishs.AddUnique(body);
    return body;
}

FG_CollisionContain::ShotPtr FG_CollisionContain::AddShot(const lua::TableRef& luaTable, engine::Transform* trans, float fAngle)
{
    ShotPtr body = m_ShotsPool.Get();
    body->InitBody(luaTable, trans, m_shotCamera.get(), fAngle);
    m_Shots.AddUnique(body);
    return body;
}

void FG_CollisionContain::RemoveFish(const FishPtr& bump)
{
    if (!bump || !m_Fishs.Contains(bump)) return;
    const FishPtr keep = bump; // the caller's handle may be the set's own entry
    m_Fishs.Remove(keep);
    keep->Reset();
    // Update tells by this step that a body was removed, even if the pool has already handed it
    // out again.
    keep->NextGeneration();
    m_FishsPool.Release(keep);
}

void FG_CollisionContain::RemoveShot(const ShotPtr& bump)
{
    if (!bump || !m_Shots.Contains(bump)) return;
    const ShotPtr keep = bump;
    m_Shots.Remove(keep);
    keep->Reset();
    keep->NextGeneration();
    m_ShotsPool.Release(keep);
}

bool FG_CollisionContain::HideSimpleRayTest(const FG_FishBump& fish) const
{
    const engine::Camera* camera = m_fishCamera.get();
    const engine::Transform* body = fish.fishBody.get();
    if (!camera || !body) return false;
    engine::Vector3 hit;
    if (!Occlusion::Raycast(camera->transform()->position(), body->position(), hit)) return false;
    return camera->WorldToScreenPoint(hit).z < fish.fishViewPos.z;
}

bool FG_CollisionContain::HideRayTest(const FG_FishBump& fish) const
{
    const engine::Camera* camera = m_fishCamera.get();
    const auto& points = fish.m_listFishCollisionPos.items();
    if (!camera || points.empty()) return false;
    const ScreenProjector projector(camera);
    const engine::Vector3 origin = camera->transform()->position();
    int visible = 0;
    for (const engine::Vector3& p : points) {
        engine::Vector3 hit;
        // A point counts as seen when the ray hits nothing or first hits something deeper than the
        // point; equal depth counts as covered.
        if (!Occlusion::Raycast(origin, p, hit) || projector.Project(hit).z > projector.Project(p).z) ++visible;
    }
    // The half is rounded down: of 5 points, 2 seen keep the fish hittable and 1 hides it, while a
    // fish with a single point is not hidden by this test.
    return visible < static_cast<int>(points.size()) / 2;
}

void FG_CollisionContain::Update()
{
    // Read once, so a script that switches collisions during this call changes only the next one;
    // the projectors are reset under the same value.
    const bool enabled = m_collisionEnabled;
    ScreenProjector own;
    if (enabled) {
        m_fishProjector.Reset(m_fishCamera.get());
        m_shotProjector.Reset(m_shotCamera.get());
        for (int i = 0; i < m_Fishs.Count(); ++i) {
            FG_FishBump& f = *m_Fishs[i];
            f.ComputeCollisionPoint(projectorFor(f.m_fishCamera.get(), m_fishProjector, own));
        }
    }
    // The count is read again at every step: bullets added by a callback are processed in this call.
    for (int p = 0; p < m_Shots.Count();) {
        const ShotPtr s = m_Shots[p]; // alive through the callbacks, whatever they remove
        const uint32_t generation = s->generation();
        // Membership alone is not enough: a callback can remove the bullet and add a new one,
        // which takes the same body from the top of the pool. The set then contains it again, but
        // its generation has moved on, say from 1 to 2.
        auto removed = [&] { return s->generation() != generation || !m_Shots.Contains(s); };
        if (enabled) {
            s->ComputeCollisionPoint(projectorFor(s->m_shotCamera.get(), m_shotProjector, own));
            if (!s->m_bIsLocked) {
                for (int i = 0; i < m_Fishs.Count(); ++i) {
                    FG_FishBump& f = *m_Fishs[i];
                    if (!f.bInView() || !FG_FishCollision::OccurCollisions(f.GetCollisions(), s->GetCollisions())) continue;
                    // The rays are cast only after the polygons overlap, so bHide changes just for
                    // fish a bullet reaches. A hidden fish does not stop the bullet, and the
                    // search goes on to the next one.
                    f.bHide = HideRayTest(f);
                    if (f.bHide) continue;
                    // The copy keeps the fish alive if the script removes it, and the break leaves
                    // the loop before a changed set could be indexed with i.
                    const FishPtr fish = m_Fishs[i];
                    s->CollisionObject(fish->luaTable);
                    break;
                }
            }
            // A removed bullet gets no further step; the one moved into its place is next.
            if (removed()) continue;
        }
        // Also runs for locked bullets and with collisions off.
        s->Antimissile();
        if (removed()) continue;
        ++p;
    }
}

} // namespace FishingGame
