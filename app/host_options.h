#pragma once
// Command line of the host program.
#include <optional>
#include <string>
#include <vector>

namespace host {

struct Options {
    std::string content = "demo";  // content folder
    std::string data;              // device storage root; a fresh temporary folder when empty
    float frameTime = 1.0f / 60.0f;
    std::optional<int> frames;     // stop after this many frames
    std::optional<double> seconds; // or after this much real (unscaled) time
    bool realTime = false;
    bool help = false;
    std::string scene = "StartUpScene";
    std::string runScript; // run-script FILE: run a Lua file instead of the start-up scene
    bool contentGiven = false;
    std::string captureDir;        // --capture: numbered PNG frames go here
    int captureEvery = 1;          // every N-th frame
    std::string inputFile;         // --input: scripted input fed to the frames
};

// Parses argv; false with a message in `error` on a bad option.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
std::string Usage();

} // namespace host
