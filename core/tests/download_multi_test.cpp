// The batch download of a module's files: the limit of eight with one start per frame, stall restarts up
// to -9999, the back-off after connection time-outs, a silent stop, and the check of every finished file
// against the list.
#include "download_fixture.h"

#include "core/download/download_multi.h"
#include "core/download/file_list.h"
#include "platform/engine/gameobject.h"

#include <map>

using namespace dltest;
using Common::Util::DownFileInfo;
using Common::Util::DownloadMulti;

namespace {

// Drives one DownloadMulti and records its callbacks, so tests wait for ended() and then compare
// the tallies. Successes are counted and failure codes listed, which would reveal a batch that
// reports twice.
class DownloadMultiTest : public DownloadTest {
protected:
    void SetUp() override
    {
        // Runs first so that the short time-outs are in the settings before the component is
        // created.
        DownloadTest::SetUp();
        multi = engine::GameObject::Create("[NetRes]")->AddComponent<DownloadMulti>();
        multi->m_OnDownloadSuccess = [this] { ++successes; };
        multi->m_OnDownloadFailed = [this](int code) { failures.push_back(code); };
        multi->m_OnDownloadProgress = [this](int done, float percent, float total) {
            EXPECT_EQ(percent, 0.0f);
            fractions.push_back(total);
            doneCounts.push_back(done);
        };
    }
    // Publishes the files as module version "3" and hands the batch their list.
    std::vector<DownFileInfo> publish(const std::map<std::string, std::string>& content, const std::string& base = "")
    {
        server.PublishModule("3", content);
        // The folder mod and version 3 must agree with downloaded() and PublishModule. Another
        // base sends the requests elsewhere while the list still describes the published bytes.
        multi->ResetResInfo("mod", "3", base.empty() ? server.base() : base, ".vq123", "7");
        std::vector<DownFileInfo> list;
        for (const auto& [name, bytes] : content)
            list.push_back({name, static_cast<int>(bytes.size()), ResourceServer::CrcText(bytes)});
        return list;
    }
    void run(const std::vector<DownFileInfo>& list, int total = -1)
    {
        if (total < 0) {
            // A negative total means the sum of the listed sizes; an explicit 0 is passed on as an
            // unknown total.
            total = 0;
            for (const auto& f : list) total += f.iSize;
        }
        multi->AddFileList(list, total);
        multi->StartDownload();
    }
    bool ended() const { return successes + static_cast<int>(failures.size()) > 0; }
    fs::path downloaded(const std::string& name) const { return files() / "mod" / name; }

