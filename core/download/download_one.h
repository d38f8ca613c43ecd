#pragma once
// One resumable download of a URL into a file. The body streams into P.tmp in 1 MiB fragments; P.bf
// keeps the server's validators ("ETag:", "Last-Modified:", "Content-Length:" lines) so that a later
// Start resumes with a range under "If-Range"; on success P.tmp becomes P. Callbacks run on the main
// thread. Made through std::make_shared (scripts and the batch share one download by reference).
//
// Beyond the plain protocol: the target's folders are created; a write error fails the download (-4);
// an answer whose length differs from what it announced, or whose range starts elsewhere than asked,
// is never moved into place; an empty body makes an empty file; an empty URL or target fails at once.
#include "core/download/file_list.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace net {
class HttpRequest;
class HttpResponse;
} // namespace net

namespace Common::Util {

// A file of a module's list: its name below the module folder, size in bytes and CRC text.
struct DownFileInfo {
    std::string strFileName;
    int iSize = 0;
    std::string strCrc;
};

class DownloadOne : public std::enable_shared_from_this<DownloadOne> {
public:
    using OnDownloadOneSuccess = std::function<void()>;
    using OnDownloadOneFailed = std::function<void(int iStatusCode)>;
    using OnDownloadOneProgress = std::function<void(float percent)>;

    static constexpr int64_t kFragmentSize = 1048576;

    DownloadOne() = default;
    // Ends a running request; nothing more is called back.
    ~DownloadOne();
    DownloadOne(const DownloadOne&) = delete;
    DownloadOne& operator=(const DownloadOne&) = delete;

    OnDownloadOneSuccess onSuccess;
    OnDownloadOneFailed onFailed;
    OnDownloadOneProgress onProgress;

    int64_t lDownloadSize = 0;       // bytes of the current answer received, as last reported
    int64_t lContinueStartSize = 0;  // whole MiB present when the request started
    int64_t lDownloadActiveTime = 0; // ticks (100 ns) of the last start or the last data received
    bool isDone = false;

    // Starts or resumes the download of url into filepath.
    void Start(const std::string& url, const std::string& filepath);
    // Aborts a running request and drops it; nothing more is called back.
    void Stop();
    // The remote size in MiB, or -1 when it cannot be had.
    int CheckSingleFileSize(const std::string& strUrl);
    // The remote size in MiB of an http, https or ftp URL (truncated); false when it cannot be had.
    static bool GetRemoteResSizeByUrl(const std::string& URL, int64_t& lSize);
    void DebugLog() {}

    // The clock of lDownloadActiveTime: a monotonic time in ticks of 100 ns.
    static int64_t NowTicks();
    // A Content-Range value "bytes first-last/total" (total -1 for "*"); false when it is not one.
    static bool ParseContentRange(std::string_view value, int64_t& first, int64_t& total);

    const std::string& url() const { return m_downloadUrl; }
    const std::string& filePath() const { return m_strFilePath; }
    bool running() const;

protected:
    void Restart();
    void OnDownloadSuccess();
    void OnDownloadFailed(int iStatusCode);
    void ResetHttpRequest();
    void ReadFileInfo();
    // False (logged) when the file cannot be written.
    bool WriteFileInfo(const std::string& etag, const std::string& last_modify, const std::string& contentLen);
    void RemoveFileInfo();

    std::string m_downloadUrl;
    std::string m_strFilePath;
    std::string m_strFileTmpPath;
    std::string m_strFileInfoPath;
    std::map<std::string, std::string> m_dicFileInfo;

private:
    void OnRequestFinished(net::HttpRequest* req, net::HttpResponse* resp);
    void OnRequestProgress(int64_t downloaded, int64_t total);
    // The first answer of a request: validators, the length to expect. False when it was handled here.
    bool CheckAnswer(net::HttpResponse& resp);
    bool AppendFragments(const std::vector<std::vector<uint8_t>>& fragments);
    // Fails a request that is still running (it is aborted first).
    void FailRunning(int code);

    int m_iDownTotalSize = 0;
    std::shared_ptr<net::HttpRequest> request;
    bool m_bChecked = false;       // the first answer has been looked at
    int64_t m_lRangeFrom = -1;     // the offset asked for, -1 without a range
    int64_t m_lExpectedSize = -1;  // the whole file's length as the answer announced it
    bool m_bFolderReady = false;
    int64_t m_lProgressBytes = 0;  // bytes of the current answer at the last progress report
};

} // namespace Common::Util
