#pragma once
// The web-service layer: the one component ("[QVHttpLogicLayer]", kept across scene loads) through which
// the start-up screens and the scripts use the web service. When it starts it reads the application
// settings (HttpAppInfo) and the logo settings and creates its HTTP dispatcher ("lobby_http"); it sends
// records and bytes to an address, and once per frame drains the dispatcher's answers into a zero-filled
// shared buffer of their size class and its failures, offering each to the listeners in ascending
// priority until one handles it. It also sends the tracking report (message 12292) once per preference
// key and offers two signing digests.
//
// Main thread only. Handlers may bind, unbind and clean listeners and send while the drain runs: it walks
// a snapshot of the listeners and skips those removed meanwhile.
#include "core/util/listener_list.h"
#include "shell/web/http_app_info.h"
#include "shell/web/qv_http_listener.h"
#include "transport/http/http_dispatcher.h"

#include "platform/engine/behaviour.h"
#include "platform/engine/object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace GameBase::QVHttpMsg {

class QVHttpLogicLayer : public engine::ScriptBehaviour {
public:
    using ListenerPtr = std::shared_ptr<IQVHttpListener>;

    static constexpr const char* kObjectName = "[QVHttpLogicLayer]";
    static inline const std::string TAG = "QVHttpLogicLayer";
    static constexpr const char* kDispatcherKey = "lobby_http";
    // Answer buffers by size class; a longer answer is dropped.
    static constexpr int kBuffSize0 = 1024;
    static constexpr int kBuffSize1 = 2048;
    static constexpr int kBuffSize2 = 4096;
    static constexpr int kBuffSize3 = 10240;
    // The signing salts shared with the servers (18 and 24 characters); never logged.
    static constexpr const char* kMd5SaltSetting = "web.msgMd5Salt";
    static constexpr const char* kMd5Salt2Setting = "web.msgMd5Salt2";
    // The text a listener's error handler gets for a request that could not be queued.
    static constexpr const char* kNotSentText = "request not sent";

    static inline engine::Ref<QVHttpLogicLayer> g_QVHttpLogicLayer;
    static inline bool m_bStartUpOk = false;
    static inline bool g_bHasDestroy = false;

    std::shared_ptr<HttpAppInfo> m_AppInfo = std::make_shared<HttpAppInfo>();
    engine::Ref<VelmoCommon::HttpDispatcher> m_httpDispatcher;
    std::string m_strUrlLast;
    Common::Util::ListenerList<ListenerPtr> m_listQVHttpListener; // ascending priority
    Bytes m_byteBuff0 = Bytes(kBuffSize0);
    Bytes m_byteBuff1 = Bytes(kBuffSize1);
    Bytes m_byteBuff2 = Bytes(kBuffSize2);
    Bytes m_byteBuff3 = Bytes(kBuffSize3);

    // Creates "[QVHttpLogicLayer]" with the layer, kept across scene loads, unless the layer exists.
    static void Init();
    static QVHttpLogicLayer* GetInstance() { return g_QVHttpLogicLayer.get(); }
    // Removes every listener of the layer (the script listeners' registry stays).
    static void CleanAll();
    bool HasInit() const { return m_bStartUpOk; }

    // Takes the agent id from the platform bridge (when not 0) and sends the APP_LAUNCH tracking event.
    void SetAgentID();

    // Removes the listener when present, appends it, and sorts by ascending priority (stable).
    void RegistListener(const ListenerPtr& listener);
    void RemoveListener(const ListenerPtr& listener);
    void RemoveAllListener();

    // Hands the address to the dispatcher (as main and backup address) when it differs from the last one,
    // then queues the record (or bytes, changed in place by the signing) as a POST or GET request. A request
    // that cannot be queued reaches the listeners' error handlers in the next frame as kNotSentText.
    void SendMsg(const std::string& strUrl, const VelmoCommon::RecordRef& obj, int iType, bool bHttPost, bool bNeedRetry);
    void SendMsgByte(const std::string& strUrl, Bytes& byteMsg, int iType, bool bHttPost, bool bNeedRetry);

    // The MD5 text digest of strSrc followed by the 18- or 24-character signing salt.
    static std::string MsgMD5Aec(const std::string& strSrc);
    static std::string MsgMD5Aec2(const std::string& strSrc);

    // The tracking report (message 12292): with iSendLimit above 0 it goes out once per preference key
    // "app_track_type_<type>_<value>[_<user>]" for the life of the installation. Before the layer exists and
    // has started it logs and does nothing (the key stays unused).
    static void SendNewPlayerTrackMsg(int iType, int iValue, int iUserID, const std::string& strLog, int iSendLimit);
    // The report's bytes: the 112-byte record, then for a log text its UTF-8 bytes in max(59, length)
    // bytes and zeros up to iLogLen (that rounded up to a multiple of 4).
    static Bytes TrackMessage(VelmoCommon::RecordRef record, const std::string& strLog);
    static int TrackLogLength(const std::string& strLog);

    // The shared buffer of the answer's size class holding the answer, zeros after it; null above
    // kBuffSize3. Only the bytes an earlier answer left behind are cleared.
    const Bytes* FillBuffer(const Bytes& answer);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void ResetForTests();

private:
    // Reads "agent.txt", "StartUp/net", "copyright.txt", "logo.txt" and the logo images, creates the
    // dispatcher and sets m_bStartUpOk. Stops (logged) when the application version is not an integer.
    void LoadSettings();
    void ReadAgentSettings(const std::string& agentPath);
    void ReadNetSettings(const std::string& agentPath);
    void CreateDispatcher();
    // Hands the address to the dispatcher when it differs from the last one.
    void HandAddress(VelmoCommon::HttpDispatcher& dispatcher, const std::string& strUrl);
    // Logs a request that was not queued and reports it to the error handlers in the next frame.
    void NotSent(const char* operation, int iType, size_t length);
    void DeliverMsg(int iMsgType, const Bytes& msg);
    void HandleStatus(const VelmoCommon::SocketStatusInfo& status);
    void ReportError(int iMsgType, const std::string& strError);

    // How far each buffer holds bytes of an earlier answer (zeros beyond).
    size_t m_buffUsed[4] = {};
    // Requests that could not be queued, reported in the next frame.
    std::vector<std::pair<int, std::string>> m_pendingErrors;
};

} // namespace GameBase::QVHttpMsg
