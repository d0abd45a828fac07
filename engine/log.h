#pragma once
// The game's log: one line per call, to standard output by default. Tests capture it with LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nl {

// Writes one line to the log (standard output unless a sink is installed).
void Log(std::string_view line);
// Writes one line to standard error, and to an installed sink, for faults a user must see.
void LogError(std::string_view line);

using LogSink = std::function<void(std::string_view line, bool error)>;
// Replaces the sink; returns the previous one. An empty sink restores standard output/error.
LogSink SetLogSink(LogSink sink);

// Collects log lines while it lives (for tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines;
    bool Contains(std::string_view text) const;

private:
    LogSink previous_;
};

}  // namespace nl
