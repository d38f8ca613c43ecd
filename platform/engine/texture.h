#pragma once
// Textures as pixel buffers: images decoded from and encoded to PNG and JPEG, and render targets.
// Pixel rows are stored bottom row first: pixel (0, 0) is the lower left corner.
#include "platform/engine/math/math.h"
#include "platform/engine/object.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class FilterMode : int { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode : int { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };
enum class TextureFormat : int { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };

class Texture : public Object {
public:
    int width() const { return m_width; }
    int height() const { return m_height; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    // Every pixel, bottom row first (width * height entries).
    const std::vector<Color32>& pixels() const { return m_pixels; }
    // The same, writable: the rasteriser and blits draw into it.
    std::vector<Color32>& pixelBuffer() { return m_pixels; }

protected:
    // Each kind checks its size first (a texture holds at least one pixel).
    Texture(std::string name, int width, int height);
    void Resize(int width, int height, Color32 fill);
    int m_width = 0;
    int m_height = 0;
    std::vector<Color32> m_pixels;
};

class Texture2D : public Texture {
public:
    // A texture of the given size (clamped to at least 1 x 1), every pixel clear (0, 0, 0, 0).
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    // A texture owned by the engine (destroyed with Object::Destroy), or held by a caller.
    static Texture2D* Create(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    // Shared 4 x 4 textures of one colour (opaque white; transparent black), made on first use.
    static Texture2D* whiteTexture();
    static Texture2D* blackTexture();

    TextureFormat format() const { return m_format; }

    Color GetPixel(int x, int y) const;          // coordinates clamp to the edges
    Color32 GetPixel32(int x, int y) const;
    void SetPixel(int x, int y, const Color& c); // outside the texture: ignored
    void SetPixel32(int x, int y, Color32 c);
    std::vector<Color32> GetPixels32() const { return m_pixels; }
    // Needs width * height entries; false (and nothing changed) otherwise.
    bool SetPixels32(std::span<const Color32> pixels);
    // Bilinear sample at normalised coordinates, clamped.
    Color GetPixelBilinear(float u, float v) const;
    // Uploads the pixels (headless: marks them applied).
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    bool Reinitialize(int width, int height);

    // Replaces size and pixels by a PNG or JPEG image; false, leaving the texture as it was, when the bytes
    // are not a decodable image.
    bool LoadImage(std::span<const uint8_t> bytes, bool markNonReadable = false);
    std::vector<uint8_t> EncodeToPNG() const;
    // Quality 1 to 100 (clamped); alpha is dropped.
    std::vector<uint8_t> EncodeToJPG(int quality = 75) const;

    // Copies a rectangle of the active render target (RenderTexture::active) into this texture at
    // (destX, destY). The rectangle is clipped to the source and the destination.
    void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

private:
    TextureFormat m_format;
};

// The render-texture formats the content names (the engine's numbering).
enum class RenderTextureFormat : int {
    ARGB32 = 0, Depth = 1, ARGBHalf = 2, Shadowmap = 3, RGB565 = 4, ARGB4444 = 5, ARGB1555 = 6, Default = 7,
    ARGB2101010 = 8, DefaultHDR = 9, ARGB64 = 10, ARGBFloat = 11, RGFloat = 12, RGHalf = 13, RFloat = 14,
    RHalf = 15, R8 = 16, ARGBInt = 17, RGInt = 18, RInt = 19, BGRA32 = 20, RGB111110Float = 22, RG32 = 23,
    RGBAUShort = 24, RG16 = 25, R16 = 28,
};
enum class RenderTextureReadWrite : int { Default = 0, Linear = 1, sRGB = 2 };
// Graphics formats by the engine's numbers (any number is kept; these are the 8-bit ones by name).
enum class GraphicsFormat : int {
    None = 0, R8_SRGB = 1, R8G8_SRGB = 2, R8G8B8_SRGB = 3, R8G8B8A8_SRGB = 4, R8_UNorm = 5, R8G8_UNorm = 6,
    R8G8B8_UNorm = 7, R8G8B8A8_UNorm = 8,
};

// Pixels are always stored as 8-bit RGBA; the formats are kept as the content set them.
class RenderTexture : public Texture {
public:
    // Throws std::invalid_argument when the width or height is not positive, or above 16384.
    RenderTexture(int width, int height, int depth = 24, RenderTextureFormat format = RenderTextureFormat::Default);
    RenderTexture(int width, int height, int depth, GraphicsFormat format);
    // An engine-owned texture (destroyed with Object::Destroy or with the engine).
    static RenderTexture* New(int width, int height, int depth = 24, RenderTextureFormat format = RenderTextureFormat::Default);
    static RenderTexture* New(int width, int height, int depth, GraphicsFormat format);

    int depth() const { return m_depth; }
    void setDepth(int depth) { m_depth = depth; }
    RenderTextureFormat format() const { return m_format; }
    void setFormat(RenderTextureFormat format);
    GraphicsFormat graphicsFormat() const { return m_graphicsFormat; }
    void setGraphicsFormat(GraphicsFormat format);
    // 1, 2, 4 or 8; another value is refused with an error.
    int antiAliasing() const { return m_antiAliasing; }
    void setAntiAliasing(int samples);
    bool useMipMap = false;
    bool autoGenerateMips = true;
    // Headless: the pixels stay as they are.
    void DiscardContents() {}
    void DiscardContents(bool, bool) {}
    // One depth value per pixel (1 is the far plane), made on first use.
    std::vector<float>& depthBuffer();
    void ClearDepth(float value = 1.0f);
    bool IsCreated() const { return m_created; }
    bool Create();
    void Release();

    // Fills the target (headless rendering clears it to the camera's background).
    void Clear(const Color& c);
    void SetPixel32(int x, int y, Color32 c);
    Color32 GetPixel32(int x, int y) const;

    // The render target that ReadPixels reads; null is the screen.
    static RenderTexture* active();
    static void setActive(RenderTexture* target);

    // A pooled target of the given size, at least the given depth, that format and anti-aliasing; give it
    // back with ReleaseTemporary. Throws std::invalid_argument for a size as the constructor does.
    static RenderTexture* GetTemporary(int width, int height, int depth = 0,
                                       RenderTextureFormat format = RenderTextureFormat::Default,
                                       RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default,
                                       int antiAliasing = 1);
    static RenderTexture* GetTemporary(int width, int height, int depth, GraphicsFormat format, int antiAliasing = 1);
    static void ReleaseTemporary(RenderTexture* texture);

    // The screen's own pixels, the target of cameras without a target texture.
    static RenderTexture& screenBuffer();

private:
    static RenderTexture* takeTemporary(int width, int height, int depth, GraphicsFormat format, RenderTextureFormat rtFormat,
                                        int antiAliasing);
    int m_depth;
    bool m_created = false;
    std::vector<float> m_depthBuffer;
    RenderTextureFormat m_format = RenderTextureFormat::Default;
    GraphicsFormat m_graphicsFormat = GraphicsFormat::R8G8B8A8_UNorm;
    int m_antiAliasing = 1;
};

// Image codecs on their own: RGBA pixels, bottom row first.
bool DecodeImage(std::span<const uint8_t> bytes, int& width, int& height, std::vector<Color32>& pixels);
std::vector<uint8_t> EncodePNG(int width, int height, std::span<const Color32> pixels);
std::vector<uint8_t> EncodeJPG(int width, int height, std::span<const Color32> pixels, int quality);

} // namespace engine
