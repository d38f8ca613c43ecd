/*
 * Checks the scheme, sends one request without a body through libcurl and turns the outcome into a
 * size or a reason. Each call makes and frees its own curl handle, so calls share nothing here but
 * the one-time libcurl set-up. For HTTP, countHead adds up the answer head in a HeadCount on the
 * caller's stack and can break off the transfer; QueryRemoteSize looks at that record before it
 * looks at the curl code.
 */
#include "platform/net/remote_size.h"

#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <mutex>

namespace net {
namespace {

// Typed long because curl_easy_setopt is variadic and reads this option as a long.
constexpr long kMaxRedirects = 4;
constexpr size_t kMaxHeadBytes = 4 * 1024;

struct HeadCount {
    size_t bytes = 0;
    bool tooLarge = false;
};

size_t countHead(char* data, size_t size, size_t count, void* user)
{
    auto* head = static_cast<HeadCount*>(user);
    const size_t length = size * count;
    // Each answer of a redirect chain has its own limit.
    if (length >= 5 && std::string_view(data, 5) == "HTTP/") head->bytes = 0;
    head->bytes += length;
    if (head->bytes > kMaxHeadBytes) {
        head->tooLarge = true;
        // A return value other than length makes libcurl stop the transfer with a write error. A
        // head of 4096 bytes still passes, 4097 ends here.
        return 0;
    }
    return length;
}

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

} // namespace

bool QueryRemoteSize(const std::string& url, int64_t& bytes, std::string* error)
{
    bytes = -1;
    const auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    const std::string scheme = SchemeOf(url);
    const bool ftp = scheme == "ftp";
    if (!ftp && scheme != "http" && scheme != "https") return fail("Unsupported protocol: " + scheme);

    static std::once_flag init;
    // Threads may arrive here together, and the global set-up has to be finished before a handle
    // is made.
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* e = curl_easy_init();
    if (!e) return fail("Request failed: out of memory");
    HeadCount head;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, 30000L);
    curl_easy_setopt(e, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, ftp ? &discard : &countHead);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &head);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &discard);
    const CURLcode code = curl_easy_perform(e);
    long status = 0;
    curl_off_t length = -1;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(e, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_easy_cleanup(e);

    // Comes before the curl code, which would report an oversized head as a mere write error.
    if (head.tooLarge) return fail("Response head too large");
    if (code != CURLE_OK) return fail(curl_easy_strerror(code));
    // The response code of an FTP transfer is no HTTP status, so here a known length decides.
    if (ftp) {
        if (length < 0) return fail("No size");
    } else if (status < 200 || status > 299) {
        return fail("HTTP status " + std::to_string(status));
    }
    bytes = length;
    return true;
}

} // namespace net
