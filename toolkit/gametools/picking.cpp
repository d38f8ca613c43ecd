/*
 * Casts physics rays from the pointer or from target objects and acts on the colliders they meet.
 * RaycastHitHelp reports a released pointer's hit to a script function, within a layer mask that
 * starts empty and is filled by layer name. ClickObject records whether the last press met its own
 * object. Obstacle2transparente casts from each target towards itself every frame, fades the
 * renderers it meets and keeps them in a table per target until that ray is clear. The per-frame
 * work runs in Update, and missing cameras or targets are skipped.
 */
#include "toolkit/gametools/picking.h"

#include "core/util/ulog.h"
#include "platform/engine/events/event_system.h"
#include "platform/engine/events/raycaster.h"
#include "platform/engine/input.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/render/material.h"
#include "platform/engine/transform.h"
#include "toolkit/lua/script_call.h"

#include <algorithm>

namespace Common::GameTools {

namespace {

constexpr float kPickDistance = 1000.0f;
constexpr float kFadedAlpha = 0.15f;

int LayerBit(const std::string& name)
{
    const int layer = engine::LayerMask::NameToLayer(name);
    // Layer 5 gives 1 << 5 = 32. An unknown name gives 0, which leaves the mask unchanged both
    // when it is or-ed in and when its complement is and-ed. The shift is unsigned because layer
    // 31 would reach the sign bit of an int.
    return layer >= 0 && layer <= 31 ? static_cast<int>(1u << layer) : 0;
}

// Whether the released pointer (the first touch's finger when there is a touch, else the mouse) lies over
// a UI element. The input module forgets a finger once it has handled its release, so the question is
// put to the event system's raycasters at the pointer's position: the top-most target must be a graphic.
bool ReleasedOverUI()
{
    engine::events::EventSystem* es = engine::events::EventSystem::current();
    if (!es) return false;
    const bool touched = engine::Input::touchCount() > 0;
    const int pointer = touched ? engine::Input::GetTouch(0).fingerId : -1;
    engine::events::PointerEventData data(es);
    data.pointerId = pointer;
    const engine::Vector3 mouse = engine::Input::mousePosition();
    data.position = touched ? engine::Input::GetTouch(0).position : engine::Vector2{mouse.x, mouse.y};
    static std::vector<engine::events::RaycastResult> results; // main thread only; kept for its capacity
    results.clear();
    es->RaycastAll(data, results);
    // Only the first result counts: if another kind of raycaster supplied it, the release is not
    // over UI, even when a graphic lies further down the list.
    return !results.empty() && dynamic_cast<engine::events::GraphicRaycaster*>(results.front().module.get()) != nullptr;
}

} // namespace

// ---------------- RaycastHitHelp ----------------

RaycastHitHelp::RaycastHitHelp(const RaycastHitHelp& other)
    : engine::ScriptBehaviour(other), m_activeCamera(other.m_activeCamera), m_bOpen(other.m_bOpen),
      m_iLayerMask(other.m_iLayerMask)
{
}

// The function is looked up here and kept, so the table and name are not consulted again on a hit.
// A second call replaces the listener, since there is room for just one.
void RaycastHitHelp::AddRaycastHitLis(const lua::TableRef& luaTable, const std::string& strFunc)
{
    m_luaTable = luaTable;
    m_luaListener = toolkit::FunctionOf(luaTable, strFunc);
}

void RaycastHitHelp::OpenLayerMask(const std::string& strLayerMask) { m_iLayerMask |= LayerBit(strLayerMask); }

void RaycastHitHelp::CloseLayerMask(const std::string& strLayerMask) { m_iLayerMask &= ~LayerBit(strLayerMask); }

void RaycastHitHelp::OpenRaycastHit(bool bOpen)
{
    engine::Debug::Log("开启碰撞检测");
    m_bOpen = bOpen;
}

// Empties the mask along with the listener, so layers must be opened again before the next pick.
// m_bOpen keeps its value.
void RaycastHitHelp::Clean()
{
    m_iLayerMask = 0;
    m_luaListener = {};
    m_luaTable = {};
}

engine::Vector3 RaycastHitHelp::Hit(const engine::Vector3& screenPosition, engine::Camera* camera, float maxDistance,
                                    bool& bHit)
{
    bHit = false;
    if (!camera) return {0, 0, 0};
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(screenPosition), hit, maxDistance,
                                  engine::Physics::DefaultRaycastLayers))
        return {0, 0, 0};
    // Shared by all instances and written only on a hit, so after a miss lastHit() still returns
    // the previous one; bHit tells the two apart.
    _hit = hit;
    bHit = true;
    return hit.point;
}

