// The web-service channel against a loopback server speaking the signed hex protocol: answers by size
// class, listener order and filtering, errors, the tracking report, the digests and what the log shows.
#include "web_fixture.h"

#include "core/util/ctools.h"
#include "platform/engine/prefs.h"
#include "transport/x_convert.h"

#include <atomic>
#include <cstring>

using namespace webtest;
using VelmoCommon::XConvert;
using webservice::Reply;
using webservice::Request;
using webservice::WebServiceServer;

namespace {

// A request whose answer is `length` bytes: the type, then the wanted length, then filler.
Bytes Ask(int type, int length, uint8_t fill = 0xAB)
{
    Bytes b(12, fill);
    for (int i = 0; i < 4; ++i) {
        b[static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(i < 2 ? type : 0) >> (8 * i));
        b[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(static_cast<uint32_t>(length) >> (8 * i));
    }
    return b;
}

int32_t IntAt(const Bytes& b, size_t at)
{
    int32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Answers an Ask (types 0x20 to 0x2F) with that many bytes of its filler (byte 8 of the request); anything
// else with a 4-byte result.
Reply Echo(const Request& r)
{
    if (r.msgType < 0x20 || r.msgType > 0x2F || r.message.size() < 12) return Reply::Answer(Bytes(4, 0));
    return Reply::Answer(Bytes(static_cast<size_t>(IntAt(r.message, 4)), r.message[8]));
}

class WebChannelTest : public WebTest {
protected:
    // Sends and steps until `listener` has seen `n` messages in all.
    bool SendAndWait(QVHttpLogicLayer* layer, RecordingListener& listener, Bytes msg, int n)
    {
        layer->SendMsgByte(server.Url(), msg, IntAt(msg, 0) & 0xFFFF, false, false);
        return StepUntil([&] { return listener.messages >= n; });
    }

    WebServiceServer server{Echo};
};

// A dispatcher that counts the addresses handed to it.
class CountingDispatcher : public VelmoCommon::HttpDispatcher {
public:
    bool Connect(const std::string& strUrl, const std::string& strBakUrl) override
    {
        urls.push_back(strUrl + "|" + strBakUrl);
        return HttpDispatcher::Connect(strUrl, strBakUrl);
    }
    std::vector<std::string> urls;
};

TEST_F(WebChannelTest, AnswersLandInZeroFilledBuffersOfTheirSizeClass)
{
    QVHttpLogicLayer* layer = StartLayerFor(server);
    ASSERT_TRUE(layer && layer->HasInit());
    auto l = Listen("a", 0);
    struct Case {
        int length;
        size_t buffer;
    };
    const Case cases[] = {{1, 1024}, {1024, 1024}, {1025, 2048}, {2048, 2048}, {4096, 4096}, {4097, 10240}, {10240, 10240}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        ASSERT_TRUE(SendAndWait(layer, *l, Ask(0x21, c.length), ++n));
        EXPECT_EQ(l->lastMsg, Bytes(static_cast<size_t>(c.length), 0xAB));
        EXPECT_EQ(l->bufferSize, c.buffer);
        EXPECT_TRUE(l->tailZero);
    }
    // A shorter answer after a longer one in the same class: the rest of the buffer is zero again.
    ASSERT_TRUE(SendAndWait(layer, *l, Ask(0x21, 2000, 0xFF), ++n));
    ASSERT_TRUE(SendAndWait(layer, *l, Ask(0x21, 1100, 0x11), ++n));
    EXPECT_TRUE(l->tailZero);
    EXPECT_EQ(l->bufferSize, 2048u);

    // Above 10240 bytes the answer is dropped.
    Bytes big = Ask(0x21, 10241);
    layer->SendMsgByte(server.Url(), big, 0x21, false, false);
    ASSERT_TRUE(StepUntil([&] { return logged("Error: QVHttpLogicLayer::HandleHttpMsg too iLen =10241"); }));
    StepFor(50ms);
    EXPECT_EQ(l->messages, n);
    EXPECT_TRUE(logged("=======HandleHttpMsg========iMsgType:21 Len:1100"));
    // Requests carried the game id and a good signature.
    EXPECT_EQ(server.Refused(), 0u);
    EXPECT_EQ(server.Requests().front().gameId, 260);
}

TEST_F(WebChannelTest, ListenersAreOfferedInAscendingPriorityUntilOneHandles)
{
    QVHttpLogicLayer* layer = StartLayerFor(server);
    auto five = Listen("five", 5);
    auto one = Listen("one", 1);
    auto three = Listen("three", 3);
    auto threeToo = Listen("three-b", 3); // equal priorities keep their registration order
    ASSERT_TRUE(SendAndWait(layer, *five, Ask(0x22, 4), 1));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"one:msg:34", "three:msg:34", "three-b:msg:34", "five:msg:34"}));

