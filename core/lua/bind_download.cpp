// Script bindings of the downloads and the hot update: CS.Common.Util.DownloadOne, ResChecker,
// NetResTool and the records DownFileInfo and ResCheckerFileInfo. DownloadOne and ResChecker travel as
// shared handles, so every copy a script holds is the same download or check. A callback field takes a
// script function (or nil) and reads back the function it was given.
#include "core/download/download_one.h"
#include "core/download/net_res_tool.h"
#include "core/download/res_checker.h"
#include "platform/lua/bind_engine.h"
#include "platform/lua/bindings.h"

#include <functional>
#include <memory>
#include <tuple>

namespace lua {
namespace {

using namespace Common::Util;

// A script function behind a callback, kept so that the field reads back as that function.
template <class Sig>
struct ScriptFn;
template <class R, class... A>
struct ScriptFn<R(A...)> {
    FunctionRef ref;
    std::function<R(A...)> call;
    R operator()(A... args) const { return call(std::forward<A>(args)...); }
};

template <class R, class... A>
void assign(std::function<R(A...)>& field, const FunctionRef& fn)
{
    lua_State* L = fn.Push();
    if (!L) {
        field = nullptr;
        return;
    }
    auto call = Stack<std::function<R(A...)>>::get(L, -1);
    lua_pop(L, 1);
    field = ScriptFn<R(A...)>{fn, std::move(call)};
}

template <class R, class... A>
FunctionRef scriptOf(const std::function<R(A...)>& field)
{
    const auto* s = field.template target<ScriptFn<R(A...)>>();
    return s ? s->ref : FunctionRef();
}

// The getter and setter of a callback field: .Property(name, FISH_CALLBACK(Self, field expression of self)).
#define FISH_CALLBACK(Self, expr)                                                                                       \
    [](const Self& self) { return scriptOf(expr); }, [](Self& self, const FunctionRef& fn) { assign(expr, fn); }

using DownloadPtr = std::shared_ptr<DownloadOne>;
using CheckerPtr = std::shared_ptr<ResChecker>;

DownloadOne& one(const DownloadPtr& p)
{
    if (!p) throw std::logic_error("the download is null");
    return *p;
}
ResChecker& checker(const CheckerPtr& p)
{
    if (!p) throw std::logic_error("the checker is null");
    return *p;
}

} // namespace

void BindDownload()
{
    Class<DownFileInfo>("Common.Util.DownFileInfo")
        .Factory([] { return DownFileInfo{}; })
        .Factory([](const std::string& name, int size, const std::string& crc) { return DownFileInfo{name, size, crc}; })
        .Field("strFileName", &DownFileInfo::strFileName)
        .Field("iSize", &DownFileInfo::iSize)
        .Field("strCrc", &DownFileInfo::strCrc);
    Class<ResCheckerFileInfo>("Common.Util.ResCheckerFileInfo")
        .Factory([] { return ResCheckerFileInfo{}; })
        .Field("strFileName", &ResCheckerFileInfo::strFileName)
        .Field("strCrc", &ResCheckerFileInfo::strCrc)
        .Field("iSize", &ResCheckerFileInfo::iSize);

    Class<DownloadPtr>("Common.Util.DownloadOne")
        .Factory([] { return std::make_shared<DownloadOne>(); })
        .Method("Start", [](DownloadPtr& p, const std::string& url, const std::string& path) { one(p).Start(url, path); })
        .Method("Stop", [](DownloadPtr& p) { one(p).Stop(); })
        .Method("CheckSingleFileSize", [](DownloadPtr& p, const std::string& url) { return one(p).CheckSingleFileSize(url); })
        .Method("DebugLog", [](DownloadPtr& p) { one(p).DebugLog(); })
        .Static("GetRemoteResSizeByUrl",
                [](const std::string& url) {
                    int64_t size = 0;
                    const bool ok = DownloadOne::GetRemoteResSizeByUrl(url, size);
                    return std::make_tuple(ok, size);
                })
        .Property("lDownloadSize", [](const DownloadPtr& p) { return one(p).lDownloadSize; },
                  [](DownloadPtr& p, int64_t v) { one(p).lDownloadSize = v; })
        .Property("lContinueStartSize", [](const DownloadPtr& p) { return one(p).lContinueStartSize; },
                  [](DownloadPtr& p, int64_t v) { one(p).lContinueStartSize = v; })
        .Property("lDownloadActiveTime", [](const DownloadPtr& p) { return one(p).lDownloadActiveTime; },
                  [](DownloadPtr& p, int64_t v) { one(p).lDownloadActiveTime = v; })
        .Property("isDone", [](const DownloadPtr& p) { return one(p).isDone; }, [](DownloadPtr& p, bool v) { one(p).isDone = v; })
        .Property("onSuccess", FISH_CALLBACK(DownloadPtr, one(self).onSuccess))
        .Property("onFailed", FISH_CALLBACK(DownloadPtr, one(self).onFailed))
        .Property("onProgress", FISH_CALLBACK(DownloadPtr, one(self).onProgress));

    Enum<ResChecker::CHECK_ST>("Common.Util.ResChecker.CHECK_ST", {{"ST_NO", ResChecker::ST_NO},
                                                                   {"ST_START", ResChecker::ST_START},
                                                                   {"ST_CHECK_NEED_DOWN", ResChecker::ST_CHECK_NEED_DOWN}});
    Class<CheckerPtr>("Common.Util.ResChecker")
        .Factory([] { return std::make_shared<ResChecker>(); })
        .Method("StartCheck", [](CheckerPtr& p, const std::string& dir, const std::string& module, const std::string& packaged) {
            checker(p).StartCheck(dir, module, packaged);
        })
        .Method("StopCheck", [](CheckerPtr& p) { checker(p).StopCheck(); })
        .Method("Update", [](CheckerPtr& p) { checker(p).Update(); })
        .Constant("m_iSycCheckCrcSize", ResChecker::m_iSycCheckCrcSize)
        .Property("m_OnResCheckerStart", FISH_CALLBACK(CheckerPtr, checker(self).m_OnResCheckerStart))
        .Property("m_OnResCheckerEnd", FISH_CALLBACK(CheckerPtr, checker(self).m_OnResCheckerEnd))
        .Property("m_OnResCheckerProgress", FISH_CALLBACK(CheckerPtr, checker(self).m_OnResCheckerProgress))
        .Property("m_OnResCheckStoped", FISH_CALLBACK(CheckerPtr, checker(self).m_OnResCheckStoped));

    using N = NetResTool;
    Enum<N::RES_ST>("Common.Util.NetResTool.RES_ST",
                    {{"ST_NO", N::ST_NO}, {"ST_START", N::ST_START}, {"ST_RELEASE_RES", N::ST_RELEASE_RES},
                     {"ST_DOWN_FILES_DAT", N::ST_DOWN_FILES_DAT}, {"ST_WAIT_DOWN_FILES_DAT", N::ST_WAIT_DOWN_FILES_DAT},
                     {"ST_RES_CHECK", N::ST_RES_CHECK}, {"ST_WAIT_RES_CHECK", N::ST_WAIT_RES_CHECK},
                     {"ST_WAIT_DOWN_ALL", N::ST_WAIT_DOWN_ALL}, {"ST_DELE_RUBBISH", N::ST_DELE_RUBBISH}});
    Class<N>("Common.Util.NetResTool")
        .Base<engine::ScriptBehaviour>()
        .Method("ResetResInfo", &N::ResetResInfo)
        .Method("StartDown", &N::StartDown)
        .Method("StopDown", &N::StopDown)
        .Static("GetPlatformName", &N::GetPlatformName)
        .StaticField("m_strSuffix", &N::m_strSuffix)
        .Property("m_OnStreamingResStart", FISH_CALLBACK(N, self.m_OnStreamingResStart))
        .Property("m_OnStreamingResEnd", FISH_CALLBACK(N, self.m_OnStreamingResEnd))
        .Property("m_OnStreamingResProgress", FISH_CALLBACK(N, self.m_OnStreamingResProgress))
        .Property("m_OnStartDownFilesDat", FISH_CALLBACK(N, self.m_OnStartDownFilesDat))
        .Property("m_OnStartCheckRes", FISH_CALLBACK(N, self.m_OnStartCheckRes))
        .Property("m_OnCheckResProgress", FISH_CALLBACK(N, self.m_OnCheckResProgress))
        .Property("m_OnStartDownFiles", FISH_CALLBACK(N, self.m_OnStartDownFiles))
        .Property("m_OnDownFileProgress", FISH_CALLBACK(N, self.m_OnDownFileProgress))
        .Property("m_OnStartDeleteRubbish", FISH_CALLBACK(N, self.m_OnStartDeleteRubbish))
        .Property("m_OnNetResEnd", FISH_CALLBACK(N, self.m_OnNetResEnd));
    RegisterComponentFactory<N>();
}

} // namespace lua
