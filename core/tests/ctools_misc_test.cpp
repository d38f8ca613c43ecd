/*
 * Checks the CTools helpers that need no object hierarchy: digests, bits, colours, IPv4 addresses,
 * file shortcuts and saving pictures. The early groups compare plain calls with known values.
 * CToolsFileTest adds a sandbox folder and a log capture, and CToolsCaptureTest builds on it with
 * a small screen and a camera. The picture tests send data through a full round trip: a helper
 * writes a JPEG into the sandbox, Decode reads it back, and the size and a few pixels are checked.
 * Since JPEG loses detail, colours are tested against limits, not for equality.
 */
#include "core/util/ctools.h"
#include "core/util/ulog.h"

#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/texture.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Common::Util::CTools;
namespace fs = std::filesystem;

TEST(CToolsDigestTest, Md5OfKnownTexts)
{
    struct Case {
        std::string text;
        const char* digest;
    };
    // The last text contains a zero byte and is built with an explicit length of 3. The digest
    // must cover all three bytes, so hashing may not stop at the zero as a C string would.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"中文", "a7bac2239fcdcb3a067903d8077c4a07"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
    };
    for (const Case& c : cases) EXPECT_EQ(CTools::Md5Hash(c.text), c.digest) << c.text;
}

TEST(CToolsDigestTest, BitsAndArrays)
{
    // 5 is 101 in binary, so bits 0, 1 and 2 read 1, 0, 1.
    EXPECT_EQ(CTools::GetIntByte(5, 0), 1);
    EXPECT_EQ(CTools::GetIntByte(5, 1), 0);
    EXPECT_EQ(CTools::GetIntByte(5, 2), 1);
    // INT32_MIN has only bit 31 set and INT32_MAX has only bit 31 clear. Together they show that
    // index 40 really reads bit 31 and does not yield a fixed value.
    EXPECT_EQ(CTools::GetIntByte(INT32_MIN, 40), 1); // clamped to bit 31
    EXPECT_EQ(CTools::GetIntByte(INT32_MAX, 40), 0);
    EXPECT_EQ(CTools::GetIntByte(1, -3), 1); // clamped to bit 0

    std::vector<uint8_t> bytes{1, 2, 3};
    // Each element is overwritten in place and the length stays the same. Vectors and fixed arrays
    // both work, with any element type used here.
    CTools::ArryMemset(bytes, 0);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 0}));
    std::array<std::string, 2> texts{"a", "b"};
    CTools::ArryMemset(texts, std::string("z"));
    EXPECT_EQ(texts, (std::array<std::string, 2>{"z", "z"}));
}

TEST(CToolsColorTest, HexDigitsAndColours)
{
    struct Digit {
        char16_t ch;
        int value;
    };
    // Both letter cases are accepted. The characters g and # give 15, the same as f, so the result
    // does not reveal that the input was no hex digit.
    for (const Digit d : {Digit{u'0', 0}, Digit{u'9', 9}, Digit{u'A', 10}, Digit{u'f', 15}, Digit{u'g', 15}, Digit{u'#', 15}})
        EXPECT_EQ(CTools::HexToDecimal(d.ch), d.value) << static_cast<int>(d.ch);

    // The second argument is where the digits start, here just past the #. FF, 80 and 00 become
    // 255/255, 128/255 and 0, and alpha is set to 1.
    const engine::Color c = CTools::ParseColor("#FF8000", 1);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 128.0f / 255.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_EQ(c.a, 1.0f);
    // The first character takes three bytes in UTF-8, so a byte offset of 1 would land in the
    // middle of it.
    EXPECT_EQ(CTools::ParseColor("色ffffff", 1).b, 1.0f); // the offset counts characters
    // Four digits are too few for three channels, and the text is refused rather than padded.
    EXPECT_THROW(CTools::ParseColor("#FF80", 1), std::out_of_range);

    // Red sits in the highest of the three bytes: 0x33 = 51, 0x66 = 102, 0x99 = 153.
    const engine::Color i = CTools::GetColorByInt(0x336699);
    EXPECT_EQ(i.r, 51.0f / 255.0f);
    EXPECT_EQ(i.g, 102.0f / 255.0f);
    EXPECT_EQ(i.b, 153.0f / 255.0f);
    EXPECT_EQ(i.a, 1.0f);

    const engine::Color red{1, 0, 0, 0.5f};
    // The second argument is the number of hex digits per channel. Alpha is left out, so the 0.5
    // never shows.
    EXPECT_EQ(CTools::ColorToStr(red, 2), "ff0000");
    EXPECT_EQ(CTools::ColorToStr(red, 8), "000000ff0000000000000000");
    // The width is capped at 8 digits per channel, so 12 gives the same 24 characters as 8.
    EXPECT_EQ(CTools::ColorToStr(red, 12), "000000ff0000000000000000");
    EXPECT_EQ(CTools::ColorToStr({0.5f, 0.2f, 1.0f, 1}, 2), "7f33ff"); // 127.5 and 51 truncate
    // Zero digits per channel is allowed and gives an empty text, while a negative width throws.
    EXPECT_EQ(CTools::ColorToStr(red, 0), "");
    EXPECT_THROW(CTools::ColorToStr(red, -1), std::out_of_range);
}

