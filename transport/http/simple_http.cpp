#include "transport/http/simple_http.h"

#include "transport/http/url_util.h"
#include "transport/http/worker_pool.h"

#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/sys/paths.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace VelmoCommon {
namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// One line from `pos`: up to "\n" (a "\r" before it dropped); pos moves past the line break.
std::string_view nextLine(std::string_view text, size_t& pos)
{
    const size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// The chunked body after the head: size lines of 1 to 15 hex digits, each followed by that many
// bytes; a size of 0 goes on to the next line, any other line ends the body.
Bytes decodeChunked(std::string_view text)
{
    Bytes body;
    size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view line = nextLine(text, pos);
        if (line.empty() || line.size() > 15 || !std::all_of(line.begin(), line.end(), isHex)) break;
        const uint64_t size = std::stoull(std::string(line), nullptr, 16);
        if (size > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            engine::Debug::Log("ParseResponseHeader:chunk size " + std::string(line) + " is out of range");
            continue;
        }
        if (size == 0) continue;
        if (text.size() - pos < size)
            throw std::runtime_error("the chunked answer ended inside a chunk of " + std::to_string(size) + " bytes");
        body.insert(body.end(), text.begin() + static_cast<std::ptrdiff_t>(pos),
                    text.begin() + static_cast<std::ptrdiff_t>(pos + size));
        pos += static_cast<size_t>(size);
        if (text.compare(pos, 2, "\r\n") == 0) pos += 2;
        else if (text.compare(pos, 1, "\n") == 0) pos += 1;
    }
    return body;
}

// The address a Location header points to, seen from `current`.
std::string redirectAddress(const std::string& current, const std::string& location)
{
    if (location.starts_with("http://") || location.starts_with("https://")) return location;
    std::string_view rest = current;
    std::string scheme;
    if (rest.starts_with("https://")) scheme = "https://";
    else if (rest.starts_with("http://")) scheme = "http://";
    rest.remove_prefix(scheme.size());
    const size_t slash = rest.find('/');
    const std::string authority(rest.substr(0, slash));
    if (location.starts_with("//")) return (scheme.empty() ? "http:" : scheme.substr(0, scheme.size() - 2)) + location;
    if (location.starts_with("/")) return scheme + authority + location;
    std::string path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    path.erase(std::min(path.find('?'), path.size()));
    path.erase(path.rfind('/') + 1);
    return scheme + authority + path + location;
}

} // namespace

bool HeaderNameLess::operator()(std::string_view a, std::string_view b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lower(x) < lower(y); });
}

CSimpleHttp::CSimpleHttp()
    : m_maxHeaderBytes(static_cast<size_t>(std::max(1, engine::Settings::GetInt(kMaxHeaderSetting, kDefaultMaxHeaderBytes))))
    , m_maxBodyBytes(static_cast<size_t>(std::max(0, engine::Settings::GetInt(kMaxBodySetting, kDefaultMaxBodyBytes))))
    , m_maxRedirects(std::max(0, engine::Settings::GetInt(kMaxRedirectsSetting, kDefaultMaxRedirects)))
{
}

std::string CSimpleHttp::shown(const std::string& url) const { return UrlUtil::WithoutQuery(ShownAddress ? *ShownAddress : url); }

std::string CSimpleHttp::BuildRequest(const std::string& url, std::string& host, int& port)
{
    std::string pathAndQuery;
    try {
        UrlUtil::ParseUrl(url, host, port, pathAndQuery);
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(std::string(e.what()) + ": " + shown(url));
    }
    // A line break or other control character would change the request's lines.
    if (sys::HasControlCharacter(url) || (Host && sys::HasControlCharacter(*Host)))
        throw std::runtime_error("the address holds a control character: " + sys::Printable(shown(url)));
    if (!Host) Host = host;

    std::string target = pathAndQuery;
    const bool post = Connection == ConnectionType::POST;
    if (post) {
        // The query becomes the body; an address without one keeps its path and sends no body.
        const size_t q = pathAndQuery.find('?');
        PostData = q == std::string::npos ? std::string() : pathAndQuery.substr(q + 1);
        target = pathAndQuery.substr(0, q);
    }

    std::string text;
    text.reserve(256 + target.size() + PostData.size());
    text += post ? "POST " : "GET ";
    text += target;
    text += " HTTP/1.1\r\n";
    text += "Accept: */*\r\n";
    text += "Accept-Language: zh-cn\r\n";
    text += "User-Agent: ";
    text += kUserAgent;
    text += "\r\n";
    text += "Host: " + *Host + "\r\n";
    if (post && !PostData.empty()) {
        text += "Content-Length: " + std::to_string(PostData.size()) + "\r\n";
        text += "Content-Type: application/x-www-form-urlencoded\r\n";
    }
    text += "Connection: close\r\n";
    text += "\r\n";
    if (post && !PostData.empty()) text += PostData + "\r\n\r\n";
    return text;
}

