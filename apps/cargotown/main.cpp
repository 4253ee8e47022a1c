/*
 * Turns the command line into one run of the program and its exit status. After parsing, the first
 * matching mode wins: the printing options, then save export or import, then the bot, the window
 * and last the headless driver. The modes that touch a save or run the game sit inside one try
 * block, so an exception thrown there ends as a message on stderr and a status: 3 for a broken
 * invariant, 1 for other standard exceptions.
 */
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "apps/cargotown/bot.h"
#include "apps/cargotown/bot_plot.h"
#include "apps/cargotown/describe.h"
#include "apps/cargotown/driver.h"
#include "apps/cargotown/help_text.h"
#include "apps/cargotown/options.h"
#include "apps/cargotown/save_file_commands.h"
#include "apps/cargotown/window_app.h"
#include "game/invariants.h"
#include "render/quality.h"

namespace {

// The exit status of a run stopped by a broken invariant, apart from every other error.
constexpr int kInvariantBroken = 3;

// Plays the bot's run and prints its table; the status is 1 when the settings are refused or the
// plot cannot be written.
int RunBotAndReport(const driver::Options& options) {
    driver::BotSettings settings;
    std::string error;
    // Without --headless the || stops before ParseBotSettings runs and error stays empty, which is
    // why the message below is chosen by headless and not by whether error has text.
    if (!options.headless || !driver::ParseBotSettings(options, settings, error)) {
        std::fprintf(stderr, "error: %s\n",
                     options.headless ? error.c_str() : "--bot needs --headless");
        return 1;
    }
    driver::BotRun run = driver::RunBot(options, settings);
    // Printed before the plot is attempted, so a plot path that cannot be written still leaves the
    // results of a long run on standard output.
    driver::PrintBotRun(run, std::cout);
    if (!options.plot.empty() && !driver::WriteBotPlot(run, options.plot)) {
        std::fprintf(stderr, "error: cannot write the plot %s\n", options.plot.c_str());
        return 1;
    }
    return 0;
}

// Runs the driver on commands from standard input or from the script file. Both go through the
// same Run, whose result becomes the exit status.
int RunHeadless(const driver::Options& options) {
    driver::Driver game(options);
    if (options.script.empty()) return game.Run(std::cin, std::cout);
    std::ifstream script(options.script);
    // Checked here because a stream that failed to open would otherwise read like a script without
    // commands.
    if (!script) {
        std::fprintf(stderr, "error: cannot read the script %s\n", options.script.c_str());
        return 1;
    }
    return game.Run(script, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before the options are parsed, so the start time handed to RunWindow covers that work
    // too.
    auto started = std::chrono::steady_clock::now();
    std::string error;
    auto options = driver::ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    // Reached only when the whole command line parsed: --help next to an unknown option gives the
    // error and status 1. With several of these printing options, the order here decides; --help
    // beats --version.
    if (options->help) {
        std::fputs(driver::HelpText(), stdout);
        // fputs and std::cout write to the same output, and keep their order because the standard
        // streams are synchronised by default.
        driver::PrintButtonKeys(std::cout);
        return 0;
    }
    if (options->version) {
        std::printf("cargotown %s\n", CARGOTOWN_VERSION);
        return 0;
    }
    if (options->describe) {
        std::fputs(driver::DescribeText().c_str(), stdout);
        return 0;
    }
    if (!options->exportSave.empty() && !options->importSave.empty()) {
        std::fprintf(stderr, "error: --export-save and --import-save go one at a time\n");
        return 1;
    }
    try {
        // Export and import return before the drawing settings are loaded and before a game
        // exists, so they depend on neither.
        if (!options->exportSave.empty()) return driver::ExportSaveFile(*options);
        if (!options->importSave.empty()) return driver::ImportSaveFile(*options);
        // The drawing's settings are refused in every mode, not only where they are used.
        render::LoadQuality(options->contentDir);
        // Tested ahead of the window branch so that --bot without --headless reaches its own error
        // message instead of opening a window.
        if (!options->bot.empty()) return RunBotAndReport(*options);
        if (!options->headless) return driver::RunWindow(*options, started);
        return RunHeadless(*options);
    } catch (const game::InvariantBroken& e) {
        // Pushes out the command output still buffered, so that it comes before the error when
        // both streams go to the same place. This handler stands ahead of the general one, which
        // would otherwise take any exception derived from std::exception and return 1.
        std::cout.flush();
        std::fprintf(stderr, "error: %s\n", e.what());
        return kInvariantBroken;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
