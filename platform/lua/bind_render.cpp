/*
 * Runs the seven render registration functions in a fixed order, behind a function-local flag set
 * before the first one starts.
 */
#include "platform/lua/bind_render.h"

namespace lua {

void BindRender()
{
    static bool done = false;
    if (done) return;
    done = true;
    renderbind::RegisterMaterials();
    renderbind::RegisterScene();
    renderbind::RegisterCamera();
    renderbind::RegisterPhysics();
    renderbind::RegisterParticles();
    renderbind::RegisterAnimator();
    renderbind::RegisterContent();
}

} // namespace lua
