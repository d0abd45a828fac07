// The binary end to end: input scripts, recording, telemetry and determinism.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/game_binary.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Binary : public ::testing::Test {
protected:
    void SetUp() override {
        exe = nl::test::GameBinaryCommand();
        ASSERT_FALSE(exe.empty());
        dir = fs::temp_directory_path() / ("nl-run-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    int Run(const std::string& args, std::string* out = nullptr) {
        std::string cmd = exe + " " + args + " >" + (dir / "out.txt").string() + " 2>&1";
        int rc = std::system(cmd.c_str());
        if (out) *out = Slurp(dir / "out.txt");
        return WEXITSTATUS(rc);
    }
    std::string exe;
    fs::path dir;
};

TEST_F(Binary, SameProfileAndScriptGiveTheSameTelemetryByteForByte) {
    std::ofstream(dir / "drive.txt")
        << "0.00 axis Vertical 1\n1.00 axis Horizontal -0.4\n2.00 key space down\n"
           "2.50 key space up\n3.00 axis Vertical 0\n";
    std::string telemetry[2];
    for (int i = 0; i < 2; ++i) {
        fs::remove(dir / "p.db");
        std::string csv = (dir / ("t" + std::to_string(i) + ".csv")).string();
        ASSERT_EQ(Run("--headless --seconds 4 --profile " + (dir / "p.db").string() + " --input " +
                      (dir / "drive.txt").string() + " --telemetry " + csv + " --watch-key CurrentCarID"),
                  0);
        telemetry[i] = Slurp(csv);
    }
    EXPECT_GT(telemetry[0].size(), 100u);
    EXPECT_EQ(telemetry[0].rfind("frame,time,unscaled_time,scene", 0), 0u);
    EXPECT_EQ(telemetry[0], telemetry[1]);
    // And the script is what moved the car: without it the rows differ.
    fs::remove(dir / "p.db");
    std::string idle = (dir / "idle.csv").string();
    ASSERT_EQ(Run("--headless --seconds 4 --profile " + (dir / "p.db").string() + " --telemetry " + idle +
                  " --watch-key CurrentCarID"),
              0);
    EXPECT_NE(Slurp(idle), telemetry[0]);
}

TEST_F(Binary, RecordingAReplayWritesTheSameCommands) {
    std::ofstream(dir / "in.txt")
        << "0.5 axis Vertical 1\n1.0 key space down\n1.5 touch 100 200 down\n1.6 quit\n";
    ASSERT_EQ(Run("--headless --profile " + (dir / "p.db").string() + " --input " +
                  (dir / "in.txt").string() + " --record " + (dir / "rec.txt").string()),
              0);
    std::string rec = Slurp(dir / "rec.txt");
    for (const char* line : {"axis Vertical 1", "key space down", "touch 100 200 down"})
        EXPECT_NE(rec.find(line), std::string::npos) << rec;
    // Replaying the recording drives the game exactly as the script it recorded.
    std::ofstream(dir / "same.txt") << "0.5 axis Vertical 1\n1.0 key space down\n1.5 touch 100 200 down\n";
    std::string csv[2];
    const char* scripts[2] = {"same.txt", "rec.txt"};
    for (int i = 0; i < 2; ++i) {
        fs::remove(dir / "q.db");
        csv[i] = (dir / ("r" + std::to_string(i) + ".csv")).string();
        ASSERT_EQ(Run("--headless --frames 120 --profile " + (dir / "q.db").string() + " --input " +
                      (dir / scripts[i]).string() + " --telemetry " + csv[i]),
                  0);
        csv[i] = Slurp(csv[i]);
    }
    EXPECT_EQ(csv[0], csv[1]);
}

TEST_F(Binary, BadArgumentsFailBeforeTheRun) {
    std::ofstream(dir / "bad.txt") << "0 axis Vertical 1\n1 brake now\n";
    std::string out;
    EXPECT_EQ(
        Run("--headless --input " + (dir / "bad.txt").string() + " --profile " + (dir / "p.db").string(),
            &out),
        2);
    EXPECT_NE(out.find("bad.txt:2: unknown command \"brake\""), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir / "p.db")) << "nothing is opened or written";
    EXPECT_EQ(Run("--frames ten", &out), 2);
    EXPECT_EQ(Run("--headless --scene NoSuchScene --frames 1 --profile " + (dir / "p.db").string(), &out), 1);
    EXPECT_NE(out.find("NoSuchScene"), std::string::npos) << out;
    // No display: the binary says so and points to --headless rather than running unseen.
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + exe +
                      " --frames 5 --profile " + (dir / "p.db").string() + " >" + (dir / "out.txt").string() +
                      " 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 1);
    EXPECT_NE(Slurp(dir / "out.txt").find("run with --headless"), std::string::npos)
        << Slurp(dir / "out.txt");
    EXPECT_EQ(Run("--version", &out), 0);
    EXPECT_EQ(out.rfind("nightline ", 0), 0u);
}

}  // namespace