    DownloadMulti* multi = nullptr;
    int successes = 0;
    std::vector<int> failures;
    std::vector<float> fractions;
    std::vector<int> doneCounts;
};

TEST_F(DownloadMultiTest, TwentyFilesRunEightAtOnceStartingOnePerFrame)
{
    std::map<std::string, std::string> content;
    // Size and seed differ per file, so content stored under the wrong name would fail the
    // comparison at the end.
    for (int i = 0; i < 20; ++i) content[fmt::format("pkg/f{:02}.pkg", i)] = RandomBytes(40000 + i * 100, i);
    auto list = publish(content);
    server.SetFault("", Fault::Trickle(8000, 15));
    run(list);
    std::vector<int> running;
    ASSERT_TRUE(StepUntil([&] {
        // The condition doubles as the probe: it stores the count at each evaluation, the first
        // before any frame has run, so running[0] is 0.
        running.push_back(multi->runningCount());
        return ended();
    }));
    // running[k] is the count after k frames.
    ASSERT_GE(running.size(), 9u);
    for (int frame = 0; frame <= 8; ++frame) EXPECT_EQ(running[frame], frame) << "frame " << frame;
    EXPECT_LE(*std::max_element(running.begin(), running.end()), 8);
    EXPECT_LE(server.maxConcurrent(), 8);
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(multi->completedFiles(), 20);
    EXPECT_TRUE(logged("download all over! cost["));
    for (const auto& [name, bytes] : content) EXPECT_TRUE(ReadFile(downloaded(name)) == bytes) << name;
    // The fraction never goes back and reaches the whole.
    ASSERT_FALSE(fractions.empty());
    for (size_t i = 1; i < fractions.size(); ++i) EXPECT_GE(fractions[i], fractions[i - 1]);
    EXPECT_FLOAT_EQ(fractions.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(doneCounts.begin(), doneCounts.end()));
}

TEST_F(DownloadMultiTest, AWorkerStallingAFourthTimeFailsTheBatch)
{
    auto list = publish({{"stuck.pkg", RandomBytes(100000)}, {"fine.pkg", RandomBytes(1000, 2)}});
    server.SetFault(ResourceServer::ModulePath("3", "stuck.pkg"), Fault::StallAfter(10));
    // 3000000 for 0.3 s means units of 100 nanoseconds, ten million to the second.
    multi->m_lSingleDownloadTimeCount = 3000000; // 0.3 s
    run(list);
    ASSERT_TRUE(StepUntil([&] { return ended(); }));
    EXPECT_EQ(failures, std::vector<int>{DownloadMulti::kStalledCode});
    // Three restarts after the first attempt make the four requests counted below; the fourth
    // stall ends the batch. The healthy file must not be restarted along with it.
    EXPECT_EQ(countLogged("Restart download timeout file: stuck.pkg"), 3);
    EXPECT_EQ(countLogged("Restart download timeout file: fine.pkg"), 0);
    EXPECT_EQ(server.requestCount(ResourceServer::ModulePath("3", "stuck.pkg")), 4);
    EXPECT_EQ(multi->runningCount(), 0);
}

TEST_F(DownloadMultiTest, ASlowButSteadyFileIsNotTakenForStalled)
{
    // A 1 MiB fragment would take many seconds to fill; the bytes arriving meanwhile keep the worker alive.
    auto list = publish({{"slow.pkg", RandomBytes(40000)}});
    server.SetFault("", Fault::Trickle(2000, 40));
    multi->m_lSingleDownloadTimeCount = 3000000; // 0.3 s
    run(list);
    ASSERT_TRUE(StepUntil([&] { return ended(); }));
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(countLogged("Restart download timeout file"), 0);
}

TEST_F(DownloadMultiTest, ConnectionTimeOutsLowerTheLimitOneByOneDownToOne)
{
    Blackhole blackhole;
    auto list = publish({{"a", "1"}, {"b", "2"}, {"c", "3"}}, blackhole.base());
    run(list);
    ASSERT_TRUE(StepUntil([&] { return ended(); }));
    EXPECT_EQ(failures, std::vector<int>{-6});
    std::vector<std::string> limits;
    // The new limit is the last word of the log line, so the text after the final space is enough.
    for (const auto& line : capture.lines)
        if (line.find("max connect server: ") != std::string::npos) limits.push_back(line.substr(line.rfind(' ') + 1));
    // From 8 down to 1 takes seven steps, more than there are files, so files are tried again. The
    // batch reports -6 only after the limit has reached 1.
    EXPECT_EQ(limits, (std::vector<std::string>{"7", "6", "5", "4", "3", "2", "1"}));
    EXPECT_TRUE(logged("OnSingleFileDownloadFailed [a] downloading[True] task["));
    EXPECT_TRUE(logged("iStatusCode[-6] connect[1]"));
}

TEST_F(DownloadMultiTest, ATimedOutFileGoesToTheEndOfTheQueue)
{
    Blackhole blackhole;
    auto list = publish({{"a", "1"}, {"b", "2"}, {"c", "3"}}, blackhole.base());
    run(list);
    // Three -6 failures take the limit from 8 to 5 and put the three files back in the queue.
    ASSERT_TRUE(StepUntil([&] { return multi->maxConnectServer() <= 5; }));
    EXPECT_EQ(multi->maxConnectServer(), 5);
    auto pending = multi->pendingNames();
    const int running = multi->runningCount();
    // Each file is either waiting or running; a lost or doubled one would change the sum.
    EXPECT_EQ(static_cast<int>(pending.size()) + running, 3);
    EXPECT_TRUE(failures.empty());
    multi->StopDownload();
}

TEST_F(DownloadMultiTest, StopCallsNeitherSuccessNorFailure)
{
    auto list = publish({{"a", RandomBytes(200000)}, {"b", RandomBytes(200000, 2)}});
    server.SetFault("", Fault::Trickle(4000, 20));
    run(list);
    // Waits until both transfers are live, so the stop has to cut running work, not an idle queue.
    ASSERT_TRUE(StepUntil([&] { return multi->runningCount() == 2; }));
    multi->StopDownload();
    EXPECT_FALSE(multi->downloading());
    EXPECT_EQ(multi->runningCount(), 0);
    // Frames go on after the stop so that a late callback would be caught.
    StepFor(300ms);
    EXPECT_FALSE(ended());
}

TEST_F(DownloadMultiTest, AFileThatDiffersFromTheListFailsTheBatchAndIsDeleted)
{
    const std::string bytes = RandomBytes(50000, 3);
    const std::string crc = ResourceServer::CrcText(bytes);
    struct Case {
        const char* name;
        DownFileInfo info;
        std::optional<Fault> fault;
        int code; // 0 for success
    };
    // A listed size of 0 turns the size check off, so the short answer in the last row has to be
    // caught without it. The row with zeros writes the same CRC value in another way, which means
    // values are compared, not text.
    const Case cases[] = {
        {"another CRC", {"x.pkg", 50000, "1234abcd"}, std::nullopt, -4},
        {"another size", {"x.pkg", 49999, crc}, std::nullopt, -4},
        {"a size of 0 is not checked", {"x.pkg", 0, crc}, std::nullopt, 0},
        {"upper case with zeros", {"x.pkg", 50000, "00" + Common::Util::FileList::CrcText(*Common::Util::FileList::CrcValue(crc))}, std::nullopt, 0},
        {"a short answer", {"x.pkg", 0, crc}, Fault::WrongLength(-100), -4},
    };
    publish({{"x.pkg", bytes}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One component serves all rows, so the tallies and the server's faults are reset before
        // each batch.
        successes = 0;
        failures.clear();
        server.ClearFaults();
        if (c.fault) server.SetFault("", *c.fault);
        DownFileInfo info = c.info;
        // Upper-casing applies to every row, so the successful ones also show that case is
        // ignored. The cast is needed because toupper is undefined for negative char values other
        // than EOF.
        for (char& ch : info.strCrc) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        run({info}, 50000);
        ASSERT_TRUE(StepUntil([&] { return ended(); }));
        if (c.code == 0) {
            EXPECT_EQ(successes, 1);
            EXPECT_TRUE(ReadFile(downloaded("x.pkg")) == bytes);
        } else {
            EXPECT_EQ(failures, std::vector<int>{c.code});
            EXPECT_FALSE(Exists(downloaded("x.pkg")));
        }
        std::error_code ec;
        // A file left in place would blur the next row's checks for a fresh or deleted download.
        fs::remove(downloaded("x.pkg"), ec);
    }
}

TEST_F(DownloadMultiTest, AnUnknownTotalReportsNoFraction)
{
    auto list = publish({{"a", RandomBytes(300000)}});
    run(list, 0);
    ASSERT_TRUE(StepUntil([&] { return ended(); }));
    EXPECT_EQ(successes, 1);
    ASSERT_FALSE(fractions.empty());
    // With a total of 0 there is nothing to divide by; each report must be a plain 0, not infinity
    // or NaN.
    for (float f : fractions) EXPECT_EQ(f, 0.0f);
}

} // namespace
