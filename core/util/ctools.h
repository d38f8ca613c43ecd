#pragma once
// General tools for the shell and the scripts: time stamps, digests, scene lookups, layers, text tests
// for Chinese input, regular expressions, composite formatting, colours, IP texts, files and JPEG
// captures. All static; main thread only.
//
// Texts are UTF-8. Where a tool counts or tests characters, a character is one UTF-16 code unit (a
// character outside the basic plane counts as two), as the scripts expect.
//
// Time stamps count seconds from 1970-01-01 08:00:00 on the device's local clock (the Unix time on a
// device that runs in UTC+8). Dates are engine::DateTimeParts on that same local clock.
#include "core/util/regex.h"

#include "platform/engine/math/math.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {
class Animation;
class Camera;
class GameObject;
class Transform;
} // namespace engine

namespace Common::Util {

// A value for FormatStr: nothing (formats as the empty text), a flag, an integer, a real or a text.
using FormatArg = std::variant<std::monostate, bool, int64_t, double, std::string>;

class CTools {
public:
    // What GetFileInfo reports of a file.
    struct FileInfo {
        std::string Name;          // "b.txt"
        std::string FullName;      // the absolute path
        std::string DirectoryName; // the absolute folder
        std::string Extension;     // ".txt", or empty
        int64_t Length = 0;        // bytes
        int64_t LastWriteTimeUtcMicros = 0;
        bool IsReadOnly = false;
    };

    // ---- time ----
    // Seconds from the epoch to now, rounded to the nearest second (halves to even). Computed in 64 bits;
    // std::overflow_error when the result does not fit 32 bits.
    static int GetTimeStamp();
    // The same for a local date and time; std::invalid_argument for a date that does not exist.
    static int GetTimeStampFromDateTime(const engine::DateTimeParts& dateTime);
    // Milliseconds from the epoch to now, truncated.
    static int64_t GetTimeStampMillis();
    // The epoch plus iTimeStamp seconds.
    static engine::DateTimeParts GetDateTime(int iTimeStamp);
    // The current UTC time plus 8 hours.
    static engine::DateTimeParts GetBeiJingDateTime();
    // Both stamps fall on the same day.
    static bool IsTheSameDay(int iTimeStamp1, int iTimeStamp2);
    // Milliseconds of the current local time counted from 0001-01-01, truncated.
    static int64_t GetTime_Local();
    // Uniform in from .. to - 1 (from when both are equal); std::invalid_argument when from > to.
    static int GetRandomValue(int from, int to);

    // ---- digest, bits, arrays ----
    // MD5 of the text's bytes as 32 lower-case hexadecimal digits.
    static std::string Md5Hash(std::string_view strInput);
    // Bit iIndex (clamped to 0..31) of iDate, as 0 or 1.
    static int GetIntByte(int iDate, int iIndex);
    // Sets every element to d.
    template <class Range, class V>
    static void ArryMemset(Range& theArry, const V& d)
    {
        std::fill(std::begin(theArry), std::end(theArry), d);
    }

