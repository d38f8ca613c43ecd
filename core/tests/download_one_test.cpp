// One resumable download against the loopback server: side files, resume by entity tag and by date,
// restarts from the first byte, every failure code and log line, and the faults a server can have.
#include "download_fixture.h"

#include "core/download/download_one.h"
#include "core/platform/platform_api.h"

using namespace dltest;
using Common::Util::DownloadOne;

namespace {

class DownloadOneTest : public DownloadTest {
protected:
    // A download whose callbacks are recorded.
    std::shared_ptr<DownloadOne> make()
    {
        auto d = std::make_shared<DownloadOne>();
        d->onSuccess = [this] { ++successes; };
        d->onFailed = [this](int code) { failures.push_back(code); };
        d->onProgress = [this](float p) { progress.push_back(p); };
        return d;
    }
    bool ended() const { return successes + static_cast<int>(failures.size()) > 0; }
    std::string target(const std::string& name = "m/a.pkg") const { return (files() / name).string(); }

    int successes = 0;
    std::vector<int> failures;
    std::vector<float> progress;
};

TEST_F(DownloadOneTest, FirstDownloadKeepsValidatorsBesideThePartialFileAndMovesItIntoPlace)
{
    const std::string body = RandomBytes(3 * MiB + 1000);
    server.Put("/a", body, "\"v1\"", "Mon, 01 Jan 2024 00:00:00 GMT");
    server.SetFault("/a", Fault::Trickle(256 * 1024, 30));
    auto d = make();
    d->Start(server.base() + "/a", target());
    ASSERT_TRUE(StepUntil([&] { return SizeOf(target() + ".tmp") >= MiB; }));
    EXPECT_EQ(ReadFile(target() + ".bf"),
              "ETag:\"v1\"\nLast-Modified:Mon, 01 Jan 2024 00:00:00 GMT\nContent-Length:" + std::to_string(body.size()) + "\n");
    EXPECT_EQ(SizeOf(target() + ".tmp") % MiB, 0);
    EXPECT_FALSE(d->isDone);

    ASSERT_TRUE(StepUntil([&] { return ended(); }));
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(ReadFile(target()) == body);
    EXPECT_FALSE(Exists(target() + ".tmp"));
    EXPECT_FALSE(Exists(target() + ".bf"));
    EXPECT_TRUE(d->isDone);
    EXPECT_EQ(d->lContinueStartSize, 0);
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(d->lDownloadSize, static_cast<int64_t>(body.size()));
}

TEST_F(DownloadOneTest, InterruptedDownloadResumesUnderIfRangeByTagOrByDate)
{
    const std::string body = RandomBytes(5 * MiB + 77, 3);
    struct Case {
        const char* name;
        std::string etag;
        std::string ifRange;
    };
    const std::string date = "Tue, 02 Jan 2024 10:00:00 GMT";
    const Case cases[] = {{"entity tag", "\"abc\"", "\"abc\""}, {"date only", "", date}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        successes = 0;
        failures.clear();
        server.ResetStats();
        const std::string path = target(std::string("m/") + c.name);
        server.Put("/f", body, c.etag, date);
        server.SetFault("/f", Fault::StallAfter(3 * MiB + 5000, 1));
        auto d = make();
        d->Start(server.base() + "/f", path);
        ASSERT_TRUE(StepUntil([&] { return SizeOf(path + ".tmp") == 3 * MiB; }));
        d->Stop();
        EXPECT_TRUE(logged("DownloadOne Stop! " + server.base() + "/f"));
        EXPECT_TRUE(d->isDone);

        d->Start(server.base() + "/f", path);
        EXPECT_EQ(d->lContinueStartSize, 3);
        EXPECT_EQ(d->lDownloadSize, 3 * MiB);
        ASSERT_TRUE(StepUntil([&] { return ended(); }));
        const auto records = server.requests();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].header("Range"), "");
        EXPECT_EQ(records[1].header("Range"), "bytes=3145728-");
        EXPECT_EQ(records[1].header("If-Range"), c.ifRange);
        EXPECT_EQ(successes, 1);
        EXPECT_TRUE(ReadFile(path) == body);
    }
}

