/*
 * Sends each log line to one process-wide sink when a callable one is installed, and otherwise
 * writes it with a newline to standard output or standard error.
 */
#include "engine/log.h"

#include <cstdio>

namespace nl {

namespace {
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
}  // namespace

void Log(std::string_view line) {
    if (Sink()) return Sink()(line, false);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

void LogError(std::string_view line) {
    if (Sink()) return Sink()(line, true);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

LogSink SetLogSink(LogSink sink) {
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    // The lambda keeps this object's address, so the capture must stay where it was built. Nested
    // captures must end innermost first, because each destructor puts back the sink its
    // constructor replaced.
    previous_ = SetLogSink([this](std::string_view line, bool) { lines.emplace_back(line); });
}

LogCapture::~LogCapture() { SetLogSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace nl
