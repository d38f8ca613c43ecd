#pragma once
// Desktop start-up pieces. On this platform nothing sets the start-up parameters.
#include <cstdint>
#include <string>

namespace Common::Util {

class WinStartupParam {
public:
    static inline std::int64_t g_ptrZKHwnd = 0; // native window handle
    static inline int g_iZKUserID = 0;
    static inline std::string g_strZKUserToken;
    static inline int g_iZKPoint = 0;
    // When not empty, the folder of the file log.
    static inline std::string g_strProcessWorkDir;

    // Does nothing on this platform.
    static void ParseZKCommandLine();
};

class WinApp {
public:
    static inline bool g_bInit = false;

    // First call only: adds the file log component.
    static void Startup();
    // Does nothing on this platform (empty text).
    static std::string GetProcessDirectory();
};

} // namespace Common::Util
