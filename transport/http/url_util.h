#pragma once
// Splitting of web-service addresses.
#include <string>
#include <string_view>

namespace VelmoCommon {

class UrlUtil {
public:
    // Drops a leading "https://" or "http://"; host is the text before the first "/" up to a ":",
    // port the number after the ":" (80 without one, whatever the scheme), pathAndQuery the rest from
    // that "/" on. An address without a "/" after the host, or with a port that is not a number from
    // 0 to 65535, raises std::invalid_argument (its text does not hold the address: it can carry a
    // signed request).
    static void ParseUrl(const std::string& url, std::string& host, int& port, std::string& pathAndQuery);

    // The host of an address (ParseUrl's), or empty when the address cannot be split.
    static std::string HostOf(const std::string& url);

    // The address up to, not including, its first "?". Logs and error texts show the address a caller
    // gave this way (never a visited address, whose path can end in the signed request).
    static std::string WithoutQuery(std::string_view url);
};

} // namespace VelmoCommon
