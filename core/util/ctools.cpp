/*
 * Implements static helpers for game code: time stamps, random numbers, digests, scene searches,
 * colour and address conversion, files and screen captures. Stamps count from one fixed local
 * wall-clock epoch, and the functions that make and read them must keep to it. The random engine
 * is shared state, created on first use and seeded from the clock. Depending on the function, bad
 * arguments end in an exception, a coloured log line, or a null, false or empty result. Both
 * screen captures go through one routine that renders off screen and returns JPG bytes for
 * IOHelper to write.
 */
#include "core/util/ctools.h"

#include "core/util/io_helper.h"
#include "core/util/ulog.h"
#include "core/util/utf16.h"

#include "platform/engine/animation.h"
#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/input.h"
#include "platform/engine/layers.h"
#include "platform/engine/texture.h"
#include "platform/engine/transform.h"

#include <fmt/format.h>
#include <nettle/md5.h>

#include <bit>
#include <chrono>
#include <filesystem>
#include <limits>
#include <stdexcept>

namespace Common::Util {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Transform;

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
// The epoch 1970-01-01 08:00:00 as a local wall-clock instant.
constexpr int64_t kEpochLocalMicros = 8LL * 3600 * kMicrosPerSecond;
// 0001-01-01 to 1970-01-01 on the proleptic Gregorian calendar.
constexpr int64_t kYearOneToUnixMillis = 62135596800000LL;
const char* const kLogColor = "990A00";

// The device's local wall clock now, as microseconds of a UTC-like count.
int64_t nowLocalMicros()
{
    const int64_t utc = engine::DeviceClock::NowUtcMicros();
    return utc + static_cast<int64_t>(engine::DeviceClock::LocalOffsetSeconds(utc)) * kMicrosPerSecond;
}

// Microseconds to whole seconds, halves to even; then to 32 bits or std::overflow_error.
int roundedSeconds(int64_t micros)
{
    int64_t q = micros / kMicrosPerSecond;
    int64_t r = micros % kMicrosPerSecond;
    // Division truncates toward zero, so a negative count is shifted to a floor quotient and a
    // remainder from 0 to 999999: -1500000 gives -1 and -500000, then -2 and 500000.
    if (r < 0) {
        r += kMicrosPerSecond;
        --q;
    }
    // An exact half goes up only from an odd quotient: 2.5 s stays 2, 3.5 s becomes 4, and -1.5 s,
    // held as -2 and a half, stays -2.
    if (r > kMicrosPerSecond / 2 || (r == kMicrosPerSecond / 2 && (q & 1) != 0)) ++q;
    // Checked after rounding, because rounding up can itself step past the 32-bit limit.
    if (q < std::numeric_limits<int32_t>::min() || q > std::numeric_limits<int32_t>::max())
        throw std::overflow_error(fmt::format("time stamp {} does not fit 32 bits", q));
    return static_cast<int>(q);
}

bool validDate(int year, int month, int day)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= days[month - 1] + ((month == 2 && leap) ? 1 : 0);
}

// Needs a non-null object and a valid layer, which ChangeLayer checks; recursion goes as deep as
// the hierarchy.
void setLayerTree(GameObject* go, int layer)
{
    go->setLayer(layer);
    for (Transform* child : go->transform()->children()) setLayerTree(child->gameObject(), layer);
}

