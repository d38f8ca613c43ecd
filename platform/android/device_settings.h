#pragma once
// What the simulated device answers: read from "device.json" of the content folder.
#include <cstdint>
#include <string>
#include <vector>

namespace android {

struct PermissionSettings {
    std::vector<std::string> granted{"android.permission.WRITE_EXTERNAL_STORAGE", "android.permission.READ_PHONE_STATE"};
    int32_t refusedCode = -1;
    std::string refusedText;
};

struct SdkAnswers {
    std::string sdkLogin;
    std::string sdkPay;
    std::string sdkCommand;
    std::string sdkRealName;
    std::string SdkZFBRealName;
    std::string closeGooglePay;
};

struct DeviceSettings {
    std::string appVersion = "100";
    std::string packageName = "com.kelpfin.fishhost";
    std::string appName = "Kelpfin Fishing";
    std::string osVersion = "12";
    std::string deviceUserName = "KF-Phone";
    std::string networkOperator = "Simulated Carrier";
    std::string netStatusName = "WIFI";
    std::string macAddress = "02:00:00:4b:46:01";
    std::string imsi = "460001234567890";
    std::string phoneNumber;
    std::string cmdline;
    std::string oaid = "6f1c2a90-8d3e-4b7a-9e52-1c0d3f4a5b6c";
    std::string deviceMessage = "brand=Kelpfin;model=KF-Phone;sdk=31";
    bool sdCardExists = true;
    // "${data}" stands for the host's persistent data folder.
    std::string sdCardPath = "${data}/sdcard";
    bool osInitFinished = true;
    bool canSendSms = true;
    bool isNotch = false;
    int32_t notSafeArea = 0;
    int32_t agentId = 0;
    int32_t companyId = 1;
    std::string apkDownloadUrl;
    PermissionSettings permissions;
    // Whether RequestPermissions answers "nativeCallBackAuthorityPermission".
    bool sendAuthorityCallback = true;
    // Whether the simulated user closes every web view at once ("WebViewClose").
    bool webViewAutoClose = true;
    SdkAnswers sdk;
};

// Reads a settings document over `out`: keys it lacks keep the values of `out`, unknown keys are logged
// as warnings and ignored. Malformed JSON or a value of the wrong type fails with a message naming the
// problem, and `out` is left unchanged.
bool ParseDeviceSettings(std::string_view json, DeviceSettings& out, std::string& error);
// The settings as a complete document (every key).
std::string DeviceSettingsToJson(const DeviceSettings& settings);

} // namespace android
