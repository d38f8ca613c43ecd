/*
 * Drives one module's update from the engine's frame loop. ResetResInfo or StartDown arms a run,
 * Update moves it on state by state, and the handlers that Awake hangs on the list download, the
 * checker and the batch download let it leave the waiting states. All of them share m_state:
 * handlers read it to tell which stage a result belongs to, so it has to be set before the work
 * that reports back is started. A run ends in End, OnDownFailed or StopDown.
 */
#include "core/download/net_res_tool.h"

#include "core/platform/platform_api.h"
#include "core/util/io_helper.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/net/http_request.h"
#include "platform/sys/paths.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <limits>

namespace Common::Util {

NetResTool::NetResTool()
    : m_pResChecker(std::make_shared<ResChecker>())
    , m_pDownloadOne(std::make_shared<DownloadOne>())
{
}

NetResTool::~NetResTool() = default;

// The handlers capture this as a raw pointer, so OnDestroy has to clear them. Those that forward
// to the owner look up its callback at each call, so the owner may set or change it after Awake.
void NetResTool::Awake()
{
    m_state = ST_NO;
    m_pResChecker->m_OnResCheckerStart = [this](int total) {
        if (m_OnStartCheckRes) m_OnStartCheckRes(total);
    };
    m_pResChecker->m_OnResCheckerEnd = [this](const std::vector<ResCheckerFileInfo>& down, const std::vector<std::string>& del) {
        OnCheckEnd(down, del);
    };
    m_pResChecker->m_OnResCheckerProgress = [this](const std::string& name, int total, int current) {
        if (m_OnCheckResProgress) m_OnCheckResProgress(name, total, current);
    };
    m_pDownloadOne->onSuccess = [this] { OnDownFilesDatSuccess(); };
    m_pDownloadOne->onFailed = [this](int code) { OnDownFailed(code); };
    m_pDownloadOne->onProgress = [](float) {}; // the list reports no progress
    m_pDownloadMulti = gameObject()->AddComponent<DownloadMulti>();
    m_pDownloadMulti->m_OnDownloadProgress = [this](int current, float percent, float total) {
        if (m_OnDownFileProgress) m_OnDownFileProgress(current, percent, total);
    };
    m_pDownloadMulti->m_OnDownloadFailed = [this](int code) { OnDownFailed(code); };
    m_pDownloadMulti->m_OnDownloadSuccess = [this] { OnDownAllSuccess(); };
    net::SetMaxConnectionsPerServer(8);
}

void NetResTool::OnDestroy()
{
    // Handlers go before the stops, so that nothing a stop sets off can reach this object.
    // StopCheck only raises flags; the worker thread is joined when the checker is destroyed.
    m_pDownloadOne->onSuccess = nullptr;
    m_pDownloadOne->onFailed = nullptr;
    m_pDownloadOne->Stop();
    if (DownloadMulti* multi = m_pDownloadMulti.get()) {
        multi->m_OnDownloadProgress = nullptr;
        multi->m_OnDownloadFailed = nullptr;
        multi->m_OnDownloadSuccess = nullptr;
        multi->StopDownload();
    }
    m_pResChecker->m_OnResCheckerStart = nullptr;
    m_pResChecker->m_OnResCheckerEnd = nullptr;
    m_pResChecker->m_OnResCheckerProgress = nullptr;
    m_pResChecker->StopCheck();
    m_state = ST_NO;
}

void NetResTool::ResetResInfo(const std::string& strResModuleName, const std::string& strVersionName,
                              const std::string& strUrl, const std::string& strBuildId)
{
    // On an idle tool this also arms a run; a StartDown right after it finds ST_START and does
    // nothing. During a run the fields change and the state stays.
    if (m_state == ST_NO) {
        m_state = ST_START;
        m_iResult = RT_OK;
    }
    m_strResModuleName = strResModuleName;
    m_strVersionName = strVersionName;
    m_strUrl = strUrl;
    m_strBuildId = strBuildId;
    if (DownloadMulti* multi = m_pDownloadMulti.get())
        multi->ResetResInfo(strResModuleName, strVersionName, strUrl, m_strSuffix, strBuildId);
}

void NetResTool::StartDown()
{
    if (m_state != ST_NO) return;
    m_state = ST_START;
    m_iResult = RT_OK;
}

void NetResTool::StopDown()
{
    switch (m_state) {
    case ST_NO: return;
    case ST_WAIT_DOWN_FILES_DAT: m_pDownloadOne->Stop(); break;
    case ST_WAIT_DOWN_ALL:
        if (DownloadMulti* multi = m_pDownloadMulti.get()) multi->StopDownload();
        break;
    case ST_WAIT_RES_CHECK:
        if (m_pResChecker->state() != ResChecker::ST_NO) m_pResChecker->StopCheck();
        break;
    default: break;
    }
    m_state = ST_NO;
    m_iResult = RT_DOWN_STOPED;
    if (m_OnNetResEnd) m_OnNetResEnd(RT_DOWN_STOPED);
}

void NetResTool::Update()
{
    if (m_state == ST_NO) return;
    // Called in every active state, not just during the check: a check stopped in an earlier run
    // may still need the step that returns it to ST_NO, and StartCheck does nothing until then.
    // When the check ends inside this call, OnCheckEnd changes m_state and the switch below acts
    // on the new state in the same frame.
    m_pResChecker->Update();
    switch (m_state) {
    case ST_START: m_state = ST_DOWN_FILES_DAT; break;
    case ST_DOWN_FILES_DAT: {
        if (m_OnStartDownFilesDat) m_OnStartDownFilesDat();
        if (m_state != ST_DOWN_FILES_DAT) return; // the callback stopped the run
        m_bDownFileEnd = false;
        // Waiting before the start: a download that fails at once must find the run waiting for it.
        m_state = ST_WAIT_DOWN_FILES_DAT;
        m_pDownloadOne->Start(PlatformAPI::GetUrlFull(m_strUrl, m_strVersionName, "files.dat", "", m_strSuffix, m_strBuildId),
                              PlatformAPI::GetDownPathFull(m_strResModuleName, "files.dat"));
        break;
    }
    case ST_WAIT_DOWN_FILES_DAT:
        if (m_bDownFileEnd) m_state = ST_RES_CHECK;
        break;
    case ST_RES_CHECK: {
        m_state = ST_WAIT_RES_CHECK;
        const std::string packaged = IOHelper::ReadTxtInStream(PlatformAPI::GetStreamAssetsPath() + m_strResModuleName + "/files.dat");
        const std::string root = PlatformAPI::GetAssetDownPath();
        std::error_code ec;
        std::filesystem::create_directories(root, ec);
        m_pResChecker->StartCheck(root, m_strResModuleName, packaged);
        // StartCheck returns nothing; a checker still in ST_NO has refused the root because it is
        // not a folder. Without this test the run would wait for ever for OnCheckEnd.
        if (m_pResChecker->state() == ResChecker::ST_NO) {
            engine::Debug::LogError("NetResTool: the check of " + m_strResModuleName + " could not start");
            End(RT_DOWN_FILE_FAILED);
        }
        break;
    }
    case ST_DELE_RUBBISH:
        DeleteRubbish();
        End(m_iResult);
        break;
    default: break;
    }
}

void NetResTool::End(int result)
{
    m_iResult = result;
    // Idle first: the callback may arm a new run, which a later write to m_state would undo.
    m_state = ST_NO;
    if (m_OnNetResEnd) m_OnNetResEnd(result);
}

void NetResTool::DeleteRubbish()
{
    const std::string folder = PlatformAPI::GetAssetDownPath() + m_strResModuleName + "/";
    for (const std::string& name : m_listNeedDel) {
        const std::string path = folder + name;
        // The name is tested by its letters, so "../x" is refused, and then the joined path
        // against the module folder.
        if (!FileList::IsContainedName(name) || !sys::IsInside(folder, path)) {
            engine::Debug::LogError(fmt::format("DeleteRubbish: refused file name \"{}\" (it would leave the module folder)",
                                                sys::Printable(name)));
            continue;
        }
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        engine::Debug::Log("DeleteRubbish: " + path);
        std::filesystem::remove(path, ec);
    }
}

void NetResTool::OnDownFilesDatSuccess()
{
    const std::string path = PlatformAPI::GetDownPathFull(m_strResModuleName, "files.dat");
    std::string why;
    const auto text = FileList::ReadListFile(path, &why);
    // Parsed here just to judge it; the checker reads the file again for itself. A list without a
    // valid line would otherwise pass as a module with no files and end with RT_OK.
    if (!text || FileList::Parse(*text).empty()) {
        engine::Debug::LogError("NetResTool: the downloaded list " + (text ? std::string("has no valid line") : why) + ": " + path);
        OnDownFailed(-4);
        return;
    }
    m_bDownFileEnd = true;
}

void NetResTool::OnDownFailed(int iStatusCode)
{
    // The result comes from the state, not from the status code: a failure during the list
    // download gives 1, during the batch 2.
    if (m_state == ST_WAIT_DOWN_FILES_DAT) m_iResult = RT_DOWN_FILES_DAT_FAILED;
    else if (m_state == ST_WAIT_DOWN_ALL) m_iResult = RT_DOWN_FILE_FAILED;
    if (m_iResult != RT_OK) {
        m_state = ST_NO;
        m_bDownFileEnd = true;
        if (m_OnNetResEnd) m_OnNetResEnd(m_iResult);
        return;
    }
    m_bDownFileEnd = true;
}

void NetResTool::OnCheckEnd(const std::vector<ResCheckerFileInfo>& listNeedDown, const std::vector<std::string>& listNeedDel)
{
    if (m_state != ST_WAIT_RES_CHECK) return;
    m_listNeedDel = listNeedDel;
    m_listNeedDown.clear();
    int64_t total = 0;
    for (const ResCheckerFileInfo& f : listNeedDown) {
        // Braces fill by position, and the two structs differ: size comes before CRC here, after
        // it in ResCheckerFileInfo.
        m_listNeedDown.push_back({f.strFileName, f.iSize, f.strCrc});
        total += f.iSize;
    }
    // Summed in 64 bits and then clamped: three files of 1,000,000,000 bytes give 2,147,483,647
    // and not a wrapped negative number.
    m_iDownTotalSize = static_cast<int>(std::clamp<int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (m_OnStartDownFiles) m_OnStartDownFiles(static_cast<int>(m_listNeedDown.size()), m_iDownTotalSize);
    if (m_state != ST_WAIT_RES_CHECK) return; // the callback stopped the run
    if (m_listNeedDown.empty()) {
        m_state = ST_DELE_RUBBISH;
        if (m_OnStartDeleteRubbish) m_OnStartDeleteRubbish();
        return;
    }
    m_state = ST_WAIT_DOWN_ALL;
    if (DownloadMulti* multi = m_pDownloadMulti.get()) {
        multi->AddFileList(m_listNeedDown, m_iDownTotalSize);
        multi->StartDownload();
    }
}

void NetResTool::OnDownAllSuccess()
{
    // A success that arrives after a stop or a failure is dropped.
    if (m_state != ST_WAIT_DOWN_ALL) return;
    m_state = ST_DELE_RUBBISH;
    if (m_OnStartDeleteRubbish) m_OnStartDeleteRubbish();
}

} // namespace Common::Util
