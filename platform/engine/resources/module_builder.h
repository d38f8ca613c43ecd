#pragma once
// Builds a module folder from a source folder: the packages, the asset map "abmap.txt" and the manifest
// package, every package encoded with the data key. This is the logic of the fishpack tool (see
// README.md, "Packing resources", and docs/packages.md).
//
// Source: a folder named after the module (e.g. "StartUp"). Every file below it is an asset named by its
// path from the folder's parent ("StartUp/UIStartUp/UIRootStart.prefab"). A folder whose name ends in
// ".spriteatlas" becomes one atlas asset made of the images in it. The optional file "fishpack.json" in
// the source folder assigns folders to packages and gives their dependencies:
//   { "packages": [ { "name": "common", "folders": ["Common"] },
//                   { "name": "ui", "folders": ["UIStartUp"], "dependencies": ["common"] } ] }
// Files no entry claims go to the package named after their first folder, files directly in the module
// folder to "main". Output, below the output root: m/abmap.txt, m/m.pkg (the manifest package) and
// m/<package>.pkg, with m the module name in lower case.
#include "platform/engine/resources/data_codec.h"
#include "platform/engine/resources/package_format.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

struct ModuleBuildOptions {
    nativelib::DataKey key = nativelib::BuiltInDataKey();
    int gap = nativelib::kDefaultDataGap;
};

struct ModuleBuildReport {
    std::string moduleFolder;                               // output folder of the module
    std::vector<std::pair<std::string, std::string>> assets; // asset name, package path
    std::vector<std::string> packages;                       // package paths, manifest package last
};

class ModuleBuilder {
public:
    // False with a reason when the source cannot be read, an asset is not valid for its kind (a broken
    // image, prefab or sound), the package configuration is wrong (unknown or cyclic dependencies,
    // clashing names) or an output file cannot be written.
    static bool Build(const std::string& sourceFolder, const std::string& outputRoot, const ModuleBuildOptions& options,
                      ModuleBuildReport& report, std::string& error);
    // Decodes and parses a package file.
    static bool Inspect(const std::string& packageFile, const ModuleBuildOptions& options, PackageIndex& index, std::string& error);
};

} // namespace engine
