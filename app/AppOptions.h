#pragma once
// The command-line options of a run and their parser.
#include <cstdint>
#include <string>
#include <vector>

namespace kyx {

// What the command line asked of this run.
struct AppOptions {
    bool headless = false;
    double runFor = -1;                 // game seconds; negative runs until quit
    std::vector<std::string> runUntil;  // log texts that end the run once seen, each as often as listed
    std::string logFile;
    std::string dataDir;
    std::string platform;  // development override of the reported platform name
    std::string screenshot;
    int windowWidth = 1280, windowHeight = 720;  // the window, or the offscreen picture
    bool windowSizeGiven = false;                // --window-size: the window holds for the run
    std::string socketUrl;                       // the match server's socket endpoint for this run
    std::string restUrl;                         // the REST base URL for this run
    std::string contentUrl;                      // the content host's base URL (version file and bundles)
    bool testMode = false;                       // play computer matches automatically, keep failure files
    bool loop = false;                           // in test mode: play the next match after each one
    bool camerasOff = false;                     // in test mode: no camera draws in the match scene
    uint64_t shuffleSeed = 0;                    // development builds: the hosted matches' deck shuffles
};

// Parses argv; returns false (with exitCode set) when the run should stop at once (--help, bad options).
bool ParseAppOptions(int argc, char** argv, AppOptions& options, int& exitCode);

}  // namespace kyx
