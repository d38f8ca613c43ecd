#include "fishing/lua/bind_fishing.h"

#include "fishing/content.h"
#include "fishing/lua/bind_support.h"
#include "platform/lua/bind_engine.h"

namespace FishingGame {

void BindLua()
{
    static bool done = false;
    if (done) return;
    done = true;
    lua::BindEngine();
    // Only scripts drive the fishing core, so its asset kind and components come with its bindings.
    RegisterContent();
    Binding::BindTracks();
    Binding::BindCollision();
    Binding::BindRoutes();
    Binding::BindLook();
    Binding::BindShowcase();
}

} // namespace FishingGame
