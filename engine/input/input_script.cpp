/*
 * Turns script text into a checked list of timed commands and hands them out as the clock
 * advances. Load reads a file under a size bound and passes it to Parse, which checks each line
 * before storing it, so one bad line rejects the whole script. Because times may not go backwards,
 * Due needs just one cursor, with no searching or sorting, and each command comes out once.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace nl {

namespace {

// Times run to a little over 115 days; touch points lie within a generous screen.
constexpr double kMaxTime = 1e7;
// Used for both signs, so points off the left or bottom edge are accepted.
constexpr double kMaxPixel = 100000;

// A plain decimal number (digits, sign, point, exponent) in [min, max]. A value too small for a float
// to hold as a normal number (1e-40) is refused rather than flushed silently.
bool IsNumber(const std::string& s, double min, double max, double& out) {
    // Keeps out what strtod would otherwise accept: leading spaces, nan, inf and hex. A shape such
    // as 1-2 gets past this, but strtod stops after the 1 and the end pointer test below refuses
    // it.
    if (s.empty() || s.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    char* end = nullptr;
    // strtod reports overflow through errno and does not clear it on success, so an old error
    // would fail a good number.
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(out) || out < min || out > max)
        return false;
    // Zero is let through by itself, since it lies below the smallest normal float.
    return out == 0 || std::fabs(out) >= std::numeric_limits<float>::min();
}

std::string Range(double min, double max) {
    char text[64];
    std::snprintf(text, sizeof text, "a number from %g to %g", min, max);
    return text;
}

}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& source) {
    InputScript script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    double last = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Checked before the comment is cut, so a NUL inside a comment is refused as well.
        if (raw.find('\0') != std::string::npos)
            throw ScriptError(source + ":" + std::to_string(lineNo) + ": a NUL byte is not text");
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // Blank and comment-only lines are skipped but were counted, so reported numbers match the
        // file.
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            throw ScriptError(source + ":" + std::to_string(lineNo) + ": " + why);
        };
        ScriptCommand c;
        c.line = lineNo;
        if (!IsNumber(w[0], 0, kMaxTime, c.time))
            fail("a line must start with a time in seconds, " + Range(0, kMaxTime) + " (got \"" + w[0] + "\")");
        // Equal times are allowed and keep their file order.
        if (c.time < last) fail("times must not go backwards");
        last = c.time;
        if (w.size() < 2) fail("a command must follow the time");
        c.verb = w[1];
        c.args.assign(w.begin() + 2, w.end());
        double num = 0;
        const auto& a = c.args;
        // Appends to numbers in the order of the calls, so a touch gives X then Y; its finger is
        // left as text in args.
        auto number = [&](const std::string& word, double min, double max, const char* form) {
            if (!IsNumber(word, min, max, num))
                fail(std::string("expected: ") + form + ", with " + Range(min, max) + " (got \"" + word + "\")");
            c.numbers.push_back(static_cast<float>(num));
        };
        if (c.verb == "axis") {
            if (a.size() != 2) fail("expected: axis NAME VALUE");
            number(a[1], -1, 1, "axis NAME VALUE");
        } else if (c.verb == "key") {
            if (a.size() != 2 || (a[1] != "down" && a[1] != "up")) fail("expected: key NAME down|up");
        } else if (c.verb == "click") {
            if (a.size() != 1) fail("expected: click NAME");
        } else if (c.verb == "touch") {
            // An optional fourth word is the finger (0 the pointer, up to 9), for holding two at once.
            if ((a.size() != 3 && a.size() != 4) || (a[2] != "down" && a[2] != "move" && a[2] != "up") ||
                (a.size() == 4 && (a[3].size() != 1 || a[3][0] < '0' || a[3][0] > '9')))
                fail("expected: touch X Y down|move|up [FINGER 0-9]");
            number(a[0], -kMaxPixel, kMaxPixel, "touch X Y down|move|up [FINGER 0-9]");
            number(a[1], -kMaxPixel, kMaxPixel, "touch X Y down|move|up [FINGER 0-9]");
        } else if (c.verb == "call") {
            if (a.empty() || a.size() > 2) fail("expected: call OPERATION [ARG]");
        } else if (c.verb == "quit") {
            if (!a.empty()) fail("quit takes no arguments");
        } else {
            fail("unknown command \"" + c.verb + "\"");
        }
        script.commands_.push_back(std::move(c));
    }
    return script;
}

InputScript InputScript::Load(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With an error code given, a missing file does not throw here and is reported by the failed
    // open below.
    const auto status = fs::status(file, ec);
    if (fs::is_directory(status)) throw ScriptError(file + ": is a folder, not an input script");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ScriptError(file + ": cannot be read");
    // Read with a bound, so a pipe or device that never ends is refused too.
    std::string text;
    char chunk[65536];
    // A short last read puts the stream in a failed state but still delivers bytes, so gcount
    // decides and the next read ends the loop. The text can pass the limit by at most one chunk
    // before it is refused.
    while (text.size() <= kMaxBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxBytes)
        throw ScriptError(file + ": more than " + std::to_string(kMaxBytes >> 20) +
                          " MB, more than an input script may hold");
    return Parse(text, file);
}

std::vector<ScriptCommand> InputScript::Due(double t) {
    std::vector<ScriptCommand> out;
    // Half a microsecond of slack, so "0.1" is due in the frame whose clock reads 0.1.
    while (next_ < commands_.size() && commands_[next_].time <= t + 5e-7) out.push_back(commands_[next_++]);
    return out;
}

}  // namespace nl
