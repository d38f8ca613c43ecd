#pragma once
// Preferences kept twice: in the engine's preference store and in a mirror file on external storage
// ("<sd card>/kelpfin/kelpfininfo.ini", section "info") that survives reinstalling the application. Reads
// prefer the mirror. The setters change the mirror in memory; Save writes the file. Main thread only.
//
// A pair whose line would not read back as the same key and value (a line break, "=" in the key, a key
// that reads as a section header or a comment, blanks around key or value, a float that is not finite) is
// refused by the mirror with an error log: it stays in the engine store only and the key leaves the
// mirror, so a stale mirror value cannot win on the next read.
#include "core/config/conf_file_parse.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Common::Util {

class MyPlayerPrefs {
public:
    static inline const std::string SEC = "info";
    static constexpr const char* kFileName = "kelpfininfo.ini";
    static constexpr const char* kExpirePrefix = "key_expire_";
    // A mirror file larger than this is not read (the mirror is then unavailable and the file stays).
    static constexpr uintmax_t kMaxFileBytes = 4u << 20;

    // The mirror's content in memory; none while the mirror is unavailable.
    static inline std::shared_ptr<ConfFileParse> g_pReader;
    // Full path of the mirror file.
    static inline std::string g_strPath;

    // Sets up the mirror once; without external storage (a path shorter than 4 characters) or when the
    // folder or file cannot be made, the engine store is the only store.
    static void InitPlayerPrefs();

    static int GetInt(const std::string& key, int defaultValue);
    static float GetFloat(const std::string& key, float defaultValue);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static void SetInt(const std::string& key, int value);
    // The mirror holds the "0.#####" text (2.5, 0.33333, 2).
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    // Deletes (from both stores) every mirrored key that contains strIncludeKey (any key when empty) and
    // does not contain strExcludeKey (no exclusion when empty). Keys only in the engine store stay.
    static void DeleteAll(const std::string& strIncludeKey, const std::string& strExcludeKey);
    // Saves the engine store, then writes the mirror to a temporary file beside it and renames it over
    // the old one, so an interrupted save leaves the old file whole. Failures are logged.
    static void Save();

    // "key_expire_" + key = now + expireTime seconds in the engine store (saved at once), saturated to 32 bits.
    static void SetExpireKey(const std::string& key, int expireTime);
    // True when now is at or past the key's expiry (a key never set has expiry 0).
    static bool CheckKeyExpired(const std::string& key);

    // The "0.#####" text of a float.
    static std::string FormatFloat(float value);

    // Called after the temporary file is written, before it replaces the mirror (tests simulate an
    // interruption there by throwing).
    static inline std::function<void(const std::string& tempPath)> BeforeReplaceForTests;
    // Back to the unavailable state.
    static void ResetForTests();

private:
    // Stores the pair in the mirror when it round-trips; otherwise logs and drops the key there.
    static void setMirror(const std::string& key, const std::string& text, bool storable);
};

} // namespace Common::Util
