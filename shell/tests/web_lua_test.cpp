// The web-service layer as scripts use it: table listeners, records built and sent by name, the settings
// record read and written, the constants.
#include "web_fixture.h"

#include "platform/lua/env.h"
#include "shell/lua/bind_all.h"
#include "shell/web/qv_http_listener.h"

#include <lauxlib.h>

using namespace webtest;
using GameBase::QVHttpMsg::LuaIQVHttpListener;
using webservice::Reply;
using webservice::Request;
using webservice::WebServiceServer;

namespace {

class WebLuaTest : public WebTest {
protected:
    void SetUp() override
    {
        WebTest::SetUp();
        XluaTool::BindAll();
        ASSERT_NE(lua::Env::Open(), nullptr);
        run("L = CS.GameBase.QVHttpMsg; M = CS.QVHttpMsg; seen = {}");
    }
    void TearDown() override
    {
        LuaIQVHttpListener::g_dicAllListener.clear();
        lua::Env::Close();
        WebTest::TearDown();
    }
    void run(const std::string& code)
    {
        std::string error;
        EXPECT_TRUE(lua::Env::DoString(code, "=test", 0, &error)) << error;
    }
    std::string eval(const std::string& expr)
    {
        std::string error;
        if (!lua::Env::DoString("return " + expr, "=test", 1, &error)) return "error: " + error;
        size_t n = 0;
        const char* s = luaL_tolstring(lua::Env::State(), -1, &n);
        std::string out(s, n);
        lua_pop(lua::Env::State(), 2);
        return out;
    }

