/*
 * Registers atlas folders when a scene starts, and positions the muzzle and sight nodes of a gun
 * from the bounds of its weapon mesh.
 */
#include "fishing/showcase/editor_components.h"

#include "core/resources/asset_util_u5.h"
#include "platform/engine/log.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/transform.h"

namespace ProjectEditor {

void AtlasLateBinding::Start()
{
    for (const std::string& b : bundles) Common::Util::AssetUtilU5::AddAtlasDirKey(b + "/Atlas");
}

void CalculateGunPos::SetPos()
{
    engine::Transform* self = transform();
    engine::Transform* fire = self->Find("fire");
    engine::Transform* frontSight = self->Find("fire/front_sight");
    engine::Transform* effects[] = {self->Find("fire/eff_gunfire_kb"), self->Find("fire/eff_gunfire"), self->Find("fire/eff_gunfire_kb2")};
    engine::GameObject* weapon = weaponObj.get();
    // Without a weapon or its skinned renderer there is no centre to measure from, so the method
    // returns before moving any node.
    if (!weapon) {
        engine::Debug::LogError("不存在武器object，请检查是否存在weapon节点!");
        return;
    }
    const char* missing[] = {"缺少eff_gunfire_kb!", "缺少eff_gunfire!", "缺少eff_gunfire_kb2!"};
    for (int i = 0; i < 3; ++i)
        if (!effects[i]) engine::Debug::LogError(missing[i]);
    const auto* skin = weapon->GetComponent<engine::SkinnedMeshRenderer>();
    if (!skin) {
        engine::Debug::LogError("CalculateGunPos: the weapon " + weapon->name() + " has no skinned mesh renderer");
        return;
    }
    const engine::Vector3 centre = skin->bounds().center;
    // The vectors are rebuilt from the separate floats on each call, so a changed offset takes
    // effect at the next SetPos.
    gunOffset = {xGunOffset, yGunOffset, zGunOffset};
    fireOffset = {xFireOffset, yFireOffset, zFireOffset};
    // The parent "fire" moves first because moving it carries its children along; the effects and
    // the sight then get their own positions.
    if (fire) fire->setPosition(centre + fireOffset);
    for (engine::Transform* e : effects)
        if (e) e->setPosition(centre + fireOffset);
    if (frontSight) frontSight->setPosition(centre + gunOffset);
}

engine::Animator* CalculateGunPos::GetAnimator()
{
    // Only a found animator is kept; while "roler" or its animator is missing, each call searches
    // again.
    if (!m_animator)
        if (engine::Transform* roler = transform()->Find("roler")) m_animator = roler->gameObject()->GetComponent<engine::Animator>();
    return m_animator.get();
}

} // namespace ProjectEditor
