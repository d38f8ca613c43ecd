/*
 * Fetches one file over HTTP into a ".tmp" file beside the target and keeps the answer's
 * validators in a ".bf" file, so that an interrupted download can continue. Start chooses the
 * resume point and sends the request; OnRequestFinished handles both streamed data and the end of
 * the request, has CheckAnswer judge the first answer, appends the fragments and ends in
 * OnDownloadSuccess or OnDownloadFailed. A failure or Stop leaves both side files for the next
 * Start, while Restart deletes them to begin at zero. The object must be owned by a shared_ptr,
 * because OnRequestFinished calls shared_from_this.
 */
#include "core/download/download_one.h"

#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/net/http_request.h"
#include "platform/net/remote_size.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace Common::Util {
namespace {

namespace fs = std::filesystem;
using net::RequestState;

// An error while looking, such as a folder without access, counts as not existing.
bool exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

// Failures are ignored, including a file that is already gone.
void removeFile(const std::string& path)
{
    std::error_code ec;
    fs::remove(path, ec);
}

// Gives 0 for a missing or unreadable file, so 0 does not prove that an empty file exists.
int64_t fileSize(const std::string& path)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<int64_t>(size);
}

// An integer with optional white space around it.
bool parseInt64(std::string_view text, int64_t& out)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    // std::from_chars does not accept a leading plus sign, so it is removed here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed: "12x" is refused, and so is a number too large for 64 bits.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

} // namespace

// For "bytes 100-199/1000" first becomes 100 and total 1000; a total of "*" becomes -1, meaning
// unknown. The outputs may already be changed when false is returned.
bool DownloadOne::ParseContentRange(std::string_view value, int64_t& first, int64_t& total)
{
    if (value.rfind("bytes ", 0) != 0) return false;
    value.remove_prefix(6);
    const size_t dash = value.find('-'), slash = value.find('/');
    if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash) return false;
    int64_t last = 0;
    if (!parseInt64(value.substr(0, dash), first) || !parseInt64(value.substr(dash + 1, slash - dash - 1), last)) return false;
    const std::string_view totalText = value.substr(slash + 1);
    if (totalText == "*") {
        total = -1;
        return true;
    }
    // The last position is counted from 0 and included in the range, so a range ending at 199
    // needs a total of at least 200.
    return parseInt64(totalText, total) && total > last && last >= first;
}

namespace {

// ReadAllLines: lines end at "\r\n", "\n" or "\r".
std::vector<std::string> readLines(const std::string& path)
{
    // A file that cannot be opened yields no lines, the same as an empty one.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line.push_back(c);
        }
    }
    // Keeps a last line without a line end, while a final line end adds no empty line.
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// A bare file name has no parent and succeeds at once; folders that already exist are no error
// either.
bool makeParentFolders(const std::string& path)
{
    const fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) return true;
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) {
        engine::Debug::LogError(fmt::format("DownloadOne: cannot create the folder {}: {}", parent.string(), ec.message()));
        return false;
    }
    return true;
}

} // namespace

