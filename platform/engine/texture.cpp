/*
 * Keeps textures as plain pixel arrays in memory and moves them between PNG or JPEG bytes, 2D
 * textures and render targets. Drawing writes straight into a target's pixels, ReadPixels copies
 * from the active target or the screen into a Texture2D, and the codecs turn pixels into file
 * bytes or back. The active target, the pool of temporary targets, the screen buffer and two
 * one-colour textures are shared state, used without a lock. Image files run top row first, so
 * each codec flips the rows.
 */
#include "platform/engine/texture.h"

#include "platform/engine/application.h"
#include "platform/engine/core.h"
#include "platform/engine/log.h"

#include <png.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace engine {

// ---------------- Texture ----------------

Texture::Texture(std::string name, int width, int height)
    : Object(std::move(name))
{
    Resize(width, height, Color32{0, 0, 0, 0});
}

// Old pixels are dropped, not scaled. Indexed access relies on m_pixels holding exactly width *
// height entries, so size and buffer change together here.
void Texture::Resize(int width, int height, Color32 fill)
{
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), fill);
}

// ---------------- Texture2D ----------------

Texture2D::Texture2D(int width, int height, TextureFormat format, bool)
    : Texture("", std::max(1, width), std::max(1, height)), m_format(format)
{
}

Texture2D* Texture2D::Create(int width, int height, TextureFormat format)
{
    auto texture = std::make_unique<Texture2D>(width, height, format);
    Texture2D* raw = texture.get();
    EngineCore::get().Register(std::move(texture));
    return raw;
}

namespace {
// Builds a texture only while the caller's cache is empty, so a later call gets the same object.
Texture2D* sharedTexture(Ref<Texture2D>& cache, const char* name, Color32 colour)
{
    if (!cache) {
        Texture2D* t = Texture2D::Create(4, 4);
        t->setName(name);
        std::vector<Color32> px(16, colour);
        t->SetPixels32(px);
        t->Apply();
        cache = Ref<Texture2D>(t);
    }
    return cache.get();
}
} // namespace

Texture2D* Texture2D::whiteTexture()
{
    static Ref<Texture2D> cache;
    return sharedTexture(cache, "White", Color32{255, 255, 255, 255});
}

Texture2D* Texture2D::blackTexture()
{
    static Ref<Texture2D> cache;
    return sharedTexture(cache, "Black", Color32{0, 0, 0, 0});
}

// Clamping lets the bilinear sampler ask for a neighbour one step outside the edge. It needs a
// width and height of at least 1, as std::clamp requires its lower bound not to exceed the upper.
Color32 Texture2D::GetPixel32(int x, int y) const
{
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

// Writes outside are dropped where reads clamp: clamping here would paint stray pixels onto the
// edge, and ReadPixels relies on the drop to clip its destination.
void Texture2D::SetPixel32(int x, int y, Color32 c)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = c;
}

void Texture2D::SetPixel(int x, int y, const Color& c) { SetPixel32(x, y, Color32::FromColor(c)); }

bool Texture2D::SetPixels32(std::span<const Color32> pixels)
{
    if (pixels.size() != m_pixels.size()) {
        Debug::LogError("Texture2D.SetPixels32: the array needs " + std::to_string(m_pixels.size()) + " pixels, not " +
                        std::to_string(pixels.size()));
        return false;
    }
    std::copy(pixels.begin(), pixels.end(), m_pixels.begin());
    return true;
}

Color Texture2D::GetPixelBilinear(float u, float v) const
{
    // Pixel centres lie at half positions, hence the - 0.5. With width 4, u = 0.5 gives fx = 1.5,
    // so columns 1 and 2 mix evenly. u = 0 gives x0 = -1, and GetPixel clamps that neighbour to
    // column 0.
    const float fx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(m_width) - 0.5f;
    const float fy = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(m_height) - 0.5f;
    const int x0 = Mathf::FloorToInt(fx), y0 = Mathf::FloorToInt(fy);
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    const Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    const Color b = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::Lerp(a, b, ty);
}

// Pixel writes already land in m_pixels, which readers use directly, so nothing needs uploading
// and both flags are ignored.
void Texture2D::Apply(bool, bool) {}

