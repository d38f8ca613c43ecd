// fishpack: builds a module folder (packages, abmap.txt, the manifest package, all encoded) from a
// source folder, and lists the assets of a package file.
//
//   fishpack build SOURCE_FOLDER OUTPUT_ROOT [--settings settings.json]
//   fishpack list PACKAGE_FILE [--settings settings.json]
//
// The data key comes from the settings file ("packages.key", 112 hex digits, and "packages.gap"),
// else the built-in key. It is never printed.
#include "platform/engine/resources/data_codec.h"
#include "platform/engine/resources/module_builder.h"
#include "platform/engine/settings.h"

#include <fmt/format.h>

#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: fishpack build SOURCE_FOLDER OUTPUT_ROOT [--settings FILE]\n"
    "       fishpack list PACKAGE_FILE [--settings FILE]\n"
    "\n"
    "build  packs the module folder SOURCE_FOLDER (named after the module, e.g. StartUp) into\n"
    "       OUTPUT_ROOT/<module in lower case>/: one .pkg file per package, abmap.txt and the\n"
    "       manifest package <module>.pkg, every package encoded with the data key.\n"
    "list   decodes a package file and lists its assets.\n"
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
    return usage("unknown command " + args[0]);
}