// One second is 10,000,000 ticks, the unit in which DownloadMulti measures idle time. The steady
// clock has no calendar meaning, so only differences are useful.
int64_t DownloadOne::NowTicks()
{
    return std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

DownloadOne::~DownloadOne()
{
    if (!request) return;
    // Detached before the abort, so no callback can enter an object that is being destroyed.
    request->DetachCallbacks();
    if (!request->isFinished()) request->Abort();
}

bool DownloadOne::running() const { return request && !request->isFinished(); }

void DownloadOne::Start(const std::string& url, const std::string& filepath)
{
    m_downloadUrl = url;
    m_strFilePath = filepath;
    m_strFileTmpPath = filepath + ".tmp";
    m_strFileInfoPath = filepath + ".bf";
    lDownloadSize = 0;
    // Reports the failure through onFailed before Start returns, so the caller's bookkeeping must
    // be complete before the call.
    if (url.empty() || filepath.empty()) {
        ResetHttpRequest();
        engine::Debug::LogError(url.empty() ? "DownloadOne: no URL for " + filepath : "DownloadOne: no target file for " + url);
        OnDownloadFailed(-static_cast<int>(RequestState::Error));
        return;
    }

    int64_t t = exists(m_strFileTmpPath) ? fileSize(m_strFileTmpPath) : 0;
    ReadFileInfo();
    // Without stored validators nothing shows that the partial bytes belong to the current remote
    // file, so they are discarded.
    if (m_dicFileInfo.empty() && exists(m_strFileTmpPath)) {
        removeFile(m_strFileTmpPath);
        t = 0;
    }

    // The old request loses its callbacks before the state below is reset, so it cannot alter the
    // new download.
    ResetHttpRequest();
    request = net::HttpRequest::Get(url, [this](net::HttpRequest* req, net::HttpResponse* resp) { OnRequestFinished(req, resp); });
    request->setStreamFragmentSize(static_cast<size_t>(kFragmentSize));
    request->setTimeouts(engine::Settings::GetInt("download.connectTimeoutMs", net::HttpRequest::kConnectTimeoutMs),
                         engine::Settings::GetInt("download.idleTimeoutMs", net::HttpRequest::kIdleTimeoutMs));
    m_bChecked = false;
    m_bFolderReady = false;
    // -1 marks that no range was requested; for the expected size below it means unknown.
    m_lRangeFrom = -1;
    m_lExpectedSize = -1;
    m_lProgressBytes = 0;

    if (t > 0) {
        int64_t remote = 0;
        auto length = m_dicFileInfo.find("Content-Length");
        auto etag = m_dicFileInfo.find("ETag");
        auto date = m_dicFileInfo.find("Last-Modified");
        // With 1000 bytes on disk and a stored length of 1000, a range would begin past the end,
        // so the download starts afresh. A length stored as 0 because the server gave none leads
        // here for any leftover.
        if (length != m_dicFileInfo.end() && parseInt64(length->second, remote) && t >= remote) {
            engine::Debug::Log(fmt::format("DownloadOne: local file size -> {} remote server file size -> {}", t, length->second));
            RemoveFileInfo();
            removeFile(m_strFileTmpPath);
            m_dicFileInfo.clear();
            t = 0;
        } else if (etag != m_dicFileInfo.end() && !etag->second.empty()) {
            // With If-Range the server sends the rest (206) only if the file is unchanged,
            // otherwise the whole file (200). The ETag is preferred to the date; with neither, no
            // range is requested and a 200 answer replaces the leftover.
            request->SetHeader("If-Range", etag->second);
            request->SetRangeHeader(t);
            m_lRangeFrom = t;
        } else if (date != m_dicFileInfo.end() && !date->second.empty()) {
            request->SetHeader("If-Range", date->second);
            request->SetRangeHeader(t);
            m_lRangeFrom = t;
        }
    }

    lDownloadSize = t;
    lContinueStartSize = t / kFragmentSize;
    request->setOnProgress([this](net::HttpRequest*, int64_t downloaded, int64_t total) { OnRequestProgress(downloaded, total); });
    request->Send();
    // Gives the new request a full idle period; a reused object would otherwise keep its old time
    // and look stalled at once.
    lDownloadActiveTime = NowTicks();
}

// Runs once per request, before any of its bytes are written. False means that the request has
// already been failed or restarted here, so the caller must return without touching it. Statuses
// other than 200 and 206 pass through for the caller to judge.
bool DownloadOne::CheckAnswer(net::HttpResponse& resp)
{
    const int status = resp.statusCode();
    if (status == 200) {
        // Nothing of the resume point counts any more; what this answer has brought so far does.
        lDownloadSize = m_lProgressBytes;
        lContinueStartSize = 0;
        // AppendFragments always writes at the end of the file, so old bytes left here would end
        // up in front of the new body.
        removeFile(m_strFileTmpPath);
        m_lExpectedSize = resp.contentLength();
        // Stored before the first bytes, so even an early interruption leaves something to resume
        // with.
        if (!WriteFileInfo(resp.GetFirstHeaderValue("ETag"), resp.GetFirstHeaderValue("Last-Modified"),
                           resp.GetFirstHeaderValue("Content-Length"))) {
            FailRunning(-static_cast<int>(RequestState::Error));
            return false;
        }
    } else if (status == 206) {
        // The bytes must continue the temporary file exactly.
        int64_t first = -1, total = -1;
        const bool parsed = ParseContentRange(resp.GetFirstHeaderValue("Content-Range"), first, total);
        // After a request from byte 100, "bytes 100-999/1000" fits and sets the expected size to
        // 1000; a range starting elsewhere would leave a gap or an overlap.
        const int64_t expected = m_lRangeFrom < 0 ? 0 : m_lRangeFrom;
        if (!parsed || first != expected) {
            engine::Debug::LogError(fmt::format("DownloadOne: the answer's range \"{}\" does not start at byte {}: {}",
                                                resp.GetFirstHeaderValue("Content-Range"), expected, m_downloadUrl));
            // Restart deletes the partial file, so the next request carries no range and this
            // branch cannot repeat endlessly. Without a requested range a restart would only send
            // the same request again, so that case fails.
            if (m_lRangeFrom > 0) {
                request->Abort();
                Restart();
            } else {
                FailRunning(-static_cast<int>(RequestState::Error));
            }
            return false;
        }
        m_lExpectedSize = total;
    }
    return true;
}

void DownloadOne::OnRequestFinished(net::HttpRequest* req, net::HttpResponse* resp)
{
    const auto keep = shared_from_this(); // a callback may drop the last owner
    if (req && resp) {
        const int status = resp->statusCode();
        if (!m_bChecked) {
            // Set before the check, because CheckAnswer may call Restart, which clears the flag
            // for the new request; setting it afterwards would let that request's answer go
            // unchecked.
            m_bChecked = true;
            if (!CheckAnswer(*resp)) return;
        }
        // The body of any other status, such as an error page, must not get into the file.
        if (status == 200 || status == 206) {
            auto fragments = resp->GetStreamedFragments();
            if (!fragments.empty()) {
                lDownloadActiveTime = NowTicks();
                const bool written = AppendFragments(fragments);
                net::HttpResponse::RecycleFragments(std::move(fragments));
                if (!written) {
                    FailRunning(-static_cast<int>(RequestState::Error));
                    return;
                }
            }
        }
        switch (req->state()) {
        case RequestState::ConnectionTimedOut:
        case RequestState::TimedOut: {
            // Read before OnDownloadFailed, which lets go of the request.
            const char* name = net::RequestStateName(req->state());
            OnDownloadFailed(status);
            engine::Debug::LogError(std::string("DownloadOne Timeout ") + name);
            break;
        }
        case RequestState::Error: OnDownloadFailed(status); break;
        case RequestState::Finished:
            if (status == 200 || status == 206) {
                const int64_t have = fileSize(m_strFileTmpPath);
                // Compares the whole file on disk, resumed part included. A negative expected size
                // means the server gave no total, and the test is skipped.
                if (m_lExpectedSize >= 0 && have != m_lExpectedSize) {
                    engine::Debug::LogError(fmt::format("DownloadOne: received {} bytes of {}: {}", have, m_lExpectedSize, m_downloadUrl));
                    OnDownloadFailed(-static_cast<int>(RequestState::Error));
                } else {
                    OnDownloadSuccess();
                }
            } else if (status == 416 && m_lRangeFrom > 0) {
                Restart();
            } else {
                engine::Debug::LogError(fmt::format("DownloadOne Failed! StatusCode {}", status));
                OnDownloadFailed(status);
            }
            break;
        // States that do not end the request need nothing more; its later calls bring further
        // fragments or the end.
        default: break;
        }
        return;
    }
    if (req) {
        // An abort is deliberate, and the code that asked for it deals with the outcome, so
        // onFailed is not called here.
        if (req->state() == RequestState::Aborted) {
            engine::Debug::Log("HTTPRequest Aborted: " + m_downloadUrl);
            return;
        }
        // Without an answer there is no HTTP status, so the negated state serves as the code;
        // DownloadMulti tests such a code to lower its connection limit.
        const int code = -static_cast<int>(req->state());
        engine::Debug::LogError(fmt::format("HTTPRequest Error! resp = null {}", code));
        OnDownloadFailed(code);
        return;
    }
    if (resp) {
        engine::Debug::LogError(fmt::format("HTTPRequest Error! req = null {}", resp->statusCode()));
        OnDownloadFailed(resp->statusCode());
        return;
    }
    engine::Debug::LogError("HTTPRequest Error! req = null and resp = null 0");
    OnDownloadFailed(0);
}

void DownloadOne::OnRequestProgress(int64_t downloaded, int64_t total)
{
    // Received bytes count as activity, also while a fragment is still filling.
    if (downloaded > m_lProgressBytes) lDownloadActiveTime = NowTicks();
    // Kept apart from lDownloadSize because CheckAnswer needs it to correct the count when a 200
    // answer replaces a resume.
    m_lProgressBytes = downloaded;
    lDownloadSize = downloaded;
    if (onProgress) onProgress(total > 0 ? static_cast<float>(static_cast<double>(downloaded) / static_cast<double>(total)) : 0.0f);
}

// Opens and closes the file on each call, with O_APPEND placing the data after what is there.
// Bytes written before a failure remain, and the next Start measures the file and continues behind
// them.
bool DownloadOne::AppendFragments(const std::vector<std::vector<uint8_t>>& fragments)
{
    if (!m_bFolderReady) {
        if (!makeParentFolders(m_strFileTmpPath)) return false;
        m_bFolderReady = true;
    }
    const int fd = ::open(m_strFileTmpPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::Debug::LogError(fmt::format("DownloadOne: cannot write {}: {}", m_strFileTmpPath, std::strerror(errno)));
        return false;
    }
    for (const auto& f : fragments) {
        size_t done = 0;
        while (done < f.size()) {
            // One write may take only part of the data: if 60 of 100 bytes go through, the next
            // turn offers the remaining 40. An interrupted call is repeated, while a result of 0
            // counts as failure and so cannot loop forever.
            const ssize_t n = ::write(fd, f.data() + done, f.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                engine::Debug::LogError(fmt::format("DownloadOne: cannot write {}: {}", m_strFileTmpPath, std::strerror(errno)));
                ::close(fd);
                return false;
            }
            done += static_cast<size_t>(n);
        }
    }
    // Some file systems report a failed write only on close, so its result counts too.
    if (::close(fd) != 0) {
        engine::Debug::LogError(fmt::format("DownloadOne: cannot write {}: {}", m_strFileTmpPath, std::strerror(errno)));
        return false;
    }
    return true;
}

// Used while data may still be arriving; aborting first ends the transfer before the owner is
// told.
void DownloadOne::FailRunning(int code)
{
    if (request && !request->isFinished()) request->Abort();
    OnDownloadFailed(code);
}

// Does not itself report a failure, and keeps the partial file and its validators, so a following
// Start resumes.
void DownloadOne::Stop()
{
    if (request && !request->isFinished()) {
        request->Abort();
        engine::Debug::Log("DownloadOne Stop! " + m_downloadUrl);
    }
    ResetHttpRequest();
    isDone = true;
}

void DownloadOne::Restart()
{
    engine::Debug::Log("DownloadOne Restart! " + m_downloadUrl);
    isDone = false;
    RemoveFileInfo();
    removeFile(m_strFileTmpPath);
    // Start receives references to the members it assigns; self-assignment leaves a std::string
    // unchanged.
    Start(m_downloadUrl, m_strFilePath);
}

void DownloadOne::OnDownloadSuccess()
{
    lContinueStartSize = 0;
    ResetHttpRequest();
    isDone = true;
    // The temporary file goes into place before its validators go, so a failed move can still resume.
    std::error_code ec;
    if (exists(m_strFilePath)) fs::remove(m_strFilePath, ec);
    // If the old target could not be removed, the new file is not moved and the error is reported
    // below.
    if (!ec) {
        if (exists(m_strFileTmpPath)) {
            fs::rename(m_strFileTmpPath, m_strFilePath, ec);
        } else if (makeParentFolders(m_strFilePath)) {
            std::ofstream(m_strFilePath, std::ios::binary | std::ios::trunc);
            // The stream is a temporary and already gone, so the file's existence shows whether
            // creating it worked.
            if (!exists(m_strFilePath)) ec = std::make_error_code(std::errc::io_error);
        } else {
            ec = std::make_error_code(std::errc::io_error);
        }
    }
    if (ec) {
        engine::Debug::LogError(fmt::format("DownloadOne: cannot put {} in place: {}", m_strFilePath, ec.message()));
        OnDownloadFailed(-static_cast<int>(RequestState::Error));
        return;
    }
    RemoveFileInfo();
    if (onSuccess) onSuccess();
}

// Both side files stay on disk. The request is released before onFailed runs, so the handler can
// start this object again.
void DownloadOne::OnDownloadFailed(int iStatusCode)
{
    lContinueStartSize = 0;
    engine::Debug::LogError(fmt::format("OnDownloadFailed iStatusCode = {}  m_downloadUrl = {}", iStatusCode, m_downloadUrl));
    ResetHttpRequest();
    isDone = true;
    if (onFailed) onFailed(iStatusCode);
}

// Only detaches and releases; it does not abort. Stop and FailRunning abort a running request
// before they get here.
void DownloadOne::ResetHttpRequest()
{
    if (!request) return;
    request->DetachCallbacks();
    request.reset();
}

void DownloadOne::ReadFileInfo()
{
    m_dicFileInfo.clear();
    if (!exists(m_strFileInfoPath)) return;
    for (const std::string& line : readLines(m_strFileInfoPath)) {
        // Splits at the first colon, so a value may contain more of them: ETag:"a:b" gives the key
        // ETag and the value "a:b" with its quotes. Lines without a colon are skipped.
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        m_dicFileInfo[line.substr(0, colon)] = line.substr(colon + 1);
    }
}

bool DownloadOne::WriteFileInfo(const std::string& etag, const std::string& last_modify, const std::string& contentLen)
{
    // Shares the flag with AppendFragments, since both side files lie in the same folder. If the
    // folder cannot be made, the stream test below catches it.
    m_bFolderReady = m_bFolderReady || makeParentFolders(m_strFileInfoPath);
    m_dicFileInfo = {{"ETag", etag}, {"Last-Modified", last_modify}, {"Content-Length", contentLen.empty() ? "0" : contentLen}};
    std::ofstream out(m_strFileInfoPath, std::ios::binary | std::ios::trunc);
    out << "ETag:" << etag << "\nLast-Modified:" << last_modify << "\nContent-Length:" << m_dicFileInfo["Content-Length"] << "\n";
    out.close();
    // Tested after close, so a failed open, write or final flush is all noticed here.
    if (!out) {
        engine::Debug::LogError("DownloadOne: cannot write " + m_strFileInfoPath);
        return false;
    }
    return true;
}

void DownloadOne::RemoveFileInfo() { removeFile(m_strFileInfoPath); }

// The result counts units of kFragmentSize, not bytes, and is capped at the largest int. A failed
// query returns -1 but leaves m_iDownTotalSize at 0.
int DownloadOne::CheckSingleFileSize(const std::string& strUrl)
{
    int64_t size = 0;
    const bool ok = GetRemoteResSizeByUrl(strUrl, size);
    m_iDownTotalSize = static_cast<int>(std::min<int64_t>(size, std::numeric_limits<int>::max()));
    return ok ? m_iDownTotalSize : -1;
}

bool DownloadOne::GetRemoteResSizeByUrl(const std::string& URL, int64_t& lSize)
{
    lSize = 0;
    int64_t bytes = -1;
    if (!net::QueryRemoteSize(URL, bytes)) return false;
    // Integer division rounds down, so a file smaller than one fragment gives 0 and still
    // succeeds.
    lSize = bytes / kFragmentSize;
    return true;
}

} // namespace Common::Util