    // ---- scene objects ----
    // Without a parent: the active object of that name anywhere. With one: the path or name below the
    // parent (inactive objects included), else the first direct child of that name, else the first
    // match in the children's subtrees. Logs through ULog when bShowLog (see the .cpp for the texts).
    static engine::Transform* FindTransform(std::string_view name, engine::Transform* trParent, bool bShowLog);
    static engine::GameObject* FindGameObject(std::string_view name, engine::GameObject* objParent, bool bShowLog);
    // Every active object of that name under objParent (itself included), in hierarchy order; none when
    // there is none. A null parent is std::invalid_argument.
    static std::optional<std::vector<engine::GameObject*>> FindGameObjectAll(std::string_view name,
                                                                             engine::GameObject* objParent);
    // The direct children in order; empty for null.
    static std::vector<engine::Transform*> getChildList(engine::Transform* root);
    // Destroys (at the end of the frame) the object of every direct child.
    static void ClearChildList(engine::Transform* root);
    static engine::GameObject* GetObjParent(engine::GameObject* go);
    // Sets the layer of trans's object and of all its descendants. An unknown name or a number outside
    // 0..31 changes nothing and is logged.
    static void ChangeLayer(engine::Transform* trans, std::string_view layerName);
    static void ChangeLayer(engine::Transform* trans, int layer);
    // Raycasts the UI event system: one hit counts unless its object is named selfName; more hits count.
    static bool IsPointerOverUI(const engine::Vector2& screenPosition, std::string_view selfName);
    // The position's viewport x and y both strictly between 0 and 1. A null camera is
    // std::invalid_argument.
    static bool IsInCameraView(const engine::Camera* camera, const engine::Vector3& position);
    // The engine's null test: a destroyed object counts as null.
    static bool ObjIsNull(const engine::Ref<engine::Object>& o);
    // Plays the named state (or the default one when strName is empty) at fSpeed, from its start for a
    // positive speed and from its end otherwise. A missing state is logged; a null animation is
    // std::invalid_argument.
    static void PalyAnimWithSpeed(engine::Animation* anim, std::string_view strName, float fSpeed);

    // ---- text ----
    // Every occurrence of oldChar replaced; an empty oldChar is std::invalid_argument.
    static std::string StrReplace(std::string_view str, std::string_view oldChar, std::string_view newChar);
    // Composite formatting ("{0}", "{1,-5}", "{0:F2}", "{{" and "}}"), then every backslash-n pair becomes a
    // line feed. A bad format or a missing argument is std::invalid_argument.
    static std::string FormatStr(std::string_view format, const std::vector<FormatArg>& args);
    // The composite formatting of FormatStr alone (backslash-n pairs stay).
    static std::string Format(std::string_view format, const std::vector<FormatArg>& args);
    static std::string FormatStrArr(std::string_view format, const std::vector<FormatArg>& args);
    static bool StrContains(std::string_view str, std::string_view value);
    static bool StrStartsWith(std::string_view str, std::string_view value);
    static bool StrEndsWith(std::string_view str, std::string_view value);
    // Split at every character of charsStr; parts trimmed of white space; empty parts dropped.
    static std::vector<std::string> splitString(std::string_view s, std::string_view charsStr);
    static bool IsHaveChinese(std::string_view str);
    static bool IsChineseFront2(std::string_view str);
    static bool IsHaveSpecial(std::string_view str);
    static bool HaveSpecialChars(std::string_view str);
    static bool IsLettersAndNumbers(std::string_view str);
    static bool isChinese(std::string_view strName);
    // 2 for each character in U+4E00..U+9FA5, 1 for every other.
    static int StrLenChiniese(std::string_view str);
    // Keeps characters 0 to 5 and the last one, masks the others with "*".
    static std::string ReplaceWord(std::string_view cardNo);
    static bool CheckIDCard(std::string_view idNumber);
    static bool IsIDCard15(std::string_view Id);
    static bool CheckIDCard18(std::string_view idNumber);

    // ---- regular expressions (RegexError for a bad pattern) ----
    static Regex CreateRegex(std::string_view str);
    static bool RegexIsMatch(const Regex& regex, std::string_view str);
    // The pattern str is compiled for this call and matched in the text restr.
    static bool RegexIsMatch2(std::string_view restr, std::string_view str);
    static std::string RegexReplace(const Regex& regex, std::string_view str, std::string_view replaceStr);
    // Each expression's replacement in turn; [0] the final text, [1] "1" when any replacement changed the
    // text, else none.
    static std::vector<std::optional<std::string>> RegexReplaceMult(const std::vector<Regex>& regexs,
                                                                    std::string_view str,
                                                                    std::string_view replaceStr);

