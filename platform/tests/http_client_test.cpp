// The download client as its users see it on the main thread: streamed fragments, progress, extra headers
// and ranges, the request states, abort and detach, the per-server limit and the bound on what waits for
// the main thread. Against the loopback resource server; frames are stepped until the work is done.
#include "platform/net/http_request.h"
#include "platform/testing/sandbox.h"
#include "platform/testing/step_until.h"
#include "tests/support/blackhole.h"
#include "tests/support/resource_server.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace std::chrono_literals;
using engine::testing::StepFor;
using engine::testing::StepUntil;
using net::HttpRequest;
using net::HttpResponse;
using net::RequestState;
using resserver::Blackhole;
using resserver::Fault;
using resserver::ResourceServer;

// The same size and seed give the same bytes, so a test can build the expected body again instead
// of keeping it.
std::string randomBytes(size_t n, unsigned seed = 7)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// What a request's callbacks saw.
struct Seen {
    // One entry per fragment in order of arrival, while body joins their bytes.
    std::vector<size_t> fragmentSizes;
    std::string body;
    int calls = 0;
    int intermediateCalls = 0;
    // Set in the final callback; this is what the tests step frames for.
    bool ended = false;
    // Copied inside the final callback, so it holds the state that callback saw and not one read
    // later.
    RequestState endState = RequestState::Initial;
    bool endHadResponse = false;
    int status = 0;
    std::vector<std::pair<int64_t, int64_t>> progress;
};

// Both callbacks keep a reference to seen, so it must stay in place until the request has ended or
// been detached. Tests with many requests hold each Seen behind a unique_ptr, because a growing
// vector would move the objects.
std::shared_ptr<HttpRequest> makeRequest(const std::string& url, Seen& seen)
{
    auto request = HttpRequest::Get(url, [&seen](HttpRequest* req, HttpResponse* resp) {
        ++seen.calls;
        if (resp) {
            seen.status = resp->statusCode();
            // Each call is expected to hand over just the fragments not yet taken. A fragment
            // given twice would appear twice in body and fail the comparison with the original.
            for (auto& f : resp->GetStreamedFragments()) {
                seen.fragmentSizes.push_back(f.size());
                seen.body.append(f.begin(), f.end());
            }
        }
        // True for every kind of end, including errors, timeouts and aborts, so endState is needed
        // to tell them apart.
        if (req->isFinished()) {
            seen.ended = true;
            seen.endState = req->state();
            seen.endHadResponse = resp != nullptr;
        } else {
            ++seen.intermediateCalls;
        }
    });
    request->setOnProgress([&seen](HttpRequest*, int64_t done, int64_t total) { seen.progress.emplace_back(done, total); });
    return request;
}

class HttpClientTest : public ::testing::Test {
protected:
    // The limit is a global setting that two tests lower, so each test starts by setting it again.
    void SetUp() override { net::SetMaxConnectionsPerServer(6); }
    engine::testing::Sandbox sandbox{"http_client_test"};
    ResourceServer server;
};

TEST_F(HttpClientTest, BodyStreamsInFragmentsOfTheGivenSizeInArrivalOrder)
{
    // Three MiB and 12345 bytes give three full fragments of 1 MiB, the default size, and a last
    // one with the 12345 left over.
    const std::string body = randomBytes((3u << 20) + 12345);
    server.Put("/big.bin", body);
    Seen seen;
    auto request = makeRequest(server.base() + "/big.bin", seen);
    EXPECT_EQ(request->state(), RequestState::Initial);
    request->Send();
    // Send only queues the request; no frame has been stepped yet.
    EXPECT_EQ(request->state(), RequestState::Queued);
    ASSERT_TRUE(StepUntil([&] { return seen.ended; }));

    EXPECT_EQ(seen.endState, RequestState::Finished);
    EXPECT_TRUE(seen.endHadResponse);
    EXPECT_EQ(seen.status, 200);
    EXPECT_TRUE(seen.body == body);
    ASSERT_EQ(seen.fragmentSizes.size(), 4u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(seen.fragmentSizes[i], HttpRequest::kDefaultFragmentSize);
    EXPECT_EQ(seen.fragmentSizes[3], 12345u);
    // Called while streaming and once more at the end.
    EXPECT_EQ(seen.calls, seen.intermediateCalls + 1);
    ASSERT_FALSE(seen.progress.empty());
    // Reports grow strictly, so none is repeated or out of order, and the last one shows the full
    // size as both done and total.
    for (size_t i = 1; i < seen.progress.size(); ++i) EXPECT_GT(seen.progress[i].first, seen.progress[i - 1].first);
    EXPECT_EQ(seen.progress.back(), std::make_pair(static_cast<int64_t>(body.size()), static_cast<int64_t>(body.size())));
}

TEST_F(HttpClientTest, ExtraHeadersAndARangeReachTheServerAndHeadersAreFoundByName)
{
    const std::string body = randomBytes(5000);
    server.Put("/f.bin", body, "\"tag-1\"");
    Seen seen;
    std::string contentRange, etag;
    auto request = HttpRequest::Get(server.base() + "/f.bin?bid=7", [&](HttpRequest* req, HttpResponse* resp) {
        if (resp) {
            seen.status = resp->statusCode();
            // The odd spelling shows that header names are matched without regard to case.
            contentRange = resp->GetFirstHeaderValue("content-RANGE");
            etag = resp->GetFirstHeaderValue("ETag");
            for (auto& f : resp->GetStreamedFragments()) seen.body.append(f.begin(), f.end());
        }
        // Assigned on every call, so it stays false through the streaming calls and turns true
        // with the last.
        seen.ended = req->isFinished();
    });
    request->SetHeader("If-Range", "\"tag-1\"");
    // An open-ended range from byte 1000 of a 5000-byte file yields bytes 1000 to 4999. The
    // If-Range tag equals the file's own, so the server answers 206 with that part; with another
    // tag it would send the whole file.
    request->SetRangeHeader(1000);
    request->Send();
    ASSERT_TRUE(StepUntil([&] { return seen.ended; }));

    const auto records = server.requests();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].header("Range"), "bytes=1000-");
    EXPECT_EQ(records[0].header("If-Range"), "\"tag-1\"");
    // The query is kept apart from the path, so the file is found in spite of it.
    EXPECT_EQ(records[0].query, "bid=7");
    EXPECT_EQ(seen.status, 206);
    EXPECT_EQ(contentRange, "bytes 1000-4999/5000");
    EXPECT_EQ(etag, "\"tag-1\"");
    EXPECT_TRUE(seen.body == body.substr(1000));
}

