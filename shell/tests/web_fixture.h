#pragma once
// Shared set-up of the web-service tests: a clean engine with a simulated device, start-up files in the
// packaged root and the built-in "StartUp/net", the layer started, a loopback web-service server, and a
// listener that records what it is offered.
#include "shell/web/logo_info.h"
#include "shell/web/qv_http_logic_layer.h"
#include "shell/web/qv_http_msg.h"
#include "tools/webservice/web_service_server.h"

#include "core/platform/platform_api.h"
#include "core/resources/asset_util_u5.h"
#include "core/util/language_manager.h"
#include "platform/android/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/testing/sandbox.h"
#include "transport/http/worker_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace webtest {

using namespace std::chrono_literals;
using GameBase::QVHttpMsg::IQVHttpListener;
using GameBase::QVHttpMsg::QVHttpLogicLayer;
using VelmoCommon::Bytes;

// What a listener was offered: "<name>:msg:<type>" or "<name>:error:<type>:<text>".
inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> j;
    return j;
}

class RecordingListener : public IQVHttpListener {
public:
    RecordingListener(std::string n, int priority, bool handles = false)
        : name(std::move(n)), m_priority(priority), handle(handles)
    {
    }
    bool HandleHttpError(int iMsgType, const std::string& strError) override
    {
        Journal().push_back(name + ":error:" + std::to_string(iMsgType) + ":" + strError);
        if (onOffer) onOffer();
        return handle;
    }
    bool HandleHttpMsg(int iMsgType, const Bytes& pMsg, int iLen) override
    {
        Journal().push_back(name + ":msg:" + std::to_string(iMsgType));
        lastMsg.assign(pMsg.begin(), pMsg.begin() + iLen);
        bufferSize = pMsg.size();
        tailZero = std::all_of(pMsg.begin() + iLen, pMsg.end(), [](uint8_t b) { return b == 0; });
        ++messages;
        if (onOffer) onOffer();
        return handle;
    }
    int GetHttpListenerPriority() override { return m_priority; }

    std::string name;
    int m_priority;
    bool handle;
    std::function<void()> onOffer;
    Bytes lastMsg;
    size_t bufferSize = 0;
    bool tailZero = true;
    int messages = 0;
};

class WebTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Journal().clear();
        Common::Util::PlatformAPI::ResetForTests();
        android::Device::Instance().ResetDefaults();
        Common::Util::AssetUtilU5::ResetForTests();
        Common::Util::LanguageManager::SetLanguage("zh-CN");
        QVHttpLogicLayer::ResetForTests();
        GameBase::LogoInfo::g_infoLogo = {};
        engine::Engine::SetFrameTime(0.02f);
    }
    void TearDown() override
    {
        if (QVHttpLogicLayer* layer = QVHttpLogicLayer::GetInstance()) engine::Object::DestroyImmediate(layer->gameObject());
        EXPECT_TRUE(VelmoCommon::HttpWorkerPool::Instance().WaitIdle(5s));
        QVHttpLogicLayer::ResetForTests();
        Common::Util::AssetUtilU5::ResetForTests();
        Common::Util::PlatformAPI::ResetForTests();
        android::Device::Instance().ResetDefaults();
        Common::Util::LanguageManager::SetLanguage("zh-CN");
        engine::Settings::Clear();
        Journal().clear();
    }

    void WriteStreaming(const std::string& name, const std::string& text)
    {
        engine::testing::WriteFile(sandbox.folder / "streaming" / name, text);
    }
    void WriteNet(const std::string& text)
    {
        engine::testing::WriteFile(sandbox.folder / "resources" / "StartUp" / "net.txt", text);
        Common::Util::AssetUtilU5::AddResourceDirKey("StartUp");
    }

    // Creates the layer and runs the frame in which it starts (and reads its settings).
    QVHttpLogicLayer* StartLayer()
    {
        QVHttpLogicLayer::Init();
        engine::Engine::Step();
        return QVHttpLogicLayer::GetInstance();
    }
    // The layer started with the address of `server` as its "http_url"; the HTTP-DNS lookup is off.
    QVHttpLogicLayer* StartLayerFor(const webservice::WebServiceServer& server)
    {
        WriteStreaming("agent.txt", "[agent_info]\ngame_id=260\nagent_id=7\n");
        WriteNet("[release]\nhttp_url=" + server.Url() + "\n");
        QVHttpLogicLayer* layer = StartLayer();
        if (layer && layer->m_httpDispatcher) layer->m_httpDispatcher->m_bUseDPlus = false;
        return layer;
    }

    std::shared_ptr<RecordingListener> Listen(std::string name, int priority, bool handles = false)
    {
        auto l = std::make_shared<RecordingListener>(std::move(name), priority, handles);
        QVHttpLogicLayer::GetInstance()->RegistListener(l);
        return l;
    }

    static bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            engine::Engine::Step();
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    static void StepFor(std::chrono::milliseconds real)
    {
        StepUntil([] { return false; }, real);
    }

    bool logged(const std::string& needle) const { return capture.logged(needle); }

    engine::testing::Sandbox sandbox{"web_service"};
    engine::testing::LogCapture capture;
};

} // namespace webtest
