// The binary end to end: input scripts, recording, telemetry and determinism.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_binary.h"

namespace {

namespace fs = std::filesystem;

using nl::test::ReadRunFile;

// Starts the game as a child process through a shell and judges it from outside, by its exit code,
// its printed text and the files it leaves behind. Every test writes an input script into a
// scratch folder of its own, hands it to Run and reads the results back. Runs are compared as
// whole files, so one differing byte fails the test, while RowAt picks single moments out of a
// CSV. Runs that are to be compared delete the profile first, because the file left by the run
// before would give them a different start.
class Binary : public ::testing::Test {
protected:
    void SetUp() override {
        exe = nl::test::GameBinaryCommand();
        // A fatal failure in SetUp keeps gtest from entering the test body, so no command line is
        // built round an empty program name.
        ASSERT_FALSE(exe.empty());
        // The process id and the test name keep folders apart when several tests run at once in
        // separate processes.
        dir = fs::temp_directory_path() / ("nl-run-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    int Run(const std::string& args, std::string* out = nullptr) {
        // Standard error is joined to standard output, so error messages can be searched in the
        // same text. The file is overwritten on each call and holds the latest run only.
        std::string cmd = env + exe + " " + args + " >" + (dir / "out.txt").string() + " 2>&1";
        int rc = std::system(cmd.c_str());
        if (out) *out = ReadRunFile(dir / "out.txt");
        // std::system returns a wait status rather than the exit code; on Linux an exit with 2
        // comes back as 512, and the macro turns it into 2 again.
        return WEXITSTATUS(rc);
    }
    std::string exe;
    std::string env;  // variables set for the run ("NAME=value ")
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
        ASSERT_EQ(
            Run("--headless --scene Arena --seconds 4 --profile " + (dir / "p.db").string() + " --input " +
                (dir / "drive.txt").string() + " --telemetry " + csv + " --watch-key CurrentCarID"),
            0);
        telemetry[i] = ReadRunFile(csv);
    }
    EXPECT_GT(telemetry[0].size(), 100u);
    EXPECT_EQ(telemetry[0].rfind("frame,time,unscaled_time,scene", 0), 0u);
    EXPECT_EQ(telemetry[0], telemetry[1]);
    // And the script is what moved the car: without it the rows differ.
    fs::remove(dir / "p.db");
    std::string idle = (dir / "idle.csv").string();
    ASSERT_EQ(Run("--headless --scene Arena --seconds 4 --profile " + (dir / "p.db").string() +
                  " --telemetry " + idle + " --watch-key CurrentCarID"),
              0);
    EXPECT_NE(ReadRunFile(idle), telemetry[0]);
}

TEST_F(Binary, RecordingAReplayWritesTheSameCommands) {
    std::ofstream(dir / "in.txt")
        << "0.5 axis Vertical 1\n1.0 key space down\n1.5 touch 100 200 down\n1.6 quit\n";
    // No length is given here; the quit at 1.6 in the script ends the run.
    ASSERT_EQ(Run("--headless --profile " + (dir / "p.db").string() + " --input " +
                  (dir / "in.txt").string() + " --record " + (dir / "rec.txt").string()),
              0);
    std::string rec = ReadRunFile(dir / "rec.txt");
    // Only the command text is looked for, without its time, so this loop does not pin how the
    // recording writes its time stamps.
    for (const char* line : {"axis Vertical 1", "key space down", "touch 100 200 down"})
        EXPECT_NE(rec.find(line), std::string::npos) << rec;
    // Replaying the recording drives the game exactly as the script it recorded.
    std::ofstream(dir / "same.txt") << "0.5 axis Vertical 1\n1.0 key space down\n1.5 touch 100 200 down\n";
    std::string csv[2];
    const char* scripts[2] = {"same.txt", "rec.txt"};
    for (int i = 0; i < 2; ++i) {
        fs::remove(dir / "q.db");
        csv[i] = (dir / ("r" + std::to_string(i) + ".csv")).string();
        // The quit is left out of same.txt, so a fixed 120 frames ends the run.
        ASSERT_EQ(Run("--headless --frames 120 --profile " + (dir / "q.db").string() + " --input " +
                      (dir / scripts[i]).string() + " --telemetry " + csv[i]),
                  0);
        // Until here the element held the file's path; from now on it holds the file's text.
        csv[i] = ReadRunFile(csv[i]);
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
    // The arguments are well formed this time but name a scene that does not exist, which gives
    // exit code 1 instead of the 2 for bad arguments.
    EXPECT_EQ(Run("--headless --scene NoSuchScene --frames 1 --profile " + (dir / "p.db").string(), &out), 1);
    EXPECT_NE(out.find("NoSuchScene"), std::string::npos) << out;
    // No display: the binary says so and points to --headless rather than running unseen.
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + exe +
                      " --frames 5 --profile " + (dir / "p.db").string() + " >" + (dir / "out.txt").string() +
                      " 2>&1";
    // Built by hand instead of through Run, because env has to stand in front of the program to
    // remove the display variables the test itself may have inherited.
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 1);
    EXPECT_NE(ReadRunFile(dir / "out.txt").find("run with --headless"), std::string::npos)
        << ReadRunFile(dir / "out.txt");
    EXPECT_EQ(Run("--version", &out), 0);
    // rfind with position 0 can match only at the very start, so a match further on does not
    // count.
    EXPECT_EQ(out.rfind("nightline ", 0), 0u);
}

// A file that takes no writes (a full disk, a file of the kernel) is named and the run fails, at once
// or at the latest when the file is closed; a headless run is told it takes no screenshot.
TEST_F(Binary, AnOutputFileThatCannotBeWrittenFailsTheRunNamingIt) {
    std::ofstream(dir / "keys.txt") << "0.1 key space down\n0.2 key space up\n";
    struct Case {
        std::string args;
        int code;
        std::string says;
    };
    for (const auto& c :
         {Case{"--telemetry /dev/full", 1,
               "nightline: /dev/full: cannot be written (No space left on device)"},
          Case{"--record /dev/full", 1, "nightline: /dev/full: cannot be written (No space left on device)"},
          Case{"--record /proc/version", 1, "nightline: /proc/version: cannot be written"},
          Case{"--telemetry /proc/version", 1, "nightline: /proc/version: cannot be written"},
          Case{"--screenshot " + (dir / "shot.png").string(), 2,
               "--screenshot needs the window: a headless run draws no picture"}}) {
        std::string out;
        EXPECT_EQ(Run("--headless --frames 30 --profile " + (dir / "p.db").string() + " --input " +
                          (dir / "keys.txt").string() + " " + c.args,
                      &out),
                  c.code)
            << c.args << "\n"
            << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.args << "\n" << out;
    }
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

// The car test's error path ends the process as cleanly as its success: no sound source outlives the
// list it is kept in (a sanitizer build reported a use after free at exit here).
TEST_F(Binary, TheCarTestOfAMissingCarEndsWithItsErrorAndNothingElse) {
    std::string out;
    EXPECT_EQ(Run("cartest --profile " + (dir / "p.db").string() + " --car 999", &out), 1);
    EXPECT_NE(out.find("CarPlexas/999_Car.json: missing"), std::string::npos) << out;
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
}

}  // namespace

namespace {

// The columns of one telemetry row by name.
std::map<std::string, std::string> RowAt(const std::string& csv, double time) {
    // Walks the rows until one reaches the asked time. If none does, the last row read is
    // returned, which is how asking for 1e9 gives the end of the run.
    std::istringstream in(csv);
    std::string header, line;
    std::getline(in, header);
    auto split = [](const std::string& s) {
        std::vector<std::string> out;
        std::stringstream ss(s);
        for (std::string f; std::getline(ss, f, ',');) out.push_back(f);
        return out;
    };
    const auto names = split(header);
    std::map<std::string, std::string> row;
    while (std::getline(in, line)) {
        const auto v = split(line);
        // A blank or cut-short line has fewer fields than the header and is passed over, so the
        // values cannot slip into the wrong columns.
        if (v.size() != names.size()) continue;
        for (std::size_t i = 0; i < v.size(); ++i) row[names[i]] = v[i];
        // The small margin lets a time such as 2.9999999999 count as 3.0, so rounding in the file
        // does not push the answer one row on.
        if (std::stod(row["unscaled_time"]) + 1e-9 >= time) break;
    }
    return row;
}

// The README's script lines and the keys of docs/CONTROLS.md, through the binary: space pulls the
// handbrake, c changes the camera, left shift gives nitro, f9 asks for a screenshot, quit ends the run.
TEST_F(Binary, TheReadmesScriptLinesAndKeyNamesDoWhatTheySay) {
    // The trailing # texts are part of the test: the script reader has to ignore them.
    std::ofstream(dir / "readme.txt")
        << "0.00 axis Vertical 1          # hold an input axis at a value until changed\n"
           "2.00 key leftshift down\n"
           "3.00 key leftshift up\n"
           "4.00 key space down           # key down / up\n"
           "4.50 key space up\n"
           "5.00 key c down\n"
           "5.10 key c up\n"
           "6.00 key r down\n"
           "6.10 key r up\n"
           "7.00 call TogglePause\n"
           "7.50 call TogglePause\n"
           "8.00 key f9 down\n"
           "8.10 key f9 up\n"
           "9.00 quit\n";
    std::string out;
    const std::string csv = (dir / "t.csv").string();
    ASSERT_EQ(Run("--headless --scene Arena --profile " + (dir / "p.db").string() + " --input " +
                      (dir / "readme.txt").string() + " --telemetry " + csv,
                  &out),
              0)
        << out;
    const std::string t = ReadRunFile(csv);
    // Each sample time lies between two script lines. At 1.9 shift is not yet down and the tank is
    // full; at 3.0 it has been held for a second.
    EXPECT_EQ(RowAt(t, 1.9)["nitro"], "100.0");
    EXPECT_LT(std::stod(RowAt(t, 3.0)["nitro"]), 95) << "left shift gives nitro";
    EXPECT_EQ(RowAt(t, 4.2)["handbrake"], "1.00") << "space pulls the handbrake";
    EXPECT_EQ(RowAt(t, 4.8)["handbrake"], "0.00");
    EXPECT_EQ(RowAt(t, 4.9)["camera"], "0");
    EXPECT_EQ(RowAt(t, 5.2)["camera"], "1") << "c changes the camera";
    EXPECT_NEAR(std::stod(RowAt(t, 6.2)["x"]), 0, 0.5) << "r puts the car back on the road";
    // The pause lasts from 7.0 to 7.5. Rows are found by unscaled time, which has to go on while
    // the game is paused for this row to exist.
    EXPECT_EQ(RowAt(t, 7.2)["paused"], "1");
    EXPECT_EQ(RowAt(t, 7.7)["paused"], "0");
    EXPECT_NE(out.find("screenshot: no rendered picture to capture"), std::string::npos)
        << "headless, f9 says why there is no picture\n"
        << out;
    auto last = RowAt(t, 1e9);
    EXPECT_NEAR(std::stod(last["unscaled_time"]), 9.0, 0.02) << "quit ends the run";
}

// A run from the garage through the loading scene into the world is one table: Python's csv module
// reads every row at the header's width, each scene fills its own columns and leaves the others'
// empty, and a watched text with a comma and quotes stays one cell.
TEST_F(Binary, TelemetryOfAGarageToWorldRunIsOneTableForACsvReader) {
    const std::string db = (dir / "p.db").string();
    ASSERT_EQ(Run("profile --profile " + db + " set Nick text 'Ace, \"the\" driver'"), 0);
    // The new career's welcome takes every click until it is skipped.
    std::ofstream(dir / "drive.txt") << "0.5 click DisableCareerCreatedParent\n1.0 click DriveButton\n2.0 "
                                        "click FreeModeButton\n9.0 quit\n";
    std::ofstream(dir / "read.py")
        << "import csv, sys\n"
           "rows = list(csv.reader(open(sys.argv[1], newline='')))\n"
           "header, body = rows[0], rows[1:]\n"
           "at = {n: i for i, n in enumerate(header)}\n"
           "print('widths', sorted({len(r) for r in rows}), len(header))\n"
           "print('headers', sum(r[0] == 'frame' for r in body))\n"
           "scenes = []\n"
           "for r in body:\n"
           "    if not scenes or scenes[-1] != r[at['scene']]: scenes.append(r[at['scene']])\n"
           "print('scenes', ' '.join(scenes))\n"
           "for s in ('MainGarage', 'Freeroam'):\n"
           "    for c in ('menu', 'traffic'):\n"
           "        cells = {bool(r[at[c]]) for r in body if r[at['scene']] == s}\n"
           "        print(s, c, 'filled' if cells == {True} else 'empty' if cells == {False} else 'mixed')\n"
           "print('nick', sorted({r[at['Nick']] for r in body}))\n";
    const std::string csv = (dir / "t.csv").string();
    std::string out;
    ASSERT_EQ(Run("--headless --profile " + db + " --input " + (dir / "drive.txt").string() +
                      " --telemetry " + csv + " --watch-key Nick",
                  &out),
              0)
        << out;
    const std::string cmd =
        "python3 " + (dir / "read.py").string() + " " + csv + " >" + (dir / "read.txt").string() + " 2>&1";
    ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0) << ReadRunFile(dir / "read.txt");
    const std::string read = ReadRunFile(dir / "read.txt");
    std::istringstream lines(read);
    std::string widths;
    std::getline(lines, widths);
    EXPECT_EQ(widths.rfind("widths [", 0), 0u) << read;
    EXPECT_EQ(widths.find(','), std::string::npos) << "rows of more than one width\n" << read;
    for (const char* want : {"headers 0", "scenes MainGarage SceneLoader Freeroam", "MainGarage menu filled",
                             "MainGarage traffic empty", "Freeroam menu empty", "Freeroam traffic filled",
                             "nick ['Ace, \"the\" driver']"})
        EXPECT_NE(read.find(std::string(want) + "\n"), std::string::npos) << want << "\n" << read;
    EXPECT_EQ(ReadRunFile(csv).rfind("frame,time,unscaled_time,scene,menu,", 0), 0u);
}

// One race script in the window (under Xvfb) and headless: the same race, row for row.
TEST_F(Binary, WindowReplayOfARaceScriptMatchesTheHeadlessRun) {
    // The window half needs a display, so without one the whole comparison is skipped rather than
    // failed.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the replay_xvfb test runs it under Xvfb)";
    std::ofstream(dir / "race.txt")
        << "0.00 axis Vertical 1\n16.00 axis Horizontal 0.2\n18.00 axis Horizontal 0\n"
           "20.00 key f9 down\n20.10 key f9 up\n"
           "24.00 key space down\n24.30 key space up\n26.00 quit\n";
    std::string csv[2];
    const char* modes[2] = {"--headless", "--width 640 --height 360"};
    for (int i = 0; i < 2; ++i) {
        fs::remove(dir / "p.db");
        const std::string file = (dir / ("r" + std::to_string(i) + ".csv")).string();
        std::string out;
        // Each mode gets its own picture and cache folder, so the checks below can tell which run
        // wrote what. The closing space separates the variables from the program name that Run
        // puts after them.
        env = "XDG_PICTURES_DIR=" + (dir / ("pictures" + std::to_string(i))).string() +
              " XDG_CACHE_HOME=" + (dir / ("cache" + std::to_string(i))).string() + " ";
        ASSERT_EQ(Run(std::string(modes[i]) + " --scene Race --profile " + (dir / "p.db").string() +
                          " --input " + (dir / "race.txt").string() + " --telemetry " + file,
                      &out),
                  0)
            << out;
        csv[i] = ReadRunFile(file);
    }
    EXPECT_GT(csv[0].size(), 1000u);
    EXPECT_EQ(csv[0], csv[1]);
    // F9 from the script saved the window's picture; headless there was none to save.
    EXPECT_TRUE(fs::exists(dir / "pictures1" / "Nightline" / "screenshot1.png"));
    // The same f9 press was in both scripts, so the missing file comes from the mode and not from
    // the input.
    EXPECT_FALSE(fs::exists(dir / "pictures0" / "Nightline" / "screenshot1.png"));
    // The window filled the driver's shader cache for the race's lights and said so for the next start.
    const std::string filled = ReadRunFile(dir / "cache1" / "nightline" / "shader-cache-filled");
    EXPECT_EQ(filled.size(), 17u) << filled;
    EXPECT_FALSE(fs::exists(dir / "cache0"));
}

}  // namespace
