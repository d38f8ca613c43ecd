#pragma once
// Picking of 3D objects by touch (RaycastHitHelp), a camera check (ClickObject) and the fading of
// renderers that stand between targets and a camera (Obstacle2transparente).
#include "platform/engine/behaviour.h"
#include "platform/engine/camera.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/render/renderer.h"
#include "platform/lua/refs.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace Common::GameTools {

class RaycastHitHelp : public engine::ScriptBehaviour {
public:
    engine::Ref<engine::Camera> m_activeCamera;
    bool m_bOpen = true;

    RaycastHitHelp() = default;
    RaycastHitHelp(const RaycastHitHelp& other);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<RaycastHitHelp>(*this); }
    void VisitReferences(engine::ReferenceVisitor& visitor) override { visitor(m_activeCamera); }

    // The listener: the table's function named strFunc, called with (table, hit transform).
    void AddRaycastHitLis(const lua::TableRef& luaTable, const std::string& strFunc);
    // Sets or clears the bit of a layer by name; a name without a layer changes nothing.
    void OpenLayerMask(const std::string& strLayerMask);
    void CloseLayerMask(const std::string& strLayerMask);
    void OpenRaycastHit(bool bOpen);
    void Clean();
    int layerMask() const { return m_iLayerMask; }

    // The point where the camera's ray through the screen point first hits a collider of the default
    // raycast layers within maxDistance, and whether it hit (the zero vector when not).
    static engine::Vector3 Hit(const engine::Vector3& screenPosition, engine::Camera* camera, float maxDistance, bool& bHit);
    static const engine::RaycastHit& lastHit() { return _hit; }

    void Update() override;

protected:
    lua::FunctionRef m_luaListener;
    lua::TableRef m_luaTable;
    static inline engine::RaycastHit _hit;

private:
    int m_iLayerMask = 0;
};

class ClickObject : public engine::ScriptBehaviour {
public:
    engine::Ref<engine::Camera> activeCamera;
    bool m_bClickEnable = true;

    ClickObject() = default;
    ClickObject(const ClickObject& other)
        : engine::ScriptBehaviour(other), activeCamera(other.activeCamera), m_bClickEnable(other.m_bClickEnable)
    {
    }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<ClickObject>(*this); }
    void VisitReferences(engine::ReferenceVisitor& visitor) override { visitor(activeCamera); }

    // Whether the last press of mouse button 0 hit this object (what a click causes is left to others).
    bool lastClickHit() const { return m_lastHit; }

    void Start() override;
    void Update() override;

private:
    bool m_lastHit = false;
};

class Obstacle2transparente : public engine::ScriptBehaviour {
public:
    // The objects whose line of sight to this object is kept clear.
    std::vector<engine::Ref<engine::GameObject>> _targets;

    Obstacle2transparente() { _targets.reserve(1); }
    Obstacle2transparente(const Obstacle2transparente& other)
        : engine::ScriptBehaviour(other), _targets(other._targets)
    {
    }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Obstacle2transparente>(*this); }
    void VisitReferences(engine::ReferenceVisitor& visitor) override
    {
        for (auto& t : _targets) visitor(t);
    }

    // The renderers faded for a target (empty when none).
    std::vector<engine::Renderer*> FadedFor(const engine::GameObject* target) const;
    // Sets the alpha of "_Color", else "_TintColor", of each of the renderer's own materials.
    static void SetAlpha(engine::Renderer* renderer, float alpha);

    void Start() override;
    void Update() override;

private:
    struct Faded {
        engine::Ref<engine::GameObject> target;
        std::vector<engine::Ref<engine::Renderer>> renderers;
    };
    std::map<const engine::GameObject*, Faded> _ObstacleColliderTable;
    engine::Ref<engine::Renderer> _tempRenderer;
    std::vector<engine::RaycastHit> m_hits; // reused every frame
};

} // namespace Common::GameTools
