#pragma once
// The HTTP-DNS lookup of the web-service host: its settings, the DES-ECB/PKCS#7 ciphers of the query
// and the answer, and the split of an answer into addresses.
#include <string>
#include <vector>

namespace VelmoCommon {

struct HttpDnsSettings {
    // Setting keys; their values are never written to a log.
    static constexpr const char* kResolverKey = "web.httpDnsResolver";
    static constexpr const char* kDesKeyKey = "web.httpDnsKey";
    static constexpr const char* kAccountIdKey = "web.httpDnsAccountId";
    static constexpr const char* kDefaultResolver = "http://httpdns.invalid";
    static constexpr const char* kDefaultDesKey = "Vm7dHq2K";
    static constexpr const char* kDefaultAccountId = "10271";

    std::string resolver;  // an http:// endpoint; the query is resolver + "/d?dn=..."
    std::string desKey;    // 8 ASCII characters
    std::string accountId; // 5 decimal digits

    // The current settings, each with its default.
    static HttpDnsSettings Load();
    // The lookup address of an enciphered host name.
    std::string QueryUrl(const std::string& encipheredHost) const;
};

namespace HttpDns {

// DES in ECB mode with PKCS#7 padding under the key's bytes (8 of them). Raise std::runtime_error.
std::string EncryptToHex(const std::string& key, const std::string& text); // lowercase hex
std::string DecryptHex(const std::string& hex, const std::string& key);    // any case of hex digits

// The addresses of a deciphered answer: the pieces between ";" longer than 8 characters that are IPv4
// or IPv6 literals, in order. `skipped` gets the long pieces that are not addresses.
std::vector<std::string> SplitAnswer(const std::string& text, std::vector<std::string>* skipped = nullptr);

bool IsIpLiteral(const std::string& text);

} // namespace HttpDns
} // namespace VelmoCommon
