#include "core/util/language_manager.h"

namespace Common::Util {

void LanguageManager::SetLanguage(const std::string& languageCode) { m_languageCode = languageCode; }

std::string LanguageManager::GetLanguage() { return m_languageCode; }

} // namespace Common::Util
