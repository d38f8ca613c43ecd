#include "transport/http/http_dns.h"

#include "transport/bytes.h"

#include "platform/engine/settings.h"

#include <arpa/inet.h>
#include <nettle/des.h>

#include <stdexcept>

namespace VelmoCommon {

HttpDnsSettings HttpDnsSettings::Load()
{
    HttpDnsSettings s;
    s.resolver = engine::Settings::GetString(kResolverKey, kDefaultResolver);
    s.desKey = engine::Settings::GetString(kDesKeyKey, kDefaultDesKey);
    s.accountId = engine::Settings::GetString(kAccountIdKey, "");
    if (s.accountId.empty()) {
        // Also accepted as a JSON number.
        s.accountId = engine::Settings::Has(kAccountIdKey)
                          ? std::to_string(engine::Settings::GetInt(kAccountIdKey, std::stoi(kDefaultAccountId)))
                          : kDefaultAccountId;
    }
    while (!s.resolver.empty() && s.resolver.back() == '/') s.resolver.pop_back();
    return s;
}

std::string HttpDnsSettings::QueryUrl(const std::string& encipheredHost) const
{
    return resolver + "/d?dn=" + encipheredHost + "&id=" + accountId;
}

namespace HttpDns {
namespace {

des_ctx keySchedule(const std::string& key)
{
    if (key.size() != DES_KEY_SIZE) throw std::runtime_error("the key must be 8 bytes");
    des_ctx ctx;
    if (!des_set_key(&ctx, reinterpret_cast<const uint8_t*>(key.data())))
        throw std::runtime_error("the key is a weak DES key");
    return ctx;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string EncryptToHex(const std::string& key, const std::string& text)
{
    des_ctx ctx = keySchedule(key);
    Bytes data(text.begin(), text.end());
    const size_t pad = DES_BLOCK_SIZE - data.size() % DES_BLOCK_SIZE;
    data.insert(data.end(), pad, static_cast<uint8_t>(pad));
    Bytes out(data.size());
    des_encrypt(&ctx, data.size(), out.data(), data.data());
    static const char* const digits = "0123456789abcdef";
    std::string hex;
    hex.reserve(out.size() * 2);
    for (uint8_t b : out) {
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 0x0F]);
    }
    return hex;
}

std::string DecryptHex(const std::string& hex, const std::string& key)
{
    if (hex.size() % 2 != 0) throw std::runtime_error("the text has an odd number of hex digits");
    Bytes data(hex.size() / 2);
    for (size_t i = 0; i < data.size(); ++i) {
        const int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) throw std::runtime_error("the text is not hexadecimal");
        data[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    if (data.empty() || data.size() % DES_BLOCK_SIZE != 0)
        throw std::runtime_error("the data is not a whole number of DES blocks");
    des_ctx ctx = keySchedule(key);
    Bytes out(data.size());
    des_decrypt(&ctx, data.size(), out.data(), data.data());
    const uint8_t pad = out.back();
    if (pad < 1 || pad > DES_BLOCK_SIZE) throw std::runtime_error("the padding is invalid");
    for (size_t i = out.size() - pad; i < out.size(); ++i)
        if (out[i] != pad) throw std::runtime_error("the padding is invalid");
    return DecodeUtf8(out.data(), out.size() - pad);
}

bool IsIpLiteral(const std::string& text)
{
    in_addr v4;
    in6_addr v6;
    return ::inet_pton(AF_INET, text.c_str(), &v4) == 1 || ::inet_pton(AF_INET6, text.c_str(), &v6) == 1;
}

std::vector<std::string> SplitAnswer(const std::string& text, std::vector<std::string>* skipped)
{
    std::vector<std::string> addresses;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.size() <= 8) continue;
        if (IsIpLiteral(piece)) addresses.push_back(std::move(piece));
        else if (skipped) skipped->push_back(std::move(piece));
    }
    return addresses;
}

} // namespace HttpDns
} // namespace VelmoCommon
