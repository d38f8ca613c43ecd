#include "platform/engine/resources/module_builder.h"

#include "platform/engine/resources/asset_kinds.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/template.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConfigFile = "fishpack.json";
constexpr const char* kAtlasSuffix = ".spriteatlas";

bool readFile(const fs::path& path, std::vector<uint8_t>& out, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read " + path.string();
        return false;
    }
    return true;
}

bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    const fs::path temp = path.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        error = "cannot write " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool endsWith(const std::string& s, std::string_view suffix)
{
    return s.size() >= suffix.size() && AsciiLower(s.substr(s.size() - suffix.size())) == suffix;
}

struct SourceAsset {
    std::string name; // "StartUp/UI/Root.prefab"
    std::string rel;  // path below the module folder, "UI/Root.prefab"
    fs::path file;    // the file, or the atlas folder
    bool atlas = false;
};

// Packs the images of an atlas folder into one page, shelf by shelf, tallest first.
bool buildAtlas(const SourceAsset& a, std::vector<uint8_t>& out, std::string& error)
{
    struct Image {
        std::string name;
        int w = 0, h = 0, x = 0, y = 0;
        std::vector<Color32> px;
    };
    std::vector<Image> images;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(a.file, ec))
        if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        const std::string kind = AssetKinds::KindForFile(f.filename().string());
        if (kind != "texture") continue;
        std::vector<uint8_t> bytes;
        if (!readFile(f, bytes, error)) return false;
        Image img;
        img.name = f.stem().string();
        if (!DecodeImage(bytes, img.w, img.h, img.px)) {
            error = a.name + ": " + f.filename().string() + " is not a decodable image";
            return false;
        }
        images.push_back(std::move(img));
    }
    if (images.empty()) {
        error = a.name + ": the atlas folder holds no PNG or JPEG image";
        return false;
    }
    constexpr int pad = 1;
    int64_t area = 0;
    int widest = 0;
    for (const auto& i : images) {
        area += int64_t(i.w + pad) * (i.h + pad);
        widest = std::max(widest, i.w);
    }
    const int pageWidth = std::max(widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)))));
    std::vector<size_t> order(images.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t l, size_t r) { return images[l].h > images[r].h; });
    int x = 0, y = 0, shelf = 0;
    for (size_t k : order) {
        Image& img = images[k];
        if (x > 0 && x + img.w > pageWidth) {
            x = 0;
            y += shelf + pad;
            shelf = 0;
        }
        img.x = x;
        img.y = y;
        x += img.w + pad;
        shelf = std::max(shelf, img.h);
    }
    const int pageHeight = y + shelf;
    if (pageWidth > 16384 || pageHeight > 16384) {
        error = a.name + ": the atlas page would exceed 16384 pixels";
        return false;
    }
    // Optional "sprites.json": { "<image name>": { "border": [l, b, r, t], "pixelsPerUnit": 100, "pivot": [x, y] } }.
    nlohmann::json settings = nlohmann::json::object();
    if (fs::exists(a.file / "sprites.json", ec)) {
        std::vector<uint8_t> bytes;
        if (!readFile(a.file / "sprites.json", bytes, error)) return false;
        settings = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (settings.is_discarded() || !settings.is_object()) {
            error = a.name + ": sprites.json must be a JSON object of sprite names";
            return false;
        }
        for (auto it = settings.begin(); it != settings.end(); ++it)
            if (!it.value().is_object() ||
                std::none_of(images.begin(), images.end(), [&](const Image& img) { return img.name == it.key(); })) {
                error = a.name + ": sprites.json names '" + it.key() + "', which is not an image of the atlas (or not an object)";
                return false;
            }
    }
    std::vector<Color32> page(static_cast<size_t>(pageWidth) * static_cast<size_t>(pageHeight), Color32{0, 0, 0, 0});
    nlohmann::json sprites = nlohmann::json::array();
    for (const auto& img : images) {
        for (int row = 0; row < img.h; ++row)
            std::copy_n(img.px.begin() + static_cast<std::ptrdiff_t>(row) * img.w, img.w,
                        page.begin() + static_cast<std::ptrdiff_t>(img.y + row) * pageWidth + img.x);
        nlohmann::json sprite{{"name", img.name}, {"rect", {img.x, img.y, img.w, img.h}}, {"pivot", {0.5, 0.5}}};
        if (auto it = settings.find(img.name); it != settings.end())
            for (const char* key : {"border", "pixelsPerUnit", "pivot"})
                if (it->contains(key)) sprite[key] = (*it)[key];
        if (sprite["pivot"].size() != 2 || !sprite["pivot"][0].is_number() || !sprite["pivot"][1].is_number() ||
            !ValidateSpriteSettings(sprite, error)) {
            if (error.empty()) error = "sprite '" + img.name + "': \"pivot\" must be two numbers";
            error = a.name + ": " + error;
            return false;
        }
        sprites.push_back(std::move(sprite));
    }
    const std::vector<uint8_t> png = EncodePNG(pageWidth, pageHeight, page);
    out = EncodeAtlasAsset(nlohmann::json{{"sprites", sprites}}.dump(), png);
    return true;
}

