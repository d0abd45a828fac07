#pragma once
// Process-wide requests to the frame loop.
namespace nl {

struct Application {
    // Ends the run after the current frame (headless runs end themselves this way, e.g. after a race).
    static void Quit() { quitRequested = true; }
    static bool quitRequested;
};

}  // namespace nl