TEST(CToolsAddressTest, ByteOrderAndDottedQuads)
{
    // The parentheses around the name keep a function-like macro called ntohl or htonl, which some
    // socket headers define, from expanding here.
    EXPECT_EQ((CTools::ntohl)(0x01020304), 0x04030201);
    EXPECT_EQ((CTools::htonl)(0x04030201), 0x01020304);
    EXPECT_EQ((CTools::ntohl)((CTools::htonl)(-123456)), -123456);

    // The first number of the address is the highest byte: C0, A8, 00, 01 read as 192, 168, 0, 1.
    // The cast is needed because the value is above the largest int, and IpToInt gives it back
    // unsigned.
    EXPECT_EQ(CTools::IntToIp(static_cast<int>(0xC0A80001u)), "192.168.0.1");
    EXPECT_EQ(CTools::IntToIp(0), "0.0.0.0");
    EXPECT_EQ(CTools::IpToInt("192.168.0.1"), 0xC0A80001u);
    EXPECT_EQ(CTools::IpToInt("255.255.255.255"), 0xFFFFFFFFu);
    EXPECT_EQ(CTools::IpToInt(CTools::IntToIp(0x0A000203)), 0x0A000203u);
    // Refused are numbers above 255, too few or too many parts, empty parts, letters, a trailing
    // space and a sign. The function throws because each 32-bit result is a possible address,
    // which leaves no value free to mean failure.
    for (const char* bad : {"256.1.1.1", "1.2.3.300", "1.2.3", "1.2.3.4.5", "a.b.c.d", "", "1..2.3", "1.2.3.4 ", "-1.2.3.4"})
        EXPECT_THROW(CTools::IpToInt(bad), std::invalid_argument) << bad;
}

TEST(CToolsAddressTest, VectorForwards)
{
    // Equality has a tolerance: a difference of about 0.000001 passes and one of 0.01 does not.
    EXPECT_TRUE(CTools::Vector3Equal({1, 2, 3}, {1, 2, 3.000001f}));
    EXPECT_FALSE(CTools::Vector3Equal({1, 2, 3}, {1, 2, 3.01f}));
    const engine::Vector2 v = CTools::Vector2Div(CTools::Vector2Add({1, 2}, {3, 4}), 2);
    EXPECT_EQ(v.x, 2.0f);
    EXPECT_EQ(v.y, 3.0f);
    EXPECT_EQ(CTools::Vector3Mul(CTools::Vector3Sub({3, 3, 3}, {1, 2, 3}), 2).x, 4.0f);
}

class CToolsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Common::Util::ULog::SetLv(Common::Util::ULog::_NOTE, Common::Util::ULog::_DEBUG);
        // Cleared last, so that tests which expect an empty log see only lines from their own
        // calls.
        log.clear();
    }
    std::string path(const char* name) const { return (sandbox.folder / name).string(); }
    engine::testing::Sandbox sandbox;
    engine::testing::LogCapture log;
};