void RaycastHitHelp::Update()
{
    engine::Camera* camera = m_activeCamera.get();
    if (!m_bOpen || !camera) return;
    const bool released = engine::Input::GetMouseButtonUp(0) ||
                          (engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended);
    // The UI test comes after the release test, so the event system's raycasters run only in
    // frames with a release.
    if (!released || ReleasedOverUI()) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit, kPickDistance, m_iLayerMask))
        return;
    if (!m_luaListener.valid()) return;
    engine::Debug::Log("RaycastHitHelp: has hit obj #######");
    // Local copies keep the function and table referenced during the call, even if the script
    // calls Clean or registers another listener from inside it.
    const lua::FunctionRef listener = m_luaListener;
    const lua::TableRef table = m_luaTable;
    toolkit::CallScript(listener, table, hit.transform());
}

// ---------------- ClickObject ----------------

void ClickObject::Start()
{
    // Only logs: Update tests the camera again each frame, so one assigned later still works.
    if (!activeCamera)
        Common::Util::ULog::Log(Common::Util::ULog::_ERROR,
                                "ClickObject Start error activeCamera == null gameObject = " + gameObject()->name(), "AA0000");
}

void ClickObject::Update()
{
    engine::Camera* camera = activeCamera.get();
    if (!m_bClickEnable || !camera || !engine::Input::GetMouseButtonDown(0)) return;
    engine::RaycastHit hit;
    // The first collider on the ray must belong to this very transform, so an object in front
    // makes the result false. The value stays until the next press that is handled; presses while
    // m_bClickEnable is off do not change it.
    m_lastHit = engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit) &&
                hit.transform() == transform();
}

// ---------------- Obstacle2transparente ----------------

void Obstacle2transparente::SetAlpha(engine::Renderer* renderer, float alpha)
{
    if (!renderer) return;
    for (engine::Material* m : renderer->materials()) {
        if (!m) continue;
        // Materials with neither property are skipped. For the others the colour is read first and
        // written back with only its alpha changed, so the tint survives.
        const char* property = m->HasProperty("_Color") ? "_Color" : (m->HasProperty("_TintColor") ? "_TintColor" : nullptr);
        if (!property) continue;
        engine::Color c = m->GetColor(property);
        c.a = alpha;
        m->SetColor(property, c);
    }
}

std::vector<engine::Renderer*> Obstacle2transparente::FadedFor(const engine::GameObject* target) const
{
    std::vector<engine::Renderer*> out;
    // The pointer serves only as a key and is not dereferenced, and find adds no entry for an
    // unknown target.
    auto it = _ObstacleColliderTable.find(target);
    if (it == _ObstacleColliderTable.end()) return out;
    for (const auto& r : it->second.renderers)
        if (r) out.push_back(r.get());
    return out;
}

void Obstacle2transparente::Start() { _ObstacleColliderTable.clear(); }

void Obstacle2transparente::Update()
{
    // Entries of targets that are gone go with them (their renderers stay as they are).
    std::erase_if(_ObstacleColliderTable, [](const auto& entry) { return !entry.second.target; });
    const engine::Vector3 self = transform()->position();
    for (const auto& ref : _targets) {
        engine::GameObject* target = ref.get();
        if (!target) continue;
        // Creates the entry on first sight of the target. The key is a raw pointer, so the entry
        // also holds a Ref, by which the cleanup at the top of Update notices that the object is
        // gone.
        Faded& faded = _ObstacleColliderTable[target];
        faded.target = target;
        const engine::Vector3 from = target->transform()->position();
        const engine::Ray ray(from, (self - from).normalized());
        engine::Physics::RaycastAll(ray, m_hits, engine::Physics::kInfinity, engine::Physics::DefaultRaycastLayers);
        // A clear ray restores the target's whole list at once and empties it, so alpha is not
        // written again in later frames.
        if (m_hits.empty()) {
            for (const auto& r : faded.renderers) SetAlpha(r.get(), 1.0f); // a destroyed one reads as null
            faded.renderers.clear();
            continue;
        }
        for (const engine::RaycastHit& hit : m_hits) {
            engine::Collider* collider = hit.collider();
            _tempRenderer = collider ? collider->gameObject()->GetComponent<engine::Renderer>() : nullptr;
            engine::Renderer* renderer = _tempRenderer.get();
            if (!renderer) continue;
            // A renderer already listed is not added or faded again, which keeps the list free of
            // duplicates while the same obstacle stays in the way.
            const bool known = std::any_of(faded.renderers.begin(), faded.renderers.end(),
                                           [renderer](const engine::Ref<engine::Renderer>& r) { return r.get() == renderer; });
            if (known) continue;
            faded.renderers.emplace_back(renderer);
            SetAlpha(renderer, kFadedAlpha);
        }
        _tempRenderer.reset();
    }
}

} // namespace Common::GameTools
