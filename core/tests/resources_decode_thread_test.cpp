// The decode thread: byte and file requests, failures that end as failures, a job that throws, and
// the hand-off to routines once per frame.
#include "resources_fixture.h"

#include "platform/engine/resources/resource_package.h"

#include <atomic>

using namespace restest;
using Common::Util::AsyncDecodeRequest;
using Common::Util::DecodeThread;
using Common::Util::ObjectCallback;

namespace {

// Takes the bytes by value and encodes that copy in place, so the length stays the same and the
// caller's plain bytes remain for comparison.
std::vector<uint8_t> encoded(std::vector<uint8_t> bytes)
{
    engine::nativelib::EncodeData(bytes.data(), bytes.size());
    return bytes;
}

class DecodeThreadTest : public ResourcesTest {};

} // namespace

TEST_F(DecodeThreadTest, DecodesBytesAndFilesOnItsOwnThread)
{
    const std::vector<uint8_t> plain = {'p', 'a', 'c', 'k', 'a', 'g', 'e', ' ', 'b', 'y', 't', 'e', 's'};
    auto fromBytes = AsyncDecodeRequest::Create(encoded(plain));
    // The lambda encodes once and builds the string from that one vector. Calling encoded()
    // separately for begin and end would pair iterators of two different vectors.
    engine::testing::WriteFile(downloads() / "m/x.pkg", [&] { auto e = encoded(plain); return std::string(e.begin(), e.end()); }());
    auto fromFile = AsyncDecodeRequest::Create((downloads() / "m/x.pkg").string());
    // Nothing in the test starts the thread explicitly; creating a request is enough to bring up
    // the host object.
    ASSERT_NE(DecodeThread::_inst.get(), nullptr);
    EXPECT_EQ(DecodeThread::_inst->gameObject()->name(), "[Decode Thread]");
    // No frame has been stepped yet, so the request must still be empty: Create returns without
    // the file's contents.
    EXPECT_FALSE(fromFile->buffer.size());
    ASSERT_TRUE(StepUntil([&] { return fromBytes->isDone() && fromFile->isDone(); }));
    EXPECT_TRUE(fromBytes->succeeded());
    EXPECT_EQ(fromBytes->buffer, plain);
    EXPECT_TRUE(fromFile->succeeded());
    EXPECT_EQ(fromFile->buffer, plain);
    EXPECT_EQ(*fromFile->filename(), (downloads() / "m/x.pkg").string());
    EXPECT_FALSE(fromBytes->filename().has_value());
}

TEST_F(DecodeThreadTest, AMissingFileOrAThrowingJobEndsAsAFailureAndTheThreadGoesOn)
{
    // Stands in for the normal decoder and fails on a first byte of 'X' only, so one run has both
    // a throwing job and a good one. The fixture puts the default back in TearDown.
    DecodeThread::SetDecoder([](std::vector<uint8_t>& bytes) {
        if (!bytes.empty() && bytes[0] == 'X') throw std::runtime_error("cannot decode this one");
        engine::nativelib::DecodeData(bytes.data(), bytes.size());
    });
    auto missing = AsyncDecodeRequest::Create((downloads() / "nowhere.pkg").string());
    auto throwing = AsyncDecodeRequest::Create(std::vector<uint8_t>{'X', 'Y'});
    // Queued after the two failing requests, so its success shows that the thread outlived both.
    auto fine = AsyncDecodeRequest::Create(encoded({'o', 'k'}));
    ASSERT_TRUE(StepUntil([&] { return missing->isDone() && throwing->isDone() && fine->isDone(); }));
    EXPECT_FALSE(missing->succeeded());
    EXPECT_FALSE(throwing->succeeded());
    EXPECT_EQ(throwing->buffer, (std::vector<uint8_t>{'X', 'Y'})); // left as it was
    EXPECT_NE(throwing->error().find("cannot decode this one"), std::string::npos);
    EXPECT_TRUE(fine->succeeded());
    EXPECT_EQ(fine->buffer, (std::vector<uint8_t>{'o', 'k'}));
    // Two failures give two log lines, one for the unreadable file and one for the throw. They are
    // awaited separately, so the test does not assume that the lines are out once the done flags
    // are set.
    ASSERT_TRUE(StepUntil([&] { return countLogged("Exception: DecodeThread:") == 2; }));
    EXPECT_TRUE(logged("Exception: DecodeThread: cannot read " + (downloads() / "nowhere.pkg").string()));
}