// Renders the camera into a screen-sized temporary target and reads `area` of it into a new RGB
// texture; the camera's target and the active render target are restored, also on failure.
std::vector<uint8_t> renderAndEncode(engine::Camera* camera, const engine::RectInt& area)
{
    using engine::RenderTexture;
    const int sw = engine::Screen::width(), sh = engine::Screen::height();
    RenderTexture* rt = RenderTexture::GetTemporary(sw, sh, 24);
    // The members are filled before the camera or the active target is changed, and the destructor
    // undoes the changes on return and on an exception.
    struct Restore {
        engine::Camera* camera;
        engine::Ref<RenderTexture> target, active;
        RenderTexture* temporary;
        ~Restore()
        {
            camera->setTargetTexture(target.get());
            RenderTexture::setActive(active.get());
            RenderTexture::ReleaseTemporary(temporary);
        }
    } restore{camera, camera->targetTexture(), RenderTexture::active(), rt};
    camera->setTargetTexture(rt);
    camera->Render();
    RenderTexture::setActive(rt);
    engine::Texture2D picture(area.width, area.height, engine::TextureFormat::RGB24, false);
    picture.ReadPixels(engine::Rect{static_cast<float>(area.x), static_cast<float>(area.y),
                                    static_cast<float>(area.width), static_cast<float>(area.height)},
                       0, 0, false);
    picture.Apply();
    return picture.EncodeToJPG();
}

} // namespace

// ---------------- time ----------------

int CTools::GetTimeStamp()
{
    // Both sides are wall-clock counts, so the result equals Unix time on a device at UTC+8 and is
    // 3600 larger at UTC+9.
    return roundedSeconds(nowLocalMicros() - kEpochLocalMicros);
}

int CTools::GetTimeStampFromDateTime(const engine::DateTimeParts& d)
{
    if (!validDate(d.year, d.month, d.day) || d.hour < 0 || d.hour > 23 || d.minute < 0 || d.minute > 59 ||
        d.second < 0 || d.second > 59 || d.millisecond < 0 || d.millisecond > 999)
        throw std::invalid_argument(fmt::format("GetTimeStampFromDateTime: no such date and time {:04}-{:02}-{:02} "
                                                "{:02}:{:02}:{:02}.{:03}",
                                                d.year, d.month, d.day, d.hour, d.minute, d.second, d.millisecond));
    // The parts are taken as local wall-clock time without a zone shift, so 08:00:00.000 on the
    // epoch day gives 0. A date far from the epoch passes the check above but makes roundedSeconds
    // throw.
    const int64_t local = engine::ComposeTimeMicros(d.year, d.month, d.day, d.hour, d.minute, d.second, d.millisecond, 0);
    return roundedSeconds(local - kEpochLocalMicros);
}

int64_t CTools::GetTimeStampMillis()
{
    // Cuts to the millisecond where GetTimeStamp rounds to the second: at 1.7 s this gives 1700
    // and GetTimeStamp gives 2.
    return (nowLocalMicros() - kEpochLocalMicros) / 1000;
}

engine::DateTimeParts CTools::GetDateTime(int iTimeStamp)
{
    // Widened to 64 bits before the multiplication, which would overflow an int after 2147
    // seconds. Stamp 0 becomes 08:00:00 on the epoch day.
    return engine::BreakDownTime(static_cast<int64_t>(iTimeStamp) * kMicrosPerSecond + kEpochLocalMicros, 0);
}

engine::DateTimeParts CTools::GetBeiJingDateTime()
{
    // Adds a fixed eight hours to UTC, so the device's own zone has no influence here.
    return engine::BreakDownTime(engine::DeviceClock::NowUtcMicros(), 8 * 3600);
}

