// Script bindings of the fish materials and animations, the props' depth boxes and the death-animation
// asset.
#include "fishing/lua/bind_support.h"

#include "fishing/collision/mesh_bump.h"
#include "fishing/look/anim_helper.h"
#include "fishing/look/dead_ani_data.h"
#include "fishing/look/fish_mat.h"
#include "platform/engine/object_owner.h"
#include "platform/lua/bind_engine.h"

namespace FishingGame::Binding {

// BindLua calls this after lua::BindEngine, which matters because the classes here name engine
// types as their bases.
void BindLook()
{
    using M = FG_FishMat;
    // A script should call InitRenderer early, since the property block doesn't exist before it.
    // Writing m_bFreeze or m_bShoted sets just the flag and doesn't call Freeze or Shoted.
    // autoHideHitTime can be set but throws when read; until it is set, the component keeps 0.3.
    lua::Class<M>("FishingGame.FG_FishMat")
        .Base<engine::ScriptBehaviour>()
        .Field("m_bFreeze", &M::m_bFreeze)
        .Field("m_bShoted", &M::m_bShoted)
        .Method("InitRenderer", &M::InitRenderer)
        .Method("AddOtherRender", &M::AddOtherRender)
        .Method("Shoted", &M::Shoted)
        .Method("Freeze", &M::Freeze)
        .Method("UseFreezeMat", &M::UseFreezeMat)
        .Method("UseAlphaMat", &M::UseAlphaMat)
        .Method("SetAlpha", &M::SetAlpha)
        .Method("ResetMaterial", &M::ResetMaterial)
        .Method("Clear", &M::Clear)
        .Method("InitCustomMat", &M::InitCustomMat)
        .Method("UseCustomMat", &M::UseCustomMat)
        .Method("SetCustomMatUseOriginTexture", &M::SetCustomMatUseOriginTexture)
        .Method("SetFloatValue", &M::SetFloatValue)
        .Method("SetIntValue", &M::SetIntValue)
        .Method("SetColorValue", &M::SetColorValue)
        .Method("SetTexture", &M::SetTexture)
        .Method("GetOriginTexture", &M::GetOriginTexture)
        .Method("GetOriginMatCount", &M::GetOriginMatCount)
        .Property("autoHideHitTime", [](M&) -> float { throw std::logic_error("FG_FishMat.autoHideHitTime is write-only"); },
                  [](M& m, float v) { m.setAutoHideHitTime(v); });
    lua::RegisterComponentFactory<M>();

    // depthTest and DepthTest are two different members, a field and a method, told apart only by
    // case, which Lua respects. CheckMeshInView is static and is called on the class, without a
    // component.
    lua::Class<FG_MeshBump>("FishingGame.FG_MeshBump")
        .Base<engine::ScriptBehaviour>()
        .Field("depthTest", &FG_MeshBump::depthTest)
        .Field("heightTest", &FG_MeshBump::heightTest)
        .Method("DepthTest", &FG_MeshBump::DepthTest)
        .Static("CheckMeshInView", &FG_MeshBump::CheckMeshInView);
    lua::RegisterComponentFactory<FG_MeshBump>();

    // Everything here is static, so scripts never hold an instance. The animation names are handed
    // over as std::string copies, and the lambda around InitFishAnim fixes its script form to an
    // id and an animator.
    lua::Class<FG_AnimHelper>("FishingGame.FG_AnimHelper")
        .Constant("ANI_IDLE", std::string(FG_AnimHelper::ANI_IDLE))
        .Constant("ANI_SHOW", std::string(FG_AnimHelper::ANI_SHOW))
        .Constant("ANI_DEAD", std::string(FG_AnimHelper::ANI_DEAD))
        .Constant("ANI_ATTACK", std::string(FG_AnimHelper::ANI_ATTACK))
        .Constant("ANI_APPEAR", std::string(FG_AnimHelper::ANI_APPEAR))
        .Static("InitFishAnim", [](int id, engine::Animator* a) { FG_AnimHelper::InitFishAnim(id, a); })
        .Static("AnimFrame", &FG_AnimHelper::AnimFrame)
        .Static("Clear", &FG_AnimHelper::Clear)
        .Static("PlayShowAni", &FG_AnimHelper::PlayShowAni)
        .Static("PlayAni", &FG_AnimHelper::PlayAni);

    // Instances made by scripts come from CreateOwnedObject, as the class derives from
    // engine::Object; the shared records of the routes use plain shared pointers instead.
    lua::Class<FG_DeadAniData>("FishingGame.FG_DeadAniData")
        .Base<engine::Object>()
        .Factory([] { return engine::CreateOwnedObject<FG_DeadAniData>(); })
        .Field("fDuration", &FG_DeadAniData::fDuration)
        .Field("curveScale", &FG_DeadAniData::curveScale)
        .Field("curveRotate", &FG_DeadAniData::curveRotate)
        .Field("iXAngle", &FG_DeadAniData::iXAngle)
        .Field("iYAngle", &FG_DeadAniData::iYAngle)
        .Field("iZAngle", &FG_DeadAniData::iZAngle);
}

} // namespace FishingGame::Binding
