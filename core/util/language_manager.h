#pragma once
// The current language code of the application.
#include <string>

namespace Common::Util {

class LanguageManager {
public:
    static inline const std::string zhCN = "zh-CN";
    static inline const std::string zhTW = "zh-TW";
    static inline const std::string key_zhCN = "zhCN";
    static inline const std::string key_zhTW = "zhTW";

    static void SetLanguage(const std::string& languageCode);
    static std::string GetLanguage();

private:
    static inline std::string m_languageCode = "zh-CN";
};

} // namespace Common::Util