TEST_F(DownloadOneTest, ChangedFileOnTheServerStartsAgainFromTheFirstByte)
{
    const std::string body = RandomBytes(2 * MiB + 5, 9);
    server.Put("/f", body, "\"new\"");
    WriteFile(target() + ".tmp", RandomBytes(MiB, 1));
    WriteFile(target() + ".bf", "ETag:\"old\"\nLast-Modified:\nContent-Length:" + std::to_string(body.size()) + "\n");
    auto d = make();
    d->Start(server.base() + "/f", target());
    ASSERT_TRUE(StepUntil([&] { return ended(); }));
    EXPECT_EQ(server.requests()[0].header("If-Range"), "\"old\"");
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(ReadFile(target()) == body);
}

TEST_F(DownloadOneTest, SideFilesThatCannotBeTrustedAreDroppedBeforeTheRequest)
{
    const std::string body = RandomBytes(100000, 4);
    server.Put("/f", body, "\"t\"");
    struct Case {
        const char* name;
        std::string tmp, bf;
        const char* log;
    };
    const Case cases[] = {
        {"a partial file without validators", RandomBytes(5000), "", nullptr},
        {"a partial file as long as the whole", RandomBytes(100000), "ETag:\"t\"\nContent-Length:100000\n",
         "DownloadOne: local file size -> 100000 remote server file size -> 100000"},
        {"a partial file beside a length of 0", RandomBytes(10), "ETag:\"t\"\nLast-Modified:\nContent-Length:0\n",
         "DownloadOne: local file size -> 10 remote server file size -> 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.ResetStats();
        successes = 0;
        WriteFile(target() + ".tmp", c.tmp);
        if (!c.bf.empty()) WriteFile(target() + ".bf", c.bf);
        auto d = make();
        d->Start(server.base() + "/f", target());
        EXPECT_EQ(d->lContinueStartSize, 0);
        ASSERT_TRUE(StepUntil([&] { return ended(); }));
        EXPECT_EQ(server.requests()[0].header("Range"), "");
        if (c.log) {
            EXPECT_TRUE(logged(c.log));
        }
        EXPECT_EQ(successes, 1);
        EXPECT_TRUE(ReadFile(target()) == body);
    }
}

TEST_F(DownloadOneTest, RangePastTheEndRestartsFromTheFirstByteButNotWithoutARange)
{
    const std::string body = RandomBytes(4000, 5);
    server.Put("/f", body, "\"t\"");
    WriteFile(target() + ".tmp", RandomBytes(6000));
    WriteFile(target() + ".bf", "ETag:\"t\"\nLast-Modified:\nContent-Length:9000\n");
    auto d = make();
    d->Start(server.base() + "/f", target());
    ASSERT_TRUE(StepUntil([&] { return ended(); }));
    EXPECT_TRUE(logged("DownloadOne Restart! " + server.base() + "/f"));
    const auto records = server.requests();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].header("Range"), "bytes=6000-");
    EXPECT_EQ(records[1].header("Range"), "");
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(ReadFile(target()) == body);

    // A 416 to a request without a range is a plain failure.
    server.SetFault("/f", Fault::WithStatus(416));
    successes = 0;
    d->Start(server.base() + "/f", target("m/b"));
    ASSERT_TRUE(StepUntil([&] { return ended(); }));
    EXPECT_EQ(failures, std::vector<int>{416});
    EXPECT_TRUE(logged("DownloadOne Failed! StatusCode 416"));
}

TEST_F(DownloadOneTest, ARangeThatStartsElsewhereIsNeverAppended)
{
    // The server answers every request with the whole file as a 206 from byte 0.
    const std::string body = RandomBytes(5000, 12);
    server.PutRaw("/odd", "HTTP/1.1 206 Partial Content\r\nContent-Length: 5000\r\nContent-Range: bytes 0-4999/5000\r\n"
                          "ETag: \"t\"\r\nConnection: close\r\n\r\n" + body);
    WriteFile(target() + ".tmp", body.substr(0, 2000));
    WriteFile(target() + ".bf", "ETag:\"t\"\nLast-Modified:\nContent-Length:5000\n");
    auto d = make();
    d->Start(server.base() + "/odd", target());
    ASSERT_TRUE(StepUntil([&] { return ended(); }));
    EXPECT_TRUE(logged("does not start at byte 2000"));
    EXPECT_TRUE(logged("DownloadOne Restart! "));
    const auto records = server.requests();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].header("Range"), "");
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(ReadFile(target()) == body);
}

