// A whole headless race on autopilot: every car finishes and the final screen's text is logged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/game_binary.h"

namespace {

namespace fs = std::filesystem;

TEST(RaceRun, AnAutopilotRaceEndsWithTheFinalScreenAfterEveryCarFinished) {
    const std::string bin = nl::test::GameBinaryCommand();
    ASSERT_FALSE(bin.empty());
    fs::path dir = fs::temp_directory_path() / ("nl-race-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string out = (dir / "out.txt").string();
    const std::string cmd = bin + " --headless --scene Race --laps 1 --autopilot --profile " +
                            (dir / "p.db").string() + " --telemetry " + (dir / "t.csv").string() + " >" +
                            out + " 2>&1";
    const int rc = std::system(cmd.c_str());
    std::stringstream ss;
    ss << std::ifstream(out).rdbuf();
    const std::string log = ss.str();
    std::stringstream csv;
    csv << std::ifstream(dir / "t.csv").rdbuf();
    fs::remove_all(dir);

    EXPECT_EQ(WEXITSTATUS(rc), 0) << log;
    EXPECT_TRUE(std::regex_search(log, std::regex("You finished (1st|2nd|3rd|4th)\\."))) << log;
    for (int car = 0; car < 4; ++car)
        EXPECT_NE(log.find("race: car " + std::to_string(car) + " "), std::string::npos)
            << "car " << car << "\n"
            << log;
    const std::string t = csv.str();
    EXPECT_NE(t.find("x,y,z,speed_kmh,gear,rpm,position,lap"), std::string::npos);
    EXPECT_NE(t.find(",4\n"), std::string::npos) << "the last rows count four cars finished";
}

}  // namespace