void CSimpleHttp::ParseResponse(const Bytes& answer, int& status, HeaderMap& headers, std::optional<Bytes>& body)
{
    const std::string_view all = AsText(answer);
    status = 0;
    headers.clear();
    body.reset();

    const size_t headEnd = all.find("\r\n\r\n");
    const std::string head = DecodeUtf8(answer.data(), headEnd == std::string_view::npos ? answer.size() : headEnd);
    size_t pos = 0;
    const std::string_view firstLine = nextLine(head, pos);
    for (size_t i = 0; i + 2 < firstLine.size(); ++i) {
        if (isDigit(firstLine[i]) && isDigit(firstLine[i + 1]) && isDigit(firstLine[i + 2])) {
            status = (firstLine[i] - '0') * 100 + (firstLine[i + 1] - '0') * 10 + (firstLine[i + 2] - '0');
            break;
        }
    }
    while (pos < head.size()) {
        const std::string_view line = nextLine(head, pos);
        if (line.empty()) break;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string name(trim(line.substr(0, colon)));
        const std::string value(trim(line.substr(colon + 1)));
        auto [it, added] = headers.emplace(name, value);
        if (!added) it->second += "," + value;
    }
    if (headEnd == std::string_view::npos) return;

    const size_t bodyStart = headEnd + 4;
    const std::string_view rest = all.substr(bodyStart);
    if (auto cl = headers.find("Content-Length"); cl != headers.end()) {
        const std::string_view digits = trim(cl->second);
        if (digits.empty() || digits.size() > 18 || !std::all_of(digits.begin(), digits.end(), isDigit))
            throw std::runtime_error("the answer has a bad Content-Length");
        const uint64_t length = std::stoull(std::string(digits));
        if (rest.size() < length)
            throw std::runtime_error("the answer ended after " + std::to_string(rest.size()) + " of its " +
                                     std::to_string(length) + " body bytes");
        body = Bytes(answer.begin() + static_cast<std::ptrdiff_t>(bodyStart),
                     answer.begin() + static_cast<std::ptrdiff_t>(bodyStart + length));
        return;
    }
    auto te = headers.find("Transfer-Encoding");
    if (te != headers.end() && equalsNoCase(trim(te->second), "chunked")) {
        body = decodeChunked(rest);
        return;
    }
    body = Bytes(answer.begin() + static_cast<std::ptrdiff_t>(bodyStart), answer.end());
    headers["Content-Length"] = std::to_string(rest.size());
}

void CSimpleHttp::setClient(const std::shared_ptr<TcpClient>& client)
{
    std::lock_guard lock(m_clientMutex);
    m_sTcpClient = client;
    if (m_bCancelAsync.load(std::memory_order_acquire)) client->Close();
}

void CSimpleHttp::closeClient()
{
    std::shared_ptr<TcpClient> client;
    {
        std::lock_guard lock(m_clientMutex);
        client = std::move(m_sTcpClient);
    }
    if (client) client->Close();
}

void CSimpleHttp::CancelRequest()
{
    m_bCancelAsync.store(true, std::memory_order_release);
    std::lock_guard lock(m_clientMutex);
    if (m_sTcpClient) m_sTcpClient->Close();
}

