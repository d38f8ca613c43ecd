#pragma once
// Frame capture: every N-th frame, once the frame is drawn (cameras, then canvases), the screen is written
// as a numbered PNG ("frame_000060.png": the frame count, six digits) into a folder, so that a person can
// look at a headless run.
#include <string>

namespace engine {

class FrameCapture {
public:
    // Captures frames whose count is a multiple of `every` (>= 1) into `folder` (made when missing).
    // False with a reason when the folder cannot be made.
    static bool Start(const std::string& folder, int every, std::string& error);
    static void Stop();
    static bool running();
    // Frames written since Start.
    static int written();
    // The file a frame is written to.
    static std::string FileFor(int frame);
};

} // namespace engine
