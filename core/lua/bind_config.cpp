// Script bindings of the configuration parsers and their caches (CS.Common.Util.ConfFileParse, ...).
// Parsers travel as shared handles: the parser a cache hands out is the cached one, so a script that
// changes it changes what every later caller of the cache sees.
#include "core/config/conf_file_parse.h"
#include "core/config/excel_file_parse.h"
#include "core/config/gc_conf.h"
#include "platform/lua/bindings.h"
#include "platform/lua/env.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace lua {

// The section map and the title map reach scripts as table copies.
template <class V>
struct IsValueClass<Common::Util::OrderedMap<V>> : std::false_type {};
template <>
struct IsValueClass<std::map<std::string, int>> : std::false_type {};

template <class V>
struct Stack<Common::Util::OrderedMap<V>> {
    static void push(lua_State* L, const Common::Util::OrderedMap<V>& m)
    {
        lua_createtable(L, 0, static_cast<int>(m.size()));
        for (const auto& [k, v] : m) {
            Stack<V>::push(L, v);
            lua_setfield(L, -2, k.c_str());
        }
    }
};
template <>
struct Stack<std::map<std::string, int>> {
    static void push(lua_State* L, const std::map<std::string, int>& m)
    {
        lua_createtable(L, 0, static_cast<int>(m.size()));
        for (const auto& [k, v] : m) {
            lua_pushinteger(L, v);
            lua_setfield(L, -2, k.c_str());
        }
    }
};

void BindConfig();

