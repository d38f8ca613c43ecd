/*
 * These tests pin the transport codecs byte by byte: frames are packed and pushed back in pieces,
 * requests are signed, bytes go to hex text and back, and a proxy object builds and judges its
 * handshake. The frame tests share one path, in which a packed stream goes through PushData and
 * the finished bodies are taken out with GetData. The signing tests depend on process-wide
 * settings, so the salt has to be loaded or cleared before a codec is made. Log captures check
 * which faults are reported and which pass silently.
 */
#include "transport/http_proxy.h"
#include "transport/transport_codec.h"

#include "platform/engine/settings.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using VelmoCommon::Bytes;
using VelmoCommon::DataPackDefault;
using VelmoCommon::HttpAesDecDefault;
using VelmoCommon::HttpDataPackDefault;

namespace {

// The frame is four bytes longer than the body, so {1} becomes 03 01 00 05 01. Passing false gives
// the second byte 0x01.
Bytes frameOf(const Bytes& body)
{
    DataPackDefault pack;
    return pack.Pack(body, false);
}

// Byte i is seed + 7 * i modulo 256, so bodyOf(5, 3) is 3, 10, 17, 24, 31. Neighbouring bytes
// differ, which makes a shifted or doubled byte show up in a comparison.
Bytes bodyOf(size_t size, uint8_t seed)
{
    Bytes b(size);
    for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
}

// Takes bodies in arrival order until GetData gives nullopt. An empty body is still a present
// optional, so it is collected and does not end the loop.
std::vector<Bytes> drain(DataPackDefault& pack)
{
    std::vector<Bytes> out;
    while (auto body = pack.GetData()) out.push_back(std::move(*body));
    return out;
}

// ---- frame format ----

TEST(FrameTest, PackWritesMarkerFlagAndBigEndianLength)
{
    DataPackDefault pack;
    // The length field counts the four header bytes too: 2 body bytes give 6, high byte first. The
    // flag byte is inverted against the argument, 0x01 for false and 0x00 for true.
    EXPECT_EQ(pack.Pack({0x0A, 0x0B}, false), (Bytes{0x03, 0x01, 0x00, 0x06, 0x0A, 0x0B}));
    EXPECT_EQ(pack.Pack({0x0A}, true), (Bytes{0x03, 0x00, 0x00, 0x05, 0x0A}));
    EXPECT_EQ(pack.Pack({}, false), (Bytes{0x03, 0x01, 0x00, 0x04}));
}

TEST(FrameTest, BodyLimitIs32763Bytes)
{
    DataPackDefault pack;
    // 32763 + 4 = 32767 = 0x7FFF, the largest length that a signed 16-bit field can hold. One more
    // body byte would need 0x8000, so Pack throws instead of writing it.
    const Bytes largest = pack.Pack(Bytes(32763, 0x5A), false);
    ASSERT_EQ(largest.size(), 32767u);
    EXPECT_EQ(largest[2], 0x7F);
    EXPECT_EQ(largest[3], 0xFF);
    EXPECT_THROW(pack.Pack(Bytes(32764, 0), false), std::length_error);

    // The largest frame comes back whole, also when cut at awkward places.
    for (size_t cut : {size_t{1}, size_t{3}, size_t{4}, size_t{4096}, size_t{32766}}) {
        // A new receiver for each cut keeps the cases independent. Cuts 1 and 3 fall inside the
        // header, 4 right behind it, 4096 inside the body, and 32766 leaves a single byte
        // outstanding, so the first push completes nothing each time.
        DataPackDefault receiver;
        EXPECT_EQ(receiver.PushData(largest.data(), static_cast<int>(cut)), 0) << cut;
        EXPECT_EQ(receiver.PushData(largest.data() + cut, static_cast<int>(largest.size() - cut)), 1) << cut;
        auto bodies = drain(receiver);
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_EQ(bodies[0], Bytes(32763, 0x5A));
    }

    // One over: a length field of 32768 reads as negative and breaks the stream.
    engine::testing::LogCapture log;
    DataPackDefault receiver;
    const Bytes over = {0x03, 0x01, 0x80, 0x00, 0x00};
    EXPECT_EQ(receiver.PushData(over.data(), static_cast<int>(over.size())), -1);
    EXPECT_TRUE(log.logged("NetConnection.OnRead, exp: "));
}

TEST(FrameTest, ReassemblyReturnsCountsPerReceive)
{
    // The frame has 10 bytes, pushed as 2, 3 and 5. The first push ends inside the header and the
    // second one byte into the body, so only the third can report a finished frame.
    const Bytes frame = frameOf({1, 2, 3, 4, 5, 6});
    DataPackDefault pack;
    EXPECT_EQ(pack.PushData(frame.data(), 2), 0);
    EXPECT_EQ(pack.PushData(frame.data() + 2, 3), 0);
    EXPECT_EQ(pack.PushData(frame.data() + 5, static_cast<int>(frame.size() - 5)), 1);
    EXPECT_EQ(pack.GetData(), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(pack.GetData(), std::nullopt);

    // The stream holds 5 + 6 bytes of whole frames and 3 bytes of the third frame's header, hence
    // the result 2. The remaining 5 bytes complete the third frame, and since the queue was
    // drained in between, the 1 stands for that frame alone.
    Bytes stream = frameOf({1});
    const Bytes second = frameOf({2, 2});
    const Bytes third = frameOf({3, 3, 3, 3});
    stream.insert(stream.end(), second.begin(), second.end());
    stream.insert(stream.end(), third.begin(), third.begin() + 3);
    EXPECT_EQ(pack.PushData(stream.data(), static_cast<int>(stream.size())), 2);
    drain(pack);
    EXPECT_EQ(pack.PushData(third.data() + 3, static_cast<int>(third.size() - 3)), 1);
    EXPECT_EQ(drain(pack), (std::vector<Bytes>{{3, 3, 3, 3}}));

    // A frame with no body still counts as a message. GetData gives an empty Bytes for it, which
    // callers must tell apart from the nullopt of an empty queue.
    const Bytes empty = {0x03, 0x01, 0x00, 0x04};
    EXPECT_EQ(pack.PushData(empty.data(), 4), 1);
    EXPECT_EQ(pack.GetData(), Bytes{});
}

// Five bodies of 313 bytes in all and five headers make a stream of 333 bytes. It is cut at each
// pair i <= j, so every header and body boundary is hit, also by two cuts at once.
TEST(FrameTest, EverySplitOfAStreamGivesTheSameBodies)
{
    const std::vector<Bytes> bodies = {bodyOf(0, 1), bodyOf(1, 2), bodyOf(5, 3), bodyOf(300, 4), bodyOf(7, 5)};
    Bytes stream;
    for (const auto& b : bodies) {
        const Bytes f = frameOf(b);
        stream.insert(stream.end(), f.begin(), f.end());
    }
    const int n = static_cast<int>(stream.size());
    for (int i = 0; i <= n; ++i) {
        for (int j = i; j <= n; ++j) {
            DataPackDefault pack;
            std::vector<Bytes> got;
            // When i is 0, i equals j or j equals n, a piece is empty, so a push of zero bytes
            // must be accepted without disturbing a partly buffered frame.
            for (auto [from, to] : {std::pair{0, i}, std::pair{i, j}, std::pair{j, n}}) {
                ASSERT_GE(pack.PushData(stream.data() + from, to - from), 0) << i << "," << j;
                for (auto& b : drain(pack)) got.push_back(std::move(b));
            }
            ASSERT_EQ(got, bodies) << "split at " << i << " and " << j;
            // The stream ends exactly on a frame boundary, so a leftover byte would mean that the
            // decoder lost its place.
            ASSERT_EQ(pack.BufferedLength(), 0);
        }
    }
}

TEST(FrameTest, BrokenStreamsReturnMinusOneAndHoldNothing)
{
    engine::testing::LogCapture log;
    struct Case {
        const char* name;
        std::vector<Bytes> reads;
        // A bad length is expected to leave a log line, a bad marker is not; the check below
        // compares in both directions.
        bool logsLength;
    };
    const Bytes good = frameOf({9, 9});
    // The second row holds a complete frame with body 0x01 before the bad marker 0x07, and that
    // body must be lost as well. In the fifth row the length bytes 00 02 arrive in the second
    // read, and in the last one FF FF reads as -1.
    const Case cases[] = {
        {"bad marker first", {{0x04, 0x01, 0x00, 0x04}}, false},
        {"bad marker after a frame", {{0x03, 0x01, 0x00, 0x05, 0x01, 0x07, 0x01, 0x00, 0x04}}, false},
        {"bad marker in a buffered header", {{0x05, 0x01}, {0x00, 0x04}}, false},
        {"length below 4", {{0x03, 0x01, 0x00, 0x03}}, true},
        {"length below 4 across reads", {{0x03}, {0x01, 0x00, 0x02, 0x00}}, true},
        {"length negative", {{0x03, 0x01, 0xFF, 0xFF}}, true},
    };
    for (const auto& c : cases) {
        // The capture spans the whole loop, so without clearing it a line from an earlier case
        // would satisfy a later one.
        log.clear();
        DataPackDefault pack;
        int last = 0;
        // Only the result of the last push is kept; what the earlier reads of a case return is not
        // checked here.
        for (const auto& r : c.reads) last = pack.PushData(r.data(), static_cast<int>(r.size()));
        EXPECT_EQ(last, -1) << c.name;
        EXPECT_EQ(pack.GetData(), std::nullopt) << c.name; // bodies of the broken read are dropped
        EXPECT_EQ(pack.BufferedLength(), 0) << c.name;
        EXPECT_EQ(log.logged("NetConnection.OnRead, exp: "), c.logsLength) << c.name;
        // The codec starts over cleanly.
        EXPECT_EQ(pack.PushData(good.data(), static_cast<int>(good.size())), 1) << c.name;
    }
}

// ---- request signing ----

class SigningTest : public ::testing::Test {
protected:
    // Runs before the test body, so codecs made there find this salt. A fatal failure here makes
    // the framework skip the body, and no digest is then compared against a missing salt.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(engine::Settings::LoadText(R"({"transport": {"httpSignSalt": "TestSalt12345678"}})", error)) << error;
    }
    // The settings outlive the fixture, so they are cleared to keep the salt out of later tests.
    void TearDown() override { engine::Settings::Clear(); }
    // As a member, the capture is already in place during SetUp and sees what codecs log while
    // they are constructed.
    engine::testing::LogCapture log;
};

TEST_F(SigningTest, WritesTheGameIdAndAppendsTheUppercaseDigest)
{
    // 260 is 0x0104 and is written low byte first into bytes 2 and 3, giving 04 01. The result is
    // the 12 changed message bytes followed by 32 digest characters, 44 in all.
    HttpAesDecDefault codec(260);
    Bytes msg = {0x01, 0x00, 0x00, 0x00, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C};
    const auto result = codec.Encrypt(msg);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(msg[2], 0x04); // changed in place
    EXPECT_EQ(msg[3], 0x01);
    ASSERT_EQ(result->size(), 44u);
    EXPECT_EQ(Bytes(result->begin(), result->begin() + 12), msg);
    EXPECT_EQ(std::string(result->begin() + 12, result->end()), "9048A33F737887D7AE1A51ADE502A19C");
    EXPECT_TRUE(codec.IsEnc());
    // Decrypt hands its input back as it is; no digest is expected or cut off.
    EXPECT_EQ(codec.Decrypt({1, 2}), (Bytes{1, 2}));
}

TEST_F(SigningTest, GameIdAlreadySetIsLoggedAndLeftAsItIs)
{
    HttpAesDecDefault codec(5);
    // Bytes 2 and 3 already hold 7, so the codec's own id 5 is not written. The mismatch is only
    // logged: the message is still signed, with the digest starting right after its 4 bytes.
    Bytes msg = {0x01, 0x00, 0x07, 0x00};
    const auto result = codec.Encrypt(msg);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(msg, (Bytes{0x01, 0x00, 0x07, 0x00}));
    EXPECT_EQ(std::string(result->begin() + 4, result->end()), "2424612FC1D1CA7E86C50F6BEE4A6688");
    EXPECT_TRUE(log.logged("Log: GetHttpMD5Packet:\u3000msg game_id error."));

    // Game id 0 leaves the bytes alone without complaint.
    log.clear();
    HttpAesDecDefault noId(0);
    Bytes zero = {0x01, 0x00, 0x00, 0x00};
    ASSERT_TRUE(noId.Encrypt(zero).has_value());
    EXPECT_EQ(zero, (Bytes{0x01, 0x00, 0x00, 0x00}));
    EXPECT_FALSE(log.logged("game_id"));
}

TEST_F(SigningTest, ShortMessagesGiveNothing)
{
    HttpAesDecDefault codec(260);
    // The id field ends at byte 3, so fewer than 4 bytes cannot hold it. The caller gets nullopt
    // and its buffer is left untouched.
    for (size_t size : {0u, 1u, 3u}) {
        Bytes msg(size, 0);
        EXPECT_EQ(codec.Encrypt(msg), std::nullopt) << size;
        EXPECT_EQ(msg, Bytes(size, 0));
    }
}

TEST_F(SigningTest, SaltComesFromTheSettingWithABuiltInDefaultAndIsNeverLogged)
{
    Bytes a = {0x01, 0x00, 0x00, 0x00, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C};
    // Drops the salt loaded by SetUp before the codec is made. The message is the one from the
    // first signing test, so the different digest comes from the salt alone.
    engine::Settings::Clear();
    HttpAesDecDefault builtIn(260);
    const auto result = builtIn.Encrypt(a);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(std::string(result->begin() + 12, result->end()), "32ED56C9DC38E05CCA806E55FE4D3B8F");

    std::string error;
    ASSERT_TRUE(engine::Settings::LoadText(R"({"transport": {"httpSignSalt": "short-Secret"}})", error));
    HttpAesDecDefault wrong(1);
    EXPECT_TRUE(log.logged("transport.httpSignSalt"));
    // Goes over all captured lines, so a salt that leaks through any message of either codec is
    // found. The report may name the setting but not its value.
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.find("short-Secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("Kp7rW2xQe9LmZ4tB"), std::string::npos) << line;
    }
    // A fresh instance keeps the game id.
    auto fresh = builtIn.NewInstance();
    // The cast to a reference throws if NewInstance gives another type, so this line checks the
    // type along with the id.
    EXPECT_EQ(dynamic_cast<HttpAesDecDefault&>(*fresh).GameId(), 260);
}

// ---- hex text ----

TEST(HexTest, PackAndUnpack)
{
    HttpDataPackDefault hex;
    EXPECT_EQ(hex.Pack({0x00, 0xAB, 0xFF}), "00ABFF");
    EXPECT_EQ(hex.Pack({}), "");

    struct Case {
        const char* text;
        std::optional<Bytes> expected;
    };
    // Refused text gives nullopt, while empty text gives an empty Bytes. White space is skipped
    // only at the ends, so "0a 0b" fails. An unpaired last character is dropped only if it is a
    // hex digit: "0A0B0" passes, "0a0bz" does not.
    const Case cases[] = {
        {"00abff", Bytes{0x00, 0xAB, 0xFF}},
        {"00ABff", Bytes{0x00, 0xAB, 0xFF}},
        {"0A0B0", Bytes{0x0A, 0x0B}},      // last unpaired digit ignored
        {" 0a0b\r\n", Bytes{0x0A, 0x0B}}, // surrounding white space
        {"", Bytes{}},
        {"0g", std::nullopt},
        {"0a 0b", std::nullopt},
        {"0a0bz", std::nullopt},
        {"\xE4\xB8\xAD", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(hex.unPack(c.text), c.expected) << c.text;

    // Covers each byte value once, including those from 0x80 up, where a signed char would go
    // wrong.
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(hex.unPack(hex.Pack(all)), all);
}

// ---- proxy handshake ----

TEST(HttpProxyTest, ConnectRequestAndAnswers)
{
    engine::testing::LogCapture log;
    VelmoCommon::HttpProxy proxy;
    proxy.SetConnectInfo("127.0.0.1", 7001);
    EXPECT_EQ(VelmoCommon::AsText(proxy.SendConnectInfo()), "CONNECT 127.0.0.1:7001 HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(log.logged("Log: aimResult:CONNECT 127.0.0.1:7001 HTTP/1.1"));
    // An IPv6 address contains colons itself, so it is put in brackets to keep the port separable.
    proxy.SetConnectInfo("::1", 80);
    EXPECT_EQ(VelmoCommon::AsText(proxy.SendConnectInfo()), "CONNECT [::1]:80 HTTP/1.1\r\n\r\n");

    // These calls share one object and their order matters. The accepted answer gives 0 and leaves
    // the status at 0, the next gives 1 and moves the status to 2, and the call after that returns
    // 2.
    EXPECT_EQ(proxy.JudgeConnectInfoSuccess(VelmoCommon::ToBytes("HTTP/1.1 200 Connection established\r\n\r\n")), 0);
    EXPECT_EQ(proxy.GetConnectStatus(), 0);
    EXPECT_EQ(proxy.JudgeConnectInfoSuccess(VelmoCommon::ToBytes("HTTP/1.0 200 Connection established\r\n\r\n")), 1);
    EXPECT_EQ(proxy.GetConnectStatus(), 2);
    EXPECT_EQ(proxy.JudgeConnectInfoSuccess(VelmoCommon::ToBytes("anything")), 2);
    EXPECT_TRUE(log.logged("Log: receiveStr:HTTP/1.0 200 Connection established"));
}

} // namespace
