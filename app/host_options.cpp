/*
 * Turns the argument list into Options in one pass from left to right, stopping at the first bad
 * argument with a message for the user. Numbers go through parseNumber and then a range check for
 * their option, so what reaches Options is finite and in range. The one rule that spans two
 * options is checked after the pass.
 */
#include "host_options.h"

#include <charconv>
#include <cmath>

namespace host {
namespace {

// The whole text must be one finite number. "1.5x" fails because ptr stops before the end, ""
// fails in from_chars, and "nan" or "inf" parse but fail isfinite. "1e3" is accepted as 1000.
bool parseNumber(const std::string& text, double& out)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

} // namespace

std::string Usage()
{
    return "usage: fishhost [options]\n"
           "       fishhost run-script FILE [options]\n"
           "\n"
           "Runs a content folder headless: the start-up scene and the frame loop, printing the engine log.\n"
           "\n"
           "options:\n"
           "  --content DIR      content folder (packaged root, built-in resources, device and host settings)\n"
           "                     [default: demo]\n"
           "  --data DIR         device storage root (persistent data, preferences, external storage);\n"
           "                     a fresh temporary folder when not given\n"
           "  --frame-time S     seconds per frame [default: 0.016667]\n"
           "  --frames N         stop after N frames\n"
           "  --seconds S        stop after S seconds of unscaled time\n"
           "  --real-time        advance frames by the real clock, paced to the frame time\n"
           "  --scene NAME       the scene to start with [default: StartUpScene]\n"
           "  --capture DIR      write drawn frames as DIR/frame_NNNNNN.png (the frame count)\n"
           "  --capture-every N  with --capture: every N-th frame only [default: 1]\n"
           "  --input FILE       feed the scripted input of FILE (taps, drags, text, ... at frames or times)\n"
           "  --help             this text\n"
           "\n"
           "Without --frames or --seconds the host runs until the application quits.\n"
           "\n"
           "run-script runs FILE in the host's Lua environment with every binding, then the frame loop (one\n"
           "frame unless --frames or --seconds say otherwise, or until os.exit). An uncaught error prints its\n"
           "traceback and the exit status is 1; os.exit(code) sets the status.\n";
}

// A repeated option keeps its last value. On failure, options may already hold the values of
// earlier arguments.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error)
{
    size_t i = 0;
    if (!args.empty() && args[0] == "run-script") {
        // run-script counts only as the first argument, and "run-script --frames 3" is refused
        // rather than taking "--frames" as the file.
        if (args.size() < 2 || args[1].rfind("--", 0) == 0) {
            error = "run-script needs a file";
            return false;
        }
        options.runScript = args[1];
        i = 2;
    }
    // Moves i onto the value, and the loop's own ++i then steps past it. The next argument is
    // taken as it is, even if it starts with "--".
    auto value = [&](const std::string& name, std::string& out) {
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    bool captureEveryGiven = false;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        double number = 0;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a bad option later in the line is still an error.
            options.help = true;
        } else if (a == "--content") {
            if (!value(a, options.content)) return false;
            options.contentGiven = true;
        } else if (a == "--data") {
            if (!value(a, options.data)) return false;
        } else if (a == "--scene") {
            if (!value(a, options.scene)) return false;
        } else if (a == "--real-time") {
            options.realTime = true;
        } else if (a == "--frame-time") {
            if (!value(a, v)) return false;
            if (!parseNumber(v, number) || number <= 0 || number > 10) {
                error = "--frame-time takes seconds above 0 and at most 10, not '" + v + "'";
                return false;
            }
            options.frameTime = static_cast<float>(number);
        } else if (a == "--frames") {
            if (!value(a, v)) return false;
            // The floor test refuses 1.5, and the 2e9 limit stays below the largest 32-bit int,
            // 2147483647, so the cast cannot overflow. 0 is allowed.
            if (!parseNumber(v, number) || number < 0 || number != std::floor(number) || number > 2e9) {
                error = "--frames takes a whole number of frames, not '" + v + "'";
                return false;
            }
            options.frames = static_cast<int>(number);
        } else if (a == "--seconds") {
            if (!value(a, v)) return false;
            if (!parseNumber(v, number) || number < 0) {
                error = "--seconds takes a number of seconds, not '" + v + "'";
                return false;
            }
            options.seconds = number;
        } else if (a == "--capture") {
            if (!value(a, options.captureDir)) return false;
            // An empty captureDir means no capture, so an empty value would silently turn the
            // option off.
            if (options.captureDir.empty()) {
                error = "--capture needs a folder";
                return false;
            }
        } else if (a == "--capture-every") {
            if (!value(a, v)) return false;
            if (!parseNumber(v, number) || number < 1 || number != std::floor(number) || number > 2e9) {
                error = "--capture-every takes a whole number of frames from 1, not '" + v + "'";
                return false;
            }
            options.captureEvery = static_cast<int>(number);
            captureEveryGiven = true;
        } else if (a == "--input") {
            if (!value(a, options.inputFile)) return false;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Checked after the loop so that the two options may come in either order. The flag is needed
    // because an explicit 1 looks the same as the default.
    if (captureEveryGiven && options.captureDir.empty()) {
        error = "--capture-every needs --capture DIR";
        return false;
    }
    return true;
}

} // namespace host
