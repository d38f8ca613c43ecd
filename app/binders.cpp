// The script bindings of the libraries above the shell, added once at start.
#include "host.h"

#include "fishing/content.h"
#include "fishing/lua/bind_fishing.h"
#include "platform/lua/binders.h"
#include "toolkit/lua/bind_toolkit.h"

namespace host {

void RegisterBinders()
{
    // One line per library: lua::AddBinder(&<namespace>::BindLua);
    lua::AddBinder(&FishingGame::BindLua);
    FishingGame::RegisterContent(); // its asset kind and the components content files name
    lua::AddBinder(&toolkit::BindLua);
}

} // namespace host
