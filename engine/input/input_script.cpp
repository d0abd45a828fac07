#include "engine/input/input_script.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace nl {

namespace {
bool IsNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0';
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
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            throw ScriptError(source + ":" + std::to_string(lineNo) + ": " + why);
        };
        ScriptCommand c;
        c.line = lineNo;
        if (!IsNumber(w[0], c.time) || c.time < 0)
            fail("a line must start with a time in seconds (got \"" + w[0] + "\")");
        if (c.time < last) fail("times must not go backwards");
        last = c.time;
        if (w.size() < 2) fail("a command must follow the time");
        c.verb = w[1];
        c.args.assign(w.begin() + 2, w.end());
        double num = 0;
        const auto& a = c.args;
        if (c.verb == "axis") {
            if (a.size() != 2 || !IsNumber(a[1], num)) fail("expected: axis NAME VALUE");
        } else if (c.verb == "key") {
            if (a.size() != 2 || (a[1] != "down" && a[1] != "up")) fail("expected: key NAME down|up");
        } else if (c.verb == "click") {
            if (a.size() != 1) fail("expected: click NAME");
        } else if (c.verb == "touch") {
            // An optional fourth word is the finger (0 the pointer, up to 9), for holding two at once.
            if ((a.size() != 3 && a.size() != 4) || !IsNumber(a[0], num) || !IsNumber(a[1], num) ||
                (a[2] != "down" && a[2] != "move" && a[2] != "up") ||
                (a.size() == 4 && (a[3].size() != 1 || a[3][0] < '0' || a[3][0] > '9')))
                fail("expected: touch X Y down|move|up [FINGER 0-9]");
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
    std::ifstream in(file);
    if (!in) throw ScriptError(file + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), file);
}

std::vector<ScriptCommand> InputScript::Due(double t) {
    std::vector<ScriptCommand> out;
    // Half a microsecond of slack, so "0.1" is due in the frame whose clock reads 0.1.
    while (next_ < commands_.size() && commands_[next_].time <= t + 5e-7) out.push_back(commands_[next_++]);
    return out;
}

}  // namespace nl
