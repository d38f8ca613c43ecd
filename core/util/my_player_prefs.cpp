#include "core/util/my_player_prefs.h"

#include "core/platform/platform_api.h"
#include "core/util/ctools.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace Common::Util {
namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

int32_t saturate32(int64_t v)
{
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// The current time stamp; past the 32-bit range it saturates.
int64_t now()
{
    try {
        return CTools::GetTimeStamp();
    } catch (const std::overflow_error&) {
        return CTools::GetTimeStampMillis() > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    }
}

std::string systemError(const char* what, const std::string& path)
{
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// Writes the whole text to path (created or truncated) and flushes it to the device.
void writeDurably(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error(systemError("cannot open", path));
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string error = systemError("cannot write", path);
            ::close(fd);
            throw std::runtime_error(error);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const std::string error = systemError("cannot flush", path);
        ::close(fd);
        throw std::runtime_error(error);
    }
    if (::close(fd) != 0) throw std::runtime_error(systemError("cannot close", path));
}

// The mirror without the pairs whose lines would not read back (possible only for values that came from
// the file with escaped brackets); each one left out is logged by key.
ConfFileParse writable(const ConfFileParse& reader)
{
    ConfFileParse out;
    out.m_mapLines.emplace();
    if (!reader.m_mapLines) return out;
    for (const auto& [section, keys] : *reader.m_mapLines) {
        ConfFileParse::Section& target = (*out.m_mapLines)[section];
        for (const auto& [k, v] : keys) {
            if (ConfFileParse::RoundTrips(k, v)) target.tryAdd(k, v);
            else engine::Debug::LogError(fmt::format("KeySaver save skipped {:?} in [{}]: its line would not read back", k, section));
        }
    }
    return out;
}

} // namespace

void MyPlayerPrefs::InitPlayerPrefs()
{
    if (g_pReader) return;
    std::string sdcard;
    try {
        sdcard = PlatformAPI::GetSDCard();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("MyPlayerPrefs GetSDCard failed: ") + e.what());
    }
    if (sdcard.size() < 4) {
        engine::Debug::Log("MyPlayerPrefs GetSDCardRootPath error");
        return;
    }
    std::string reached = sdcard;
    try {
        g_pReader = std::make_shared<ConfFileParse>();
        const std::string folder = sdcard + "/" + PlatformAPI::g_strLocalFileDir;
        reached = folder;
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            fs::create_directories(folder, ec);
            if (ec) throw std::runtime_error("cannot create the folder " + folder + ": " + ec.message());
        }
        g_strPath = folder + "/" + kFileName;
        reached = g_strPath;
        engine::Debug::Log("MyPlayerPrefs KeySaver Path = " + g_strPath);
        if (!fs::exists(g_strPath, ec)) {
            std::ofstream create(g_strPath, std::ios::binary | std::ios::app);
            if (!create) throw std::runtime_error("cannot create the file " + g_strPath);
        }
        if (const auto size = fs::file_size(g_strPath, ec); !ec && size > kMaxFileBytes)
            throw std::runtime_error("the file " + g_strPath + " has " + std::to_string(size) + " bytes, more than a "
                                     "preference file holds");
        std::ifstream in(g_strPath, std::ios::binary);
        if (!in) throw std::runtime_error("cannot open the file " + g_strPath);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) throw std::runtime_error("cannot read the file " + g_strPath);
        g_pReader->Load(bytes);
    } catch (const std::exception& e) {
        g_pReader.reset();
        engine::Debug::LogError("KeySaver create dir failed: " + reached);
        engine::Debug::LogError(std::string("KeySaver create dir failed: ") + e.what());
    }
}

int MyPlayerPrefs::GetInt(const std::string& key, int defaultValue)
{
    if (g_pReader && g_pReader->HasKey(SEC, key)) return g_pReader->GetInt(SEC, key, defaultValue);
    if (PlayerPrefs::HasKey(key)) return PlayerPrefs::GetInt(key, defaultValue);
    return defaultValue;
}