    Journal().clear();
    three->handle = true;
    ASSERT_TRUE(SendAndWait(layer, *three, Ask(0x22, 4), 2));
    StepFor(50ms);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"one:msg:34", "three:msg:34"}));

    // Registering again moves a listener to its place; a removed one is offered nothing.
    Journal().clear();
    three->handle = false;
    layer->RemoveListener(threeToo);
    one->m_priority = 9;
    layer->RegistListener(one);
    ASSERT_TRUE(SendAndWait(layer, *one, Ask(0x22, 4), 3));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"three:msg:34", "five:msg:34", "one:msg:34"}));

    // A handler may remove a later listener and add another: the later one is skipped, the new one waits.
    Journal().clear();
    auto late = std::make_shared<RecordingListener>("late", 0);
    three->onOffer = [&] {
        layer->RemoveListener(five);
        layer->RegistListener(late);
        three->onOffer = nullptr;
    };
    ASSERT_TRUE(SendAndWait(layer, *three, Ask(0x22, 4), 4));
    StepFor(50ms);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"three:msg:34", "one:msg:34"}));
    ASSERT_TRUE(SendAndWait(layer, *late, Ask(0x22, 4), 1));

    // CleanAll empties the list.
    QVHttpLogicLayer::CleanAll();
    Journal().clear();
    Bytes again = Ask(0x22, 4);
    layer->SendMsgByte(server.Url(), again, 0x22, false, false);
    ASSERT_TRUE(StepUntil([&] { return server.Requests().size() == 6; }));
    StepFor(100ms);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(WebChannelTest, FailuresReachTheErrorHandlersWithTheMessageType)
{
    QVHttpLogicLayer* layer = StartLayerFor(server);
    auto a = Listen("a", 1);
    auto b = Listen("b", 2);
    // Nothing listens on port 1: every attempt fails.
    Bytes msg = Ask(0x23, 4);
    layer->SendMsgByte("http://127.0.0.1:1/svc?data=", msg, 0x23, false, false);
    ASSERT_TRUE(StepUntil([&] { return !Journal().empty(); }, 10s));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a:error:35:连接失败 ", "b:error:35:连接失败 "}));
    EXPECT_TRUE(logged("Error: QVHttpRes error : reqType = 35 , info = 连接失败 "));

    // A request that cannot be queued (shorter than 4 bytes) is reported in the next frame.
    Journal().clear();
    a->handle = true;
    Bytes tiny{1, 2};
    layer->SendMsgByte(server.Url(), tiny, 0x24, false, false);
    EXPECT_TRUE(Journal().empty());
    engine::Engine::Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a:error:36:request not sent"}));
    // "socketLinkSuccess" and other statuses reach nobody.
    Journal().clear();
    layer->m_httpDispatcher->Connect(server.Url("/other"), server.Url("/other"));
    StepFor(100ms);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(WebChannelTest, TheAddressIsHandedToTheDispatcherOnlyWhenItChanges)
{
    QVHttpLogicLayer* layer = StartLayerFor(server);
    engine::Object::DestroyImmediate(layer->m_httpDispatcher.get());
    auto* counting = layer->gameObject()->AddComponent<CountingDispatcher>();
    counting->Init("lobby_http", std::make_unique<VelmoCommon::HttpAesDecDefault>(260),
                   std::make_unique<VelmoCommon::HttpDataPackDefault>(), nullptr, nullptr);
    counting->m_bUseDPlus = false;
    layer->m_httpDispatcher = counting;
    auto l = Listen("a", 0);
    ASSERT_TRUE(SendAndWait(layer, *l, Ask(0x25, 4), 1));
    ASSERT_TRUE(SendAndWait(layer, *l, Ask(0x25, 4), 2));
    Bytes other = Ask(0x25, 4);
    layer->SendMsgByte(server.Url("/b"), other, 0x25, true, false); // POST to another address
    ASSERT_TRUE(StepUntil([&] { return l->messages == 3; }));
    EXPECT_EQ(counting->urls, (std::vector<std::string>{server.Url() + "|" + server.Url(), server.Url("/b") + "|" + server.Url("/b")}));
    const auto requests = server.Requests();
    EXPECT_EQ(requests.back().method, "POST");
    EXPECT_EQ(requests.back().path, "/b");
}

TEST_F(WebChannelTest, TheTrackingReportGoesOutOncePerPreferenceKey)
{
    engine::PlayerPrefs::SetInt("key_authority_agree_20220218", 1); // the device id needs consent
    QVHttpLogicLayer* layer = StartLayerFor(server);
    layer->m_AppInfo->iVersionNum = 321;
    QVHttpLogicLayer::SendNewPlayerTrackMsg(1, 30010, 0, "abc", 1);
    ASSERT_TRUE(StepUntil([&] { return server.Requests().size() == 1; }));
    const Request r = server.Requests()[0];
    EXPECT_EQ(r.msgType, 12292);
    ASSERT_EQ(r.message.size(), 172u);
    EXPECT_EQ(r.gameId, 260);
    EXPECT_EQ(IntAt(r.message, 4), 0);        // iUserID
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.message.data() + 8)), "02:00:00:4b:46:01");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.message.data() + 48)), "WIFI");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.message.data() + 60)), "KF-Phone");
    EXPECT_EQ(IntAt(r.message, 92), 321);     // iVersionNum
    EXPECT_EQ(IntAt(r.message, 96), 7);       // iAgentID
    EXPECT_EQ(IntAt(r.message, 100), 1);      // iType
    EXPECT_EQ(IntAt(r.message, 104), 30010);  // iValue
    EXPECT_EQ(IntAt(r.message, 108), 60);     // iLogLen
    Bytes tail(60, 0);
    tail[0] = 'a';
    tail[1] = 'b';
    tail[2] = 'c';
    EXPECT_EQ(Bytes(r.message.begin() + 112, r.message.end()), tail);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("app_track_type_1_30010"), 2);

    // The second call sends nothing; with a user id the key counts apart.
    QVHttpLogicLayer::SendNewPlayerTrackMsg(1, 30010, 0, "abc", 1);
    QVHttpLogicLayer::SendNewPlayerTrackMsg(1, 30010, 77, "", 1);
    ASSERT_TRUE(StepUntil([&] { return server.Requests().size() == 2; }));
    StepFor(150ms);
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[1].message.size(), 112u);
    EXPECT_EQ(IntAt(server.Requests()[1].message, 4), 77);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("app_track_type_1_30010_77"), 2);
    // A limit of 0 sends every time and stores nothing.
    QVHttpLogicLayer::SendNewPlayerTrackMsg(2, 5, 0, std::string(61, 'x'), 0);
    QVHttpLogicLayer::SendNewPlayerTrackMsg(2, 5, 0, std::string(61, 'x'), 0);
    ASSERT_TRUE(StepUntil([&] { return server.Requests().size() == 4; }));
    EXPECT_EQ(server.Requests()[3].message.size(), 112u + 64u);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("app_track_type_2_5"));
}