    // ---- colours, numbers, addresses ----
    // 0-9 give 0 to 9, A-F and a-f 10 to 15, anything else 15.
    static int HexToDecimal(char16_t ch);
    // Six hexadecimal digits at offset (in characters) as red, green and blue; alpha 1.
    // std::out_of_range when the text is too short.
    static engine::Color ParseColor(std::string_view text, int offset);
    // 0xRRGGBB; alpha 1.
    static engine::Color GetColorByInt(int color);
    // Red, green, blue times 255 (truncated) as 8 lower-case hex digits each, of which the last `limit`
    // are kept when limit is below 8. A negative limit is std::out_of_range.
    static std::string ColorToStr(const engine::Color& color, int limit);
    // Byte order between network (big-endian) and host. The names are in parentheses so that the C
    // library's macros of the same names leave them alone.
    static int(ntohl)(int ipInt);
    static int(htonl)(int ipInt);
    // Dotted quad, most significant byte first.
    static std::string IntToIp(int ipInt);
    // a.b.c.d as a*2^24 + b*2^16 + c*2^8 + d; std::invalid_argument for a malformed text or a piece
    // above 255.
    static uint32_t IpToInt(std::string_view ip);

    // ---- vectors ----
    static engine::Vector2 Vector2Add(const engine::Vector2& a, const engine::Vector2& b) { return a + b; }
    static engine::Vector2 Vector2Sub(const engine::Vector2& a, const engine::Vector2& b) { return a - b; }
    static engine::Vector2 Vector2Mul(const engine::Vector2& a, float d) { return a * d; }
    static engine::Vector2 Vector2Div(const engine::Vector2& a, float d) { return a / d; }
    static engine::Vector3 Vector3Add(const engine::Vector3& a, const engine::Vector3& b) { return a + b; }
    static engine::Vector3 Vector3Sub(const engine::Vector3& a, const engine::Vector3& b) { return a - b; }
    static engine::Vector3 Vector3Mul(const engine::Vector3& a, float d) { return a * d; }
    static engine::Vector3 Vector3Div(const engine::Vector3& a, float d) { return a / d; }
    static bool Vector3Equal(const engine::Vector3& a, const engine::Vector3& b) { return a == b; }

    // ---- files and captures (file errors are raised to the caller) ----
    static void CreateFile(const std::string& path);
    static bool FileIsExists(const std::string& filePath);
    static std::optional<FileInfo> GetFileInfo(const std::string& filePath);
    // The whole file as text; empty when it does not exist.
    static std::string ReadTxtFile(const std::string& filePath);
    // Renders the camera into a screen-sized temporary target and writes the whole screen as JPEG.
    static void CaptureScreenshotAsTexture(engine::Camera* camera, const std::string& fileName);
    // The screen area of a UI rectangle: RectT has rect() (an engine::Rect) and position() (world).
    template <class RectT>
    static void CaptureScreenByRT(engine::Camera* camera, const RectT* rectTransform, const RectT* rectRoot,
                                  const std::string& fileName)
    {
        if (!rectTransform || !rectRoot) throw std::invalid_argument("CaptureScreenByRT: rectangle is null");
        CaptureScreenRect(camera, rectTransform->position(), rectTransform->rect().width,
                          rectTransform->rect().height, rectRoot->rect().height, fileName);
    }
    // What CaptureScreenByRT does, from the rectangle's world position, its size and the height of the
    // root rectangle. The area is clipped to the screen; an empty area writes nothing and is logged.
    static void CaptureScreenRect(engine::Camera* camera, const engine::Vector3& worldPosition, float width,
                                  float height, float rootHeight, const std::string& fileName);
    // A 2D texture copied without mipmaps and written as JPEG: true. Anything else: false.
    static bool SaveAssetBundle2Texture(engine::Object* asset, const std::string& filePath);

    // The shared random source, created on first use with the seed GetTime_Local() truncated to 32 bits.
    static std::mt19937& ran();

private:
    static inline std::optional<std::mt19937> s_ran;
};

} // namespace Common::Util