TEST_F(DecodeThreadTest, AFailedDecodeIsAFailedLoadNotALoadOfTheUndecodedBytes)
{
    // An unencoded package in the packaged root: loading the bytes as they are would work, so only the
    // decode result decides.
    engine::PackageWriter w("raw/p.pkg");
    std::string error;
    ASSERT_TRUE(w.Add("Raw/x.txt", "text", {'x'}, error));
    const auto plain = w.Finish();
    engine::testing::WriteFile(streaming() / "raw/p.pkg", std::string(plain.begin(), plain.end()));
    ABResources* r = ABResources::GetInstance();
    // No module is loaded here; the entry that leads from the asset name to its package is written
    // by hand.
    r->m_dicAssetMap["Raw/x.txt"] = "raw/p.pkg";
    DecodeThread::SetDecoder([](std::vector<uint8_t>&) { throw std::runtime_error("decoder failure"); });
    int calls = 0;
    engine::Object* got = nullptr;
    r->StartLoadAsync("Raw/x.txt", ObjectCallback([&](engine::Object* o) { got = o, ++calls; }));
    // Waits on the call count, because got is null from the start and could not show whether the
    // callback ran.
    ASSERT_TRUE(StepUntil([&] { return calls == 1; }));
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(r->IsExistAssetBundle("raw/p.pkg"));
    // The failed package keeps an entry whose bundle is null. Its existence is checked first,
    // before the [] lookup touches the table.
    EXPECT_EQ(r->m_dicAbAsset["raw/p.pkg"], nullptr);
    EXPECT_TRUE(engine::ResourcePackage::GetAllLoadedPackages().empty());
}

TEST_F(DecodeThreadTest, RoutinesSeeTheResultOnlyAfterTheDoneFlag)
{
    std::atomic<bool> release{false};
    // Keeps the decode thread busy until the test sets release, which makes the unfinished state
    // last as long as needed. The flag is atomic since two threads use it, and it must be set
    // before the test ends, as the loop has no other exit.
    DecodeThread::SetDecoder([&](std::vector<uint8_t>& bytes) {
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Changes the length as well as the content, so the routine's {'a', '!'} can only be the
        // finished result.
        bytes.push_back('!');
    });
    struct Waiter : engine::ScriptBehaviour {
        std::vector<uint8_t> seen;
        bool resumed = false;
        // The request is taken by value: the coroutine keeps its own shared_ptr, and the buffer
        // stays alive across the suspension.
        engine::Routine Run(std::shared_ptr<AsyncDecodeRequest> req)
        {
            engine::Yield wait = req->Wait();
            co_yield wait;
            resumed = true;
            seen = req->buffer;
        }
    };
    auto* waiter = engine::GameObject::Create("waiter")->AddComponent<Waiter>();
    auto req = AsyncDecodeRequest::Create(std::vector<uint8_t>{'a'});
    waiter->StartCoroutine(waiter->Run(req));
    // Several frames pass while the decoder is held, which shows that stepping alone neither
    // resumes the routine nor marks the request as done.
    for (int i = 0; i < 5; ++i) engine::Engine::Step();
    EXPECT_FALSE(waiter->resumed);
    EXPECT_FALSE(req->isDone());
    release = true;
    ASSERT_TRUE(StepUntil([&] { return waiter->resumed; }));
    EXPECT_EQ(waiter->seen, (std::vector<uint8_t>{'a', '!'}));
}

TEST_F(DecodeThreadTest, RequestsLeftWhenTheThreadStopsEndAsFailures)
{
    auto queued = AsyncDecodeRequest::Create(std::vector<uint8_t>{1, 2, 3}); // before the thread's first frame
    DecodeThread* thread = DecodeThread::_inst.get();
    ASSERT_NE(thread, nullptr);
    // No frame is stepped between this and the checks below, so destroying the host must finish
    // the queued request by itself. Otherwise a routine waiting on it would never resume.
    engine::Object::DestroyImmediate(thread->gameObject());
    EXPECT_EQ(DecodeThread::_inst.get(), nullptr);
    ASSERT_TRUE(queued->isDone());
    EXPECT_FALSE(queued->succeeded());
    EXPECT_EQ(queued->error(), "the decode thread has stopped");

    auto next = AsyncDecodeRequest::Create(encoded({'n'})); // a new host object and thread
    ASSERT_TRUE(StepUntil([&] { return next->isDone(); }));
    EXPECT_TRUE(next->succeeded());
}
