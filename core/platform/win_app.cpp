#include "core/platform/win_app.h"

#include "core/platform/platform_api.h"
#include "core/util/log_util.h"

namespace Common::Util {

void WinStartupParam::ParseZKCommandLine() {}

void WinApp::Startup()
{
    if (g_bInit) return;
    g_bInit = true;
    LogUtil::AddComponent();
    // PlatformAPI's statics are initialised before main; nothing is left to run for them.
}

std::string WinApp::GetProcessDirectory() { return {}; }

} // namespace Common::Util
