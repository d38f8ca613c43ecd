// Script binding of the mirrored preferences (CS.Common.Util.MyPlayerPrefs).
#include "core/util/my_player_prefs.h"
#include "platform/lua/bindings.h"

#include <memory>
#include <optional>

namespace lua {

void BindPrefs()
{
    using Common::Util::MyPlayerPrefs;
    using P = MyPlayerPrefs;
    Class<MyPlayerPrefs>("Common.Util.MyPlayerPrefs")
        .ReadOnlyStaticField("SEC", &P::SEC)
        .ReadOnlyStaticField("g_strPath", &P::g_strPath)
        // The live mirror (a script that changes it changes what Save writes); nil while unavailable.
        .StaticProperty("g_pReader",
                        []() -> std::optional<std::shared_ptr<Common::Util::ConfFileParse>> {
                            if (!P::g_pReader) return std::nullopt;
                            return P::g_pReader;
                        })
        .Static("InitPlayerPrefs", &P::InitPlayerPrefs)
        .Static("GetInt", &P::GetInt)
        .Static("GetFloat", &P::GetFloat)
        .Static("GetString", &P::GetString)
        .Static("SetInt", &P::SetInt)
        .Static("SetFloat", &P::SetFloat)
        .Static("SetString", &P::SetString)
        .Static("DeleteKey", &P::DeleteKey)
        .Static("DeleteAll", &P::DeleteAll)
        .Static("Save", &P::Save)
        .Static("SetExpireKey", &P::SetExpireKey)
        .Static("CheckKeyExpired", &P::CheckKeyExpired);
}

} // namespace lua
