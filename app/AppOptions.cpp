/*
 * Turns the command line into an AppOptions by binding the flags and options straight to its
 * fields, so whatever is not given keeps the default set in the struct. The window size is the
 * exception: it is read as text into a local, checked during the parse and split into width and
 * height afterwards. A parse that ends early returns false and hands back the code the process
 * should exit with.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace kyx {

bool ParseAppOptions(int argc, char** argv, AppOptions& o, int& exitCode) {
    CLI::App app{"kyx: a two-player card game client"};
    app.add_flag("--headless", o.headless, "Run without a window on the virtual clock");
    app.add_option("--run-for", o.runFor, "End after this many seconds of game time (exit code 0)");
    // Each use takes one text and all uses are kept in order, repeats included, so naming the same
    // text twice lists it twice.
    app.add_option("--run-until", o.runUntil,
                   "End (exit code 0) once this text has been logged; given N times, once it has been "
                   "logged N times; several texts: once each has been")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("--log", o.logFile, "Also write the debug log to this file");
    app.add_option("--data-dir", o.dataDir, "Folder for settings and local files");
    app.add_option("--platform", o.platform, "Development builds: report this platform name");
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame when the run ends");
    std::string size;
    app.add_option("--window-size", size, "Window (or offscreen picture) size as WIDTHxHEIGHT, e.g. 1024x768")
        ->check([](const std::string& text) {
            // The validator's result is an error message, so an empty string means accepted.
            // "1024x768" fills all three fields, while "1024" fills one and is refused.
            int w = 0, h = 0;
            char x = 0;
            return std::sscanf(text.c_str(), "%d%c%d", &w, &x, &h) == 3 && (x == 'x' || x == 'X') &&
                           w >= 320 && h >= 240 && w <= 7680 && h <= 4320
                       ? std::string()
                       : std::string("expected WIDTHxHEIGHT between 320x240 and 7680x4320");
        });
    app.add_option("--socket-url", o.socketUrl,
                   "The match server's socket address (ws/http URL ending in /socket.io/)");
    app.add_option("--rest-url", o.restUrl, "The REST base URL (ending in /apikyx/public/api/)");
    app.add_option("--content-url", o.contentUrl,
                   "The content host's base URL (myVersion.txt and Android/ below it); by default "
                   "/content/ of the REST server");
    app.add_flag("--test-mode", o.testMode,
                 "Play computer matches by itself; failures go to ErrorLogs in the data folder");
    app.add_flag("--loop", o.loop, "With --test-mode: after each match, play the next");
    app.add_flag("--cameras-off", o.camerasOff, "With --test-mode: switch the match scene's cameras off");
    app.add_option("--shuffle-seed", o.shuffleSeed,
                   "Development builds: shuffle the decks of the matches this client hosts from this seed");
    try {
        app.parse(argc, argv);
        // Without the option the text is empty, so 1280x720 and windowSizeGiven == false stand.
        if (!size.empty()) {
            o.windowSizeGiven = true;
            char x = 0;
            // The check above has already matched this text, so the count is not tested again.
            std::sscanf(size.c_str(), "%d%c%d", &o.windowWidth, &x, &o.windowHeight);
        }
    } catch (const CLI::ParseError& e) {
        // exit prints the help or the error and gives 0 for --help, nonzero for a bad option.
        exitCode = app.exit(e);
        return false;
    }
    return true;
}

}  // namespace kyx