TEST_F(DownloadOneTest, FailuresReportTheirCodeAndLeaveResumableSideFiles)
{
    server.Put("/stall", RandomBytes(3 * MiB, 1));
    server.SetFault("/stall", Fault::StallAfter(MiB + 10));
    server.Put("/drop", RandomBytes(3 * MiB, 2));
    server.SetFault("/drop", Fault::DropAfter(2 * MiB + 10));
    server.Put("/long", RandomBytes(300000, 3));
    server.SetFault("/long", Fault::WrongLength(+5000));
    server.Put("/busy", "x");
    server.SetFault("/busy", Fault::WithStatus(503));
    ResourceServer closed;
    const std::string closedBase = closed.base();
    Blackhole blackhole;
    struct Case {
        std::string url;
        int code;
        const char* log;
        int64_t kept; // bytes of the partial file afterwards
    };
    const Case cases[] = {
        {server.base() + "/missing", 404, "DownloadOne Failed! StatusCode 404", -1},
        {server.base() + "/busy", 503, "DownloadOne Failed! StatusCode 503", -1},
        {server.base() + "/stall", 200, "DownloadOne Timeout TimedOut", MiB + 10},
        {server.base() + "/drop", 200, nullptr, 2 * MiB + 10},
        {server.base() + "/long", 200, nullptr, 300000},
        {"http://127.0.0.1:1/x", -4, "HTTPRequest Error! resp = null -4", -1},
        {blackhole.base() + "/x", -6, "HTTPRequest Error! resp = null -6", -1},
    };
    std::vector<std::shared_ptr<DownloadOne>> downloads;
    std::vector<std::vector<int>> codes(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto d = std::make_shared<DownloadOne>();
        d->onFailed = [&codes, i](int code) { codes[i].push_back(code); };
        d->onSuccess = [&codes, i] { codes[i].push_back(0); };
        d->Start(cases[i].url, target("m/f" + std::to_string(i)));
        downloads.push_back(d);
    }
    ASSERT_TRUE(StepUntil([&] { return std::all_of(codes.begin(), codes.end(), [](const auto& c) { return !c.empty(); }); }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].url);
        EXPECT_EQ(codes[i], std::vector<int>{cases[i].code});
        if (cases[i].log) {
            EXPECT_TRUE(logged(cases[i].log));
        }
        EXPECT_TRUE(logged("OnDownloadFailed iStatusCode = " + std::to_string(cases[i].code) + "  m_downloadUrl = " + cases[i].url));
        EXPECT_EQ(SizeOf(target("m/f" + std::to_string(i)) + ".tmp"), cases[i].kept);
        EXPECT_FALSE(Exists(target("m/f" + std::to_string(i))));
        EXPECT_TRUE(downloads[i]->isDone);
    }
}

TEST_F(DownloadOneTest, EmptyOrRefusedTargetsFailAtOnce)
{
    server.Put("/f", "x");
    const std::string refused = Common::Util::PlatformAPI::GetDownPathFull("m", "../../escape");
    EXPECT_EQ(refused, "");
    for (const auto& [url, path] : std::vector<std::pair<std::string, std::string>>{
             {server.base() + "/f", refused}, {"", target()}}) {
        failures.clear();
        auto d = make();
        d->Start(url, path);
        EXPECT_EQ(failures, std::vector<int>{-4});
        EXPECT_TRUE(d->isDone);
    }
    StepFor(50ms);
    EXPECT_EQ(server.requests().size(), 0u);
    EXPECT_EQ(successes, 0);
}

