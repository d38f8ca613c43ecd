/*
 * Registers the engine's classes, then the toolkit's three groups, with scripts on the first call
 * only.
 */
#include "toolkit/lua/bind_toolkit.h"

#include "platform/lua/bind_engine.h"
#include "toolkit/lua/bind_internal.h"

namespace toolkit {

void BindLua()
{
    static bool done = false;
    if (done) return;
    done = true;
    lua::BindEngine();
    bind::BindTweens();
    bind::BindFlights();
    bind::BindHelpers();
}

} // namespace toolkit
