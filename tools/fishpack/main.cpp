// fishpack: builds a module folder (packages, abmap.txt, the manifest package, all encoded) from a
// source folder, lists the assets of a package file, and makes signing keys and signed scripts.
//
//   fishpack build SOURCE_FOLDER OUTPUT_ROOT [--settings settings.json]
//   fishpack list PACKAGE_FILE [--settings settings.json]
//   fishpack keygen OUT_PREFIX
//   fishpack sign PRIVATE_KEY_FILE SOURCE_FOLDER OUTPUT_ROOT
//   fishpack filelist MODULE_FOLDER
//   fishpack data SOURCE.json OUTPUT.asset
//
// The data key comes from the settings file ("packages.key", 112 hex digits, and "packages.gap"),
// else the built-in key. It is never printed.
#include "core/download/file_list.h"
#include "fishing/content.h"
#include "fishing/data/source_form.h"
#include "platform/engine/resources/data_codec.h"
#include "platform/engine/resources/module_builder.h"
#include "platform/engine/settings.h"
#include "shell/lua/script_signature.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: fishpack build SOURCE_FOLDER OUTPUT_ROOT [--settings FILE]\n"
    "       fishpack list PACKAGE_FILE [--settings FILE]\n"
    "       fishpack keygen OUT_PREFIX\n"
    "       fishpack sign PRIVATE_KEY_FILE SOURCE_FOLDER OUTPUT_ROOT\n"
    "       fishpack filelist MODULE_FOLDER\n"
    "       fishpack data SOURCE.json OUTPUT.asset\n"
    "\n"
    "build  packs the module folder SOURCE_FOLDER (named after the module, e.g. StartUp) into\n"
    "       OUTPUT_ROOT/<module in lower case>/: one .pkg file per package, abmap.txt and the\n"
    "       manifest package <module>.pkg, every package encoded with the data key.\n"
    "list   decodes a package file and lists its assets.\n"
    "keygen makes a script-signing key pair: OUT_PREFIX.public.txt (the value of the host setting\n"
    "       \"lua.signaturePublicKey\") and OUT_PREFIX.private.txt (readable by you only; keep it\n"
    "       out of the content).\n"
    "sign   signs every SOURCE_FOLDER/**/*.lua into OUTPUT_ROOT/LuaScript/ with the same layout:\n"
    "       the persistent script folder the host runs only after the signature verifies.\n"
    "filelist writes MODULE_FOLDER/files.dat, the list the hot update reads: one line per file\n"
    "       below the folder, name<TAB>CRC-32 (lower-case hex)<TAB>size in bytes.\n"
    "data   turns the source form (JSON) of a fishing data asset (tracks, lineups, random batches,\n"
    "       scripted groups, named transforms, death animations) into its .asset file; see\n"
    "       docs/fishing.md. The build command checks .asset files it packs.\n"
    "--settings FILE  a host settings file whose \"packages.key\" (112 hex digits) and\n"
    "                 \"packages.gap\" give the data key; the built-in key otherwise.\n";

