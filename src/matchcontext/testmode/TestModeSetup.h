#pragma once
// The automated test mode (or, without it, the production error reporter) wired to the account,
// the server link and the running match.

#include <string>

namespace kyx {

// What the command line asked of the test mode.
struct TestModeOptions {
    bool active = false;      // play computer matches automatically, keep failure files
    bool loop = false;        // after each match, play the next one
    bool camerasOff = false;  // no camera draws in the match scene
};

void CreateTestMode(const TestModeOptions& options);

}  // namespace kyx
