#include "platform/android/device_settings.h"

#include "platform/engine/log.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <limits>

namespace android {
namespace {

using nlohmann::json;

struct Failure {
    std::string message;
};

const char* kindOf(const json& v)
{
    if (v.is_string()) return "a text";
    if (v.is_boolean()) return "true/false";
    if (v.is_number()) return "a number";
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    return "null";
}

void read(const json& v, const std::string& key, std::string& out)
{
    if (!v.is_string()) throw Failure{"\"" + key + "\" must be a text, found " + kindOf(v)};
    out = v.get<std::string>();
}

void read(const json& v, const std::string& key, bool& out)
{
    if (!v.is_boolean()) throw Failure{"\"" + key + "\" must be true or false, found " + kindOf(v)};
    out = v.get<bool>();
}

void read(const json& v, const std::string& key, int32_t& out)
{
    const bool integral = v.is_number_integer() || v.is_number_unsigned();
    if (!integral) throw Failure{"\"" + key + "\" must be a whole number, found " + kindOf(v)};
    if (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())
                               : (v.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                  v.get<int64_t>() > std::numeric_limits<int32_t>::max()))
        throw Failure{"\"" + key + "\" is out of the 32-bit integer range"};
    out = static_cast<int32_t>(v.get<int64_t>());
}

void read(const json& v, const std::string& key, std::vector<std::string>& out)
{
    if (!v.is_array()) throw Failure{"\"" + key + "\" must be a list of texts, found " + kindOf(v)};
    std::vector<std::string> items;
    for (const auto& item : v) {
        if (!item.is_string()) throw Failure{"\"" + key + "\" must hold texts only, found " + kindOf(item)};
        items.push_back(item.get<std::string>());
    }
    out = std::move(items);
}

using Reader = std::function<void(const json&, const std::string&)>;

template <class T>
Reader field(T& target)
{
    return [&target](const json& v, const std::string& key) { read(v, key, target); };
}

void readObject(const json& v, const std::string& path, const std::vector<std::pair<std::string, Reader>>& fields)
{
    if (!v.is_object()) throw Failure{"\"" + path + "\" must be an object, found " + kindOf(v)};
    for (const auto& [key, value] : v.items()) {
        const std::string name = path.empty() ? key : path + "." + key;
        bool known = false;
        for (const auto& [fieldKey, reader] : fields) {
            if (fieldKey != key) continue;
            reader(value, name);
            known = true;
            break;
        }
        if (!known) engine::Debug::LogWarning("Device settings: unknown key \"" + name + "\" ignored");
    }
}

void parse(const json& doc, DeviceSettings& s)
{
    if (!doc.is_object()) throw Failure{std::string("the document must be an object, found ") + kindOf(doc)};
    auto permissions = [&s](const json& v, const std::string& key) {
        readObject(v, key,
                   {{"granted", field(s.permissions.granted)},
                    {"refusedCode", field(s.permissions.refusedCode)},
                    {"refusedText", field(s.permissions.refusedText)}});
    };
    auto sdk = [&s](const json& v, const std::string& key) {
        readObject(v, key,
                   {{"sdkLogin", field(s.sdk.sdkLogin)},
                    {"sdkPay", field(s.sdk.sdkPay)},
                    {"sdkCommand", field(s.sdk.sdkCommand)},
                    {"sdkRealName", field(s.sdk.sdkRealName)},
                    {"SdkZFBRealName", field(s.sdk.SdkZFBRealName)},
                    {"closeGooglePay", field(s.sdk.closeGooglePay)}});
    };
    readObject(doc, "",
               {{"appVersion", field(s.appVersion)},
                {"packageName", field(s.packageName)},
                {"appName", field(s.appName)},
                {"osVersion", field(s.osVersion)},
                {"deviceUserName", field(s.deviceUserName)},
                {"networkOperator", field(s.networkOperator)},
                {"netStatusName", field(s.netStatusName)},
                {"macAddress", field(s.macAddress)},
                {"imsi", field(s.imsi)},
                {"phoneNumber", field(s.phoneNumber)},
                {"cmdline", field(s.cmdline)},
                {"oaid", field(s.oaid)},
                {"deviceMessage", field(s.deviceMessage)},
                {"sdCardExists", field(s.sdCardExists)},
                {"sdCardPath", field(s.sdCardPath)},
                {"osInitFinished", field(s.osInitFinished)},
                {"canSendSms", field(s.canSendSms)},
                {"isNotch", field(s.isNotch)},
                {"notSafeArea", field(s.notSafeArea)},
                {"agentId", field(s.agentId)},
                {"companyId", field(s.companyId)},
                {"apkDownloadUrl", field(s.apkDownloadUrl)},
                {"permissions", permissions},
                {"sendAuthorityCallback", field(s.sendAuthorityCallback)},
                {"webViewAutoClose", field(s.webViewAutoClose)},
                {"sdk", sdk}});
}

} // namespace

bool ParseDeviceSettings(std::string_view text, DeviceSettings& out, std::string& error)
{
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        error = std::string("not valid JSON: ") + e.what();
        return false;
    }
    DeviceSettings settings = out;
    try {
        parse(doc, settings);
    } catch (const Failure& f) {
        error = f.message;
        return false;
    }
    out = std::move(settings);
    return true;
}

std::string DeviceSettingsToJson(const DeviceSettings& s)
{
    nlohmann::ordered_json doc = {
        {"appVersion", s.appVersion},
        {"packageName", s.packageName},
        {"appName", s.appName},
        {"osVersion", s.osVersion},
        {"deviceUserName", s.deviceUserName},
        {"networkOperator", s.networkOperator},
        {"netStatusName", s.netStatusName},
        {"macAddress", s.macAddress},
        {"imsi", s.imsi},
        {"phoneNumber", s.phoneNumber},
        {"cmdline", s.cmdline},
        {"oaid", s.oaid},
        {"deviceMessage", s.deviceMessage},
        {"sdCardExists", s.sdCardExists},
        {"sdCardPath", s.sdCardPath},
        {"osInitFinished", s.osInitFinished},
        {"canSendSms", s.canSendSms},
        {"isNotch", s.isNotch},
        {"notSafeArea", s.notSafeArea},
        {"agentId", s.agentId},
        {"companyId", s.companyId},
        {"apkDownloadUrl", s.apkDownloadUrl},
        {"permissions",
         {{"granted", s.permissions.granted},
          {"refusedCode", s.permissions.refusedCode},
          {"refusedText", s.permissions.refusedText}}},
        {"sendAuthorityCallback", s.sendAuthorityCallback},
        {"webViewAutoClose", s.webViewAutoClose},
        {"sdk",
         {{"sdkLogin", s.sdk.sdkLogin},
          {"sdkPay", s.sdk.sdkPay},
          {"sdkCommand", s.sdk.sdkCommand},
          {"sdkRealName", s.sdk.sdkRealName},
          {"SdkZFBRealName", s.sdk.SdkZFBRealName},
          {"closeGooglePay", s.sdk.closeGooglePay}}},
    };
    return doc.dump(2);
}

} // namespace android