    // Answers message 12297 with a CheckVersionResEx (result 1, server version 205, a text).
    WebServiceServer server{[](const Request& r) {
        if (r.msgType != 12297) return Reply{500, ""};
        ::QVHttpMsg::CheckVersionResEx res;
        res.iResult = 1;
        res.iServerVersionNum = 205;
        res.szMsgText = "update ready";
        return Reply::Answer(VelmoCommon::XConvert::ToByte(VelmoCommon::RecordRef(res)).bytes);
    }};
};

TEST_F(WebLuaTest, ATableListenerReceivesTheAnswerToARecordItSent)
{
    EXPECT_EQ(eval("L.LuaIQVHttpListener.BindLuaTable({}, 0) == nil"), "true"); // no layer yet
    ASSERT_NE(StartLayerFor(server), nullptr);
    run("url = '" + server.Url() + "'");
    run(R"(
        local layer = L.QVHttpLogicLayer.GetInstance()
        assert(layer:HasInit() and L.QVHttpLogicLayer.m_bStartUpOk)
        local info = layer.m_AppInfo
        assert(info.iGameID == 260 and info.iAgentID == 7 and info.szSectionName == "release")
        assert(info.szSDResPath == nil and info:GetCopyRight(0) == "" and #info.lisCopyright == 4)
        info.szSDResPath = "/sd"
        assert(layer.m_AppInfo.szSDResPath == "/sd", "the record is shared, not copied")

        first = {name = "first"}
        function first:HandleHttpMsg(t, bytes, len, text)
            local s = CS.Common.Util.DataInputStream(bytes, 0)
            seen[#seen + 1] = self.name .. ":" .. t .. ":" .. len .. ":" .. s:ReadInt() .. ":" .. s:ReadInt() .. ":"
                .. s:ReadString(256) .. ":" .. #bytes .. ":[" .. text .. "]"
            return 0
        end
        second = {name = "second"}
        function second:HandleHttpMsg(t, bytes, len) seen[#seen + 1] = self.name; return 1 end
        function second:HandleHttpError(t, text) seen[#seen + 1] = "error:" .. t .. ":" .. text; return 1 end
        third = {}
        function third:HandleHttpMsg() seen[#seen + 1] = "third"; return 1 end

        local l2 = L.LuaIQVHttpListener.BindLuaTable(second, 2)
        local l1 = L.LuaIQVHttpListener.BindLuaTable(first, 1)
        L.LuaIQVHttpListener.BindLuaTable(third, 3)
        assert(L.LuaIQVHttpListener.BindLuaTable(second, 9) == l2, "one listener per table")
        assert(l2:GetHttpListenerPriority() == 2 and l1.m_iPriority == 1)

        local msg = M.CheckVersionMsg()
        assert(msg.iMsgType == M.HttpMsgType.CHECK_VERSION_MSG and M.CheckVersionMsg.Size == 128)
        msg.szOsName = "android"
        msg.iAgentID = info.iAgentID
        msg.iVersionNum = info.iVersionNum
        layer:SendMsg(url, msg, M.HttpMsgType.CHECK_VERSION_MSG, false, true)
    )");
    ASSERT_TRUE(StepUntil([&] { return eval("#seen") == "2"; }));
    EXPECT_EQ(eval("seen[1]"), "first:12297:264:1:205:update ready:1024:[]");
    EXPECT_EQ(eval("seen[2]"), "second");
    const Request r = server.Requests().at(0);
    EXPECT_EQ(r.message.size(), 128u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.message.data() + 4)), "android");

    // A failing request goes to the error handlers; a byte array is sent as bytes.
    run(R"(
        seen = {}
        local layer = L.QVHttpLogicLayer.GetInstance()
        local bytes = CS.Engine.ByteArray(8)
        bytes:Set(0, 0x34)
        layer:SendMsgByte(url, bytes, 0x34, false, false)
        assert(bytes:Get(2) == 4 and bytes:Get(3) == 1, "the game id is written into the byte array")
    )");
    ASSERT_TRUE(StepUntil([&] { return eval("#seen") == "1"; }));
    EXPECT_EQ(eval("seen[1]"), "error:52:连接失败 ");

    // Unbinding removes the listener; CleanAll removes the rest, which must bind again.
    run(R"(
        seen = {}
        L.LuaIQVHttpListener.UnBindLuaTable(second)
        L.QVHttpLogicLayer.CleanAll()
        L.QVHttpLogicLayer.GetInstance():SendMsg(url, M.CheckVersionMsg(), 12297, true, false)
    )");
    StepFor(200ms);
    EXPECT_EQ(eval("#seen"), "0");
    run("L.LuaIQVHttpListener.UnBindLuaTable(third); L.LuaIQVHttpListener.BindLuaTable(third, 0)");
    run("L.QVHttpLogicLayer.GetInstance():SendMsg(url, M.CheckVersionMsg(), 12297, false, false)");
    ASSERT_TRUE(StepUntil([&] { return eval("#seen") == "1"; }));
    EXPECT_EQ(eval("seen[1]"), "third");
}

TEST_F(WebLuaTest, HandlersMayUnbindAndFailWithoutHarm)
{
    ASSERT_NE(StartLayerFor(server), nullptr);
    run("url = '" + server.Url() + "'");
    run(R"(
        a = {}
        function a:HandleHttpMsg()
            seen[#seen + 1] = "a"
            L.LuaIQVHttpListener.UnBindLuaTable(a)
            L.LuaIQVHttpListener.UnBindLuaTable(b)
            return 0
        end
        b = {}
        function b:HandleHttpMsg() seen[#seen + 1] = "b"; return 0 end
        c = {}
        function c:HandleHttpMsg() error("broken handler") end
        d = {}
        function d:HandleHttpMsg() seen[#seen + 1] = "d"; return 1 end
        L.LuaIQVHttpListener.BindLuaTable(a, 1)
        L.LuaIQVHttpListener.BindLuaTable(b, 2)
        L.LuaIQVHttpListener.BindLuaTable(c, 3)
        L.LuaIQVHttpListener.BindLuaTable(d, 4)
        L.QVHttpLogicLayer.GetInstance():SendMsg(url, M.CheckVersionMsg(), 12297, false, false)
    )");
    ASSERT_TRUE(StepUntil([&] { return eval("#seen") == "2"; }));
    EXPECT_EQ(eval("table.concat(seen, ',')"), "a,d");
    EXPECT_TRUE(logged("broken handler"));
    EXPECT_EQ(LuaIQVHttpListener::g_dicAllListener.size(), 2u);
}

TEST_F(WebLuaTest, RecordsConstantsAndDigestsByName)
{
    EXPECT_EQ(eval("M.HttpMsgType.FG3D_V3_NEW_PLAYER_TRACK_MSG"), "12292");
    EXPECT_EQ(eval("L.CAppTrack.DOWNLOAD_RES_OVER .. ',' .. L.CTrackType.TRACK_NEW_PLAYER"), "30040,1");
    EXPECT_EQ(eval("M.AgentUserLoginRes.Size .. ',' .. M.FG3DV3NewPlayerTrackMsg.Size"), "192,112");
    EXPECT_EQ(eval("(function() local m = M.AgentUserLoginMsg(); m.strAgentPasswd = 'x'; m.iTimeFlag = 2.9; "
                   "return m.strAgentPasswd .. m.iTimeFlag .. m.iMsgType end)()"),
              "x23");
    EXPECT_TRUE(eval("M.CommonRes().iResult = 'text'").find("error") == 0);
    EXPECT_EQ(eval("#L.QVHttpLogicLayer.MsgMD5Aec('a')"), "32");
    EXPECT_EQ(eval("L.QVHttpLogicLayer.MsgMD5Aec('a') ~= L.QVHttpLogicLayer.MsgMD5Aec2('a')"), "true");
    EXPECT_EQ(eval("select(2, CS.Common.Util.GetIpTypeDefult():GetIPType('10.0.0.1', '80'))"), "2");
    run("local logo = CS.GameBase.LogoInfo.Parse('[logo]\\nshowTime=3\\nbackground_color=1,2,3,4')\n"
        "assert(logo.fShowTime == 3 and logo.background.g == 2)\n"
        "CS.GameBase.LogoInfo.LoadLogoConf('[logo]\\nshowTime=1.5')\n"
        "assert(CS.GameBase.LogoInfo.g_infoLogo.fShowTime == 1.5)");
    // Tracking before the layer exists: logged, nothing else.
    run("L.QVHttpLogicLayer.SendNewPlayerTrackMsg(1, 30010, 0, '', 1)");
    EXPECT_TRUE(logged("SendNewPlayerTrackMsg: the web-service layer does not exist"));
}

} // namespace