bool Texture2D::Reinitialize(int width, int height)
{
    if (width <= 0 || height <= 0) return false;
    Resize(width, height, Color32{0, 0, 0, 0});
    return true;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes, bool)
{
    int w = 0, h = 0;
    std::vector<Color32> pixels;
    // Decoding into locals keeps size and buffer in step: the members change only once a whole
    // image is there.
    if (!DecodeImage(bytes, w, h, pixels)) return false;
    m_width = w;
    m_height = h;
    m_pixels = std::move(pixels);
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const { return EncodePNG(m_width, m_height, m_pixels); }
std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const { return EncodeJPG(m_width, m_height, m_pixels, quality); }

void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool)
{
    const RenderTexture* from = RenderTexture::active();
    if (!from) from = &RenderTexture::screenBuffer();
    const int sx = Mathf::FloorToInt(source.x), sy = Mathf::FloorToInt(source.y);
    const int sw = Mathf::FloorToInt(source.width), sh = Mathf::FloorToInt(source.height);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            const int rx = sx + x, ry = sy + y;
            // Without this skip GetPixel32 would clamp and repeat edge pixels. Offsets are kept:
            // with source x = -2, the first two destination columns stay untouched and source
            // column 0 lands at destX + 2.
            if (rx < 0 || ry < 0 || rx >= from->width() || ry >= from->height()) continue;
            SetPixel32(destX + x, destY + y, from->GetPixel32(rx, ry));
        }
}

// ---------------- RenderTexture ----------------

namespace {
constexpr int kMaxRenderTextureSize = 16384;

// Tests both sides and returns the first, so a constructor can call it inside the base
// initialiser: a bad size throws before Texture allocates pixels. 16384 passes, 16385 throws.
int checkedSize(int size, int other, const char* what)
{
    if (size <= 0 || other <= 0)
        throw std::invalid_argument(std::string(what) + ": the size must be greater than 0 (" + std::to_string(size) +
                                    " x " + std::to_string(other) + " given)");
    if (size > kMaxRenderTextureSize || other > kMaxRenderTextureSize)
        throw std::invalid_argument(std::string(what) + ": the size must be at most " + std::to_string(kMaxRenderTextureSize) +
                                    " (" + std::to_string(size) + " x " + std::to_string(other) + " given)");
    return size;
}
} // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture("", checkedSize(width, height, "RenderTexture"), height), m_depth(depth)
{
    setFormat(format);
}

RenderTexture::RenderTexture(int width, int height, int depth, GraphicsFormat format)
    : Texture("", checkedSize(width, height, "RenderTexture"), height), m_depth(depth)
{
    setGraphicsFormat(format);
}

RenderTexture* RenderTexture::New(int width, int height, int depth, RenderTextureFormat format)
{
    auto t = std::make_unique<RenderTexture>(width, height, depth, format);
    RenderTexture* raw = t.get();
    EngineCore::get().Register(std::move(t));
    return raw;
}

RenderTexture* RenderTexture::New(int width, int height, int depth, GraphicsFormat format)
{
    auto t = std::make_unique<RenderTexture>(width, height, depth, format);
    RenderTexture* raw = t.get();
    EngineCore::get().Register(std::move(t));
    return raw;
}

namespace {
// The 8-bit graphics format a render-texture format stands for (None for the others).
GraphicsFormat graphicsFormatOf(RenderTextureFormat f)
{
    switch (f) {
    case RenderTextureFormat::ARGB32:
    case RenderTextureFormat::Default:
    case RenderTextureFormat::BGRA32: return GraphicsFormat::R8G8B8A8_UNorm;
    case RenderTextureFormat::R8: return GraphicsFormat::R8_UNorm;
    default: return GraphicsFormat::None;
    }
}
} // namespace

void RenderTexture::setFormat(RenderTextureFormat format)
{
    m_format = format;
    m_graphicsFormat = graphicsFormatOf(format);
}

// The mapping loses detail: both 8-bit RGBA formats give ARGB32, so R8G8B8A8_SRGB followed by
// setFormat(format()) ends as R8G8B8A8_UNorm. A format without a case is still stored, beside
// Default.
void RenderTexture::setGraphicsFormat(GraphicsFormat format)
{
    m_graphicsFormat = format;
    switch (format) {
    case GraphicsFormat::R8G8B8A8_UNorm:
    case GraphicsFormat::R8G8B8A8_SRGB: m_format = RenderTextureFormat::ARGB32; break;
    case GraphicsFormat::R8_UNorm:
    case GraphicsFormat::R8_SRGB: m_format = RenderTextureFormat::R8; break;
    default: m_format = RenderTextureFormat::Default; break;
    }
}