// Checks that the bytes are a valid asset of their kind.
bool checkAsset(const std::string& name, const std::string& kind, const std::vector<uint8_t>& bytes, std::string& error)
{
    if (!AssetKinds::Has(kind) || kind == "text") return true;
    std::string why;
    if (!AssetKinds::PrepareAsset(kind, bytes, why)) {
        error = name + ": not a valid " + kind + " asset: " + why;
        return false;
    }
    return true;
}

// Checks the template parts of prefabs and scenes: asset references into this module must name its assets.
bool checkTemplates(const std::string& name, const std::string& kind, const std::vector<uint8_t>& bytes, const std::string& module,
                    const std::set<std::string>& moduleAssets, std::string& error)
{
    if (kind != "prefab" && kind != "scene") return true;
    const nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    const auto exists = [&](const std::string& asset) { return asset.rfind(module + "/", 0) != 0 || moduleAssets.count(asset) > 0; };
    std::string why;
    if (kind == "prefab") {
        if (!ValidateTemplate(doc, why, exists)) {
            error = name + ": " + why;
            return false;
        }
        return true;
    }
    for (const auto& o : doc["objects"])
        if (!ValidateTemplate(o, why, exists)) {
            error = name + ": " + why;
            return false;
        }
    return true;
}

} // namespace

