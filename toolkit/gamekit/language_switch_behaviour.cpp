#include "toolkit/gamekit/language_switch_behaviour.h"

#include "core/util/language_manager.h"
#include "platform/engine/gameobject.h"

namespace GameKit {

void LanguageSwitchBehaviour::Awake()
{
    gameObject()->SetActive(Common::Util::LanguageManager::GetLanguage() == Common::Util::LanguageManager::zhCN);
}

} // namespace GameKit