namespace {

using namespace Common::Util;
using ConfPtr = std::shared_ptr<ConfFileParse>;
using ExcelPtr = std::shared_ptr<ExcelFileParse>;

template <class P>
auto& self(const P& p)
{
    if (!p) throw std::logic_error("the parser is null");
    return *p;
}

void bindConfFileParse()
{
    Class<ConfPtr>("Common.Util.ConfFileParse")
        .Factory([] { return std::make_shared<ConfFileParse>(); })
        .Property("m_mapLines", [](const ConfPtr& p) { return self(p).m_mapLines; })
        .Method("LoadStr", [](ConfPtr& p, const std::string& s) { self(p).LoadStr(s); })
        .Method("Load", [](ConfPtr& p, const Bytes& b) { self(p).Load(b); })
        .Static("GetBytesWithoutUTF8Bom", [](const Bytes& b) { return ConfFileParse::GetBytesWithoutUTF8Bom(b); })
        .Method("GetSerialString", [](ConfPtr& p) { return self(p).GetSerialString(); })
        .Method("GetSerialBytes", [](ConfPtr& p) { return self(p).GetSerialBytes(); })
        .Method("HasKey", [](ConfPtr& p, const std::string& s, const std::string& k) { return self(p).HasKey(s, k); })
        .Method("Contains", [](ConfPtr& p, const std::string& s, const std::string& k) { return self(p).Contains(s, k); })
        .Method("GetString", [](ConfPtr& p, const std::string& s, const std::string& k, const std::string& d) {
            return self(p).GetString(s, k, d);
        })
        .Method("GetInt", [](ConfPtr& p, const std::string& s, const std::string& k, int d) { return self(p).GetInt(s, k, d); })
        .Method("GetFloat", [](ConfPtr& p, const std::string& s, const std::string& k, float d) {
            return self(p).GetFloat(s, k, d);
        })
        .Method("SetString", [](ConfPtr& p, const std::string& s, const std::string& k, const std::string& v) {
            self(p).SetString(s, k, v);
        })
        .Method("SetInt", [](ConfPtr& p, const std::string& s, const std::string& k, int v) { self(p).SetInt(s, k, v); })
        .Method("SetFloat", [](ConfPtr& p, const std::string& s, const std::string& k, float v) { self(p).SetFloat(s, k, v); })
        .Method("Delete", [](ConfPtr& p, const std::string& s, const std::string& k) { self(p).Delete(s, k); })
        .Method("GetAllKeys", [](ConfPtr& p, const std::string& s) { return self(p).GetAllKeys(s); })
        .Method("GetIntList", [](ConfPtr& p, const std::string& s, const std::string& k, char sep) {
            return self(p).GetIntList(s, k, sep);
        })
        .Method("GetFloatList", [](ConfPtr& p, const std::string& s, const std::string& k, char sep) {
            return self(p).GetFloatList(s, k, sep);
        })
        // The list is a ref parameter: the script gets it back, with the pieces appended, as a result.
        .Method("ParesSection", [](ConfPtr& p, std::vector<int> listInfo, const std::string& s, const std::string& k) {
            self(p).ParesSection(listInfo, s, k);
            return listInfo;
        })
        .Method("ParesSection", [](ConfPtr& p, const std::string& s, const std::string& k) {
            std::vector<int> listInfo;
            self(p).ParesSection(listInfo, s, k);
            return listInfo;
        });
}

void bindExcelFileParse()
{
    Class<ExcelPtr>("Common.Util.ExcelFileParse")
        .Factory([] { return std::make_shared<ExcelFileParse>(); })
        .Property("m_mapTitleIndex", [](const ExcelPtr& p) { return self(p).m_mapTitleIndex; })
        .Property("m_listLine", [](const ExcelPtr& p) { return self(p).m_listLine; })
        .Property("TMP_VECTOR3", [](const ExcelPtr& p) { return self(p).TMP_VECTOR3; },
                  [](ExcelPtr& p, engine::Vector3 v) { self(p).TMP_VECTOR3 = v; })
        .Method("LoadStr", [](ExcelPtr& p, const std::string& s) { self(p).LoadStr(s); })
        .Method("HasRowIndex", [](ExcelPtr& p, int r) { return self(p).HasRowIndex(r); })
        .Method("GetColIndex", [](ExcelPtr& p, const std::string& k) { return self(p).GetColIndex(k); })
        .Method("RowHasColIndex", [](ExcelPtr& p, int r, int c) { return self(p).RowHasColIndex(r, c); })
        .Method("GetString", [](ExcelPtr& p, int r, const std::string& k, const std::string& d) {
            return self(p).GetString(r, k, d);
        })
        .Method("GetInt", [](ExcelPtr& p, int r, const std::string& k, int d) { return self(p).GetInt(r, k, d); })
        .Method("GetFloat", [](ExcelPtr& p, int r, const std::string& k, float d) { return self(p).GetFloat(r, k, d); })
        .Method("GetVector3", [](ExcelPtr& p, int r, const std::string& k) { return self(p).GetVector3(r, k); })
        .Method("GetRowIndex", [](ExcelPtr& p, const std::string& k, const std::string& v) { return self(p).GetRowIndex(k, v); });
}

// The caches as tables of file name to parser (copies of the handles: the parsers are the cached ones).
template <class P>
TableRef cacheTable(const std::map<std::string, P>& cache)
{
    lua_State* L = Env::State();
    if (!L) return TableRef();
    lua_createtable(L, 0, static_cast<int>(cache.size()));
    for (const auto& [name, parser] : cache) {
        Stack<P>::push(L, parser);
        lua_setfield(L, -2, name.c_str());
    }
    TableRef t = TableRef::FromStack(L, -1);
    lua_pop(L, 1);
    return t;
}

void bindCaches()
{
    Class<GCConf>("Common.Util.GCConf")
        .StaticProperty("m_ConfPareCache", [] { return cacheTable(GCConf::m_ConfPareCache); })
        .Static("GetConfPare", &GCConf::GetConfPare)
        .Static("GetValueInt", &GCConf::GetValueInt)
        .Static("GetValueFloat", &GCConf::GetValueFloat)
        .Static("GetValueStr", &GCConf::GetValueStr)
        .Static("GetConfStr", &GCConf::GetConfStr)
        .Static("CleanCache", &GCConf::CleanCache)
        .Static("CleanCacheAll", &GCConf::CleanCacheAll);
    Class<GCExcelConf>("Common.Util.GCExcelConf")
        .StaticProperty("m_ConfPareCache", [] { return cacheTable(GCExcelConf::m_ConfPareCache); })
        .Static("GetConfPare", &GCExcelConf::GetConfPare)
        .Static("GetConfStr", &GCExcelConf::GetConfStr)
        .Static("CleanCache", &GCExcelConf::CleanCache)
        .Static("CleanCacheAll", &GCExcelConf::CleanCacheAll);
}

} // namespace

void BindConfig()
{
    bindConfFileParse();
    bindExcelFileParse();
    bindCaches();
}

} // namespace lua
