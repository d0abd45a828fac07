#include "app/cli.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>

#include "app/modules.h"
#include "app/runner.h"
#include "engine/command_line.h"
#include "engine/tools.h"
#include "profile/profile_cli.h"

namespace nl {

const char* const kUsage =
    "usage:\n"
    "  nightline [--profile PATH] [--scene NAME] [--headless] [--frames N | --seconds S]\n"
    "            [--input FILE] [--record FILE] [--telemetry FILE] [--watch-key KEY]...\n"
    "            [--width W] [--height H] [--fullscreen] [--screenshot FILE]\n"
    "            [--laps N] [--autopilot]\n"
    "  nightline profile [--profile PATH] dump | get KEY [--as int|float|text|colour|textlist]\n"
    "                    | set KEY KIND VALUE | repair-career\n"
    "  nightline cartest [--profile PATH] [--car ID]\n"
    "  nightline --help | --version\n";

namespace {

// Plain decimal digits with an optional sign: no spaces, no hex, nothing strtoll would skip or take.
bool ParseWhole(const std::string& text, long long min, long long max, long long& out) {
    if (text.empty() || text.size() > 19) return false;
    // A minus passes only in front, and a plus nowhere. A lone "-" gets through this loop, but
    // strtoll then converts nothing and end stays at the start, so the last test refuses it.
    // Nineteen nines pass too and are caught by errno.
    for (std::size_t k = 0; k < text.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(text[k])) && !(k == 0 && text[k] == '-')) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end == text.c_str() + text.size() && out >= min && out <= max;
}

// A finite decimal number in [min, max]: "nan", "inf" and hex forms are not numbers here.
bool ParseDecimal(const std::string& text, double min, double max, double& out) {
    // The filter keeps out names and hex, but lets through shapes such as "1-2", where strtod
    // stops at the minus and the end test fails, and "1e999", which sets errno.
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out) && out >= min && out <= max;
}

// Limits that keep every run finite and every size one the window and the race can use.
struct NumberOption {
    const char* name;
    bool whole;
    double min, max;
};
constexpr NumberOption kNumberOptions[] = {
    {"--frames", true, 0, 100000000},  // a little over 19 days of frames at 60 a second
    {"--seconds", false, 0, 1000000},
    {"--width", true, 1, 16384},
    {"--height", true, 1, 16384},
    {"--laps", true, 1, 99},
};

// The result points into the constant table, so it stays valid; null tells Main to try the
// remaining kinds of argument.
const NumberOption* FindNumberOption(const std::string& name) {
    for (const auto& o : kNumberOptions)
        if (name == o.name) return &o;
    return nullptr;
}

std::string Limit(double v) {
    char text[32];
    // Plain %g would print 100000000 as 1e+08; 15 digits keep it in full.
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

int Usage(const std::string& why) {
    std::cerr << "nightline: " << why << "\n" << kUsage;
    return 2;
}

}  // namespace

int Main(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "profile") return RunProfileCommand({args.begin() + 1, args.end()});
    RegisterAllModules();
    if (!args.empty() && ToolExists(args[0])) return RunTool(args[0], {args.begin() + 1, args.end()});

    RunOptions o;
    // Options that scenes read through CommandLine.
    const std::set<std::string> gameValues = {"car"};
    const std::set<std::string> gameFlags = {"autopilot"};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        double num = 0;
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--version") {
            std::cout << "nightline " << NIGHTLINE_VERSION << "\n";
            return 0;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--profile") {
            if (!value(o.profile)) return Usage("--profile needs a path");
            // Empty would mean the player's own profile, which a script meant to keep out of.
            if (o.profile.empty()) return Usage("--profile needs a path, not an empty text");
        } else if (a == "--scene") {
            if (!value(o.scene) || o.scene.empty()) return Usage("--scene needs a name");
        } else if (a == "--input") {
            if (!value(o.input) || o.input.empty()) return Usage("--input needs a file");
        } else if (a == "--record") {
            if (!value(o.record) || o.record.empty()) return Usage("--record needs a file");
        } else if (a == "--telemetry") {
            if (!value(o.telemetry) || o.telemetry.empty()) return Usage("--telemetry needs a file");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty()) return Usage("--screenshot needs a file");
        } else if (a == "--watch-key") {
            if (!value(v)) return Usage("--watch-key needs a key");
            o.watchKeys.push_back(v);
        } else if (const NumberOption* n = FindNumberOption(a)) {
            long long whole = 0;
            const bool given = value(v);
            const bool ok = given && (n->whole ? ParseWhole(v, static_cast<long long>(n->min),
                                                             static_cast<long long>(n->max), whole)
                                               : ParseDecimal(v, n->min, n->max, num));
            if (!ok)
                return Usage(a + " needs " + (n->whole ? "a whole number" : "a number") + " from " +
                             Limit(n->min) + " to " + Limit(n->max) +
                             (given ? " (got \"" + v + "\")" : std::string()));
            if (a == "--frames") o.frames = static_cast<long>(whole);
            if (a == "--seconds") o.seconds = num;
            if (a == "--width") o.width = static_cast<int>(whole);
            if (a == "--height") o.height = static_cast<int>(whole);
            if (a == "--laps") CommandLine::Set("laps", v);
        } else if (a.rfind("--", 0) == 0 && gameValues.count(a.substr(2))) {
            if (!value(v)) return Usage(a + " needs a value");
            CommandLine::Set(a.substr(2), v);
        } else if (a.rfind("--", 0) == 0 && gameFlags.count(a.substr(2))) {
            CommandLine::Set(a.substr(2), "1");
        } else {
            return Usage("unknown argument \"" + a + "\"");
        }
    }
    if (o.frames >= 0 && o.seconds >= 0) return Usage("--frames and --seconds exclude each other");
    if (o.headless && !o.screenshot.empty())
        return Usage("--screenshot needs the window: a headless run draws no picture");
    return RunGame(o);
}

}  // namespace nl
