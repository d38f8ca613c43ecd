/*
 * Saves the drawn screen as PNG files from a drawer placed last in the render pipeline. Start
 * prepares the folder, resets the one shared state and adds the drawer; Stop removes it by its
 * token, which also serves as the running flag.
 */
#include "platform/engine/ui/frame_capture.h"

#include "platform/engine/log.h"
#include "platform/engine/render/camera_pass.h"
#include "platform/engine/texture.h"
#include "platform/engine/time.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <limits>

namespace engine {

namespace {
struct CaptureState {
    std::string folder;
    int every = 0;
    int token = 0;
    int written = 0;
    bool failed = false;
};
CaptureState& cs()
{
    static CaptureState s;
    return s;
}
} // namespace

std::string FrameCapture::FileFor(int frame) { return (std::filesystem::path(cs().folder) / fmt::format("frame_{:06d}.png", frame)).string(); }

bool FrameCapture::Start(const std::string& folder, int every, std::string& error)
{
    if (every < 1) {
        error = "frames are captured every 1 or more frames";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        error = "cannot make the capture folder " + folder + (ec ? ": " + ec.message() : std::string());
        return false;
    }
    // Drops an earlier capture's drawer, whose token would be overwritten below and could then no
    // longer be removed. Coming after the folder checks, it leaves a running capture alone when
    // Start fails.
    Stop();
    auto& s = cs();
    s.folder = folder;
    s.every = every;
    s.written = 0;
    s.failed = false;
    // Last of the screen's drawers: after every camera and every canvas.
    s.token = RenderPipeline::AddOverlayDrawer(std::numeric_limits<int>::max(), [](RenderTexture& screen) {
        auto& st = cs();
        const int frame = Time::frameCount();
        // With `every` at 60, frames 60 and 120 are written and 61 is skipped. After a failure
        // nothing is written until the next Start.
        if (st.failed || frame % st.every != 0) return;
        const auto png = EncodePNG(screen.width(), screen.height(), screen.pixels());
        std::ofstream out(FileFor(frame), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out) {
            st.failed = true; // one message, not one per frame
            Debug::LogError("Frame capture: cannot write " + FileFor(frame));
            return;
        }
        ++st.written;
    });
    RenderPipeline::EnsureInstalled();
    return true;
}

// Can be called when nothing runs. The folder and the count stay, so FileFor and written() still
// answer afterwards.
void FrameCapture::Stop()
{
    auto& s = cs();
    if (s.token) RenderPipeline::RemoveDrawer(s.token);
    s.token = 0;
}

bool FrameCapture::running() { return cs().token != 0; }
int FrameCapture::written() { return cs().written; }

} // namespace engine
