#pragma once
// The batch download of a module's files: up to eight at once (fewer after connection time-outs), at most
// one new start per frame, each file through its own reused DownloadOne. A worker that receives nothing
// for 8 seconds is restarted (resuming); its fourth stall fails the batch with -9999. Every finished file
// is checked against the list, its size (when listed above 0) at once and its CRC-32 on a worker thread,
// before it counts as done; a file that differs is deleted and fails the batch with -4.
#include "core/download/download_one.h"
#include "platform/engine/behaviour.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Common::Util {

class DownloadMulti : public engine::ScriptBehaviour {
public:
    using OnDownloadProgress = std::function<void(int iCurNum, float fPercent, float fTotalPercent)>;
    using OnDownloadFailed = std::function<void(int iStatusCode)>;
    using OnDownloadSuccess = std::function<void()>;

    struct DownloadTask {
        std::shared_ptr<DownloadOne> downloadOne;
        DownFileInfo downFileInfo;
        int timeoutCount = 0;
    };

    static constexpr int MAX_DOWNLOAD_TASK = 8;
    // The failure code of a worker that stalled a fourth time.
    static constexpr int kStalledCode = -9999;

    DownloadMulti();
    ~DownloadMulti() override;

    void ResetResInfo(const std::string& strResModuleName, const std::string& strVersionName, const std::string& strUrl,
                      const std::string& strSuffix, const std::string& strBuildId);
    // Replaces the pending list by a copy of the given one and sets the batch's total size.
    void AddFileList(const std::vector<DownFileInfo>& listDownloadFiles, int iTotalFileSize);
    void StartDownload();
    // Stops the batch without calling any callback.
    void StopDownload();

    void Update() override;
    void OnDestroy() override;

    OnDownloadProgress m_OnDownloadProgress;
    OnDownloadFailed m_OnDownloadFailed;
    OnDownloadSuccess m_OnDownloadSuccess;

    // Idle time, in ticks of 100 ns, after which a worker is restarted.
    int64_t m_lSingleDownloadTimeCount = 80000000;

    bool downloading() const { return m_bDownloading; }
    int runningCount() const { return static_cast<int>(m_listDownloadWork.size()); }
    int maxConnectServer() const { return m_iMaxConnectServer; }
    int64_t completedFiles() const { return m_lCurDownloadIndex; }
    std::vector<std::string> pendingNames() const;

private:
    using TaskPtr = std::shared_ptr<DownloadTask>;

    void StartNext();
    void CheckStalls();
    void OnSingleFileDownloadSuccess(DownloadTask* task);
    void OnSingleFileDownloadFailed(DownloadTask* task, int iStatusCode);
    void OnFileChecked(const TaskPtr& task, bool good);
    void OnDownloadProgressReport();
    void FinishIfDone();
    void FailBatch(int iStatusCode);
    void StopAndRecycleAll();
    TaskPtr TakeTask(std::vector<TaskPtr>& list, DownloadTask* task);
    void PollChecks();

    std::deque<DownFileInfo> m_listNeedDownload;
    std::vector<TaskPtr> m_listDownloadCache;
    std::vector<TaskPtr> m_listDownloadWork;
    std::vector<TaskPtr> m_listChecking; // finished, waiting for their CRC
    bool m_bDownloading = false;
    int64_t m_lBeginDownload = 0;
    int64_t m_lTotalFileSize = 0;
    int64_t m_lCurDownloadSize = 0;
    int64_t m_lMaxDownloadSize = 0;
    int64_t m_lCurDownloadIndex = 0;
    int m_iMaxConnectServer = MAX_DOWNLOAD_TASK;
    std::string m_strUrl, m_strResModuleName, m_strVersionName, m_strSuffix, m_strBuildId;
    uint64_t m_batch = 0; // changes with every start and stop; older CRC results are dropped

    // The CRC worker: files to check go in, results come back for Update to take.
    struct Check {
        uint64_t batch;
        const DownloadTask* task; // a key only: the task stays on the main thread
        std::string path;
        std::optional<uint32_t> crc;
    };
    std::mutex m_checkMutex;
    std::condition_variable m_checkWake;
    std::deque<Check> m_checkQueue; // guarded by m_checkMutex
    std::vector<Check> m_checkDone; // guarded by m_checkMutex
    bool m_checkStop = false;       // guarded by m_checkMutex
    std::thread m_checkThread;
    void CheckLoop();
    void StopCheckThread();
};

} // namespace Common::Util
