#include "toolkit/velmo/auto_destroy.h"

#include "platform/engine/gameobject.h"
#include "platform/engine/time.h"

namespace VelmoCommon {

void AutoDestroy::Start() { fTimer = engine::Time::realtimeSinceStartup(); }

void AutoDestroy::Update()
{
    if (engine::Time::realtimeSinceStartup() >= fTimer + fLife) engine::Object::Destroy(gameObject());
}

void AutoDisappear::Start() { fTimer = engine::Time::realtimeSinceStartup(); }

void AutoDisappear::Update()
{
    if (engine::Time::realtimeSinceStartup() >= fTimer + fLife) {
        gameObject()->SetActive(false);
        setEnabled(false);
    }
}

void AutoDisappear::Rest()
{
    fTimer = engine::Time::realtimeSinceStartup();
    setEnabled(false);
}

} // namespace VelmoCommon
