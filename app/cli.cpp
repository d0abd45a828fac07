#include "app/cli.h"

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

bool ParseNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0';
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
    const std::set<std::string> gameValues = {"laps", "car"};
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
        } else if (a == "--scene") {
            if (!value(o.scene)) return Usage("--scene needs a name");
        } else if (a == "--input") {
            if (!value(o.input)) return Usage("--input needs a file");
        } else if (a == "--record") {
            if (!value(o.record)) return Usage("--record needs a file");
        } else if (a == "--telemetry") {
            if (!value(o.telemetry)) return Usage("--telemetry needs a file");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return Usage("--screenshot needs a file");
        } else if (a == "--watch-key") {
            if (!value(v)) return Usage("--watch-key needs a key");
            o.watchKeys.push_back(v);
        } else if (a == "--frames" || a == "--seconds" || a == "--width" || a == "--height") {
            if (!value(v) || !ParseNumber(v, num) || num < 0) return Usage(a + " needs a number");
            if (a == "--frames") o.frames = static_cast<long>(num);
            if (a == "--seconds") o.seconds = num;
            if (a == "--width") o.width = static_cast<int>(num);
            if (a == "--height") o.height = static_cast<int>(num);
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
    return RunGame(o);
}

}  // namespace nl