bool CTools::IsTheSameDay(int iTimeStamp1, int iTimeStamp2)
{
    // Stamp 0 is 08:00, so the first midnight falls at 57600: stamps 57599 and 57600 are on
    // different days.
    const auto a = GetDateTime(iTimeStamp1), b = GetDateTime(iTimeStamp2);
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

int64_t CTools::GetTime_Local()
{
    const int64_t local = nowLocalMicros();
    // Floor division keeps instants before 1970 on the right millisecond.
    int64_t ms = local / 1000;
    if (local % 1000 < 0) --ms;
    return ms + kYearOneToUnixMillis;
}

std::mt19937& CTools::ran()
{
    // Seeded once, on first use, with the low 32 bits of the millisecond clock; later calls
    // continue the same sequence.
    if (!s_ran) s_ran.emplace(static_cast<uint32_t>(static_cast<uint64_t>(GetTime_Local())));
    return *s_ran;
}

int CTools::GetRandomValue(int from, int to)
{
    if (from > to)
        throw std::invalid_argument(fmt::format("GetRandomValue: from ({}) is greater than to ({})", from, to));
    // The upper bound is exclusive, so 3 and 6 give 3, 4 or 5. Equal bounds return early, since
    // the distribution needs its lower limit not to exceed its upper one.
    if (from == to) return from;
    std::uniform_int_distribution<int64_t> pick(from, static_cast<int64_t>(to) - 1);
    return static_cast<int>(pick(ran()));
}

// ---------------- digest, bits ----------------

std::string CTools::Md5Hash(std::string_view strInput)
{
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, strInput.size(), reinterpret_cast<const uint8_t*>(strInput.data()));
    uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
    static const char* const hex = "0123456789abcdef";
    std::string out;
    out.reserve(2 * MD5_DIGEST_SIZE);
    for (uint8_t b : digest) {
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
    return out;
}

int CTools::GetIntByte(int iDate, int iIndex)
{
    // An index outside 0 to 31 is pulled to the nearest end, so -3 reads bit 0 and 40 reads bit
    // 31.
    const int index = std::clamp(iIndex, 0, 31);
    return static_cast<int>((static_cast<uint32_t>(iDate) >> index) & 1u);
}

// ---------------- scene objects ----------------

Transform* CTools::FindTransform(std::string_view name, Transform* trParent, bool bShowLog)
{
    if (!trParent) {
        if (GameObject* go = GameObject::Find(name)) return go->transform();
        if (bShowLog)
            ULog::Log(ULog::_DEBUG, "CTools.FindTransform Failed! trParent: nil, name: " + std::string(name), kLogColor);
        return nullptr;
    }
    // Direct children are tried first. After that the search is depth first, so a deep match under
    // the first child wins over a shallower one under the second.
    if (Transform* found = trParent->Find(name)) return found;
    for (Transform* child : trParent->children())
        if (child->gameObject()->name() == name) return child;
    for (Transform* child : trParent->children()) {
        // The flag is passed down, so with logging on a miss is reported for each subtree searched
        // in vain.
        Transform* found = FindTransform(name, child, bShowLog);
        // A nested hit counts only if its own name is equal to the name asked for.
        if (found && found->gameObject()->name() == name) {
            if (bShowLog)
                ULog::Log(ULog::_DEBUG,
                          "CTools.FindTransform Success! name: " + std::string(name) +
                              ", parent: " + trParent->gameObject()->name(),
                          kLogColor);
            return found;
        }
    }
    if (bShowLog)
        ULog::Log(ULog::_DEBUG,
                  "CTools.FindTransform Failed! name: " + std::string(name) + ", parent: " + trParent->gameObject()->name(),
                  kLogColor);
    return nullptr;
}

GameObject* CTools::FindGameObject(std::string_view name, GameObject* objParent, bool bShowLog)
{
    Transform* t = FindTransform(name, objParent ? objParent->transform() : nullptr, bShowLog);
    return t ? t->gameObject() : nullptr;
}

std::optional<std::vector<GameObject*>> CTools::FindGameObjectAll(std::string_view name, GameObject* objParent)
{
    if (!objParent) throw std::invalid_argument("FindGameObjectAll: objParent is null");
    std::vector<GameObject*> out;
    objParent->VisitSubtree(false, [&](const GameObject* g) {
        if (g->name() == name) out.push_back(const_cast<GameObject*>(g));
        return true;
    });
    if (out.empty()) return std::nullopt;
    return out;
}

std::vector<Transform*> CTools::getChildList(Transform* root)
{
    if (!root) return {};
    return root->children();
}

void CTools::ClearChildList(Transform* root)
{
    if (!root) return;
    // Works on a copy of the list, so the loop does not depend on the live list while children are
    // destroyed. The root stays.
    for (Transform* child : std::vector<Transform*>(root->children())) engine::Object::Destroy(child->gameObject());
}

GameObject* CTools::GetObjParent(GameObject* go)
{
    if (!go) return nullptr;
    Transform* parent = go->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

void CTools::ChangeLayer(Transform* trans, std::string_view layerName)
{
    const int layer = engine::LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        ULog::Log(ULog::_ERROR, "CTools.ChangeLayer Failed! no layer named: " + std::string(layerName), kLogColor);
        return;
    }
    ChangeLayer(trans, layer);
}

void CTools::ChangeLayer(Transform* trans, int layer)
{
    if (layer < 0 || layer > 31) {
        ULog::Log(ULog::_ERROR, "CTools.ChangeLayer Failed! layer out of range: " + std::to_string(layer), kLogColor);
        return;
    }
    if (!trans) return;
    setLayerTree(trans->gameObject(), layer);
}

bool CTools::IsPointerOverUI(const engine::Vector2& screenPosition, std::string_view selfName)
{
    const std::vector<GameObject*> hits = engine::EventSystemHooks::Raycast(screenPosition);
    // A single hit counts as UI unless it is the object named selfName; a single null hit counts
    // too. With two or more hits the names are not looked at.
    if (hits.size() == 1) return !hits[0] || hits[0]->name() != selfName;
    return hits.size() > 1;
}

bool CTools::IsInCameraView(const engine::Camera* camera, const engine::Vector3& position)
{
    if (!camera) throw std::invalid_argument("IsInCameraView: camera is null");
    const engine::Vector3 v = camera->WorldToViewportPoint(position);
    return v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
}

bool CTools::ObjIsNull(const engine::Ref<engine::Object>& o)
{
    return !o;
}

void CTools::PalyAnimWithSpeed(engine::Animation* anim, std::string_view strName, float fSpeed)
{
    if (!anim) throw std::invalid_argument("PalyAnimWithSpeed: anim is null");
    engine::AnimationState* state = nullptr;
    if (!strName.empty()) {
        anim->Play(strName);
        state = anim->GetState(strName);
    } else {
        anim->Play();
        state = anim->states().empty() ? nullptr : anim->states().front().get();
    }
    if (!state) {
        ULog::Log(ULog::_ERROR,
                  "CTools:PalyAnimReverse failed: gameObject = " + anim->gameObject()->name() +
                      " AnimName = " + std::string(strName),
                  kLogColor);
        return;
    }
    state->speed = fSpeed;
    // Backward play has to start from the end: at speed -1 a 2 s clip begins at 2. Speed 0 also
    // puts it at the end.
    state->time = fSpeed > 0.0f ? 0.0f : state->length();
}

// ---------------- colours, numbers, addresses ----------------

int CTools::HexToDecimal(char16_t ch)
{
    if (ch >= u'0' && ch <= u'9') return ch - u'0';
    if (ch >= u'A' && ch <= u'F') return ch - u'A' + 10;
    if (ch >= u'a' && ch <= u'f') return ch - u'a' + 10;
    // A character that is no hex digit counts as F, so no error is raised for it.
    return 15;
}

engine::Color CTools::ParseColor(std::string_view text, int offset)
{
    // The offset counts UTF-16 units, not bytes, so a letter such as é before the digits counts as
    // one.
    const std::u16string s = Utf8ToUtf16(text);
    if (offset < 0 || static_cast<size_t>(offset) + 6 > s.size())
        throw std::out_of_range(fmt::format("ParseColor: six digits at offset {} do not fit \"{}\"", offset, text));
    auto pair = [&](int at) {
        return static_cast<float>(HexToDecimal(s[static_cast<size_t>(offset + at)]) * 16 +
                                  HexToDecimal(s[static_cast<size_t>(offset + at + 1)])) /
               255.0f;
    };
    return engine::Color{pair(0), pair(2), pair(4), 1.0f};
}

engine::Color CTools::GetColorByInt(int color)
{
    const auto u = static_cast<uint32_t>(color);
    // 0xFF8000 gives red 1, green about 0.502 and blue 0; the top eight bits are ignored and alpha
    // is 1.
    return engine::Color{static_cast<float>((u >> 16) & 0xFF) / 255.0f, static_cast<float>((u >> 8) & 0xFF) / 255.0f,
                         static_cast<float>(u & 0xFF) / 255.0f, 1.0f};
}

std::string CTools::ColorToStr(const engine::Color& color, int limit)
{
    if (limit < 0) throw std::out_of_range(fmt::format("ColorToStr: limit {} is negative", limit));
    std::string out;
    for (float c : {color.r, color.g, color.b}) {
        const float scaled = c * 255.0f;
        std::string hex = fmt::format("{:08x}", static_cast<uint32_t>(engine::Mathf::SaturateToInt(scaled)));
        // Keeps the last limit digits of eight: with limit 2, channel 1.0 is 000000ff and yields
        // "ff". Limit 0 gives an empty string, and 8 or more keeps all eight.
        if (limit < 8) hex = hex.substr(static_cast<size_t>(8 - limit));
        out += hex;
    }
    return out;
}

// The parentheses keep a system macro of the same name from expanding. On a little-endian machine
// 0x01020304 becomes 0x04030201.
int(CTools::ntohl)(int ipInt)
{
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<int>(__builtin_bswap32(static_cast<uint32_t>(ipInt)));
    else
        return ipInt;
}

int(CTools::htonl)(int ipInt)
{
    return (CTools::ntohl)(ipInt);
}

std::string CTools::IntToIp(int ipInt)
{
    const auto u = static_cast<uint32_t>(ipInt);
    // The highest byte comes first, so the value must be in host order: 0x01020304 prints 1, 2, 3
    // and 4 in that order.
    return fmt::format("{}.{}.{}.{}", (u >> 24) & 0xFF, (u >> 16) & 0xFF, (u >> 8) & 0xFF, u & 0xFF);
}

uint32_t CTools::IpToInt(std::string_view ip)
{
    auto fail = [&]() -> std::invalid_argument {
        return std::invalid_argument("IpToInt: malformed address \"" + std::string(ip) + "\"");
    };
    uint32_t result = 0;
    size_t start = 0;
    for (int piece = 0; piece < 4; ++piece) {
        size_t end = ip.find('.', start);
        if (piece == 3) {
            if (end != std::string_view::npos) throw fail();
            end = ip.size();
        } else if (end == std::string_view::npos) {
            throw fail();
        }
        const std::string_view digits = ip.substr(start, end - start);
        // Three digits at most keep value below 1000, so it cannot overflow before the 255 check.
        if (digits.empty() || digits.size() > 3) throw fail();
        uint32_t value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') throw fail();
            value = value * 10 + static_cast<uint32_t>(c - '0');
        }
        if (value > 255) throw fail();
        // Pieces 1, 2, 3, 4 build up 1, 258, 66051 and 16909060, the first piece ending in the
        // highest byte.
        result = (result << 8) | value;
        start = end + 1;
    }
    return result;
}