int usage(const std::string& problem)
{
    if (!problem.empty()) std::fprintf(stderr, "fishpack: %s\n\n", problem.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

bool loadKey(const std::string& settingsFile, engine::ModuleBuildOptions& options, std::string& error)
{
    if (settingsFile.empty()) return true;
    if (!engine::Settings::Load(settingsFile, error)) return false;
    if (engine::Settings::Has("packages.key")) {
        const std::string hex = engine::Settings::GetString("packages.key", "");
        if (!engine::nativelib::ParseDataKey(hex, options.key)) {
            error = settingsFile + ": \"packages.key\" must be 112 hex digits";
            return false;
        }
    }
    if (engine::Settings::Has("packages.gap")) {
        constexpr int kNotInteger = std::numeric_limits<int>::min();
        const int gap = engine::Settings::GetInt("packages.gap", kNotInteger);
        if (gap == kNotInteger) {
            error = settingsFile + ": \"packages.gap\" must be an integer";
            return false;
        }
        options.gap = gap;
    }
    return true;
}

std::string readAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read '" + p.string() + "'");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const std::filesystem::path& p, const void* data, size_t size)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) throw std::runtime_error("cannot write '" + p.string() + "'");
}

int keygen(const std::string& prefix)
{
    namespace fs = std::filesystem;
    const auto pair = XluaTool::ScriptSignature::Generate();
    const fs::path pub = prefix + ".public.txt", priv = prefix + ".private.txt";
    const std::string pubText = pair.publicKey + "\n", privText = pair.privateKey + "\n";
    // The private half is created empty, restricted to its owner, then filled.
    writeAll(priv, "", 0);
    fs::permissions(priv, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    writeAll(priv, privText.data(), privText.size());
    writeAll(pub, pubText.data(), pubText.size());
    std::printf("public key (setting lua.signaturePublicKey): %s\nprivate key: %s\n", pub.c_str(), priv.c_str());
    return 0;
}

int sign(const std::string& keyFile, const std::string& source, const std::string& outputRoot)
{
    namespace fs = std::filesystem;
    std::string key = readAll(keyFile);
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r' || key.back() == ' ')) key.pop_back();
    const fs::path src = source, dest = fs::path(outputRoot) / "LuaScript";
    if (!fs::is_directory(src)) throw std::runtime_error("no source folder '" + src.string() + "'");
    int count = 0;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        if (!e.is_regular_file() || e.path().extension() != ".lua") continue;
        const std::string text = readAll(e.path());
        const auto signedFile =
            XluaTool::ScriptSignature::Sign(key, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
        const fs::path out = dest / fs::relative(e.path(), src);
        fs::create_directories(out.parent_path());
        writeAll(out, signedFile.data(), signedFile.size());
        std::printf("signed %s\n", out.c_str());
        ++count;
    }
    std::printf("%d script(s) signed\n", count);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args;
    std::string settingsFile;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--settings") {
            if (i + 1 >= argc) return usage("--settings needs a file");
            settingsFile = argv[++i];
            continue;
        }
        if (a.rfind("--", 0) == 0) return usage("unknown option " + a);
        args.push_back(a);
    }
    if (args.empty()) return usage("");

    FishingGame::RegisterContent(); // .asset files are checked like the other kinds
    engine::ModuleBuildOptions options;
    std::string error;
    if (!loadKey(settingsFile, options, error)) {
        std::fprintf(stderr, "fishpack: %s\n", error.c_str());
        return 2;
    }

    if (args[0] == "build") {
        if (args.size() != 3) return usage("build needs SOURCE_FOLDER and OUTPUT_ROOT");
        engine::ModuleBuildReport report;
        if (!engine::ModuleBuilder::Build(args[1], args[2], options, report, error)) {
            std::fprintf(stderr, "fishpack: %s\n", error.c_str());
            return 1;
        }
        std::map<std::string, int> counts;
        for (const auto& [asset, pkg] : report.assets) ++counts[pkg];
        for (const auto& pkg : report.packages)
            std::printf("%s  %s\n", pkg.c_str(), counts.count(pkg) ? fmt::format("{} assets", counts[pkg]).c_str() : "manifest");
        std::printf("%zu assets in %zu packages written to %s\n", report.assets.size(), report.packages.size(), report.moduleFolder.c_str());
        return 0;
    }
    if (args[0] == "list") {
        if (args.size() != 2) return usage("list needs PACKAGE_FILE");
        engine::PackageIndex index;
        if (!engine::ModuleBuilder::Inspect(args[1], options, index, error)) {
            std::fprintf(stderr, "fishpack: %s\n", error.c_str());
            return 1;
        }
        std::printf("package %s, %zu assets\n", index.name.c_str(), index.entries.size());
        for (const auto& e : index.entries) std::printf("  %-48s %-10s %llu bytes\n", e.name.c_str(), e.kind.c_str(), static_cast<unsigned long long>(e.size));
        return 0;
    }
    if (args[0] == "data") {
        if (args.size() != 3) return usage("data needs SOURCE.json and OUTPUT.asset");
        try {
            std::vector<uint8_t> asset;
            if (!FishingGame::SourceForm::Convert(readAll(args[1]), asset, error)) {
                std::fprintf(stderr, "fishpack: %s: %s\n", args[1].c_str(), error.c_str());
                return 1;
            }
            const std::filesystem::path out = args[2];
            if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
            writeAll(out, asset.data(), asset.size());
            std::printf("%s: %zu bytes\n", args[2].c_str(), asset.size());
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "fishpack: %s\n", e.what());
            return 1;
        }
    }
    if (args[0] == "keygen" || args[0] == "sign") {
        try {
            if (args[0] == "keygen") {
                if (args.size() != 2) return usage("keygen needs OUT_PREFIX");
                return keygen(args[1]);
            }
            if (args.size() != 4) return usage("sign needs PRIVATE_KEY_FILE, SOURCE_FOLDER and OUTPUT_ROOT");
            return sign(args[1], args[2], args[3]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "fishpack: %s\n", e.what());
            return 1;
        }
    }
    if (args[0] == "filelist") {
        if (args.size() != 2) return usage("filelist needs MODULE_FOLDER");
        std::string list;
        if (!Common::Util::FileList::ForFolder(args[1], list, error)) {
            std::fprintf(stderr, "fishpack: %s\n", error.c_str());
            return 1;
        }
        const std::filesystem::path out = std::filesystem::path(args[1]) / "files.dat";
        try {
            writeAll(out, list.data(), list.size());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "fishpack: %s\n", e.what());
            return 1;
        }
        const auto lines = std::count(list.begin(), list.end(), '\n');
        std::printf("%ld files listed in %s\n", static_cast<long>(lines), out.c_str());
        return 0;
    }
    return usage("unknown command " + args[0]);
}