TEST_F(CToolsFileTest, FileShortcuts)
{
    const std::string file = path("notes/a.txt");
    // For an absent file the three calls answer with false, no value and an empty text. None of
    // them throws.
    EXPECT_FALSE(CTools::FileIsExists(file));
    EXPECT_FALSE(CTools::GetFileInfo(file).has_value());
    EXPECT_EQ(CTools::ReadTxtFile(file), "");

    engine::testing::WriteFile(file, "\xEF\xBB\xBFhello");
    EXPECT_TRUE(CTools::FileIsExists(file));
    // A folder at the path does not count as a file.
    EXPECT_FALSE(CTools::FileIsExists(path("notes")));
    EXPECT_EQ(CTools::ReadTxtFile(file), "hello");
    const auto info = CTools::GetFileInfo(file);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->Name, "a.txt");
    EXPECT_EQ(info->Extension, ".txt");
    // The length counts bytes on disk, the three of the byte-order mark plus five letters,
    // although ReadTxtFile has dropped the mark from its text.
    EXPECT_EQ(info->Length, 8);
    EXPECT_EQ(fs::path(info->FullName), fs::absolute(file));
    EXPECT_EQ(fs::path(info->DirectoryName), fs::absolute(path("notes")));
    EXPECT_GT(info->LastWriteTimeUtcMicros, 0);

    // Calling this on an existing file empties it, so it cannot be used merely to make sure a file
    // is there.
    CTools::CreateFile(file);
    EXPECT_EQ(fs::file_size(file), 0u);
}

// The headless screen: 64 x 32 pixels, and an orthographic camera that maps one world unit to one pixel.
class CToolsCaptureTest : public CToolsFileTest {
protected:
    void SetUp() override
    {
        // The override replaces the base version, so the log setup has to be called explicitly.
        CToolsFileTest::SetUp();
        engine::Screen::SetResolution(64, 32);
        cam = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
        cam->orthographic = true;
        // The orthographic size is half the visible height: 16 gives 32 units over 32 pixels, the
        // one-to-one scale that the expected sizes below rely on.
        cam->orthographicSize = 16;
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = {1, 0, 0, 1};
    }
    struct Image {
        int width = 0, height = 0;
        std::vector<engine::Color32> pixels;
        // Pixels are stored row by row. There is no range check, so x must be below width and y
        // below height.
        engine::Color32 at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    };
    static Image Decode(const std::string& file)
    {
        const std::string bytes = engine::testing::ReadFile(file);
        Image img;
        // The ASSERT macros work only in functions returning void, so a failed decode is reported
        // here but the image is still returned.
        EXPECT_TRUE(engine::DecodeImage(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                                        img.width, img.height, img.pixels));
        return img;
    }
    static bool Reddish(engine::Color32 c) { return c.r > 200 && c.g < 60 && c.b < 60; }
    static bool Dark(engine::Color32 c) { return c.r < 60 && c.g < 60 && c.b < 60; }

    engine::Camera* cam = nullptr;
};

TEST_F(CToolsCaptureTest, ScreenshotIsAJpegOfTheWholeScreenAndTargetsAreRestored)
{
    engine::RenderTexture own(8, 8);
    // The camera starts with its own 8 x 8 target. The picture must still have the screen's 64 x
    // 32 pixels, and afterwards the camera must have this target back, with no render texture left
    // active.
    cam->setTargetTexture(&own);
    const std::string file = path("full.jpg");
    CTools::CaptureScreenshotAsTexture(cam, file);
    EXPECT_EQ(cam->targetTexture(), &own);
    EXPECT_EQ(engine::RenderTexture::active(), nullptr);
    const Image img = Decode(file);
    EXPECT_EQ(img.width, 64);
    EXPECT_EQ(img.height, 32);
    EXPECT_TRUE(Reddish(img.at(5, 5)));
    EXPECT_TRUE(Reddish(img.at(60, 30)));
    EXPECT_THROW(CTools::CaptureScreenshotAsTexture(nullptr, file), std::invalid_argument);
}

