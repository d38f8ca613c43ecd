// Downloads next to plain baselines, the two sides alternating within each iteration:
// - BM_ModuleFetch: the hot update of a module of 200 files (100 MB in all) from the loopback resource
//   server (list, check, eight parallel downloads, every file checked against its CRC), next to the curl
//   command-line tool fetching the same files with 8 parallel transfers. Rates in MB/s and their ratio
//   (target: at least 0.9 of curl's rate).
// - BM_ModuleCheck: the CRC check of the same 200 files on disk (all current) next to reading each file
//   and running zlib's crc32 over it in one call. Rates in MB/s and their ratio (target: at least 0.9).
#include "core/download/net_res_tool.h"
#include "core/download/res_checker.h"
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/testing/sandbox.h"
#include "tests/support/resource_server.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Files = std::map<std::string, std::string>;

constexpr int kFiles = 200;
constexpr size_t kTotalBytes = 100u * 1000 * 1000;

// 200 files of 250 to 750 KB, 100 MB in all.
const Files& moduleFiles()
{
    static const Files files = [] {
        Files out;
        std::mt19937 rng(11);
        size_t used = 0;
        for (int i = 0; i < kFiles; ++i) {
            const size_t size = i == kFiles - 1 ? kTotalBytes - used : 250000 + rng() % 500001;
            std::string bytes(size, '\0');
            for (char& c : bytes) c = static_cast<char>(rng());
            used += size;
            out[fmt::format("f{:03}.pkg", i)] = std::move(bytes);
        }
        return out;
    }();
    return files;
}

double mbPerSecond(size_t bytes, Clock::duration d) { return static_cast<double>(bytes) / 1e6 / std::chrono::duration<double>(d).count(); }

// One hot update of the module into an empty download folder.
Clock::duration fetchWithHost(resserver::ResourceServer& server)
{
    engine::testing::Sandbox sandbox("bench_downloads");
    auto* tool = engine::GameObject::Create("[NetRes]")->AddComponent<Common::Util::NetResTool>();
    int result = -1;
    tool->m_OnNetResEnd = [&](int r) { result = r; };
    const auto start = Clock::now();
    tool->ResetResInfo("mod", "1", server.base(), "1");
    // Fixed frames back to back, giving the processor up between them as a paced loop would.
    while (result < 0) {
        engine::Engine::Step();
        std::this_thread::yield();
    }
    const auto took = Clock::now() - start;
    if (result != 0) throw std::runtime_error("the hot update ended with " + std::to_string(result));
    return took;
}

// curl fetching the same files, 8 at a time, into an empty folder.
Clock::duration fetchWithCurl(resserver::ResourceServer& server)
{
    engine::testing::TempFolder folder("bench_curl");
    std::ofstream config(folder / "urls.txt");
    for (const auto& [name, bytes] : moduleFiles())
        config << "url = \"" << server.base() << resserver::ResourceServer::ModulePath("1", name) << "?bid=1\"\noutput = \""
               << (folder / name).string() << "\"\n";
    config.close();
    const std::string configPath = (folder / "urls.txt").string();
    std::vector<std::string> args = {"curl", "-s", "-f", "--parallel", "--parallel-max", "8", "-K", configPath};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "curl", &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) throw std::runtime_error("cannot run curl");
    int status = 0;
    waitpid(pid, &status, 0);
    const auto took = Clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("curl failed");
    return took;
}

void BM_ModuleFetch(benchmark::State& state)
{
    resserver::ResourceServer server;
    server.PublishModule("1", moduleFiles());
    Clock::duration host{}, curl{};
    size_t bytes = 0;
    for (auto _ : state) {
        host += fetchWithHost(server);
        curl += fetchWithCurl(server);
        bytes += kTotalBytes;
    }
    const double hostRate = mbPerSecond(bytes, host), curlRate = mbPerSecond(bytes, curl);
    state.counters["host_MBps"] = hostRate;
    state.counters["curl_MBps"] = curlRate;
    state.counters["ratio"] = hostRate / curlRate;
    fmt::print("module fetch: host {:.0f} MB/s, curl {:.0f} MB/s, ratio {:.2f} (target >= 0.9)\n", hostRate, curlRate,
               hostRate / curlRate);
}
BENCHMARK(BM_ModuleFetch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ModuleCheck(benchmark::State& state)
{
    engine::testing::TempFolder root("bench_check");
    fs::create_directories(root / "mod");
    std::string list;
    for (const auto& [name, bytes] : moduleFiles()) {
        std::ofstream(root / "mod" / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        uLong crc = crc32(0L, Z_NULL, 0);
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
        list += name + "\t" + fmt::format("{:x}", crc) + "\t" + std::to_string(bytes.size()) + "\n";
    }
    std::ofstream(root / "mod" / "files.dat") << list;
    Clock::duration checker{}, plain{};
    size_t bytes = 0;
    uLong sink = 0;
    for (auto _ : state) {
        Common::Util::ResChecker c;
        bool ended = false;
        size_t toDownload = 1;
        c.m_OnResCheckerEnd = [&](const auto& down, const auto&) {
            ended = true;
            toDownload = down.size();
        };
        auto start = Clock::now();
        c.StartCheck(root.path().string() + "/", "mod", "");
        while (!ended) {
            c.Update(); // once per frame of a loop at about 1000 frames per second
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        checker += Clock::now() - start;
        if (toDownload != 0) throw std::runtime_error("the check found changed files");

        start = Clock::now();
        for (const auto& [name, content] : moduleFiles()) {
            const fs::path path = root / "mod" / name;
            std::vector<char> data(fs::file_size(path));
            std::ifstream(path, std::ios::binary).read(data.data(), static_cast<std::streamsize>(data.size()));
            sink ^= crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()), data.size());
        }
        plain += Clock::now() - start;
        bytes += kTotalBytes;
    }
    benchmark::DoNotOptimize(sink);
    const double checkRate = mbPerSecond(bytes, checker), plainRate = mbPerSecond(bytes, plain);
    state.counters["check_MBps"] = checkRate;
    state.counters["crc32_MBps"] = plainRate;
    state.counters["ratio"] = checkRate / plainRate;
    fmt::print("module check: checker {:.0f} MB/s, zlib crc32 {:.0f} MB/s, ratio {:.2f} (target >= 0.9)\n", checkRate,
               plainRate, checkRate / plainRate);
}
BENCHMARK(BM_ModuleCheck)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
