// The whole garage through the binary: a fresh profile, an input script of click and call lines only,
// and the profile afterwards holds exactly what the script did.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/game_binary.h"

namespace nl::test {
namespace {

namespace fs = std::filesystem;

// `profile dump` as "kind value" texts by key.
std::map<std::string, std::string> Dump(const std::string& exe, const fs::path& db, const fs::path& out) {
    std::string cmd = exe + " profile --profile " + db.string() + " dump >" + out.string() + " 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0) << ReadRunFile(out);
    std::map<std::string, std::string> keys;
    const auto j = nlohmann::json::parse(ReadRunFile(out));
    for (auto it = j.begin(); it != j.end(); ++it)
        keys[it.key()] = it.value().value("kind", "?") + " " + it.value()["value"].dump();
    return keys;
}

TEST(GarageScript, BuysACarUnlocksAMapChangesUnitsAndLeavesForTheWorld) {
    const std::string exe = GameBinaryCommand();
    ASSERT_FALSE(exe.empty());
    const fs::path dir = fs::temp_directory_path() / ("nl-garage-script-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto run = [&](const fs::path& db, const std::string& args) {
        std::string cmd = exe + " --headless --profile " + db.string() + " " + args + " >" +
                          (dir / "run.txt").string() + " 2>&1";
        return WEXITSTATUS(std::system(cmd.c_str()));
    };
    // What a garage start alone writes, for comparison.
    ASSERT_EQ(run(dir / "plain.db", "--frames 10"), 0) << ReadRunFile(dir / "run.txt");
    const auto before = Dump(exe, dir / "plain.db", dir / "dump0.txt");

    // 27 rewarded videos pay for car "020" (25,000) and the test ground (2,000).
    std::ofstream script(dir / "garage.txt");
    float t = 0.5f;
    script << "0.20 click DisableCareerCreatedParent\n";
    for (int i = 0; i < 27; ++i, t += 2.2f) script << t << " call AddMoney\n";
    auto line = [&](const std::string& what) {
        script << t << " " << what << "\n";
        t += 0.6f;
    };
    line("click CloseRewardedAdSucces");
    line("click OpenCarsButton");
    line("click RightArrowCars");
    line("click BuyCarButton");
    line("click BuyYes");
    line("click ClosePurchased");
    line("call OpenMaps");
    line("click RightMapArrow");
    line("click RightMapArrow");
    line("click UnlockMapButton");
    line("click BuyYes");
    line("click CloseMapUnlocked");
    line("call UseMile");
    line("call BackToCarsButton");
    line("click BackButtonObject");
    line("click DriveButton");
    line("click FreeModeButton");
    script << t + 0.25f << " quit\n";
    script.close();
    ASSERT_EQ(run(dir / "p.db", "--input " + (dir / "garage.txt").string() + " --telemetry " +
                                    (dir / "t.csv").string()),
              0)
        << ReadRunFile(dir / "run.txt");
    const std::string log = ReadRunFile(dir / "run.txt");
    EXPECT_NE(log.find("garage: leaving for \"Freeroam\""), std::string::npos) << log;
    EXPECT_EQ(log.find("no active, enabled button"), std::string::npos) << log;

    auto after = Dump(exe, dir / "p.db", dir / "dump1.txt");
    std::map<std::string, std::string> changed;
    for (auto& [k, v] : after)
        if (!before.count(k) || before.at(k) != v) changed[k] = v;
    for (auto& [k, v] : before)
        if (!after.count(k)) changed[k] = "(gone)";
    // The new car's set-up keys are the per-car defaults, the rest is the script's doing.
    std::map<std::string, std::string> rest;
    for (auto& [k, v] : changed)
        if (k.rfind("020Current", 0) != 0 && k != "020StockCarViewDistance") rest[k] = v;
    const std::map<std::string, std::string> expected = {
        {"020", "int 1"},
        {"Cash", "int 0"},
        {"CurrentCarID", "text \"020\""},
        {"DistanceUnit", "text \"Mile\""},
        {"Map030", "int 1"},
    };
    // Until the world scene is in the game, the loading scene falls back to the garage, which counts
    // one more garage start; the telemetry shows the way out went through the loading scene.
    rest.erase("MainGarageOpenedNew");
    EXPECT_EQ(rest, expected);
    EXPECT_NE(ReadRunFile(dir / "t.csv").find(",SceneLoader"), std::string::npos);
    EXPECT_GT(changed.size(), expected.size() + 20) << "the new car's set-up keys";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace nl::test
