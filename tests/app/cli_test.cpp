// The command line refuses what it cannot use before anything runs: no profile is opened, no frame drawn.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "engine/command_line.h"

namespace nl {
namespace {

// Runs the command line; returns the exit code and what went to standard error.
std::pair<int, std::string> RunMain(const std::vector<std::string>& args) {
    std::stringstream err;
    // Refusals go to std::cerr, so its buffer is swapped for a local one. It has to be put back
    // before err is destroyed, or later output would go to a dead buffer.
    auto* old = std::cerr.rdbuf(err.rdbuf());
    int rc = Main(args);
    std::cerr.rdbuf(old);
    // The stored options are global, so values left by one run would leak into the next.
    CommandLine::Clear();
    return {rc, err.str()};
}

TEST(CommandLineArguments, NumbersOutOfRangeOrNotNumbersAreRefused) {
    struct Case {
        std::vector<std::string> args;
        // Text that the error output must contain, not the whole output.
        const char* says;
    };
    // Rows with the full sentence pin the option's name and range; the shorter ones check that the
    // rejected text is quoted back. The row with no value after --height ends in a newline, which
    // proves that no "got" part follows.
    const Case cases[] = {
        {{"--headless", "--frames", "nan"}, "--frames needs a whole number from 0 to 100000000 (got \"nan\")"},
        {{"--headless", "--frames", "1e30"}, "(got \"1e30\")"},
        {{"--headless", "--frames", "1e20"}, "(got \"1e20\")"},
        {{"--headless", "--frames", "99999999999999999999"}, "(got \"99999999999999999999\")"},
        {{"--headless", "--frames", "-1"}, "(got \"-1\")"},
        {{"--headless", "--frames", " 5"}, "(got \" 5\")"},
        {{"--headless", "--seconds", "nan"}, "--seconds needs a number from 0 to 1000000 (got \"nan\")"},
        {{"--headless", "--seconds", "inf"}, "(got \"inf\")"},
        {{"--headless", "--seconds", "0x10"}, "(got \"0x10\")"},
        {{"--headless", "--seconds", "1e300"}, "(got \"1e300\")"},
        {{"--width", "nan"}, "--width needs a whole number from 1 to 16384 (got \"nan\")"},
        {{"--height", "0"}, "--height needs a whole number from 1 to 16384 (got \"0\")"},
        {{"--height"}, "--height needs a whole number from 1 to 16384\n"},
        {{"--headless", "--laps", "2147483648"}, "--laps needs a whole number from 1 to 99 (got \"2147483648\")"},
        {{"--headless", "--laps", "0"}, "(got \"0\")"},
        {{"--headless", "--profile", ""}, "--profile needs a path, not an empty text"},
        {{"--headless", "--input", ""}, "--input needs a file"},
        {{"--headless", "--telemetry", ""}, "--telemetry needs a file"},
    };
    for (const auto& c : cases) {
        auto [rc, err] = RunMain(c.args);
        // Exit code 2 marks a refused command line. The last argument labels the failing row.
        EXPECT_EQ(rc, 2) << c.args.back();
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

TEST(CommandLineArguments, GameValuesBeyondAnIntAreRefusedNotWrapped) {
    // This is one more than the largest 32-bit int, so a wrapped conversion would give
    // -2147483648. The default of 3 must not stand in for it either.
    CommandLine::Set("laps", "2147483648");
    EXPECT_THROW(CommandLine::GetInt("laps", 3), std::invalid_argument);
    // A trailing space refuses the whole text; it is not read as 12.
    CommandLine::Set("laps", "12 ");
    EXPECT_THROW(CommandLine::GetInt("laps", 3), std::invalid_argument);
    // GetInt accepts a negative number here, although the command line limits --laps to 1 to 99:
    // that range is not GetInt's to check.
    CommandLine::Set("laps", "-7");
    EXPECT_EQ(CommandLine::GetInt("laps", 3), -7);
    CommandLine::Clear();
}

}  // namespace
}  // namespace nl
