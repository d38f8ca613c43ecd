/*
 * Finds out which files of a module have to be downloaded, summing the present copies on a worker
 * thread. StartCheck arms a check; later steps read the downloaded list, start the worker and wait
 * for it, and the step that finds it finished hands over the result. The threads meet only in a
 * Job: the worker owns its lists until running clears, and index and cancel are atomics. Without
 * calls to Update a check neither begins nor ends, even after StopCheck.
 */
#include "core/download/res_checker.h"

#include "core/util/io_helper.h"
#include "platform/engine/log.h"
#include "platform/sys/paths.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace Common::Util {
namespace {

namespace fs = std::filesystem;

bool isFile(const std::string& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

} // namespace

ResChecker::~ResChecker()
{
    // Without the cancel the join would wait for the whole rest of the check. One join is enough,
    // as each worker joins the one before it.
    if (m_job) m_job->cancel.store(true);
    if (m_thread.joinable()) m_thread.join();
}

bool ResChecker::crcThreadRunning() const { return m_job && m_job->running.load(std::memory_order_acquire); }
int ResChecker::currentIndex() const { return m_job ? m_job->index.load() : -1; }

void ResChecker::StartCheck(const std::string& strDownDirPath, const std::string& strResModuleName,
                            const std::string& strStreamFilesInfo)
{
    // A stopped check also blocks a new one until a Step has brought the state back to ST_NO.
    if (m_state != ST_NO) return;
    std::error_code ec;
    if (!fs::is_directory(strDownDirPath, ec)) {
        engine::Debug::LogError("StartCheck error dir not find :" + strDownDirPath);
        return;
    }
    m_dirStreamFilesCrc.clear();
    for (const FileListEntry& e : FileList::Parse(strStreamFilesInfo)) m_dirStreamFilesCrc[e.name] = e.crc;
    m_strDownDirPath = strDownDirPath;
    std::replace(m_strDownDirPath.begin(), m_strDownDirPath.end(), '\\', '/');
    m_strResModuleName = strResModuleName;
    m_listNeedDel.clear();
    m_listNeedDown.clear();
    m_bNextStop = false;
    m_state = ST_START;
}

void ResChecker::StopCheck()
{
    m_bNextStop = true;
    if (m_job) m_job->cancel.store(true);
}

void ResChecker::Update()
{
    for (int i = 0; i < 10; ++i) Step();
}

void ResChecker::Step()
{
    if (m_state == ST_NO) return;
    if (m_bNextStop) {
        m_state = ST_NO;
        if (m_OnResCheckStoped) m_OnResCheckStoped();
        return;
    }
    if (m_state == ST_START) {
        m_listFiles.clear();
        const std::string listPath = m_strDownDirPath + m_strResModuleName + "/files.dat";
        std::string why;
        const auto text = FileList::ReadListFile(listPath, &why);
        if (!text && IOHelper::Exists(listPath)) engine::Debug::LogError("ResChecker: the list " + why + ": " + listPath);
        if (text) {
            for (FileListEntry& e : FileList::Parse(*text)) {
                if (!FileList::IsContainedName(e.name)) {
                    engine::Debug::LogError(fmt::format("ResChecker: refused file name \"{}\" in {} (it would leave the module folder)",
                                                        sys::Printable(e.name), listPath));
                    continue;
                }
                m_listFiles.push_back({std::move(e.name), std::move(e.crc), e.size});
            }
        }
        if (m_OnResCheckerStart) m_OnResCheckerStart(static_cast<int>(m_listFiles.size()));
        if (m_state != ST_START || m_bNextStop) return; // the callback stopped the check
        m_state = ST_CHECK_NEED_DOWN;
        StartThread();
        return;
    }
    // ST_CHECK_NEED_DOWN
    if (m_job && m_job->running.load(std::memory_order_acquire)) {
        const int index = m_job->index.load(std::memory_order_relaxed);
        if (index >= 0 && index < static_cast<int>(m_listFiles.size()) && m_OnResCheckerProgress)
            m_OnResCheckerProgress(m_listFiles[static_cast<size_t>(index)].strFileName, static_cast<int>(m_listFiles.size()), index + 1);
        return;
    }
    m_listNeedDown = m_job ? m_job->needDown : std::vector<ResCheckerFileInfo>{};
    m_state = ST_NO;
    // The state is already ST_NO, so the callback may start a new check; StartCheck clears the
    // lists passed here by reference, so it has to copy them first.
    if (m_OnResCheckerEnd) m_OnResCheckerEnd(m_listNeedDown, m_listNeedDel);
}

void ResChecker::StartThread()
{
    if (m_job) m_job->cancel.store(true);
    auto job = std::make_shared<Job>();
    job->root = m_strDownDirPath;
    job->module = m_strResModuleName;
    job->files = m_listFiles;
    job->streamCrc = m_dirStreamFilesCrc;
    m_job = job;
    // The new thread first waits for the one before it, which has been told to stop.
    m_thread = std::thread([job, previous = std::move(m_thread)]() mutable {
        // The capture has moved the old handle out of m_thread: assigning to a thread that is
        // still joinable would end the program.
        if (previous.joinable()) previous.join();
        RunJob(*job);
    });
}

void ResChecker::RunJob(Job& job)
{
    for (size_t i = 0; i < job.files.size(); ++i) {
        if (job.cancel.load(std::memory_order_relaxed)) break;
        job.index.store(static_cast<int>(i), std::memory_order_relaxed);
        const ResCheckerFileInfo& file = job.files[i];
        const std::string path = job.root + job.module + "/" + file.strFileName;
        if (isFile(path)) {
            const std::string crc = GetFileCRC(path, &job.cancel);
            // A cancelled sum comes back empty, which would look like a mismatch below and delete
            // a good copy.
            if (job.cancel.load(std::memory_order_relaxed)) break;
            // Compared as text, so a listed "0A1B" would not match "a1b". A copy that cannot be
            // read gives an empty text and counts as a mismatch.
            if (crc == file.strCrc) continue;
            // A link inside the folder may lead out: what lies out there is never deleted.
            if (sys::IsInside(job.root + job.module, path)) {
                std::error_code ec;
                fs::remove(path, ec);
            } else {
                engine::Debug::LogError("ResChecker: " + path + " leads out of the module folder; not deleted");
            }
        }
        // Reached when no matching copy is present. With "1f" in both lists the packaged file
        // serves and nothing is queued; with "2e" in the package the file is downloaded.
        auto packaged = job.streamCrc.find(file.strFileName);
        if (packaged != job.streamCrc.end() && packaged->second == file.strCrc &&
            file.strFileName.find("abmap.txt") == std::string::npos)
            continue;
        job.needDown.push_back(file);
    }
    // Has to stay the last write, after a cancel too: the release pairs with the acquire load in
    // Step, which then reads needDown without a lock.
    job.running.store(false, std::memory_order_release);
}

std::string ResChecker::GetFileCRC(const std::string& filePath, const std::atomic<bool>* cancel)
{
    const auto crc = FileList::FileCrc32(filePath, cancel);
    return crc ? FileList::CrcText(*crc) : std::string();
}

} // namespace Common::Util
