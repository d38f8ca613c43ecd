#include "transport/http/url_util.h"

#include <stdexcept>

namespace VelmoCommon {

void UrlUtil::ParseUrl(const std::string& url, std::string& host, int& port, std::string& pathAndQuery)
{
    std::string_view rest = url;
    if (rest.starts_with("https://")) rest.remove_prefix(8);
    else if (rest.starts_with("http://")) rest.remove_prefix(7);

    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        throw std::invalid_argument("the address has no path");
    const std::string_view hostPart = rest.substr(0, slash);

    const size_t colon = hostPart.find(':');
    int parsedPort = 80;
    if (colon != std::string_view::npos) {
        const std::string_view digits = hostPart.substr(colon + 1);
        bool ok = !digits.empty() && digits.size() <= 5;
        int value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') {
                ok = false;
                break;
            }
            value = value * 10 + (c - '0');
        }
        if (!ok || value > 65535) throw std::invalid_argument("the address has a bad port");
        parsedPort = value;
    }
    host = std::string(hostPart.substr(0, colon));
    port = parsedPort;
    pathAndQuery = std::string(rest.substr(slash));
}

std::string UrlUtil::HostOf(const std::string& url)
{
    try {
        std::string host, path;
        int port = 0;
        ParseUrl(url, host, port, path);
        return host;
    } catch (const std::invalid_argument&) {
        return {};
    }
}

std::string UrlUtil::WithoutQuery(std::string_view url) { return std::string(url.substr(0, url.find('?'))); }

} // namespace VelmoCommon
