// The career's pace, played as a steady, modest player would: the world autopilot from a fresh
// career for half an hour, rewarded videos allowed at their full length.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_binary.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream s(line);
    for (std::string c; std::getline(s, c, ',');) out.push_back(c);
    return out;
}

TEST(CareerPace, HalfAnHourFromAFreshCareerEarnsTheFirstCarAndNeverOwesCash) {
    // The pace is the content's and the autopilot's, the same on every processor; under an emulator
    // half an hour of play takes most of an hour, so the native suite measures it.
    if (const char* emulator = std::getenv("NIGHTLINE_EMULATOR"); emulator && *emulator)
        GTEST_SKIP() << "the career's pace is measured by the native suite";
    const std::string bin = nl::test::GameBinaryCommand();
    ASSERT_FALSE(bin.empty());
    const fs::path dir = fs::temp_directory_path() / ("nl-pace-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string cmd = bin + " --headless --scene Freeroam --autopilot --seconds 1800 --profile " +
                            (dir / "p.db").string() + " --telemetry " + (dir / "t.csv").string() + " >" +
                            (dir / "out.txt").string() + " 2>&1";
    const int rc = std::system(cmd.c_str());
    const std::string log = nl::test::ReadRunFile(dir / "out.txt");
    std::istringstream rows(nl::test::ReadRunFile(dir / "t.csv"));
    fs::remove_all(dir);
    ASSERT_EQ(WEXITSTATUS(rc), 0) << log;

    std::string line;
    std::getline(rows, line);
    const auto header = Cells(line);
    size_t cashAt = header.size();
    for (size_t i = 0; i < header.size(); ++i)
        if (header[i] == "cash") cashAt = i;
    ASSERT_LT(cashAt, header.size()) << line;
    long long earned = 0, last = -1, lowest = 0;
    while (std::getline(rows, line)) {
        const auto cells = Cells(line);
        if (cells.size() <= cashAt || cells[cashAt].empty()) continue;
        const long long cash = std::stoll(cells[cashAt]);
        if (last >= 0 && cash > last) earned += cash - last;
        lowest = std::min(lowest, cash);
        last = cash;
    }
    // The first car for sale costs 25,000.
    EXPECT_GE(earned, 25000) << "earned in 30 minutes";
    EXPECT_GE(lowest, 0);
}

}  // namespace