TEST_F(DownloadOneTest, BodiesOfEveryLengthLandWhole)
{
    server.Put("/empty", "");
    server.Put("/nolength", RandomBytes(MiB + 3, 8));
    server.SetFault("/nolength", Fault::NoLength());
    server.Put("/short", RandomBytes(300000, 6));
    server.SetFault("/short", Fault::WrongLength(-1000));
    struct Case {
        std::string path, file;
        std::string expected;
    };
    const Case cases[] = {
        {"/empty", "deep/er/folders/empty.bin", ""},
        {"/nolength", "n.bin", RandomBytes(MiB + 3, 8)},
        // A server that announces less sends less: the length check cannot see it (the list's CRC does).
        {"/short", "s.bin", RandomBytes(300000, 6).substr(0, 299000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        successes = 0;
        progress.clear();
        auto d = make();
        d->Start(server.base() + c.path, target(c.file));
        ASSERT_TRUE(StepUntil([&] { return ended(); }));
        EXPECT_EQ(successes, 1);
        ASSERT_TRUE(Exists(target(c.file)));
        EXPECT_TRUE(ReadFile(target(c.file)) == c.expected);
        if (c.path == "/nolength") {
            ASSERT_FALSE(progress.empty());
            EXPECT_EQ(progress.back(), 0.0f); // the total is unknown
        }
    }
}

TEST_F(DownloadOneTest, WriteErrorFailsWithMinusFour)
{
    server.Put("/f", RandomBytes(2 * MiB, 2));
    // The partial file's place is taken by a folder that cannot be removed.
    fs::create_directories(target() + ".tmp/inner");
    auto d = make();
    d->Start(server.base() + "/f", target());
    ASSERT_TRUE(StepUntil([&] { return ended(); }));
    EXPECT_EQ(failures, std::vector<int>{-4});
    EXPECT_TRUE(logged("DownloadOne: cannot write " + target() + ".tmp"));
    EXPECT_FALSE(Exists(target()));
}

TEST_F(DownloadOneTest, StartingAgainDetachesTheEarlierTransferFromTheFiles)
{
    const std::string first = RandomBytes(2 * MiB, 1), second = RandomBytes(2 * MiB + 9, 2);
    server.Put("/first", first);
    server.SetFault("/first", Fault::Trickle(128 * 1024, 5));
    server.Put("/second", second);
    auto d = make();
    d->Start(server.base() + "/first", target());
    ASSERT_TRUE(server.WaitForRequests(1));
    d->Start(server.base() + "/second", target());
    ASSERT_TRUE(StepUntil([&] { return ended(); }));
    EXPECT_EQ(successes, 1);
    StepFor(400ms); // the first transfer goes on somewhere, but never into the file
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(ReadFile(target()) == second);
    EXPECT_FALSE(Exists(target() + ".tmp"));
}

TEST_F(DownloadOneTest, StopCallsNothingBackAndKeepsTheSideFiles)
{
    server.Put("/f", RandomBytes(4 * MiB, 1));
    server.SetFault("/f", Fault::Trickle(256 * 1024, 20));
    auto d = make();
    d->Start(server.base() + "/f", target());
    ASSERT_TRUE(StepUntil([&] { return SizeOf(target() + ".tmp") >= MiB; }));
    d->Stop();
    StepFor(200ms);
    EXPECT_FALSE(ended());
    EXPECT_TRUE(Exists(target() + ".bf"));
    EXPECT_GE(SizeOf(target() + ".tmp"), MiB);
    d.reset(); // destroying a stopped download is quiet too
}

TEST_F(DownloadOneTest, RemoteSizeInWholeMebibytes)
{
    server.Put("/f", std::string(5 * MiB + MiB / 2, 'z'));
    int64_t size = -1;
    EXPECT_TRUE(DownloadOne::GetRemoteResSizeByUrl(server.base() + "/f", size));
    EXPECT_EQ(size, 5);
    EXPECT_FALSE(DownloadOne::GetRemoteResSizeByUrl(server.base() + "/missing", size));
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(DownloadOne::GetRemoteResSizeByUrl("file:///etc/hostname", size));
    DownloadOne d;
    EXPECT_EQ(d.CheckSingleFileSize(server.base() + "/f"), 5);
    EXPECT_EQ(d.CheckSingleFileSize(server.base() + "/missing"), -1);
}

} // namespace
