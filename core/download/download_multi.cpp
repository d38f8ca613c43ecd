/*
 * Moves a batch of files through pending, running and checking lists as Update is called, while
 * spent tasks wait in a cache for reuse. ResetResInfo and AddFileList supply the input before
 * StartDownload; worker callbacks and CRC results then carry each file onward until FinishIfDone
 * or FailBatch ends the batch. The CRC thread works on a copied path and the queues under
 * m_checkMutex, and never touches the lists or the tasks. m_bDownloading and m_batch together
 * reject callbacks and results that arrive after their batch has ended.
 */
#include "core/download/download_multi.h"

#include "core/platform/platform_api.h"
#include "platform/engine/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace Common::Util {
namespace {

// Taken from the steady clock, so a change of the system time cannot distort the logged cost; only
// differences between two values mean anything.
int64_t nowMillis()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

DownloadMulti::DownloadMulti() = default;

// The thread must be joined here: it uses this object, and destroying a joinable std::thread
// terminates the program.
DownloadMulti::~DownloadMulti() { StopCheckThread(); }

// The callbacks go first, so nothing that the stopping below sets off can reach the owner.
void DownloadMulti::OnDestroy()
{
    m_OnDownloadProgress = nullptr;
    m_OnDownloadFailed = nullptr;
    m_OnDownloadSuccess = nullptr;
    StopDownload();
    StopCheckThread();
}

// StartNext reads these values for each file it starts, so a change affects later starts and
// leaves running workers on their old URL.
void DownloadMulti::ResetResInfo(const std::string& strResModuleName, const std::string& strVersionName,
                                 const std::string& strUrl, const std::string& strSuffix, const std::string& strBuildId)
{
    m_strResModuleName = strResModuleName;
    m_strVersionName = strVersionName;
    m_strUrl = strUrl;
    m_strSuffix = strSuffix;
    m_strBuildId = strBuildId;
}

void DownloadMulti::AddFileList(const std::vector<DownFileInfo>& listDownloadFiles, int iTotalFileSize)
{
    m_listNeedDownload.assign(listDownloadFiles.begin(), listDownloadFiles.end());
    m_lTotalFileSize = iTotalFileSize;
}

// Lists only files not yet started; running files and those waiting for their CRC are absent.
std::vector<std::string> DownloadMulti::pendingNames() const
{
    std::vector<std::string> names;
    for (const auto& f : m_listNeedDownload) names.push_back(f.strFileName);
    return names;
}

// Starts no worker itself; the next Update does. The connection limit returns to its maximum,
// undoing reductions made by the previous batch.
void DownloadMulti::StartDownload()
{
    m_lCurDownloadSize = 0;
    m_lMaxDownloadSize = 0;
    m_bDownloading = true;
    m_lBeginDownload = nowMillis();
    m_iMaxConnectServer = MAX_DOWNLOAD_TASK;
    ++m_batch;
}

// Files that were running or being checked do not go back to the pending list.
void DownloadMulti::StopDownload()
{
    m_bDownloading = false;
    ++m_batch;
    StopAndRecycleAll();
}

void DownloadMulti::Update()
{
    // Runs even while no batch is active, so leftover results are drained. It may also end the
    // batch, hence the flag test after it.
    PollChecks();
    if (!m_bDownloading) return;
    StartNext();
    // StartNext can fail at once and end the batch, so the flag is read again.
    if (m_bDownloading) CheckStalls();
}

void DownloadMulti::StartNext()
{
    // Tasks waiting for their CRC do not count against the limit, so a slow check does not hold up
    // the next download.
    if (static_cast<int>(m_listDownloadWork.size()) >= m_iMaxConnectServer || m_listNeedDownload.empty()) return;
    DownFileInfo info = m_listNeedDownload.front();
    m_listNeedDownload.pop_front();
    TaskPtr task;
    if (!m_listDownloadCache.empty()) {
        task = m_listDownloadCache.front();
        m_listDownloadCache.erase(m_listDownloadCache.begin());
    } else {
        task = std::make_shared<DownloadTask>();
    }
    if (!task->downloadOne) {
        task->downloadOne = std::make_shared<DownloadOne>();
        task->downloadOne->onProgress = [this](float) { OnDownloadProgressReport(); };
    }
    DownloadTask* raw = task.get();
    // The handlers hold a raw pointer because the task owns the DownloadOne that owns them; a
    // shared pointer here would form a cycle that is never freed.
    task->downloadOne->onSuccess = [this, raw] { OnSingleFileDownloadSuccess(raw); };
    task->downloadOne->onFailed = [this, raw](int code) { OnSingleFileDownloadFailed(raw, code); };
    task->downFileInfo = info;
    task->timeoutCount = 0;
    // The task must be in the running list before Start, which calls onFailed at once for an empty
    // URL or path; the failure path looks for it there.
    m_listDownloadWork.push_back(task);
    task->downloadOne->Start(
        PlatformAPI::GetUrlFull(m_strUrl, m_strVersionName, info.strFileName, info.strCrc, m_strSuffix, m_strBuildId),
        PlatformAPI::GetDownPathFull(m_strResModuleName, info.strFileName));
}

void DownloadMulti::CheckStalls()
{
    const int64_t now = DownloadOne::NowTicks();
    const auto stalled = [&](const TaskPtr& t) { return now - t->downloadOne->lDownloadActiveTime >= m_lSingleDownloadTimeCount; };
    if (std::none_of(m_listDownloadWork.begin(), m_listDownloadWork.end(), stalled)) return;
    // A restart may fail at once and change the lists: walk a copy and skip what has left.
    const std::vector<TaskPtr> running = m_listDownloadWork;
    for (const TaskPtr& task : running) {
        if (!m_bDownloading) return;
        if (std::find(m_listDownloadWork.begin(), m_listDownloadWork.end(), task) == m_listDownloadWork.end()) continue;
        if (!stalled(task)) continue;
        // Stalls one to three find a count of 0, 1 and 2 and restart the worker; the fourth finds
        // 3 and fails the batch. Progress between stalls does not reset the count, only a new file
        // does.
        if (task->timeoutCount > 2) {
            FailBatch(kStalledCode);
            return;
        }
        ++task->timeoutCount;
        engine::Debug::Log("Restart download timeout file: " + task->downFileInfo.strFileName);
        DownloadOne& one = *task->downloadOne;
        const std::string url = one.url(), path = one.filePath();
        one.Stop();
        one.Start(url, path);
    }
}

// Returns an owning pointer, so the task survives its removal from the list. Null means it was not
// there, which callers treat as nothing left to do.
DownloadMulti::TaskPtr DownloadMulti::TakeTask(std::vector<TaskPtr>& list, DownloadTask* task)
{
    auto it = std::find_if(list.begin(), list.end(), [task](const TaskPtr& t) { return t.get() == task; });
    if (it == list.end()) return nullptr;
    TaskPtr taken = *it;
    list.erase(it);
    return taken;
}

void DownloadMulti::OnSingleFileDownloadSuccess(DownloadTask* raw)
{
    if (!m_bDownloading) return;
    TaskPtr task = TakeTask(m_listDownloadWork, raw);
    if (!task) return;
    const DownFileInfo& info = task->downFileInfo;
    const std::string path = task->downloadOne->filePath();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A listed size of 0 or less skips this test and leaves the decision to the CRC. An unreadable
    // file counts as a wrong size.
    if (info.iSize > 0 && (ec || size != static_cast<uintmax_t>(info.iSize))) {
        engine::Debug::LogError(fmt::format("DownloadMulti: {} has {} bytes, the list says {}", info.strFileName,
                                            ec ? 0 : size, info.iSize));
        // OnFileChecked takes the task out of the checking list, so it has to be entered there
        // first.
        m_listChecking.push_back(task);
        OnFileChecked(task, false);
        return;
    }
    m_listChecking.push_back(task);
    {
        std::lock_guard lock(m_checkMutex);
        // The thread is created on first need, and again after StopCheckThread has joined the old
        // one.
        if (!m_checkThread.joinable()) {
            m_checkStop = false;
            m_checkThread = std::thread([this] { CheckLoop(); });
        }
        m_checkQueue.push_back({m_batch, task.get(), path, std::nullopt});
    }
    m_checkWake.notify_one();
}

void DownloadMulti::CheckLoop()
{
    std::unique_lock lock(m_checkMutex);
    for (;;) {
        m_checkWake.wait(lock, [this] { return m_checkStop || !m_checkQueue.empty(); });
        if (m_checkStop) return;
        Check check = std::move(m_checkQueue.front());
        m_checkQueue.pop_front();
        // Hashing runs unlocked, so queueing and polling on the main thread do not wait for a
        // large file.
        lock.unlock();
        check.crc = FileList::FileCrc32(check.path);
        lock.lock();
        m_checkDone.push_back(std::move(check));
    }
}

void DownloadMulti::StopCheckThread()
{
    {
        std::lock_guard lock(m_checkMutex);
        m_checkStop = true;
        m_checkQueue.clear();
    }
    m_checkWake.notify_all();
    // Joined without the lock, because the worker needs the mutex to store its result and see the
    // stop flag; holding it here would deadlock. The wait can last until the current file is
    // hashed.
    if (m_checkThread.joinable()) m_checkThread.join();
    // Cleared after the join, since the worker may still have added a result while stopping.
    std::lock_guard lock(m_checkMutex);
    m_checkDone.clear();
}

void DownloadMulti::PollChecks()
{
    std::vector<Check> done;
    {
        std::lock_guard lock(m_checkMutex);
        if (m_checkDone.empty()) return;
        done.swap(m_checkDone);
    }
    for (Check& check : done) {
        // Tasks are reused, so a pointer from an older batch could match a task now holding
        // another file; the batch number rules that out.
        if (check.batch != m_batch || !m_bDownloading) continue;
        auto it = std::find_if(m_listChecking.begin(), m_listChecking.end(), [&](const TaskPtr& t) { return t.get() == check.task; });
        if (it == m_listChecking.end()) continue;
        // A copy of the pointer is needed, as OnFileChecked erases the list element behind the
        // iterator.
        const TaskPtr task = *it;
        const auto listed = FileList::CrcValue(task->downFileInfo.strCrc);
        // An unreadable file or a listed CRC that cannot be parsed counts as a mismatch.
        const bool good = check.crc && listed && *check.crc == *listed;
        if (!good)
            engine::Debug::LogError(fmt::format("DownloadMulti: {} has the CRC {}, the list says {}", task->downFileInfo.strFileName,
                                                check.crc ? FileList::CrcText(*check.crc) : std::string("(unreadable)"),
                                                task->downFileInfo.strCrc));
        OnFileChecked(task, good);
        if (!m_bDownloading) return;
    }
}

// The task reference must not be an element of m_listChecking, because the first step erases that
// element.
void DownloadMulti::OnFileChecked(const TaskPtr& task, bool good)
{
    TakeTask(m_listChecking, task.get());
    if (!good) {
        std::error_code ec;
        std::filesystem::remove(task->downloadOne->filePath(), ec);
        m_listDownloadWork.push_back(task); // the failure path takes it from the running list
        OnSingleFileDownloadFailed(task.get(), -4);
        return;
    }
    ++m_lCurDownloadIndex;
    m_lCurDownloadSize += task->downFileInfo.iSize;
    m_listDownloadCache.push_back(task);
    FinishIfDone();
}

void DownloadMulti::FinishIfDone()
{
    if (!m_listNeedDownload.empty() || !m_listDownloadWork.empty() || !m_listChecking.empty()) return;
    m_bDownloading = false;
    ++m_batch;
    StopAndRecycleAll();
    engine::Debug::Log(fmt::format("download all over! cost[{0}] ms!", nowMillis() - m_lBeginDownload));
    // Called last, with the flag off and the lists empty, so the handler can start another batch.
    if (m_OnDownloadSuccess) m_OnDownloadSuccess();
}

void DownloadMulti::OnSingleFileDownloadFailed(DownloadTask* raw, int iStatusCode)
{
    engine::Debug::Log(fmt::format("OnSingleFileDownloadFailed [{0}] downloading[{1}] task[{2}] iStatusCode[{3}] connect[{4}]",
                                   raw->downFileInfo.strFileName, m_bDownloading ? "True" : "False", m_listDownloadWork.size(), iStatusCode,
                                   m_iMaxConnectServer));
    if (!m_bDownloading) return;
    // Lowers the limit by one and puts the file at the end of the pending list. From 8, seven such
    // failures lead to 1; the next one fails the batch, as does any other code at once.
    if (iStatusCode == -6 && m_iMaxConnectServer > 1) {
        --m_iMaxConnectServer;
        engine::Debug::Log(fmt::format("max connect server: {}", m_iMaxConnectServer));
        m_listNeedDownload.push_back(raw->downFileInfo);
        if (TaskPtr task = TakeTask(m_listDownloadWork, raw)) m_listDownloadCache.push_back(task);
        return;
    }
    FailBatch(iStatusCode);
}

// The flag and batch number change before the workers stop, so callbacks set off by stopping
// return early. The owner is told last, when the lists are already empty.
void DownloadMulti::FailBatch(int iStatusCode)
{
    m_bDownloading = false;
    ++m_batch;
    StopAndRecycleAll();
    if (m_OnDownloadFailed) m_OnDownloadFailed(iStatusCode);
}

// Callers clear m_bDownloading first; otherwise a callback during Stop could change the list being
// walked. A CRC check still in progress is not interrupted, its result is dropped later.
void DownloadMulti::StopAndRecycleAll()
{
    for (const TaskPtr& task : m_listDownloadWork) {
        task->downloadOne->Stop();
        m_listDownloadCache.push_back(task);
    }
    m_listDownloadWork.clear();
    for (const TaskPtr& task : m_listChecking) m_listDownloadCache.push_back(task);
    m_listChecking.clear();
}

void DownloadMulti::OnDownloadProgressReport()
{
    if (!m_OnDownloadProgress) return;
    int64_t total = m_lCurDownloadSize;
    for (const TaskPtr& task : m_listDownloadWork) total += task->downloadOne->lDownloadSize;
    for (const TaskPtr& task : m_listChecking) total += task->downloadOne->lDownloadSize;
    // Keeps the reported progress from falling when a worker starts over: after 300 of 1000 bytes,
    // a sum of 200 still reports 0.3.
    m_lMaxDownloadSize = std::max(m_lMaxDownloadSize, total);
    const float fraction = m_lTotalFileSize > 0 ? static_cast<float>(static_cast<double>(m_lMaxDownloadSize) / static_cast<double>(m_lTotalFileSize)) : 0.0f;
    m_OnDownloadProgress(static_cast<int>(m_lCurDownloadIndex), 0.0f, fraction);
}

} // namespace Common::Util
