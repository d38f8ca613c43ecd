// A seeded mutation run over downloaded module files: damaged asset maps, manifests and packages must
// give failures and log lines, never a crash.
#include "resources_fixture.h"

#include "platform/engine/resources/resource_package.h"

#include <random>

using namespace restest;

namespace {

// Damages the text in place in one of five ways: flip a bit, cut the end, insert a troublesome
// piece, erase a run or append a run. Empty text is left alone where a byte would be needed.
void mutate(std::string& s, std::mt19937& rng)
{
    // Returns an index below n and avoids a modulo by zero. Callers pass size + 1 where the end
    // itself is a valid position.
    const auto pick = [&](size_t n) { return n == 0 ? size_t(0) : static_cast<size_t>(rng() % n); };
    // The NUL entry is built with a count, because a "\0" literal would turn into an empty string.
    static const std::vector<std::string> inserts = {"\t", "\n", "\r", "/", "..", "\\", std::string(1, '\0'), "\t../x.pkg\n", "[", "\"", "{", "}"};
    switch (rng() % 5) {
    case 0:
        if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1 << (rng() % 8));
        break;
    case 1:
        s.resize(pick(s.size() + 1));
        break;
    case 2:
        s.insert(pick(s.size() + 1), inserts[rng() % inserts.size()]);
        break;
    case 3:
        // Removes 1 to 16 bytes; erase stops at the end of the text, so the count may reach past
        // it.
        if (!s.empty()) s.erase(pick(s.size()), 1 + pick(16));
        break;
    default:
        s.append(pick(2048), static_cast<char>(rng()));
        break;
    }
}

class ModuleFuzzTest : public ResourcesTest {};

} // namespace

TEST_F(ModuleFuzzTest, DamagedModuleFilesNeverCrashTheLoader)
{
    Pack("StartUp", {{"Common/a.txt", "a"}, {"UI/b.prefab", R"({"name":"b"})"}, {"UI/c.txt", "c"}},
         R"({"packages":[{"name":"common","folders":["Common"]},{"name":"ui","folders":["UI"],"dependencies":["common"]}]})");
    const std::string map = engine::testing::ReadFile(streaming() / "startup/abmap.txt");
    const std::string manifestFile = engine::testing::ReadFile(streaming() / "startup/startup.pkg");
    const std::string uiFile = engine::testing::ReadFile(streaming() / "startup/ui.pkg");
    // The manifest's decoded bytes, so mutations can reach the JSON behind the checksum.
    std::vector<uint8_t> manifest(manifestFile.begin(), manifestFile.end());
    engine::nativelib::DecodeData(manifest.data(), manifest.size());

    // The seed is fixed, so the generator yields the same numbers on each run and a failing round
    // can be met again.
    std::mt19937 rng(4242);
    int loaded = 0;
    for (int round = 0; round < 300; ++round) {
        // Each round starts from the intact files, so damage does not pile up and at most one of
        // the three is changed.
        std::string m = map, ui = uiFile;
        std::vector<uint8_t> man = manifest;
        const int target = static_cast<int>(rng() % 3);
        if (target == 0) mutate(m, rng);
        if (target == 1) {
            std::string text(man.begin(), man.end());
            mutate(text, rng);
            man.assign(text.begin(), text.end());
            // In about half of these rounds the checksum is computed again over everything from
            // byte 12 and stored low byte first in bytes 8 to 11. Without that, the checksum test
            // would stop nearly all damage before the parser saw it.
            if (man.size() >= 16 && rng() % 2) {
                const uint32_t crc = engine::PackageFormat::Crc32(std::span<const uint8_t>(man).subspan(12));
                for (int i = 0; i < 4; ++i) man[8 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
            }
        }
        if (target == 2) mutate(ui, rng);
        // The manifest was decoded for the mutation, so it is encoded again to match the form in
        // which it was read.
        engine::nativelib::EncodeData(man.data(), man.size());
        engine::testing::WriteFile(downloads() / "startup/abmap.txt", m);
        engine::testing::WriteFile(downloads() / "startup/startup.pkg", std::string(man.begin(), man.end()));
        engine::testing::WriteFile(downloads() / "startup/ui.pkg", ui);

        ABResources* r = ABResources::GetInstance();
        // Drops what the last round loaded before the new files are read, so that each round meets
        // its own damage.
        r->CleanAll();
        r->UnloadAll();
        if (r->LoadModule("StartUp")) {
            std::vector<std::string> names;
            // Names are collected first, so no iterator into the asset map is held while Load
            // runs.
            for (const auto& [name, pkg] : r->m_dicAssetMap) names.push_back(name);
            for (const auto& name : names)
                if (r->Load(name, "")) ++loaded;
        }
        if (round % 10 == 0) {
            auto done = std::make_shared<int>(0); // the routine may outlive this block
            r->StartLoadAsync("StartUp/UI/c.txt", Common::Util::ObjectCallback([done](engine::Object*) { ++*done; }));
            // Damage may keep the callback from coming, so an empty queue also ends the wait, and
            // 300 frames are the limit.
            StepUntil([&] { return *done > 0 || r->asyncLoadedAbQueue.empty(); }, 300);
        }
        engine::Engine::Step();
    }
    EXPECT_GT(loaded, 50); // many rounds still loaded what the damage left intact
}
