/*
 * Turns the command line into an Options value and holds the help text that describes it.
 * ParseOptions walks argv once from left to right; an option sets a flag or takes the argument
 * after it, and numbers go through ParseInt before their range is checked. The first problem ends
 * the walk with nullopt and a message in error, so the caller never gets half-filled options.
 * Whether a named file, folder or scene exists is not looked at here.
 */
#include "Options.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace cardrive::app {

// The defaults written here (1280x720, 60 frames per second) repeat the initial values in Options,
// so a change to one needs the other.
const char* UsageText() {
    return "usage: cardrive [options]\n"
           "  --headless           run without a window, sound device or GPU\n"
           "  --frames N           run N frames (60 per second of game time), then exit\n"
           "  --script FILE        play an automation script headless (FILE a regular file, or -\n"
           "                       for standard input); exit 0 when every expectation held, 1 on\n"
           "                       the first that failed, 2 on a script error\n"
           "  --demo               play the bundled demo tour headless and print what happened,\n"
           "                       on a save of its own unless --data-dir is given\n"
           "  --data-dir DIR       keep saved progress in DIR (default: $XDG_DATA_HOME/cardrive)\n"
           "  --fresh-data         remove the game's saved progress from the --data-dir first\n"
           "                       (its store, backups and damaged copies; nothing else)\n"
           "  --assets DIR         the game's assets folder (default: the one beside the build)\n"
           "  --screenshot FILE    write a PNG of the window after the last frame\n"
           "  --size WxH           window size (default 1280x720)\n"
           "  --fps N              run headless and scripts at N frames per second of game time\n"
           "                       (default 60)\n"
           "  --scene NAME         go to the scene NAME once the start-up flow is done\n"
           "  --check-content      validate every data file under the assets folder and exit\n"
           "  --help               show this text\n"
           "exit codes: 0 done; 1 failed (an expectation, the content check, start-up);\n"
           "  2 bad option or script error; 3 no window could be opened;\n"
           "  4 the run went well but progress could not be saved (full disk, read-only save\n"
           "    folder or file); the log at exit says whether what was played is kept in the\n"
           "    backup beside the save, which the next start uses (a read-only save file), or\n"
           "    lost since the last save\n";
}

namespace {
// Accepts a whole decimal number and nothing else: the ptr == end test refuses "12x", and an empty
// text or one too large for int fails through ec. On "12x" out has already become 12, so callers
// must drop it when the result is false.
bool ParseInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Advances i past the value, so the loop does not read it again as an option. The next
        // argument is taken as it stands, even with a leading dash, which is how --script gets "-"
        // for standard input.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--demo") {
            o.demo = true;
        } else if (arg == "--check-content") {
            o.checkContent = true;
        } else if (arg == "--fresh-data") {
            o.freshData = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--frames") {
            int n = 0;
            if (!value(v)) return std::nullopt;
            // 0 is allowed and differs from leaving the option out, which keeps o.frames empty.
            if (!ParseInt(v, n) || n < 0) {
                error = "--frames takes a whole number of frames, not '" + v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (arg == "--fps") {
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, o.fps) || o.fps < 1 || o.fps > 1000) {
                error = "--fps takes frames per second from 1 to 1000, not '" + v + "'";
                return std::nullopt;
            }
            // Naming a frame rate also selects headless, since a window is timed by the clock.
            o.headless = true;
        } else if (arg == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (arg == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (arg == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (arg == "--size") {
            if (!value(v)) return std::nullopt;
            // Splits at the first x: "1280x720" gives 1280 and 720. "1280x" fails on its empty
            // height and "1280x720x2" on the "720x2" left for ParseInt. Both sides must be at
            // least 64.
            const auto x = v.find('x');
            if (x == std::string::npos || !ParseInt(std::string_view(v).substr(0, x), o.width) ||
                !ParseInt(std::string_view(v).substr(x + 1), o.height) || o.width < 64 ||
                o.height < 64) {
                error = "--size takes WIDTHxHEIGHT, e.g. 1280x720, not '" + v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + std::string(arg) + "' (see --help)";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace cardrive::app
