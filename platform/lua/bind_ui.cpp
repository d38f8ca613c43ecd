/*
 * Runs the five UI binding groups in a fixed order, on the first call only.
 */
#include "platform/lua/bind_ui.h"

namespace lua {

void BindUI()
{
    static bool done = false;
    if (done) return;
    done = true;
    uibind::RegisterCore();
    uibind::RegisterInput();
    uibind::RegisterGraphics();
    uibind::RegisterEvents();
    uibind::RegisterWidgets();
}

} // namespace lua
