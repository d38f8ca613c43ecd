#pragma once
// The hot update of one module, as a per-frame state machine: download the module's list "files.dat",
// check the downloaded copies by CRC (ResChecker), download what is missing (DownloadMulti, added to the
// same object), then end with one m_OnNetResEnd: RT_OK 0, RT_DOWN_FILES_DAT_FAILED 1 (also for a list
// with no valid line), RT_DOWN_FILE_FAILED 2, RT_DOWN_STOPED 3. Server files are
// <url>/android/<version>/<name>.vq123?bid=<build id>[&rid=<crc>]; downloads go below the download root,
// in the module's folder. Destroying the component stops the downloads and the check without callbacks.
#include "core/download/download_multi.h"
#include "core/download/download_one.h"
#include "core/download/res_checker.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Common::Util {

class NetResTool : public engine::ScriptBehaviour {
public:
    enum RES_ST : int {
        ST_NO = 0,
        ST_START = 1,
        ST_RELEASE_RES = 2,
        ST_DOWN_FILES_DAT = 3,
        ST_WAIT_DOWN_FILES_DAT = 4,
        ST_RES_CHECK = 5,
        ST_WAIT_RES_CHECK = 6,
        ST_WAIT_DOWN_ALL = 7,
        ST_DELE_RUBBISH = 8,
    };

    static inline std::string m_strSuffix = ".vq123";

    NetResTool();
    ~NetResTool() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void ResetResInfo(const std::string& strResModuleName, const std::string& strVersionName, const std::string& strUrl,
                      const std::string& strBuildId);
    void StartDown();
    void StopDown();
    static std::string GetPlatformName() { return "android"; }

    // Settable; the update never calls these three.
    std::function<void(int iTotalNum)> m_OnStreamingResStart;
    std::function<void(int iRt)> m_OnStreamingResEnd;
    std::function<void(int iTotalNum, int iCurNum)> m_OnStreamingResProgress;

    std::function<void()> m_OnStartDownFilesDat;
    std::function<void(int iTotalNum)> m_OnStartCheckRes;
    std::function<void(const std::string& strResName, int iTotalNum, int iCurNum)> m_OnCheckResProgress;
    std::function<void(int iTotalNum, int iTotalSize)> m_OnStartDownFiles;
    std::function<void(int iCurNum, float fPercent, float fTotalPercent)> m_OnDownFileProgress;
    std::function<void()> m_OnStartDeleteRubbish;
    std::function<void(int iResult)> m_OnNetResEnd;

    RES_ST state() const { return m_state; }
    int result() const { return m_iResult; }
    DownloadMulti* downloadMulti() const { return m_pDownloadMulti.get(); }
    const std::vector<DownFileInfo>& needDown() const { return m_listNeedDown; }

private:
    static constexpr int RT_OK = 0;
    static constexpr int RT_DOWN_FILES_DAT_FAILED = 1;
    static constexpr int RT_DOWN_FILE_FAILED = 2;
    static constexpr int RT_DOWN_STOPED = 3;

    void OnDownFilesDatSuccess();
    void OnDownFailed(int iStatusCode);
    void OnCheckEnd(const std::vector<ResCheckerFileInfo>& listNeedDown, const std::vector<std::string>& listNeedDel);
    void OnDownAllSuccess();
    void DeleteRubbish();
    void End(int result);

    std::shared_ptr<ResChecker> m_pResChecker;
    std::shared_ptr<DownloadOne> m_pDownloadOne;
    engine::Ref<DownloadMulti> m_pDownloadMulti;
    std::string m_strResModuleName, m_strUrl, m_strVersionName, m_strBuildId;
    RES_ST m_state = ST_NO;
    int m_iResult = RT_OK;
    std::vector<DownFileInfo> m_listNeedDown;
    int m_iDownTotalSize = 0;
    std::vector<std::string> m_listNeedDel;
    bool m_bDownFileEnd = false;
};

} // namespace Common::Util
