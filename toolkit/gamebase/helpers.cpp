#include "toolkit/gamebase/helpers.h"

#include "platform/android/java_class.h"
#include "platform/engine/animation.h"
#include "platform/engine/log.h"
#include "platform/engine/gameobject.h"

#include <cmath>

namespace GameBase::GameTools {

void HideSplash::Hide()
{
    engine::Debug::Log("HideSplash: the splash logo is hidden now");
    const android::JavaObject splash =
        android::JavaClass(android::kSplashScreenClass).CallStatic<android::JavaObject>("getInstance");
    splash.Call("onHideSplash");
}

void AniSpeedControl::Start() { Apply(); }

void AniSpeedControl::Update()
{
    if (std::fabs(m_fAniSetSpeed - m_fAniUseSpeed) > 0.001f) Apply();
}

void AniSpeedControl::Apply()
{
    engine::Animation* anim = gameObject()->GetComponentInChildren<engine::Animation>(false);
    if (!anim || anim->states().empty()) return;
    for (const auto& state : anim->states()) state->speed = m_fAniSetSpeed;
    m_fAniUseSpeed = m_fAniSetSpeed;
}

void FollowTarget::Awake() { mTrans = transform(); }

void FollowTarget::LateUpdate()
{
    engine::Transform* self = mTrans.get();
    engine::Transform* t = target.get();
    if (self && t) self->setPosition(t->position() + offV3);
}

} // namespace GameBase::GameTools