std::optional<Bytes> CSimpleHttp::SyncVisit(const std::string& firstUrl)
{
    static const char* const kCancelled = "user cancelled http request.";
    std::string url = firstUrl;
    int redirects = 0;
    try {
        if (cancelled()) throw std::runtime_error(kCancelled);
        m_bIsDone.store(false, std::memory_order_relaxed);
        m_strError.clear();
        m_sBytes.reset();
        for (;;) {
            std::string host;
            int port = 80;
            const std::string request = BuildRequest(url, host, port);
            engine::Debug::Log("host:" + host + " port:" + std::to_string(port) + " DplusIP:" + DplusIP);

            auto client = CAsyncTcpClient::Connect(DplusIP.empty() ? host : DplusIP, port, m_iConnectTimeOut * 1000,
                                                   [this](const std::shared_ptr<TcpClient>& c) { setClient(c); });
            client->SendAll(request);
            const Bytes answer = ReadAnswer(*client);
            closeClient();
            if (cancelled()) throw std::runtime_error(kCancelled);
            if (answer.empty()) throw std::runtime_error("the server closed the connection without an answer");

            ParseResponse(answer, m_iStatusCode, m_responseHeaders, m_sBytes);

            auto location = m_responseHeaders.find("Location");
            if (m_iStatusCode == 302 && location != m_responseHeaders.end() && !location->second.empty()) {
                if (redirects++ >= m_maxRedirects)
                    throw std::runtime_error("Redirect limit exceeded (" + std::to_string(m_maxRedirects) + ") url:" + shown(firstUrl));
                const std::string next = redirectAddress(url, location->second);
                // The resolved address belongs to the first host; another host is looked up by name.
                if (!equalsNoCase(UrlUtil::HostOf(next), host)) DplusIP.clear();
                Host.reset();
                url = next;
                if (cancelled()) throw std::runtime_error(kCancelled);
                continue;
            }
            if (m_iStatusCode >= 200 && m_iStatusCode <= 299) {
                finish();
                return m_sBytes;
            }
            throw std::runtime_error("Error StatusCode " + std::to_string(m_iStatusCode) + "url:" + shown(url));
        }
    } catch (const std::exception& e) {
        closeClient();
        m_strError = std::string("Exception: ") + (cancelled() ? kCancelled : e.what());
        finish();
        return m_sBytes;
    }
}

Bytes CSimpleHttp::ReadAnswer(TcpClient& client)
{
    Bytes answer;
    size_t headEnd = std::string_view::npos; // the offset of the empty line ending the head
    size_t searched = 0;
    uint8_t piece[kReadPiece];
    for (;;) {
        const size_t n = client.Receive(piece, sizeof piece);
        if (n == 0) return answer;
        answer.insert(answer.end(), piece, piece + n);
        if (headEnd == std::string_view::npos) {
            headEnd = AsText(answer).find("\r\n\r\n", searched);
            searched = answer.size() < 3 ? 0 : answer.size() - 3;
            if (headEnd == std::string_view::npos) {
                if (answer.size() > m_maxHeaderBytes)
                    throw std::runtime_error("the answer's head is longer than " + std::to_string(m_maxHeaderBytes) + " bytes");
                continue;
            }
            if (headEnd > m_maxHeaderBytes)
                throw std::runtime_error("the answer's head is longer than " + std::to_string(m_maxHeaderBytes) + " bytes");
        }
        if (answer.size() - (headEnd + 4) > m_maxBodyBytes)
            throw std::runtime_error("the answer's body is longer than " + std::to_string(m_maxBodyBytes) + " bytes");
    }
}

void CSimpleHttp::AsyncVisit(const std::string& url)
{
    std::weak_ptr<CSimpleHttp> weak = weak_from_this();
    std::shared_ptr<CSimpleHttp> self = shared_from_this();
    HttpWorkerPool::Instance().Run([self, url] { self->SyncVisit(url); },
                                   [weak] {
                                       if (auto attempt = weak.lock()) attempt->CancelRequest();
                                   });
}

std::optional<std::string> CSimpleHttp::text() const
{
    if (!m_sBytes) return std::nullopt;
    engine::Debug::Log("byte len:" + std::to_string(m_sBytes->size()));
    return DecodeUtf8(m_sBytes->data(), m_sBytes->size());
}

} // namespace VelmoCommon