// ---------------- files and captures ----------------

void CTools::CreateFile(const std::string& path)
{
    IOHelper::CreateFile(path);
}

bool CTools::FileIsExists(const std::string& filePath)
{
    std::error_code ec;
    // The error_code form reports a failed lookup as false instead of throwing; a directory is
    // false as well.
    return fs::is_regular_file(filePath, ec);
}

std::optional<CTools::FileInfo> CTools::GetFileInfo(const std::string& filePath)
{
    if (!FileIsExists(filePath)) return std::nullopt;
    const fs::path p = fs::absolute(filePath);
    FileInfo info;
    info.Name = p.filename().string();
    info.FullName = p.string();
    info.DirectoryName = p.parent_path().string();
    info.Extension = p.extension().string();
    info.Length = static_cast<int64_t>(fs::file_size(p));
    // The file clock may have another epoch than the system clock, so the time is converted first.
    const auto written = std::chrono::file_clock::to_sys(fs::last_write_time(p));
    info.LastWriteTimeUtcMicros =
        std::chrono::duration_cast<std::chrono::microseconds>(written.time_since_epoch()).count();
    info.IsReadOnly = (fs::status(p).permissions() & fs::perms::owner_write) == fs::perms::none;
    return info;
}

std::string CTools::ReadTxtFile(const std::string& filePath)
{
    return IOHelper::ReadFile(filePath).value_or(std::string{});
}

