#pragma once
// Runs the game: opens the profile, loads the first scene and drives the frame loop, headless or in a
// window, with input scripts, recording and telemetry.
#include <ostream>
#include <string>
#include <vector>

namespace nl {

struct RunOptions {
    std::string profile;  // empty: the default profile path
    std::string scene;    // empty: the default first scene
    bool headless = false;
    long frames = -1;       // stop after this many frames
    double seconds = -1;    // stop after this much game-loop time
    std::string input;      // input script to replay
    std::string record;     // file to record live input into
    std::string telemetry;  // CSV file, one row per frame
    std::vector<std::string> watchKeys;
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string screenshot;  // PNG of the last frame, written when the run ends
};

// The scene a run opens when none is named.
std::string DefaultScene();
// Returns the process exit code; errors are printed to standard error.
int RunGame(const RunOptions& options);

}  // namespace nl
