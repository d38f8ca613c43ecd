#pragma once
// The CRC check of a module's downloaded files against its downloaded list, on a worker thread: a copy
// whose CRC text differs from the list is deleted; a file whose packaged copy has the listed CRC needs no
// download (never the asset map); every other file is to be downloaded. The owner calls Update (ten
// steps) every frame; the callbacks run inside those steps, on the main thread.
//
// Each check works on lists of its own: a stopped check's thread ends at its next file (or chunk) and a
// new check's thread waits for it before it starts, so two threads never work at once. Names of the
// downloaded list that would leave the module folder are dropped with a log line.
#include "core/download/file_list.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Common::Util {

struct ResCheckerFileInfo {
    std::string strFileName;
    std::string strCrc;
    int iSize = 0;
};

class ResChecker {
public:
    enum CHECK_ST : int { ST_NO = 0, ST_START = 1, ST_CHECK_NEED_DOWN = 2 };

    using OnResCheckerStart = std::function<void(int iTotal)>;
    using OnResCheckerEnd = std::function<void(const std::vector<ResCheckerFileInfo>& listNeedDown, const std::vector<std::string>& listNeedDel)>;
    using OnResCheckerProgress = std::function<void(const std::string& strResName, int iTotal, int iCurNum)>;
    using OnResCheckStoped = std::function<void()>;

    static constexpr int m_iSycCheckCrcSize = 2000000;

    ResChecker() = default;
    // Stops a running check and waits for its thread.
    ~ResChecker();
    ResChecker(const ResChecker&) = delete;
    ResChecker& operator=(const ResChecker&) = delete;

    OnResCheckerStart m_OnResCheckerStart;
    OnResCheckerEnd m_OnResCheckerEnd;
    OnResCheckerProgress m_OnResCheckerProgress;
    OnResCheckStoped m_OnResCheckStoped;

    // Arms a check of a module against the packaged list given as text. Nothing when a check is under
    // way; an error log when the download root is not a folder.
    void StartCheck(const std::string& strDownDirPath, const std::string& strResModuleName, const std::string& strStreamFilesInfo);
    // Asks a running check to stop.
    void StopCheck();
    // Ten steps.
    void Update();
    void Step();

    CHECK_ST state() const { return m_state; }
    bool crcThreadRunning() const;
    int currentIndex() const;

private:
    // The CRC text of a file ("%x"), empty when it does not exist or cannot be read.
    static std::string GetFileCRC(const std::string& filePath, const std::atomic<bool>* cancel = nullptr);
    void StartThread();

    // What one check's thread reads and writes.
    struct Job {
        std::string root, module;
        std::vector<ResCheckerFileInfo> files;
        std::map<std::string, std::string> streamCrc;
        std::vector<ResCheckerFileInfo> needDown; // written by the thread, read after `running` clears
        std::atomic<int> index{-1};
        std::atomic<bool> running{true};
        std::atomic<bool> cancel{false};
    };
    static void RunJob(Job& job);

    std::string m_strDownDirPath;
    std::string m_strResModuleName;
    std::map<std::string, std::string> m_dirStreamFilesCrc;
    std::vector<ResCheckerFileInfo> m_listFiles;
    std::vector<std::string> m_listNeedDel;
    std::vector<ResCheckerFileInfo> m_listNeedDown;
    bool m_bNextStop = false;
    CHECK_ST m_state = ST_NO;
    std::shared_ptr<Job> m_job;
    std::thread m_thread;
};

} // namespace Common::Util