float MyPlayerPrefs::GetFloat(const std::string& key, float defaultValue)
{
    if (g_pReader && g_pReader->HasKey(SEC, key)) return g_pReader->GetFloat(SEC, key, defaultValue);
    if (PlayerPrefs::HasKey(key)) return PlayerPrefs::GetFloat(key, defaultValue);
    return defaultValue;
}

std::string MyPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue)
{
    if (g_pReader && g_pReader->HasKey(SEC, key)) return g_pReader->GetString(SEC, key, defaultValue);
    if (PlayerPrefs::HasKey(key)) return PlayerPrefs::GetString(key, defaultValue);
    return defaultValue;
}

void MyPlayerPrefs::setMirror(const std::string& key, const std::string& text, bool storable)
{
    if (!g_pReader) return;
    if (storable && ConfFileParse::RoundTrips(key, text)) {
        g_pReader->SetString(SEC, key, text);
        return;
    }
    engine::Debug::LogError(fmt::format("MyPlayerPrefs: {:?} is kept out of the mirror file: its line would not read back "
                                        "as the same key and value (the engine store keeps it)",
                                        key));
    g_pReader->Delete(SEC, key);
}

void MyPlayerPrefs::SetInt(const std::string& key, int value)
{
    setMirror(key, std::to_string(value), true);
    PlayerPrefs::SetInt(key, value);
}

void MyPlayerPrefs::SetFloat(const std::string& key, float value)
{
    setMirror(key, FormatFloat(value), std::isfinite(value));
    PlayerPrefs::SetFloat(key, value);
}

void MyPlayerPrefs::SetString(const std::string& key, const std::string& value)
{
    setMirror(key, value, true);
    PlayerPrefs::SetString(key, value);
}

void MyPlayerPrefs::DeleteKey(const std::string& key)
{
    if (g_pReader) g_pReader->Delete(SEC, key);
    PlayerPrefs::DeleteKey(key);
}

void MyPlayerPrefs::DeleteAll(const std::string& strIncludeKey, const std::string& strExcludeKey)
{
    if (!g_pReader) return;
    const std::optional<std::vector<std::string>> keys = g_pReader->GetAllKeys(SEC);
    if (!keys) return;
    for (auto it = keys->rbegin(); it != keys->rend(); ++it) {
        const std::string& key = *it;
        const bool included = strIncludeKey.empty() || key.find(strIncludeKey) != std::string::npos;
        const bool excluded = !strExcludeKey.empty() && key.find(strExcludeKey) != std::string::npos;
        if (included && !excluded) DeleteKey(key);
    }
}

void MyPlayerPrefs::Save()
{
    PlayerPrefs::Save();
    if (!g_pReader) return;
    const std::string temp = g_strPath + ".tmp";
    try {
        std::error_code ec;
        if (!fs::is_regular_file(g_strPath, ec)) throw std::runtime_error("the file " + g_strPath + " does not exist");
        writeDurably(temp, writable(*g_pReader).GetSerialString());
        if (BeforeReplaceForTests) BeforeReplaceForTests(temp);
        fs::rename(temp, g_strPath, ec);
        if (ec) throw std::runtime_error("cannot replace " + g_strPath + ": " + ec.message());
    } catch (const std::exception& e) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        engine::Debug::LogError("KeySaver save failed: " + g_strPath);
        engine::Debug::LogError(std::string("KeySaver save failed: ") + e.what());
    }
}

void MyPlayerPrefs::SetExpireKey(const std::string& key, int expireTime)
{
    PlayerPrefs::SetInt(kExpirePrefix + key, saturate32(now() + static_cast<int64_t>(expireTime)));
    PlayerPrefs::Save();
}

bool MyPlayerPrefs::CheckKeyExpired(const std::string& key)
{
    const int64_t expiry = PlayerPrefs::GetInt(kExpirePrefix + key, 0);
    return now() >= expiry;
}

std::string MyPlayerPrefs::FormatFloat(float value)
{
    return CTools::Format("{0:0.#####}", {static_cast<double>(value)});
}

void MyPlayerPrefs::ResetForTests()
{
    g_pReader.reset();
    g_strPath.clear();
    BeforeReplaceForTests = nullptr;
}

} // namespace Common::Util