TEST_F(CToolsCaptureTest, RectangleCaptureIsCentredScaledAndClipped)
{
    // A camera that keeps the pixels, over a screen-sized target whose left half is red.
    cam->clearFlags = engine::CameraClearFlags::Depth;
    engine::RenderTexture* target = engine::RenderTexture::GetTemporary(64, 32, 24);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            target->SetPixel32(x, y, x < 32 ? engine::Color32{255, 0, 0, 255} : engine::Color32{0, 0, 0, 255});
    // Released with its colours still in it. The capture takes a temporary target of the screen's
    // size, gets this one back, and so photographs the two painted halves.
    engine::RenderTexture::ReleaseTemporary(target);

    // The root spans 64 units on a 32-pixel screen: half scale. 40 x 20 units give 20 x 10 pixels around
    // (32, 16), so the picture holds x 22 to 41.
    const std::string centred = path("centred.jpg");
    CTools::CaptureScreenRect(cam, {0, 0, 10}, 40.9f, 20.0f, 64.0f, centred);
    Image img = Decode(centred);
    EXPECT_EQ(img.width, 20);
    EXPECT_EQ(img.height, 10);
    // Column 2 of the picture is screen column 24, in the red half, and column 17 is 39, in the
    // black half. This proves the rectangle is centred, not just the right size.
    EXPECT_TRUE(Reddish(img.at(2, 5)));
    EXPECT_TRUE(Dark(img.at(17, 5)));

    // Centred at x = 2: the part left of the screen is cut off.
    const std::string clipped = path("clipped.jpg");
    // World x -30 is pixel 2, and a root height of 32 means full scale. The 20 pixels would run
    // from -8 to 12, of which 12 are on the screen; the height is not cut.
    CTools::CaptureScreenRect(cam, {-30, 0, 10}, 20.0f, 10.0f, 32.0f, clipped);
    img = Decode(clipped);
    EXPECT_EQ(img.width, 12);
    EXPECT_EQ(img.height, 10);
    EXPECT_TRUE(Reddish(img.at(10, 5)));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(CToolsCaptureTest, EmptyCaptureAreasAreRefused)
{
    struct Case {
        engine::Vector3 at;
        float w, h, root;
    };
    // At x = 200 the centre falls on pixel 232 of a 64-pixel screen, so nothing remains after
    // clipping. The last case has a negative root height, which is refused like zero.
    const Case cases[] = {
        {{0, 0, 10}, 20, 10, 0},      // no root height
        {{0, 0, 10}, 0.5f, 10, 32},   // under one unit wide
        {{200, 0, 10}, 20, 10, 32},   // off the screen
        {{0, 0, 10}, 20, 10, -32},
    };
    int n = 0;
    for (const Case& c : cases) {
        log.clear();
        // Each case gets a new file name and a cleared log, so neither a file nor a message from
        // an earlier case can decide the result.
        const std::string file = path(("none" + std::to_string(n++) + ".jpg").c_str());
        CTools::CaptureScreenRect(cam, c.at, c.w, c.h, c.root, file);
        EXPECT_FALSE(fs::exists(file)) << file;
        EXPECT_TRUE(log.logged("CTools.CaptureScreenByRT Failed! empty capture area")) << file;
    }
}

TEST_F(CToolsCaptureTest, RectTransformFormUsesRectAndPosition)
{
    // The capture is a template that needs only rect() and position() from its argument, so this
    // small struct can take the place of a UI rectangle.
    struct FakeRect {
        engine::Rect r;
        engine::Vector3 p;
        engine::Rect rect() const { return r; }
        engine::Vector3 position() const { return p; }
    };
    const FakeRect item{{0, 0, 10, 6}, {0, 0, 10}};
    // The root is 32 units high on a 32-pixel screen, so the 10 x 6 item is saved at 10 x 6
    // pixels.
    const FakeRect rootRect{{0, 0, 64, 32}, {0, 0, 0}};
    const std::string file = path("rt.jpg");
    CTools::CaptureScreenByRT(cam, &item, &rootRect, file);
    const Image img = Decode(file);
    EXPECT_EQ(img.width, 10);
    EXPECT_EQ(img.height, 6);
    // The type is spelled out because it cannot be deduced from nullptr.
    EXPECT_THROW(CTools::CaptureScreenByRT<FakeRect>(cam, nullptr, &rootRect, file), std::invalid_argument);
}

TEST_F(CToolsCaptureTest, TextureAssetsAreSavedAsJpeg)
{
    engine::Texture2D* tex = engine::Texture2D::Create(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) tex->SetPixel32(x, y, engine::Color32{0, 0, 255, 255});
    const std::string file = path("tex.jpg");
    EXPECT_TRUE(CTools::SaveAssetBundle2Texture(tex, file));
    const Image img = Decode(file);
    EXPECT_EQ(img.width, 4);
    EXPECT_EQ(img.height, 2);
    EXPECT_GT(img.at(1, 1).b, 200);

    // An object that is no texture, like a null one, gives false, and no file is created.
    EXPECT_FALSE(CTools::SaveAssetBundle2Texture(cam->gameObject(), path("no.jpg")));
    EXPECT_FALSE(CTools::SaveAssetBundle2Texture(nullptr, path("no.jpg")));
    EXPECT_FALSE(fs::exists(path("no.jpg")));
}

} // namespace