TEST_F(HttpClientTest, EveryWayARequestEndsHasItsState)
{
    server.Put("/ok", "fine");
    server.Put("/stalls", randomBytes(100000));
    server.SetFault("/stalls", Fault::StallAfter(10));
    server.Put("/drops", randomBytes(100000));
    server.SetFault("/drops", Fault::DropAfter(5000));
    server.Redirect("/moved", "/ok");
    ResourceServer closed;
    const std::string closedUrl = closed.base() + "/x";
    Blackhole blackhole;
    // response tells whether the final callback got one; status is compared only if it did.
    struct Case {
        std::string url;
        RequestState state;
        bool response;
        int status;
    };
    // The rows differ in how far the exchange got. A stall or drop in the body comes after the
    // headers, so a response with status 200 is there although the request failed. Without any
    // answer there is no response. A 404 is a complete answer and counts as Finished, and a
    // redirect is followed, so the status is that of /ok.
    const Case cases[] = {
        {server.base() + "/ok", RequestState::Finished, true, 200},
        {server.base() + "/missing", RequestState::Finished, true, 404},
        {server.base() + "/moved", RequestState::Finished, true, 200},
        {server.base() + "/stalls", RequestState::TimedOut, true, 200},
        {server.base() + "/drops", RequestState::Error, true, 200},
        {"http://127.0.0.1:1/x", RequestState::Error, false, 0},
        {blackhole.base() + "/x", RequestState::ConnectionTimedOut, false, 0},
        {"gopher://127.0.0.1/x", RequestState::Error, false, 0},
    };
    std::vector<std::unique_ptr<Seen>> seen;
    std::vector<std::shared_ptr<HttpRequest>> requests;
    // All requests are sent before any frame is stepped, so the waits for the timeouts overlap
    // instead of adding up.
    for (const Case& c : cases) {
        seen.push_back(std::make_unique<Seen>());
        requests.push_back(makeRequest(c.url, *seen.back()));
        // The stalled body and the blackhole do not end by themselves; these limits end them.
        requests.back()->setTimeouts(400, 400);
        requests.back()->Send();
    }
    ASSERT_TRUE(StepUntil([&] {
        return std::all_of(seen.begin(), seen.end(), [](const auto& s) { return s->ended; });
    }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].url);
        EXPECT_EQ(seen[i]->endState, cases[i].state) << net::RequestStateName(seen[i]->endState);
        EXPECT_EQ(requests[i]->state(), cases[i].state);
        EXPECT_EQ(seen[i]->endHadResponse, cases[i].response);
        if (cases[i].response) {
            EXPECT_EQ(seen[i]->status, cases[i].status);
        }
        // The error text is empty exactly when the state is Finished, so a 404 leaves it empty
        // too.
        EXPECT_EQ(requests[i]->error().empty(), cases[i].state == RequestState::Finished);
    }
}