void CTools::CaptureScreenshotAsTexture(engine::Camera* camera, const std::string& fileName)
{
    if (!camera) throw std::invalid_argument("CaptureScreenshotAsTexture: camera is null");
    const engine::RectInt screen{0, 0, engine::Screen::width(), engine::Screen::height()};
    IOHelper::WriteAllBytes(fileName, renderAndEncode(camera, screen));
}

void CTools::CaptureScreenRect(engine::Camera* camera, const engine::Vector3& worldPosition, float width, float height,
                               float rootHeight, const std::string& fileName)
{
    if (!camera) throw std::invalid_argument("CaptureScreenByRT: camera is null");
    using engine::Mathf;
    const int sw = engine::Screen::width(), sh = engine::Screen::height();
    // The rectangle's size in screen pixels: the root rectangle spans the screen height.
    int w = 0, h = 0;
    // A root height of zero or less leaves w and h at 0, which ends in the error branch below
    // instead of a division by zero.
    if (rootHeight > 0.0f) {
        // On a 1080 pixel screen a root height of 720 gives scale 1.5, so width 100 becomes 150
        // pixels.
        const float scale = static_cast<float>(sh) / rootHeight;
        w = Mathf::SaturateToInt(scale * static_cast<float>(Mathf::SaturateToInt(width)));
        h = Mathf::SaturateToInt(scale * static_cast<float>(Mathf::SaturateToInt(height)));
    }
    const engine::Vector3 centre = camera->WorldToScreenPoint(worldPosition);
    const float x0 = centre.x - static_cast<float>(w / 2);
    const float y0 = centre.y - static_cast<float>(h / 2);
    // Clipped to the screen.
    const int left = std::max(0, Mathf::SaturateToInt(x0));
    const int bottom = std::max(0, Mathf::SaturateToInt(y0));
    // With x0 = -20 and w = 100, left is 0 and right is 80, so the picture is 80 pixels wide.
    const int right = std::min(sw, Mathf::SaturateToInt(x0 + static_cast<float>(w)));
    const int top = std::min(sh, Mathf::SaturateToInt(y0 + static_cast<float>(h)));
    if (w <= 0 || h <= 0 || right <= left || top <= bottom) {
        ULog::Log(ULog::_ERROR,
                  fmt::format("CTools.CaptureScreenByRT Failed! empty capture area {}x{} at ({}, {}), file: {}", w, h,
                              x0, y0, fileName),
                  kLogColor);
        return;
    }
    IOHelper::WriteAllBytes(fileName, renderAndEncode(camera, engine::RectInt{left, bottom, right - left, top - bottom}));
}

bool CTools::SaveAssetBundle2Texture(engine::Object* asset, const std::string& filePath)
{
    auto* source = dynamic_cast<engine::Texture2D*>(asset);
    if (!source) return false;
    // The copy is what gets encoded, so the source texture is only read.
    engine::Texture2D copy(source->width(), source->height(), source->format(), false);
    copy.SetPixels32(source->pixels());
    copy.Apply();
    IOHelper::WriteAllBytes(filePath, copy.EncodeToJPG());
    return true;
}

} // namespace Common::Util
