// The binary driven headless by touches alone: one finger holds the on-screen gas pedal, another
// taps the right arrow, and the arena car speeds up and turns right.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Starts the game binary as a separate process with a script of timed touches and judges the drive
// from the telemetry file it writes. Drive writes the script, runs the program and returns the
// parsed rows; At then picks the row for a moment in time. The test compares a run with the gas
// alone to one that also taps the arrow, so the sideways movement can be put down to the arrow.
struct Row {
    double time = 0;
    float x = 0, z = 0, speed = 0;
};

// The telemetry rows of a run: frame,time,unscaled_time,scene,x,y,z,speed_kmh,...
std::vector<Row> ReadTelemetry(const fs::path& csv) {
    std::ifstream in(csv);
    std::string line;
    std::getline(in, line);
    // The cells are read by position below, so a changed column order has to fail here rather than
    // yield wrong numbers.
    EXPECT_EQ(line.rfind("frame,time,unscaled_time,scene,x,y,z,speed_kmh", 0), 0u) << line;
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string cell; std::getline(ss, cell, ',');) f.push_back(cell);
        // A line with fewer than eight cells, such as one cut off in writing, has no speed and is
        // skipped.
        if (f.size() < 8) continue;
        rows.push_back({std::stod(f[1]), std::stof(f[4]), std::stof(f[6]), std::stof(f[7])});
    }
    return rows;
}

class TouchRun : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("NIGHTLINE_BIN");
        ASSERT_NE(bin, nullptr) << "NIGHTLINE_BIN is set by ctest";
        exe = bin;
        // The process ID and test name keep runs going on side by side out of each other's files.
        dir = fs::temp_directory_path() / ("nl-touch-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<Row> Drive(const std::string& name, const std::string& script) {
        std::ofstream(dir / (name + ".txt")) << script;
        // Each run starts from a new profile, so the second drive inherits nothing from the first.
        fs::remove(dir / "p.db");
        const std::string cmd =
            exe + " --headless --scene Arena --seconds 6 --width 1280 --height 720 --profile " +
            (dir / "p.db").string() + " --input " + (dir / (name + ".txt")).string() + " --telemetry " +
            (dir / (name + ".csv")).string() + " >" + (dir / "out.txt").string() + " 2>&1";
        EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0) << name;
        return ReadTelemetry(dir / (name + ".csv"));
    }
    // Returns the first row at or after t, or the last row when the run ended sooner. It needs at
    // least one row and rows in time order.
    static const Row& At(const std::vector<Row>& rows, double t) {
        for (const Row& r : rows)
            if (r.time >= t) return r;
        return rows.back();
    }
    std::string exe;
    fs::path dir;
};

// The gas pedal sits 92 x 136 from the bottom right corner, the right arrow 270 x 112 from the bottom
// left (content/Controls/TouchControls.json), at 1280 x 720.
TEST_F(TouchRun, AFingerOnTheGasAndATapOfTheRightArrowDriveTheArenaCar) {
    // The pedal's x is 1280 - 92 = 1188. The trailing 1 keeps this finger apart from the one on
    // the arrow, whose lines carry no number.
    const std::string gas = "0.50 touch 1188 136 down 1\n5.00 touch 1188 136 up 1\n";
    const auto straight = Drive("straight", gas);
    const auto turned = Drive("turned",
                              "0.50 touch 1188 136 down 1\n2.50 touch 270 112 down\n"
                              "3.50 touch 270 112 up\n5.00 touch 1188 136 up 1\n");
    ASSERT_FALSE(straight.empty());
    ASSERT_FALSE(turned.empty());
    // The moments sit just inside the script's steps: 0.45 is before the touch at 0.50, and 5.9 is
    // shortly before the run ends at 6 s.
    EXPECT_LT(At(straight, 0.45).z, 0.1f) << "nothing drives before the first touch";
    EXPECT_GT(At(straight, 2.4).speed, 25) << "the held pedal accelerates the car";
    EXPECT_NEAR(At(straight, 5.9).x, 0, 0.1f) << "without steering it keeps to the straight";
    EXPECT_GT(At(turned, 5.9).x, 10) << "the right arrow turned it to the right (+x)";
    EXPECT_GT(At(turned, 5.9).speed, 25);
}

}  // namespace
