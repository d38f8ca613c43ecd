#include "shell/lua/lua_env_helper.h"

#include "core/resources/asset_util_u5.h"
#include "core/util/timer_manager.h"
#include "platform/engine/animation.h"
#include "platform/engine/application.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/transform.h"
#include "platform/lua/bindings.h"
#include "platform/lua/env.h"
#include "platform/sys/paths.h"
#include "shell/lua/bind_all.h"
#include "shell/lua/script_signature.h"

#include <lauxlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace XluaTool {
namespace {

std::string persistentScriptRoot()
{
    std::string root = engine::Application::persistentDataPath() + "/LuaScript/";
    for (char& c : root)
        if (c == '\\') c = '/';
    return root;
}

// Signed scripts in persistent storage: the file must exist, be signed, and verify.
lua::Searcher signedLoader(std::string root, std::string publicKey)
{
    return [root, publicKey](lua_State* L, const std::string& module, std::string& chunk, std::string& name, std::string&) {
        std::string rel = module;
        for (char& c : rel)
            if (c == '.') c = '/';
        const std::string path = root + rel + ".lua";
        if (!sys::IsInside(root, path)) lua::RaiseError(L, "signed script '" + path + "' refused: it leads outside " + root);
        std::ifstream in(path, std::ios::binary);
        if (!in) lua::RaiseError(L, "cannot read script file '" + path + "'");
        std::ostringstream s;
        s << in.rdbuf();
        const std::string bytes = s.str();
        std::string why;
        auto text = ScriptSignature::Verify(publicKey, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, why);
        if (!text) lua::RaiseError(L, "signed script '" + path + "' refused: " + why);
        chunk = std::move(*text);
        name = path;
        return true;
    };
}

lua::Searcher packagedLoader(std::vector<uint8_t> key)
{
    return [key](lua_State*, const std::string& module, std::string& chunk, std::string& name, std::string& missing) {
        const std::string path = "StartUp/LuaScript/" + module;
        engine::TextAsset* asset = Common::Util::AssetUtilU5::LoadTextByte(path, true);
        if (!asset || asset->bytes().empty()) {
            engine::Debug::LogWarning("LuaLoader error :" + path);
            missing = "no packaged script '" + path + "'";
            return false;
        }
        const auto& bytes = asset->bytes();
        chunk.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (LuaEnvHelper::m_bScripEncry && !key.empty())
            for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(chunk[i] ^ key[i % key.size()]);
        name = path;
        return true;
    };
}

} // namespace

lua_State* LuaEnvHelper::XLuaEnv()
{
    if (g_luaEnv != 0 && lua::Env::IsOpen() && lua::Env::Generation() == g_luaEnv) return lua::Env::State();
    if (g_luaEnv != 0) ResetLuaEvn(); // closed behind our back: start again
    BindAll();
    lua_State* L = lua::Env::Open();
    if (!L) return nullptr;
    g_luaEnv = lua::Env::Generation();
    g_iLuaTickEventID = Common::Util::TimerManager::GetInstance()->AddEvent(
        [] {
            if (g_luaEnv != 0) lua::Env::Tick();
        },
        1.0f, -1, false);
    signature_public_key = ScriptSignature::PublicKey();
    g_bEncrySriptKey = ScriptSignature::ScriptKey();
    const std::string root = persistentScriptRoot();
    std::error_code ec;
    g_bPersistent = std::filesystem::is_directory(root, ec);
    if (g_bPersistent) lua::Env::AddSearcher(signedLoader(root, signature_public_key));
    else lua::Env::AddSearcher(packagedLoader(g_bEncrySriptKey));
    return L;
}

std::string LuaEnvHelper::ModuleName(const std::string& strLuaFile)
{
    // Everything from the first ".lua" on is dropped ("a.lua.bak" is the script "a").
    return strLuaFile.substr(0, strLuaFile.find(".lua"));
}

lua::TableRef LuaEnvHelper::DoLuaFile(const std::string& strLuaFile)
{
    const std::string name = ModuleName(strLuaFile);
    lua_State* L = XLuaEnv();
    if (!L) return {};
    if (auto it = m_dictLuaTable.find(name); it != m_dictLuaTable.end() && it->second.valid()) return it->second;
    lua_getglobal(L, "require");
    lua_pushlstring(L, name.data(), name.size());
    if (!lua::Env::PCall(L, 1, 1)) return {};
    lua::TableRef result;
    if (lua_istable(L, -1)) result = lua::TableRef::FromStack(L, -1);
    lua_pop(L, 1);
    if (!result.empty()) m_dictLuaTable[name] = result; // the cache's own reference
    return result;
}

void LuaEnvHelper::ResetLuaEvn()
{
    if (g_luaEnv == 0) return;
    for (auto& [name, table] : m_dictLuaTable) table.Dispose();
    m_dictLuaTable.clear();
    if (g_iLuaTickEventID != 0) Common::Util::TimerManager::GetInstance()->CancelEvent(g_iLuaTickEventID);
    g_iLuaTickEventID = 0;
    if (lua::Env::Generation() == g_luaEnv) lua::Env::Close();
    g_luaEnv = 0;
    g_bPersistent = false;
}

int LuaTableEx::GetGID(lua_State* L, int index)
{
    if (!lua_istable(L, index)) return 0;
    const int t = lua_absindex(L, index);
    lua_pushliteral(L, "m_iLuaTableGID");
    lua_rawget(L, t);
    int isInt = 0;
    const lua_Integer id = lua_tointegerx(L, -1, &isInt);
    lua_pop(L, 1);
    if (isInt) return static_cast<int>(id);
    const int next = ++g_iLuaTableGID;
    lua_pushliteral(L, "m_iLuaTableGID");
    lua_pushinteger(L, next);
    lua_rawset(L, t);
    return next;
}

int LuaTableEx::GetGID(const lua::TableRef& tb)
{
    lua_State* L = tb.Push();
    if (!L) return 0;
    const int id = GetGID(L, -1);
    lua_pop(L, 1);
    return id;
}

engine::GameObject* LuaAPI::Instantiate(engine::GameObject* go, engine::Transform* parent, const engine::Vector3& pos,
                                        const engine::Vector3& scl)
{
    if (!go) return nullptr;
    engine::GameObject* clone = engine::GameObject::Instantiate(go, parent, false);
    if (!clone) return nullptr;
    clone->transform()->setLocalPosition(pos);
    clone->transform()->setLocalScale(scl);
    return clone;
}

engine::GameObject* LuaAPI::Instantiate(engine::GameObject* go, engine::Transform* parent)
{
    return Instantiate(go, parent, engine::Vector3{0, 0, 0}, engine::Vector3{1, 1, 1});
}

engine::GameObject* LuaAPI::Instantiate(engine::GameObject* go, engine::GameObject* goParent)
{
    return Instantiate(go, goParent ? goParent->transform() : nullptr);
}

engine::GameObject* LuaAPI::Instantiate(engine::GameObject* go) { return Instantiate(go, static_cast<engine::Transform*>(nullptr)); }

engine::AnimationState* LuaAPI::GetAnimationState(engine::Animation* anim, const std::string& strName)
{
    if (!anim) {
        engine::Debug::LogError("LuaAPI.GetAnimationState error anim == null");
        return nullptr;
    }
    return anim->GetState(strName);
}

void LuaAPI::TestDIN() { engine::Debug::LogError("TestDIN ==== slslsl"); }

} // namespace XluaTool