void RenderTexture::setAntiAliasing(int samples)
{
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8) {
        Debug::LogError("RenderTexture.antiAliasing: " + std::to_string(samples) + " is not 1, 2, 4 or 8");
        return;
    }
    m_antiAliasing = samples;
}

std::vector<float>& RenderTexture::depthBuffer()
{
    const size_t n = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    // Resize leaves the depth values alone; a changed pixel count is noticed here, and the whole
    // buffer restarts at 1.
    if (m_depthBuffer.size() != n) m_depthBuffer.assign(n, 1.0f);
    return m_depthBuffer;
}

void RenderTexture::ClearDepth(float value)
{
    auto& d = depthBuffer();
    std::fill(d.begin(), d.end(), value);
}

// Only the flag changes. Pixels exist from construction on, so drawing does not depend on this
// call.
bool RenderTexture::Create()
{
    m_created = true;
    return true;
}

// Pixels, depth values and size stay, so the target remains readable afterwards.
void RenderTexture::Release() { m_created = false; }

void RenderTexture::Clear(const Color& c) { std::fill(m_pixels.begin(), m_pixels.end(), Color32::FromColor(c)); }

void RenderTexture::SetPixel32(int x, int y, Color32 c)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = c;
}

Color32 RenderTexture::GetPixel32(int x, int y) const
{
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

namespace {
Ref<RenderTexture> g_active;

// The pool owns its textures and removes none: a released one only loses its inUse mark and waits
// for a matching request.
struct Pooled {
    std::unique_ptr<RenderTexture> texture;
    bool inUse = false;
};
std::vector<Pooled>& pool()
{
    static std::vector<Pooled> p;
    return p;
}
} // namespace

RenderTexture* RenderTexture::active() { return g_active.get(); }
void RenderTexture::setActive(RenderTexture* target) { g_active = Ref<RenderTexture>(target); }

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth, RenderTextureFormat format,
                                           RenderTextureReadWrite, int antiAliasing)
{
    return takeTemporary(width, height, depth, graphicsFormatOf(format), format, antiAliasing);
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth, GraphicsFormat format, int antiAliasing)
{
    // A throwaway 1 x 1 target runs the constructor's mapping from graphics format to
    // render-texture format, so both overloads search the pool with a full pair.
    RenderTexture probe(1, 1, 0, format);
    return takeTemporary(width, height, depth, format, probe.format(), antiAliasing);
}

RenderTexture* RenderTexture::takeTemporary(int width, int height, int depth, GraphicsFormat format,
                                            RenderTextureFormat rtFormat, int antiAliasing)
{
    checkedSize(width, height, "RenderTexture.GetTemporary");
    if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8) antiAliasing = 1;
    // The first free entry that fits is taken. A free target of depth 24 serves a request for 0,
    // but not the reverse; size, formats and sample count must match exactly.
    for (auto& p : pool())
        if (!p.inUse && p.texture->width() == width && p.texture->height() == height && p.texture->depth() >= depth &&
            p.texture->graphicsFormat() == format && p.texture->format() == rtFormat &&
            p.texture->antiAliasing() == antiAliasing) {
            p.inUse = true;
            // A former user's name is cleared but the pixels and depth values are not, so a taker
            // that needs a blank target must clear it.
            p.texture->setName("");
            return p.texture.get();
        }
    auto t = std::make_unique<RenderTexture>(width, height, depth, rtFormat);
    // Replaces what the constructor derived from rtFormat. For R8G8B8A8_SRGB that was
    // R8G8B8A8_UNorm, and a later search would not match this entry.
    t->m_graphicsFormat = format;
    t->m_antiAliasing = antiAliasing;
    t->Create();
    pool().push_back({std::move(t), true});
    // The vector may move its entries as it grows, but each texture has its own allocation, so
    // pointers handed out earlier stay valid.
    return pool().back().texture.get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture)
{
    for (auto& p : pool())
        if (p.texture.get() == texture) {
            p.inUse = false;
            return;
        }
    if (texture) Debug::LogError("RenderTexture.ReleaseTemporary: the texture was not taken with GetTemporary");
}