bool ModuleBuilder::Build(const std::string& sourceFolder, const std::string& outputRoot, const ModuleBuildOptions& options,
                          ModuleBuildReport& report, std::string& error)
{
    std::error_code ec;
    std::string trimmed = sourceFolder;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    fs::path src = fs::weakly_canonical(fs::path(trimmed), ec);
    if (ec || !fs::is_directory(src)) {
        error = "the source folder " + sourceFolder + " does not exist";
        return false;
    }
    const std::string module = src.filename().string();
    if (module.empty() || module == "." || module == "..") {
        error = "the source folder must be named after the module";
        return false;
    }
    const std::string m = AsciiLower(module);
    const std::string manifestPath = m + "/" + m + ".pkg";

    // Package configuration.
    struct PackagePlan {
        std::string path;
        std::vector<std::string> folders;
        std::vector<std::string> dependencies;
    };
    std::vector<PackagePlan> plans;
    const auto packagePath = [&](const std::string& shortName) {
        return shortName.find('/') != std::string::npos ? AsciiLower(shortName) : m + "/" + AsciiLower(shortName) + ".pkg";
    };
    if (fs::exists(src / kConfigFile)) {
        std::vector<uint8_t> bytes;
        if (!readFile(src / kConfigFile, bytes, error)) return false;
        const auto doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (doc.is_discarded() || !doc.is_object() || (doc.contains("packages") && !doc["packages"].is_array())) {
            error = std::string(kConfigFile) + ": expected an object with a \"packages\" array";
            return false;
        }
        for (const auto& p : doc.value("packages", nlohmann::json::array())) {
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
                error = std::string(kConfigFile) + ": every package needs a text \"name\"";
                return false;
            }
            PackagePlan plan{packagePath(p["name"].get<std::string>()), {}, {}};
            for (const char* key : {"folders", "dependencies"}) {
                if (!p.contains(key)) continue;
                if (!p[key].is_array() || !std::all_of(p[key].begin(), p[key].end(), [](const nlohmann::json& v) { return v.is_string(); })) {
                    error = std::string(kConfigFile) + ": \"" + key + "\" of '" + plan.path + "' must be a list of texts";
                    return false;
                }
                for (const auto& v : p[key]) {
                    std::string text = v.get<std::string>();
                    if (std::string(key) == "folders") {
                        while (!text.empty() && text.back() == '/') text.pop_back();
                        plan.folders.push_back(text);
                    } else {
                        plan.dependencies.push_back(packagePath(text));
                    }
                }
            }
            plans.push_back(std::move(plan));
        }
    }

    // Collect the assets.
    std::vector<SourceAsset> assets;
    for (auto it = fs::recursive_directory_iterator(src, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string leaf = p.filename().string();
        if (leaf.empty() || leaf[0] == '.') {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        const std::string rel = fs::relative(p, src).generic_string();
        if (it->is_directory()) {
            if (endsWith(leaf, kAtlasSuffix)) {
                assets.push_back({module + "/" + rel, rel, p, true});
                it.disable_recursion_pending();
            }
            continue;
        }
        if (!it->is_regular_file() || rel == kConfigFile || endsWith(leaf, ".meta")) continue;
        assets.push_back({module + "/" + rel, rel, p, false});
    }
    if (ec) {
        error = "cannot list " + src.string() + ": " + ec.message();
        return false;
    }
    std::sort(assets.begin(), assets.end(), [](const SourceAsset& a, const SourceAsset& b) { return a.name < b.name; });
    if (assets.empty()) {
        error = "the source folder " + src.string() + " holds no asset";
        return false;
    }

    // Assign each asset to its package.
    std::map<std::string, std::vector<const SourceAsset*>> members;
    std::vector<std::string> order; // packages in first-use order
    for (const auto& plan : plans) order.push_back(plan.path);
    for (const auto& a : assets) {
        std::string pkg;
        for (const auto& plan : plans)
            for (const auto& f : plan.folders)
                if (pkg.empty() && (a.rel == f || a.rel.rfind(f + "/", 0) == 0)) pkg = plan.path;
        if (pkg.empty()) {
            const size_t slash = a.rel.find('/');
            pkg = m + "/" + (slash == std::string::npos ? std::string("main") : AsciiLower(a.rel.substr(0, slash))) + ".pkg";
        }
        if (std::find(order.begin(), order.end(), pkg) == order.end()) order.push_back(pkg);
        members[pkg].push_back(&a);
    }
    if (members.count(manifestPath)) {
        error = "the package " + manifestPath + " would clash with the manifest package; rename the folder or package";
        return false;
    }

    // Dependencies: every one must be a package of the module; no cycles.
    std::map<std::string, std::vector<std::string>> deps;
    for (const auto& plan : plans) deps[plan.path] = plan.dependencies;
    for (const auto& [pkg, list] : deps)
        for (const auto& d : list)
            if (!members.count(d)) {
                error = "package " + pkg + " depends on " + d + ", which holds no asset of the module";
                return false;
            }
    std::map<std::string, int> state; // 1 visiting, 2 done
    std::function<bool(const std::string&)> visit = [&](const std::string& p) {
        if (state[p] == 2) return true;
        if (state[p] == 1) {
            error = "the dependencies of " + p + " form a cycle";
            return false;
        }
        state[p] = 1;
        for (const auto& d : deps[p])
            if (!visit(d)) return false;
        state[p] = 2;
        return true;
    };
    for (const auto& p : order)
        if (!visit(p)) return false;

    // Build and write.
    const fs::path outDir = fs::path(outputRoot) / m;
    fs::create_directories(outDir, ec);
    if (ec) {
        error = "cannot create " + outDir.string() + ": " + ec.message();
        return false;
    }
    ModuleBuildReport out;
    out.moduleFolder = outDir.string();
    std::set<std::string> assetNames;
    for (const auto& a : assets) assetNames.insert(a.name);
    std::vector<PackageManifest::Package> manifest;
    for (const auto& pkg : order) {
        if (!members.count(pkg)) continue; // a configured package that claimed nothing
        PackageWriter writer(pkg);
        for (const SourceAsset* a : members[pkg]) {
            std::vector<uint8_t> bytes;
            std::string kind;
            if (a->atlas) {
                kind = "atlas";
                if (!buildAtlas(*a, bytes, error)) return false;
            } else {
                kind = AssetKinds::KindForFile(a->file.filename().string());
                if (!readFile(a->file, bytes, error) || !checkAsset(a->name, kind, bytes, error) ||
                    !checkTemplates(a->name, kind, bytes, module, assetNames, error))
                    return false;
            }
            if (!writer.Add(a->name, kind, std::move(bytes), error)) return false;
            out.assets.emplace_back(a->name, pkg);
        }
        std::vector<uint8_t> bytes = writer.Finish();
        nativelib::TransformData(bytes.data(), bytes.size(), options.key, options.gap);
        if (!writeFile(fs::path(outputRoot) / pkg, bytes, error)) return false;
        manifest.push_back({pkg, deps[pkg]});
        out.packages.push_back(pkg);
    }

    PackageWriter manifestWriter(manifestPath);
    if (!manifestWriter.Add("AssetBundleManifest", "manifest", PackageManifest::Serialize(manifest), error)) return false;
    std::vector<uint8_t> manifestBytes = manifestWriter.Finish();
    nativelib::TransformData(manifestBytes.data(), manifestBytes.size(), options.key, options.gap);
    if (!writeFile(fs::path(outputRoot) / manifestPath, manifestBytes, error)) return false;
    out.packages.push_back(manifestPath);

    std::string map;
    for (const auto& [name, pkg] : out.assets) map += name + "\t" + pkg + "\n";
    if (!writeFile(outDir / "abmap.txt", std::vector<uint8_t>(map.begin(), map.end()), error)) return false;
    report = std::move(out);
    return true;
}

bool ModuleBuilder::Inspect(const std::string& packageFile, const ModuleBuildOptions& options, PackageIndex& index, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!readFile(packageFile, bytes, error)) return false;
    nativelib::TransformData(bytes.data(), bytes.size(), options.key, options.gap);
    if (!PackageFormat::Parse(bytes, index, error)) {
        error = packageFile + ": " + error + " (is the data key right?)";
        return false;
    }
    return true;
}

} // namespace engine