TEST_F(WebChannelTest, TrackingBeforeTheLayerExistsLogsAndDoesNothing)
{
    QVHttpLogicLayer::SendNewPlayerTrackMsg(1, 30010, 0, "", 1);
    EXPECT_TRUE(logged("Error: SendNewPlayerTrackMsg: the web-service layer does not exist"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("app_track_type_1_30010"));

    QVHttpLogicLayer::Init(); // exists, has not started
    QVHttpLogicLayer::SendNewPlayerTrackMsg(1, 30010, 0, "", 1);
    EXPECT_TRUE(logged("Error: SendNewPlayerTrackMsg: the web-service layer has not started"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("app_track_type_1_30010"));

    android::Device::Instance().Settings().agentId = 55;
    QVHttpLogicLayer* layer = StartLayerFor(server);
    layer->SetAgentID();
    EXPECT_EQ(layer->m_AppInfo->iAgentID, 55);
    ASSERT_TRUE(StepUntil([&] { return server.Requests().size() == 1; }));
    EXPECT_EQ(IntAt(server.Requests()[0].message, 104), 30010);
    EXPECT_EQ(IntAt(server.Requests()[0].message, 96), 55);
    layer->SetAgentID(); // once per installation
    StepFor(100ms);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(WebChannelTest, LogsNeverShowTheSignedRecord)
{
    QVHttpLogicLayer* layer = StartLayerFor(server);
    auto l = Listen("a", 0);
    ::QVHttpMsg::AgentUserLoginMsg login;
    login.strAgentName = "player";
    login.strAgentPasswd = "pw-secret-42";
    layer->SendMsg(server.Url(), VelmoCommon::RecordRef(login), 3, true, true);
    ASSERT_TRUE(StepUntil([&] { return l->messages == 1; }));
    const Bytes record = XConvert::ToByte(VelmoCommon::RecordRef(login)).bytes;
    const std::string hex = VelmoCommon::HttpDataPackDefault().Pack(Bytes(record.begin() + 100, record.begin() + 180));
    for (const std::string& line : capture.lines) {
        EXPECT_EQ(line.find("pw-secret-42"), std::string::npos) << line;
        EXPECT_EQ(line.find(hex.substr(0, 40)), std::string::npos) << line;
    }
    EXPECT_EQ(server.Requests().at(0).message.size(), 440u);
}

TEST_F(WebChannelTest, DigestsUseTheConfiguredSalts)
{
    using Common::Util::CTools;
    std::string error;
    ASSERT_TRUE(engine::Settings::LoadText(R"({"web":{"msgMd5Salt":"salt-one","msgMd5Salt2":"salt-two"}})", error));
    EXPECT_EQ(QVHttpLogicLayer::MsgMD5Aec("abc"), CTools::Md5Hash("abcsalt-one"));
    EXPECT_EQ(QVHttpLogicLayer::MsgMD5Aec2("abc"), CTools::Md5Hash("abcsalt-two"));
    engine::Settings::Clear();
    EXPECT_NE(QVHttpLogicLayer::MsgMD5Aec("abc"), QVHttpLogicLayer::MsgMD5Aec2("abc"));
    EXPECT_EQ(QVHttpLogicLayer::MsgMD5Aec("abc").size(), 32u);
}

TEST_F(WebChannelTest, TheServerRefusesBadlySignedRequests)
{
    EXPECT_FALSE(WebServiceServer::Verify("00112233"));
    Bytes msg = Ask(1, 4);
    VelmoCommon::HttpAesDecDefault sign(260);
    Bytes signedMsg = *sign.Encrypt(msg);
    std::string hex = VelmoCommon::HttpDataPackDefault().Pack(signedMsg);
    ASSERT_TRUE(WebServiceServer::Verify(hex));
    hex[0] = hex[0] == '0' ? '1' : '0';
    EXPECT_FALSE(WebServiceServer::Verify(hex));
}

} // namespace

namespace {

TEST(WebRecordTest, LayoutsMatchTheWire)
{
    using namespace ::QVHttpMsg;
    struct Case {
        const VelmoCommon::RecordLayout& layout;
        int size;
        std::vector<std::pair<const char*, int>> offsets;
    };
    const Case cases[] = {
        {CommonResRt::Layout(), 4, {{"iResult", 0}}},
        {CommonRes::Layout(), 132, {{"szMsgText", 4}}},
        {CheckVersionMsg::Layout(), 128, {{"szOsName", 4}, {"iAgentID", 16}, {"iResVer", 28}, {"szPkgName", 32}, {"reserved", 80}}},
        {CheckVersionResEx::Layout(), 264, {{"iServerVersionNum", 4}, {"szMsgText", 8}}},
        {CheckVersionRes::Layout(), 16, {{"iServerTime", 8}, {"iResJsonLength", 12}}},
        {AgentUserLoginMsg::Layout(), 440,
         {{"strAgentToken", 68}, {"strAgentPasswd", 132}, {"szMac", 172}, {"szOSName", 212}, {"iLoginType", 224},
          {"iTimeFlag", 236}, {"strInfoMD5", 240}, {"iAgentChild", 276}, {"strGPSInfo", 280}, {"strGPSLocation", 320}}},
        {AgentTokenLoginMsg::Layout(), 84, {{"szOSName", 44}, {"iLoginType", 56}, {"strFirstName", 68}, {"iExtendLen", 80}}},
        {AgentUserLoginRes::Layout(), 192,
         {{"strUserName", 4}, {"iUserID", 24}, {"strUserToken", 28}, {"strNickName", 48}, {"strPasswd", 80}, {"iMoney", 120},
          {"iExp", 144}, {"iBankMoney", 188}}},
        {V3NewPlayerTrackMsg::Layout(), 196, {{"szOAID", 12}, {"iUserID", 92}, {"szNetInfo", 136}, {"szPhoneInfo", 148}, {"iLogLen", 192}}},
        {FG3DV3NewPlayerTrackMsg::Layout(), 112, {{"szMac", 8}, {"szNetInfo", 48}, {"szPhoneInfo", 60}, {"iValue", 104}, {"iLogLen", 108}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.Name());
        EXPECT_EQ(c.layout.Size(), c.size);
        for (const auto& [name, offset] : c.offsets) {
            const VelmoCommon::FieldDesc* f = c.layout.FindField(name);
            ASSERT_NE(f, nullptr) << name;
            EXPECT_EQ(f->offset, offset) << name;
        }
        // Marshalled, a default record is exactly its size.
        EXPECT_EQ(XConvert::ToByte(VelmoCommon::RecordRef(c.layout, c.layout.CreateInstance().get())).bytes.size(),
                  static_cast<size_t>(c.size));
    }
    EXPECT_EQ(QVHttpLogicLayer::TrackLogLength("abc"), 60);
    EXPECT_EQ(QVHttpLogicLayer::TrackLogLength(std::string(61, 'x')), 64);
    EXPECT_EQ(QVHttpLogicLayer::TrackLogLength(std::string(64, 'x')), 64);
}

} // namespace
