#include "platform/engine/web_request.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {
namespace {

// "scheme" of "scheme://rest", lower-cased; empty when the text has no scheme (a plain path).
std::string schemeOf(const std::string& url, std::string& rest)
{
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    size_t i = 1;
    while (i < url.size()) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!(std::isalnum(c) || c == '+' || c == '-' || c == '.')) break;
        ++i;
    }
    if (url.compare(i, 3, "://") != 0) return {};
    std::string scheme = url.substr(0, i);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    rest = url.substr(i + 3);
    return scheme;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX escapes decoded; a '%' not followed by two hex digits stays as it is.
std::string percentDecode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// The local path of the part of a file URL after "file://": "/abs", "localhost/abs" or a bare path.
std::string filePathOf(const std::string& rest)
{
    std::string path = rest;
    if (path.rfind("localhost/", 0) == 0) path.erase(0, 9);
    return percentDecode(path);
}

} // namespace

WebRequest::WebRequest(std::string url)
    : m_url(std::move(url))
{
}

WebRequest::~WebRequest()
{
    if (m_worker.joinable()) m_worker.join();
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url)
{
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url)));
    WebRequest* raw = request.get();
    // The destructor joins the worker, so the request outlives it.
    request->m_worker = std::thread([raw] { raw->Perform(); });
    return request;
}

void WebRequest::WaitForCompletion()
{
    if (isDone()) return;
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [this] { return m_done.load(std::memory_order_acquire); });
}

void WebRequest::Perform()
{
    try {
        std::string rest;
        const std::string scheme = schemeOf(m_url, rest);
        if (scheme.empty())
            PerformFile(m_url);
        else if (scheme == "file")
            PerformFile(filePathOf(rest));
        else
            m_error = "Unsupported protocol: " + scheme;
    } catch (const std::exception& e) {
        m_bytes.clear();
        m_responseCode = 0;
        m_error = std::string("Request failed: ") + e.what();
    } catch (...) {
        m_bytes.clear();
        m_responseCode = 0;
        m_error = "Request failed";
    }
    Finish();
}

void WebRequest::PerformFile(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (path.empty() || !fs::exists(status)) {
        m_error = "Cannot connect to destination host (file not found: " + path + ")";
        return;
    }
    if (!fs::is_regular_file(status)) {
        m_error = "Cannot read " + path + ": not a file";
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_error = "Cannot read " + path;
        return;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        m_error = "Cannot read " + path;
        return;
    }
    m_bytes = std::move(data);
    m_responseCode = 200;
}

void WebRequest::Finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_done.store(true, std::memory_order_release);
    }
    m_cv.notify_all();
}

} // namespace engine