RenderTexture& RenderTexture::screenBuffer()
{
    static RenderTexture screen(Screen::width(), Screen::height(), 24);
    // A changed screen size is picked up on the next call, which drops the picture and starts from
    // opaque black. The object stays the same, so references to it remain valid.
    if (screen.width() != Screen::width() || screen.height() != Screen::height())
        screen.Resize(Screen::width(), Screen::height(), Color32{0, 0, 0, 255});
    return screen;
}

// ---------------- codecs ----------------

namespace {

bool decodePNG(std::span<const uint8_t> bytes, int& width, int& height, std::vector<Color32>& pixels)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    // Must be set before the buffer size and stride are computed, as both macros read it; libpng
    // converts the file's colour type to this one.
    image.format = PNG_FORMAT_RGBA;
    // The limits are tested on the header's values, before memory for the pixels is reserved. The
    // read has begun but not finished, so its state is freed here.
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        png_image_free(&image);
        return false;
    }
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    // A negative row stride writes the bottom row first.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), stride, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The straight copy relies on Color32 being four bytes in r, g, b, a order.
    std::memcpy(pixels.data(), rgba.data(), rgba.size());
    return true;
}

// mgr must stay the first member: libjpeg hands back a pointer to it, and jpegFail casts that
// pointer to the whole structure to reach jump.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// Stands in for libjpeg's default handler, which ends the process. An error_exit handler must not
// return to libjpeg, hence the jump.
void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
// Drops warnings and trace messages. After a mere warning libjpeg carries on, so a slightly
// damaged file can still give an image.
void jpegQuiet(j_common_ptr, int) {}

// A decoding error long-jumps back to the setjmp out of libjpeg's C frames only; the buffers live in this
// frame, made before the jump point.
bool decodeJPG(std::span<const uint8_t> bytes, int& width, int& height, std::vector<Color32>& pixels)
{
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegQuiet;
    std::vector<uint8_t> rows;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Has to follow the header read, which picks a default, and precede the start of
    // decompression. Greyscale files are expanded to three components as well.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int w = static_cast<int>(info.output_width), h = static_cast<int>(info.output_height);
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    rows.resize(static_cast<size_t>(w) * 3 * static_cast<size_t>(h));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rows.data() + static_cast<size_t>(info.output_scanline) * static_cast<size_t>(w) * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    width = w;
    height = h;
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        // Flips the rows: with h = 3, y = 0 takes file row 2, the bottom one. JPEG carries no
        // alpha, so every pixel becomes opaque.
        const uint8_t* src = rows.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 3;
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                Color32{src[x * 3], src[x * 3 + 1], src[x * 3 + 2], 255};
    }
    return true;
}

} // namespace

bool DecodeImage(std::span<const uint8_t> bytes, int& width, int& height, std::vector<Color32>& pixels)
{
    static const uint8_t pngMagic[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The leading bytes choose the decoder. The length is tested first, so short or empty input
    // ends in false without a read past its end.
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngMagic, 8) == 0) return decodePNG(bytes, width, height, pixels);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return decodeJPG(bytes, width, height, pixels);
    return false;
}

std::vector<uint8_t> EncodePNG(int width, int height, std::span<const Color32> pixels)
{
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const png_int_32 stride = -static_cast<png_int_32>(width * 4);
    png_alloc_size_t size = 0;
    // The first call has no buffer and only reports the size needed; the second writes, and size
    // then holds the bytes used.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), stride, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), stride, nullptr)) return {};
    out.resize(size);
    return out;
}

std::vector<uint8_t> EncodeJPG(int width, int height, std::span<const Color32> pixels, int quality)
{
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return {};
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3 * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        uint8_t* dst = rgb.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 3;
        for (int x = 0; x < width; ++x) {
            const Color32& p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            dst[x * 3] = p.r;
            dst[x * 3 + 1] = p.g;
            dst[x * 3 + 2] = p.b;
        }
    }
    jpeg_compress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    // Given a null buffer, libjpeg allocates one itself and enlarges it as needed; the caller has
    // to free it.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. They also reset the quality, so
    // jpeg_set_quality comes after; a quality of 0 becomes 1 and 150 becomes 100.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = rgb.data() + static_cast<size_t>(info.next_scanline) * static_cast<size_t>(width) * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Writes out the last data and settles buffer and size, so the copy below must come after it.
    jpeg_finish_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

} // namespace engine
