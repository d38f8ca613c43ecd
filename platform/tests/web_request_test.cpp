/*
 * Runs WebRequest against files in a temporary folder that is made afresh for each test and
 * removed after it. Most tests fill the folder through write and read it back through fetch, which
 * blocks until the request is done. The last two hold the requests themselves, one polling with a
 * deadline, the other dropping them early. Success is an empty error with code 200, even without
 * bytes; failure is a filled error with code 0.
 */
#include "platform/engine/web_request.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::WebRequest;

namespace {

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs going on at the same time out of each other's files. An
        // old folder of the same name is removed first.
        dir = fs::temp_directory_path() / ("web_request_test_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "with space");
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::string& relative, const std::string& content)
    {
        const fs::path p = dir / relative;
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before its path is returned. A stream creates no folders: the parent must
        // exist already.
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }

    static std::shared_ptr<WebRequest> fetch(const std::string& url)
    {
        auto request = WebRequest::Get(url);
        request->WaitForCompletion();
        return request;
    }

    fs::path dir;
};

TEST_F(WebRequestTest, ReadsPlainPathsAndFileUrls)
{
    // The length is given because the text holds a zero byte, where the plain constructor would
    // stop after 11 characters.
    const std::string content("line1\nline2\0binary\xff", 19);
    const std::string plain = write("a.bin", content);
    const std::string spaced = write("with space/b%.txt", "spaced");

    struct Case {
        std::string url;
        std::string expected;
    };
    // In the last URL %20 becomes a space and %25 a percent sign, which leads to "with
    // space/b%.txt".
    const Case cases[] = {
        {plain, content},
        {"file://" + plain, content},
        {"FILE://" + plain, content},
        {"file://localhost" + plain, content},
        {"file://" + (dir / "with%20space/b%25.txt").string(), "spaced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = fetch(c.url);
        ASSERT_TRUE(request->isDone());
        EXPECT_EQ(request->error(), "");
        EXPECT_EQ(request->responseCode(), 200);
        EXPECT_EQ(request->text(), c.expected);
        EXPECT_EQ(request->bytes(), std::vector<uint8_t>(c.expected.begin(), c.expected.end()));
    }
}

TEST_F(WebRequestTest, EmptyFileIsASuccessWithNoBytes)
{
    auto request = fetch(write("empty.txt", ""));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_TRUE(request->bytes().empty());
}

TEST_F(WebRequestTest, FailuresGiveAnErrorAndNoBytes)
{
    const std::string urls[] = {
        (dir / "missing.txt").string(),
        "file://" + (dir / "missing.txt").string(),
        dir.string(), // a folder
        "",
        "gopher://example/x",
        "ftp://" + (dir / "a.bin").string(),
    };
    // The file behind the ftp URL does exist, so that case can fail only because of its scheme.
    write("a.bin", "x");
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        auto request = fetch(url);
        ASSERT_TRUE(request->isDone());
        EXPECT_NE(request->error(), "");
        EXPECT_EQ(request->responseCode(), 0);
        EXPECT_TRUE(request->bytes().empty());
    }
    EXPECT_NE(fetch((dir / "missing.txt").string())->error().find("Cannot connect to destination host"),
              std::string::npos);
    EXPECT_NE(fetch("gopher://example/x")->error().find("gopher"), std::string::npos);
}

TEST_F(WebRequestTest, PollingSeesCompletionAndRequestsRunConcurrently)
{
    std::string big(4 << 20, 'z');
    const std::string path = write("big.bin", big);
    std::vector<std::shared_ptr<WebRequest>> requests;
    // All eight requests start before the first is waited for.
    for (int i = 0; i < 8; ++i) requests.push_back(WebRequest::Get(path));
    for (auto& r : requests) {
        // Each request gets its own 20 seconds, so a load that never ends fails the test instead
        // of hanging it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!r->isDone() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(r->bytes().size(), big.size());
        r->WaitForCompletion(); // returns at once when done
    }
}

TEST_F(WebRequestTest, DroppingAnUnfinishedRequestIsSafe)
{
    const std::string path = write("big.bin", std::string(1 << 20, 'q'));
    // reset drops the only reference held here, possibly while the file is still being read. The
    // test passes if nothing crashes.
    for (int i = 0; i < 16; ++i) WebRequest::Get(path).reset();
    SUCCEED();
}

} // namespace
