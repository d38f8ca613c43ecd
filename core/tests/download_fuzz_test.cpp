// Seeded mutation runs over what a server or a damaged disk hands the downloads: file lists, validator
// side files and whole answers. Each must end in a success or a failure and a log line, never a crash,
// a hang, or a write outside the module folder.
#include "download_fixture.h"

#include "core/download/download_one.h"
#include "core/download/file_list.h"
#include "platform/sys/paths.h"
#include "core/download/res_checker.h"

using namespace dltest;
using Common::Util::DownloadOne;
using Common::Util::FileList;
using Common::Util::ResChecker;

namespace {

// Makes one random edit: flip a bit, cut the end off, insert a fragment, erase up to eight bytes,
// or append up to 63 copies of one byte.
void mutate(std::string& s, std::mt19937& rng)
{
    // Yields an index below n, or 0 for n = 0, where the remainder would divide by zero.
    const auto pick = [&](size_t n) { return n == 0 ? size_t(0) : static_cast<size_t>(rng() % n); };
    // Separators, parent steps, a drive prefix and a number too big for 64 bits. The NUL is built
    // with a count because a plain "\0" literal would give an empty string.
    static const std::vector<std::string> inserts = {"\t", "\n", "\r\n", "/", "..", "\\", std::string(1, '\0'), "C:", ":",
                                                     "-", "*", "99999999999999999999", " ", "\x01", "bytes "};
    switch (rng() % 5) {
    case 0:
        if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1 << (rng() % 8));
        break;
    case 1: s.resize(pick(s.size() + 1)); break;
    case 2: s.insert(pick(s.size() + 1), inserts[rng() % inserts.size()]); break;
    case 3:
        if (!s.empty()) s.erase(pick(s.size()), 1 + pick(8));
        break;
    default: s.append(pick(64), static_cast<char>(rng())); break;
    }
}

class DownloadFuzzTest : public DownloadTest {};

TEST_F(DownloadFuzzTest, DamagedListsNeverReachOutsideTheModuleFolder)
{
    const std::string seed = "a.pkg\t1a2b3c\t10\nsub/b.pkg\tffffffff\t3\nabmap.txt\t0\t0\n";
    WriteFile(files() / "keep.txt", "outside the module");
    WriteFile(sandbox.folder / "keep.txt", "outside the root");
    // The fixed seed repeats the same edits on each run, so a reported round can be replayed.
    std::mt19937 rng(20240601);
    for (int round = 0; round < 300; ++round) {
        std::string list = seed;
        for (int m = 0, n = 1 + static_cast<int>(rng() % 6); m < n; ++m) mutate(list, rng);
        WriteFile(files() / "mod" / "files.dat", list);
        for (const auto& e : FileList::Parse(list)) {
            if (FileList::IsContainedName(e.name)) {
                // Only names the check accepts are held to this: once normalised they must not
                // start with a parent step. For example, sub/../../x becomes ../x and would fail
                // here.
                EXPECT_EQ(fs::path(e.name).lexically_normal().string().rfind("..", 0), std::string::npos) << sys::Printable(e.name);
            }
        }
        ResChecker checker;
        bool ended = false;
        checker.m_OnResCheckerEnd = [&](const auto&, const auto&) { ended = true; };
        checker.StartCheck(files().string() + "/", "mod", list);
        // Update is called by hand in place of engine frames, and the bound of 2000 turns makes a
        // hang a failed round.
        for (int i = 0; i < 2000 && !ended; ++i) {
            checker.Update();
            if (!ended) std::this_thread::sleep_for(100us);
        }
        ASSERT_TRUE(ended) << "round " << round;
    }
    EXPECT_EQ(ReadFile(files() / "keep.txt"), "outside the module");
    EXPECT_EQ(ReadFile(sandbox.folder / "keep.txt"), "outside the root");
}

TEST_F(DownloadFuzzTest, DamagedSideFilesAndAnswersEndTheDownload)
{
    const std::string body = RandomBytes(5000, 3);
    server.Put("/f", body, "\"tag\"");
    // With the 2000 bytes put into .tmp this describes a consistent interrupted download: the tag
    // is the server's, and the answer below brings the remaining 5000 - 2000 = 3000 bytes. The
    // edits start from that state.
    const std::string bfSeed = "ETag:\"tag\"\nLast-Modified:Mon, 01 Jan 2024 00:00:00 GMT\nContent-Length:5000\n";
    const std::string answerSeed = "HTTP/1.1 206 Partial Content\r\nContent-Length: 3000\r\nContent-Range: bytes 2000-4999/5000\r\n"
                                   "ETag: \"tag\"\r\n\r\n" + body.substr(2000);
    std::mt19937 rng(77);
    const std::string target = (files() / "mod" / "f").string();
    for (int round = 0; round < 120; ++round) {
        std::string bf = bfSeed, answer = answerSeed;
        for (int m = 0, n = 1 + static_cast<int>(rng() % 4); m < n; ++m) mutate(bf, rng);
        // Zero edits are possible here but not for the side file, so a raw answer can arrive
        // intact next to an edited .bf.
        for (int m = 0, n = static_cast<int>(rng() % 4); m < n; ++m) mutate(answer, rng);
        WriteFile(target + ".bf", bf);
        WriteFile(target + ".tmp", body.substr(0, 2000));
        server.PutRaw("/raw", answer);
        const bool useRaw = round % 2 == 1;
        int ends = 0;
        auto d = std::make_shared<DownloadOne>();
        d->onSuccess = [&] { ++ends; };
        d->onFailed = [&](int) { ++ends; };
        d->Start(server.base() + (useRaw ? "/raw" : "/f"), target);
        ASSERT_TRUE(StepUntil([&] { return ends > 0; }, 10s)) << "round " << round;
        // A few more frames give a second callback the chance to arrive; the download must end
        // once only.
        StepFor(5ms);
        EXPECT_EQ(ends, 1);
        // Whatever came, a file in place has the length its answer announced; the plain server's is whole.
        if (!useRaw && Exists(target)) {
            EXPECT_TRUE(ReadFile(target) == body) << "round " << round;
        }
        // Leftovers would change the next round's start. The error code keeps remove from
        // throwing.
        std::error_code ec;
        for (const char* suffix : {"", ".tmp", ".bf"}) fs::remove(target + suffix, ec);
    }
}

TEST(ContentRangeTest, OnlyWellFormedRangesParse)
{
    struct Case {
        const char* text;
        bool ok;
        int64_t first, total;
    };
    // The last byte must lie below the total: 0-10/10 names eleven bytes of ten. An unknown total,
    // written as *, parses to -1, and a total beyond 64 bits is refused, not wrapped.
    const Case cases[] = {
        {"bytes 0-9/10", true, 0, 10},       {"bytes 5-9/*", true, 5, -1},   {"bytes 3145728-5242879/5242880", true, 3145728, 5242880},
        {"bytes 9-5/10", false, 0, 0},       {"bytes 0-10/10", false, 0, 0}, {"bytes */10", false, 0, 0},
        {"bytes 1-2", false, 0, 0},          {"items 0-9/10", false, 0, 0},  {"bytes -1-9/10", false, 0, 0},
        {"bytes 0-9/99999999999999999999", false, 0, 0}, {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        int64_t first = 0, total = 0;
        EXPECT_EQ(DownloadOne::ParseContentRange(c.text, first, total), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(first, c.first) << c.text;
            EXPECT_EQ(total, c.total) << c.text;
        }
    }
}

} // namespace
