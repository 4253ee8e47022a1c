/*
 * Parses argv into an Options value in one pass, left to right, stopping at the first bad argument
 * with a message and no result. Flags set a field directly, while options with a value take the
 * next argument, and numbers, sizes, insets and times go through small helpers that check form and
 * range before the value is used. When an option is repeated the last one wins. Rules that span
 * several options, such as --bot needing --headless, are not checked here but by main.
 */
#include "apps/cargotown/options.h"

#include <cstdlib>
#include <cstring>

#include "apps/cargotown/data_paths.h"
#include "platform/date_time.h"

namespace driver {

namespace {
#ifdef NDEBUG
// Follows NDEBUG, the same macro that switches assert off, and only picks the default of
// Options::invariants; --invariants and --no-invariants override it in either build.
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

// Reads a whole decimal number that fits 32 bits. The entire text must be used up: strtoul stops
// at the "x" of "12x", *end is then not the terminator, and the text is refused. Empty text is
// tested separately, because strtoul would give 0 for it with end at the terminator. out is left
// alone on failure, so a default stored there survives.
bool ParseUint(const char* text, uint32_t& out) {
    char* end = nullptr;
    unsigned long value = std::strtoul(text, &end, 10);
    if (!*text || *end || value > 0xffffffffUL) return false;
    out = static_cast<uint32_t>(value);
    return true;
}

// Accepts a time only if clamping leaves it unchanged. One that parses but lies outside the range
// Clamped keeps would come back different and is refused, rather than quietly moved to the nearest
// limit.
bool ValidEpoch(const std::string& text) {
    platform::DateTime when;
    return platform::DateTime::FromIso(text, when) && when.Clamped() == when;
}

// Splits at the first "x": "1080x1920" has it at index 4 and gives "1080" and "1920". In
// "1080x1920x2" the second part is "1920x2", which ParseUint refuses. width and height are written
// only after both sides pass, so a bad size never leaves half of a pair behind.
bool ParseScreen(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    uint32_t w = 0, h = 0;
    if (!ParseUint(text.substr(0, x).c_str(), w) || !ParseUint(text.substr(x + 1).c_str(), h))
        return false;
    // The upper limit also keeps both values well within int for the casts below.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
// Four whole numbers of pixels, each up to 4096, separated by commas.
bool ParseInsets(const std::string& text, int (&insets)[4]) {
    size_t at = 0;
    for (int k = 0; k < 4; ++k) {
        size_t comma = text.find(',', at);
        // Requires a comma after the first three numbers and none after the fourth. "90,0,60"
        // fails at k = 2, where the comma is missing, and "90,0,60,0,5" fails at k = 3, where
        // there is one too many.
        if ((comma == std::string::npos) != (k == 3)) return false;
        uint32_t value = 0;
        // For the fourth number comma is npos, so the length comma - at is huge and substr cuts it
        // to the rest of the text. Two commas in a row give an empty piece, which ParseUint
        // refuses.
        if (!ParseUint(text.substr(at, comma - at).c_str(), value) || value > 4096) return false;
        insets[k] = static_cast<int>(value);
        // After the fourth number this wraps round to 0, which does no harm because the loop ends
        // there.
        at = comma + 1;
    }
    return true;
}
}  // namespace

// The caller must look at the result before using it: error is written only on failure, and the
// half-filled options are dropped with it.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options options;
    // Set before the loop so that a --content on the command line replaces it.
    options.contentDir = DefaultContentDir();
    // A debug build of the game checks its invariants unless told otherwise.
    options.invariants = kDebugBuild;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Fetches the argument after an option and moves i past it, so the loop does not read the
        // value as an option of its own. The next argument is taken whatever it looks like:
        // "--script --debug" names a script called "--debug" and does not turn debug on.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--headless")
            options.headless = true;
        else if (arg == "--strict")
            options.strict = true;
        else if (arg == "--debug")
            options.debug = true;
        else if (arg == "--stats")
            options.stats = true;
        else if (arg == "--timings")
            options.timings = true;
        else if (arg == "--ack")
            options.ack = true;
        else if (arg == "--invariants")
            options.invariants = true;
        else if (arg == "--no-invariants")
            options.invariants = false;
        else if (arg == "--bot-prestige")
            options.botPrestige = true;
        else if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--version")
            options.version = true;
        else if (arg == "--describe")
            options.describe = true;
        else if (arg == "--script" || arg == "--data-dir" || arg == "--content" ||
                 arg == "--epoch" || arg == "--seed" || arg == "--screen" || arg == "--window" ||
                 arg == "--frames" || arg == "--screenshot" || arg == "--save-from" ||
                 arg == "--bot" || arg == "--ads" || arg == "--bot-hours" || arg == "--plot" ||
                 arg == "--safe-area" || arg == "--export-save" || arg == "--import-save") {
            const char* v = value(arg.c_str());
            // value has already put the message into error, naming the option that came last on
            // the line without its value.
            if (!v) return std::nullopt;
            if (arg == "--script")
                options.script = v;
            else if (arg == "--data-dir")
                options.dataDir = v;
            else if (arg == "--content")
                options.contentDir = v;
            else if (arg == "--epoch") {
                options.epoch = v;
                // Checked while parsing, so a bad time is reported before any folder or save is
                // opened.
                if (!ValidEpoch(options.epoch)) {
                    error = "--epoch expects yyyy-MM-ddTHH:mm:ss from 1970 to 9999, got \"" +
                            options.epoch + "\"";
                    return std::nullopt;
                }
            } else if (arg == "--screenshot")
                options.screenshot = v;
            else if (arg == "--save-from")
                options.saveFrom = v;
            else if (arg == "--export-save")
                options.exportSave = v;
            else if (arg == "--import-save")
                options.importSave = v;
            else if (arg == "--bot")
                options.bot = v;
            else if (arg == "--ads")
                options.ads = v;
            else if (arg == "--plot")
                options.plot = v;
            else if (arg == "--safe-area" && !ParseInsets(v, options.safeArea)) {
                // The parsing happens inside the condition above. On success the insets are
                // already stored, the condition is false, and the chain goes on to further tests
                // that do not match this option; --window, --seed and --screen below work the same
                // way.
                error =
                    "--safe-area expects TOP,RIGHT,BOTTOM,LEFT in pixels, e.g. 90,0,60,0, got \"" +
                    std::string(v) + "\"";
                return std::nullopt;
            } else if (arg == "--bot-hours") {
                char* end = nullptr;
                options.botHours = std::strtod(v, &end);
                // Written as !(hours > 0) so that "nan", which strtod accepts, is refused too:
                // every comparison with NaN is false. "inf" parses as well and falls to the upper
                // limit.
                if (!*v || *end || !(options.botHours > 0) || options.botHours > 1000) {
                    error = "--bot-hours expects hours above 0, up to 1000, got \"" +
                            std::string(v) + "\"";
                    return std::nullopt;
                }
            } else if (arg == "--pixel-ratio") {
                char* end = nullptr;
                double ratio = std::strtod(v, &end);
                if (!*v || *end || !(ratio >= 0.5) || ratio > 8) {
                    error = "--pixel-ratio expects pixels per point from 0.5 to 8, got \"" +
                            std::string(v) + "\"";
                    return std::nullopt;
                }
                options.pixelRatio = static_cast<float>(ratio);
            } else if (arg == "--frames") {
                uint32_t frames = 0;
                // 0 passes and means the same as leaving the option out: run until the window is
                // closed.
                if (!ParseUint(v, frames) || frames > 1000000) {
                    error =
                        "--frames expects a whole number of frames, got \"" + std::string(v) + "\"";
                    return std::nullopt;
                }
                options.frames = static_cast<int>(frames);
            } else if (arg == "--window" &&
                       !ParseScreen(v, options.windowWidth, options.windowHeight)) {
                error =
                    "--window expects WIDTHxHEIGHT, e.g. 540x960, got \"" + std::string(v) + "\"";
                return std::nullopt;
            } else if (arg == "--seed" && !ParseUint(v, options.seed)) {
                error = "--seed expects a whole number from 0 to 4294967295, got \"" +
                        std::string(v) + "\"";
                return std::nullopt;
            } else if (arg == "--screen" &&
                       !ParseScreen(v, options.screenWidth, options.screenHeight)) {
                error = "--screen expects WIDTHxHEIGHT in pixels, e.g. 1080x1920, got \"" +
                        std::string(v) + "\"";
                return std::nullopt;
            }
        } else {
            // Also catches plain words without dashes, since there are no positional arguments; a
            // script must be given through --script.
            error = "unknown option \"" + arg + "\" (see --help)";
            return std::nullopt;
        }
    }
    // Strings such as bot, ads and the file paths are returned as typed; whether they name a known
    // strategy or a readable file is found out by the code that uses them.
    return options;
}

}  // namespace driver