TEST_F(HttpClientTest, AbortEndsTheRequestWithoutAResponse)
{
    server.Put("/slow", randomBytes(200000));
    server.SetFault("/slow", Fault::Trickle(1000, 20));
    Seen seen;
    auto request = makeRequest(server.base() + "/slow", seen);
    // The 200000-byte body is smaller than one default fragment, so without this nothing would be
    // delivered before the end and the wait for a first piece could not catch the request midway.
    request->setStreamFragmentSize(100);
    request->Send();
    ASSERT_TRUE(StepUntil([&] { return !seen.body.empty(); }));
    request->Abort();
    // The state changes at once, while the final callback comes with a later frame.
    EXPECT_EQ(request->state(), RequestState::Aborted);
    // Taken after Abort, so a callback made from inside Abort would break the count of exactly one
    // more call.
    const int callsBefore = seen.calls;
    ASSERT_TRUE(StepUntil([&] { return seen.ended; }));
    EXPECT_EQ(seen.calls, callsBefore + 1);
    EXPECT_EQ(seen.endState, RequestState::Aborted);
    EXPECT_FALSE(seen.endHadResponse);
    // Further frames give bytes still on their way a chance to call back; they must not.
    StepFor(100ms);
    EXPECT_EQ(seen.calls, callsBefore + 1);
}

TEST_F(HttpClientTest, DetachedRequestRunsToItsEndWithoutCallingBack)
{
    server.Put("/f", randomBytes(3u << 20));
    Seen seen;
    auto request = makeRequest(server.base() + "/f", seen);
    request->Send();
    // Detached before the first frame, so neither callback can have run yet. It silences progress
    // reports as well.
    request->DetachCallbacks();
    // With no callbacks left, the expiry of this pointer is the only sign that the request has
    // ended and been let go.
    std::weak_ptr<HttpRequest> weak = request;
    request.reset(); // the client keeps it until its end
    ASSERT_TRUE(StepUntil([&] { return weak.expired(); }));
    EXPECT_EQ(seen.calls, 0);
    EXPECT_TRUE(seen.progress.empty());
}

TEST_F(HttpClientTest, RequestsBeyondThePerServerLimitWaitInTheQueue)
{
    net::SetMaxConnectionsPerServer(2);
    for (int i = 0; i < 5; ++i) server.Put("/f" + std::to_string(i), randomBytes(20000, i));
    // Slow answers keep the first transfers running long enough for the queue to be looked at.
    server.SetFault("", Fault::Trickle(2000, 10));
    std::vector<std::unique_ptr<Seen>> seen;
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < 5; ++i) {
        seen.push_back(std::make_unique<Seen>());
        requests.push_back(makeRequest(server.base() + "/f" + std::to_string(i), *seen.back()));
        requests.back()->Send();
    }
    StepFor(50ms);
    int queued = 0;
    // Two of the five are under way, which leaves three still queued.
    for (auto& r : requests) queued += r->state() == RequestState::Queued;
    EXPECT_EQ(queued, 3);
    ASSERT_TRUE(StepUntil([&] { return std::all_of(seen.begin(), seen.end(), [](const auto& s) { return s->ended; }); }));
    // The server's own count confirms that the limit was used in full and not exceeded.
    EXPECT_EQ(server.maxConcurrent(), 2);
    // Each file was made from its own index as seed, so bodies swapped between requests would be
    // noticed.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(seen[i]->body == randomBytes(20000, i));
}

TEST_F(HttpClientTest, AKeptConnectionTheServerClosedIsReplacedByANewOne)
{
    // Each answer says the connection stays, and the server closes it anyway.
    net::SetMaxConnectionsPerServer(1);
    server.Put("/f", "small body");
    server.SetFault("", Fault::QuietClose(1));
    std::vector<std::unique_ptr<Seen>> seen;
    std::vector<std::shared_ptr<HttpRequest>> requests;
    // With a limit of one, the requests run one after another, and a later one can pick up the
    // connection the last answer left behind. Meeting a closed one must not surface as an error,
    // and over sixty requests the close can fall at many different moments.
    for (int i = 0; i < 60; ++i) {
        seen.push_back(std::make_unique<Seen>());
        requests.push_back(makeRequest(server.base() + "/f", *seen.back()));
        requests.back()->Send();
    }
    ASSERT_TRUE(StepUntil([&] { return std::all_of(seen.begin(), seen.end(), [](const auto& s) { return s->ended; }); }));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i]->endState, RequestState::Finished) << i << ": " << requests[i]->error();
        EXPECT_EQ(seen[i]->body, "small body");
    }
}

TEST_F(HttpClientTest, ARequestWaitingForTheMainThreadHoldsOnlyAFewFragments)
{
    // 48 MiB is far more than may wait for the main thread, so a client that buffered without a
    // bound would go past the limit checked below.
    const std::string body = randomBytes(48u << 20);
    server.Put("/huge", body);
    Seen seen;
    auto request = makeRequest(server.base() + "/huge", seen);
    request->Send();
    std::this_thread::sleep_for(300ms); // no frame: nothing is taken
    engine::Engine::Step();
    ASSERT_FALSE(seen.progress.empty());
    // The transfer had 300 ms to run without a frame, yet the first step finds at most 6 MiB
    // received. The client therefore pauses reading until fragments are taken.
    EXPECT_LE(seen.progress.back().first, 6 << 20);
    // Once frames take fragments again, the paused transfer must go on and lose nothing.
    ASSERT_TRUE(StepUntil([&] { return seen.ended; }));
    EXPECT_EQ(seen.endState, RequestState::Finished);
    EXPECT_TRUE(seen.body == body);
}

} // namespace
