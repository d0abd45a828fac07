// A whole headless race on autopilot: every car finishes and the final screen's text is logged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_binary.h"

namespace {

namespace fs = std::filesystem;

TEST(RaceRun, AnAutopilotRaceEndsWithTheFinalScreenAfterEveryCarFinished) {
    const std::string bin = nl::test::GameBinaryCommand();
    ASSERT_FALSE(bin.empty());
    fs::path dir = fs::temp_directory_path() / ("nl-race-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string out = (dir / "out.txt").string();
    const std::string cmd = bin + " --headless --scene Race --laps 2 --autopilot --profile " +
                            (dir / "p.db").string() + " --telemetry " + (dir / "t.csv").string() + " >" +
                            out + " 2>&1";
    const int rc = std::system(cmd.c_str());
    const std::string log = nl::test::ReadRunFile(out);
    const std::string csvText = nl::test::ReadRunFile(dir / "t.csv");
    fs::remove_all(dir);

    EXPECT_EQ(WEXITSTATUS(rc), 0) << log;
    EXPECT_TRUE(std::regex_search(log, std::regex("You finished (1st|2nd|3rd|4th)\\."))) << log;
    for (int car = 0; car < 4; ++car)
        EXPECT_NE(log.find("race: car " + std::to_string(car) + " "), std::string::npos)
            << "car " << car << "\n"
            << log;
    // The autopilot drives car 0 as well as the computer drives the others: it never comes to a
    // standstill on the way round (once it braked to a stop and reversed at corner 1) and finishes
    // close to the winner.
    std::smatch m;
    float best = 1e9f, player = -1;
    std::string rest = log;
    while (std::regex_search(rest, m,
                             std::regex("race: car (\\d) \\([^)]*\\) finished 2 laps in ([0-9.]+) s"))) {
        const float t = std::stof(m[2]);
        if (m[1] == "0") player = t;
        best = std::min(best, t);
        rest = m.suffix();
    }
    EXPECT_GT(player, 0) << log;
    EXPECT_LT(player, best * 1.12f) << "car 0 " << player << " s, the winner " << best << " s";
    const std::string& t = csvText;
    {
        std::istringstream rows(t);
        std::string line;
        std::getline(rows, line);
        float slowest = 1e9f;
        while (std::getline(rows, line)) {
            std::vector<std::string> v;
            std::stringstream ss(line);
            for (std::string f; std::getline(ss, f, ',');) v.push_back(f);
            // time, ..., speed_kmh (column 7), ..., cars_finished (last): on the way round after the start.
            if (v.size() < 13 || std::stof(v[1]) < 25 || v.back() != "0") continue;
            slowest = std::min(slowest, std::stof(v[7]));
        }
        EXPECT_GT(slowest, 30) << "km/h: car 0 never stops on the way round";
    }
    EXPECT_NE(t.find("x,y,z,speed_kmh,gear,rpm,position,lap"), std::string::npos);
    EXPECT_NE(t.find(",4\n"), std::string::npos) << "the last rows count four cars finished";
}

}  // namespace
