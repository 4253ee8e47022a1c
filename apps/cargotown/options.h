#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace driver {

// The command line of the cargotown binary.
struct Options {
    bool headless = false;
    bool strict = false;
    bool help = false;
    bool version = false;   // print the version and exit
    bool describe = false;  // print the component schema and exit
    bool debug = false;     // show the developer controls (the debug money buttons)
    bool ack = false;       // headless: print each value on its way to the save and each commit
    // Check the game's invariants after every step (debug builds' default).
    bool invariants = false;
    std::string script;   // empty: standard input
    std::string dataDir;  // empty: the user's data folder; ":memory:" keeps nothing on disk
    std::string contentDir;
    uint32_t seed = 0;
    int screenWidth = 1080;
    int screenHeight = 1920;
    float pixelRatio = 3;   // screen pixels per point: 1080x1920 is a phone's at 3
    int windowWidth = 540;  // the desktop window, in screen points
    int windowHeight = 960;
    int frames = 0;          // windowed: quit after this many frames (0: run until closed)
    std::string screenshot;  // windowed: PNG of the last frame
    bool stats = false;      // windowed: print the frame rate and draw calls at the end
    bool timings = false;    // windowed: print how long the start took, up to the first frame
    // Insets in pixels from the top, right, bottom and left edges that the interface keeps
    // clear of, as a phone's notch and rounded corners ask.
    int safeArea[4] = {0, 0, 0, 0};
    std::string exportSave;  // write the save as one JSON file, then exit
    std::string importSave;  // replace the save with such a file, then exit
    std::string saveFrom;    // a save file whose keys are copied into the store before the start
    std::string epoch;       // start of the headless wall clock, "yyyy-MM-ddTHH:mm:ss"; empty: now
    std::string bot;         // headless: a strategy that plays by itself (roi, greedy, noads)
    std::string ads;         // with --bot: "all" watches every rewarded ad, "none" (default) none
    double botHours = 8;     // with --bot: stop after this many simulated hours
    bool botPrestige = false;  // with --bot: take the prestige offer and play on
    std::string plot;          // with --bot: an SVG of money and progress over time
};

// Parses argv; nothing and a message in `error` on bad input.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);

}  // namespace driver
