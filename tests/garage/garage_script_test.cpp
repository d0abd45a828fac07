// The whole garage through the binary: a fresh profile, an input script of click and call lines only,
// and the profile afterwards holds exactly what the script did.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/ui/ui_color_picker.h"
#include "garage/menus/tuning_color_setter.h"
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

    // 27 rewarded videos, 30 s each, pay for car "020" (25,000) and the test ground (2,000).
    std::ofstream script(dir / "garage.txt");
    float t = 0.5f;
    script << "0.20 click DisableCareerCreatedParent\n";
    for (int i = 0; i < 27; ++i, t += 30.2f) script << t << " call AddMoney\n";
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
    ASSERT_EQ(run(dir / "p.db",
                  "--input " + (dir / "garage.txt").string() + " --telemetry " + (dir / "t.csv").string()),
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

// The customisation menus through the binary: with cash given, a script of click and call lines buys
// an engine level, paints the body and the hood, fits a rim and a spoiler and lowers the car; the
// profile then differs from an untouched one by exactly those keys, and the world car has them.
TEST(GarageScript, CustomisesTheCarAndTheWorldCarHasIt) {
    const std::string exe = GameBinaryCommand();
    ASSERT_FALSE(exe.empty());
    const fs::path dir = fs::temp_directory_path() / ("nl-customise-script-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The profile goes after a tool's name ("profile", "cartest"), or first for a game run.
    auto run = [&](const fs::path& db, const std::string& args, const fs::path& out) {
        const bool tool = args.rfind("profile ", 0) == 0 || args.rfind("cartest ", 0) == 0;
        const auto cut = tool ? args.find(' ') : 0;
        std::string cmd = exe + " " + args.substr(0, cut) + " --profile " + db.string() + " " +
                          args.substr(cut) + " >" + out.string() + " 2>&1";
        return WEXITSTATUS(std::system(cmd.c_str()));
    };
    // Two profiles made alike: a first garage start each, then the same cash.
    for (const char* name : {"plain.db", "p.db"}) {
        ASSERT_EQ(run(dir / name, "--headless --frames 10", dir / "run.txt"), 0)
            << ReadRunFile(dir / "run.txt");
        ASSERT_EQ(run(dir / name, "profile set Cash int 100000", dir / "run.txt"), 0)
            << ReadRunFile(dir / "run.txt");
    }
    ASSERT_EQ(run(dir / "plain.db", "cartest --car 010", dir / "stock.txt"), 0)
        << ReadRunFile(dir / "stock.txt");
    const auto before = Dump(exe, dir / "plain.db", dir / "dump0.txt");

    std::ofstream script(dir / "customise.txt");
    float t = 0.5f;
    auto line = [&](const std::string& what) {
        script << t << " " << what << "\n";
        t += 0.6f;
    };
    for (const char* l : {"click OpenCarsButton",
                          "click OpenUpgradeButton",
                          "click UpgradeEngineButton",
                          "click BackButtonObject",
                          "click OpenVisualButton",
                          "click OpenPaintListButton",
                          "click OpenFullPaintButton",
                          "click ColorPreset5",
                          "click InstallButton",
                          "click BuyYes",
                          "click OpenHoodPaintButton",
                          "click ColorPreset2",
                          "click InstallButton",
                          "click BuyYes",
                          "click BackButtonObject",
                          "click OpenRimsButton",
                          "click RimSelectorDownArrow",
                          "click RimSelectorDownArrow",
                          "click LargerRimButton",
                          "click RimInstallButton",
                          "click BuyYes",
                          "click OpenPartsButton",
                          "click SpoilersButton",
                          "click PartSelectorDownArrow",
                          "click PartInstallButton",
                          "click BuyYes",
                          "click BackButtonObject",
                          "click StanceButton",
                          "call SetRideHeight 0",
                          "click StanceInstallButton",
                          "click BuyYes",
                          "click BackButtonObject"})
        line(l);
    line("quit");
    script.close();
    ASSERT_EQ(run(dir / "p.db", "--headless --input " + (dir / "customise.txt").string(), dir / "run.txt"), 0)
        << ReadRunFile(dir / "run.txt");
    const std::string log = ReadRunFile(dir / "run.txt");
    EXPECT_EQ(log.find("no active, enabled button"), std::string::npos) << log;
    EXPECT_EQ(log.find("Not enough"), std::string::npos) << log;

    auto after = Dump(exe, dir / "p.db", dir / "dump1.txt");
    std::map<std::string, std::string> changed;
    for (auto& [k, v] : after)
        if (!before.count(k) || before.at(k) != v) changed[k] = v;
    for (auto& [k, v] : before)
        if (!after.count(k)) changed[k] = "(gone)";
    changed.erase("MainGarageOpenedNew");  // one more garage start
    // The prices: engine 500 x level 1, body paint 500, hood paint 100, rim "030" 1,800, spoiler
    // "020" 1,200, stance 4 x 300 x 1.
    const int spent = 500 + 500 + 100 + 1800 + 1200 + 1200;
    std::set<std::string> keys;
    for (auto& [k, v] : changed) keys.insert(k);
    const std::set<std::string> expected = {
        "Cash", "010CurrentEngineLevel",
        // The body and the hood, each painted in its own editor.
        "010CurrentBodyColor", "010CurrentBodySoftness", "010CurrentBodyMetallic", "010CurrentHoodColor",
        "010CurrentHoodSoftness", "010CurrentHoodMetallic", "010CurrentRimID", "010CurrentTireSizeID",
        "010CurrentSpoilerID", "010CurrentCamberValue", "010CurrentSuspensionHeightValue"};
    // A paint key whose value the repaint happens to leave as it was is no change.
    for (const auto& k : keys)
        EXPECT_TRUE(expected.count(k)) << "unexpected change " << k << " = " << changed[k];
    for (const char* k :
         {"Cash", "010CurrentEngineLevel", "010CurrentBodyColor", "010CurrentHoodColor", "010CurrentRimID",
          "010CurrentTireSizeID", "010CurrentSpoilerID", "010CurrentSuspensionHeightValue"})
        EXPECT_TRUE(changed.count(k)) << k << " did not change";
    EXPECT_EQ(changed["Cash"], "int " + std::to_string(100000 - spent));
    EXPECT_EQ(changed["010CurrentEngineLevel"], "int 1");
    EXPECT_EQ(changed["010CurrentRimID"], "text \"030\"");
    EXPECT_EQ(changed["010CurrentTireSizeID"], "text \"030\"");
    EXPECT_EQ(changed["010CurrentSpoilerID"], "text \"020\"");
    EXPECT_NE(changed["010CurrentBodyColor"], changed["010CurrentHoodColor"]);
    EXPECT_EQ(changed["010CurrentSuspensionHeightValue"].rfind("float 0.02", 0), 0u)
        << changed["010CurrentSuspensionHeightValue"];

    // The world car wears it, and drives with the engine level.
    ASSERT_EQ(run(dir / "p.db", "--headless --scene Freeroam --seconds 1", dir / "world.txt"), 0)
        << ReadRunFile(dir / "world.txt");
    const std::string world = ReadRunFile(dir / "world.txt");
    EXPECT_NE(
        world.find(
            "car: \"010\" drives with rim \"030\", tyre \"030\", hood none, spoiler \"020\", camber 0.00, "
            "ride height -0.100 m"),
        std::string::npos)
        << world;
    ASSERT_EQ(run(dir / "p.db", "cartest --car 010", dir / "tuned.txt"), 0) << ReadRunFile(dir / "tuned.txt");
    auto topSpeed = [&](const fs::path& p) {
        const std::string text = ReadRunFile(p);
        const auto at = text.find("top speed:");
        return at == std::string::npos ? std::string("?") : text.substr(at, text.find('\n', at) - at);
    };
    EXPECT_NE(topSpeed(dir / "tuned.txt"), topSpeed(dir / "stock.txt"));
    EXPECT_NE(topSpeed(dir / "tuned.txt"), "?");
    fs::remove_all(dir);
}

// The colour editing through the binary: the body painted in a colour taken from the two pickers at a
// chosen gloss, the rims in a metal swatch; the profile holds exactly that colour, softness and
// metalness for each, and the cash is what the two prices leave.
TEST(GarageScript, PaintsTheBodyFromThePickersAndTheRimsInAMetalFinish) {
    const std::string exe = GameBinaryCommand();
    ASSERT_FALSE(exe.empty());
    const fs::path dir = fs::temp_directory_path() / ("nl-paint-script-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path db = dir / "p.db", out = dir / "run.txt";
    auto run = [&](const std::string& cmd) {
        return WEXITSTATUS(std::system((exe + " " + cmd + " >" + out.string() + " 2>&1").c_str()));
    };
    ASSERT_EQ(run("--headless --profile " + db.string() + " --frames 10"), 0) << ReadRunFile(out);
    ASSERT_EQ(run("profile --profile " + db.string() + " set Cash int 10000"), 0) << ReadRunFile(out);
    std::ofstream script(dir / "paint.txt");
    float t = 0.3f;
    for (const char* l :
         {"click OpenCarsButton", "click OpenVisualButton", "click OpenPaintListButton",
          "click OpenFullPaintButton", "call SetHue 0.6", "call SetSaturationBrightness 0.8,0.75",
          "call SetSoftness 0.4", "click InstallButton", "click BuyYes", "click BackButtonObject",
          "click OpenMetalListButton", "click OpenRimMetalButton", "click MetalSwatch4", "call SetSoftness 1",
          "click InstallButton", "click BuyYes", "quit"}) {
        script << t << " " << l << "\n";
        t += 0.5f;
    }
    script.close();
    ASSERT_EQ(run("--headless --profile " + db.string() + " --input " + (dir / "paint.txt").string()), 0)
        << ReadRunFile(out);
    const std::string log = ReadRunFile(out);
    EXPECT_EQ(log.find("no active, enabled button"), std::string::npos) << log;
    ASSERT_EQ(run("profile --profile " + db.string() + " dump"), 0) << ReadRunFile(out);
    const auto keys = nlohmann::json::parse(ReadRunFile(out));
    auto colour = [&](const char* key) {
        const auto& c = keys.at(key).at("colour");
        return Color{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
    };
    auto number = [&](const char* key) { return keys.at(key).at("value").get<float>(); };
    auto expectColour = [](const Color& got, const Color& want, const char* what) {
        EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
        EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
        EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
        EXPECT_NEAR(got.a, want.a, 1e-4f) << what;
    };
    expectColour(colour("010CurrentBodyColor"), Hsb{0.6f, 0.8f, 0.75f, 1}.ToColor(), "body");
    EXPECT_FLOAT_EQ(number("010CurrentBodySoftness"), 0.4f * 0.25f + 0.75f);
    EXPECT_FLOAT_EQ(number("010CurrentBodyMetallic"), 0);
    const MetallicButton& gold = TuningColorSetter::kMetallicButtons[4];
    expectColour(colour("010CurrentRimColor"), gold.metallicColor, "rims");
    EXPECT_FLOAT_EQ(number("010CurrentRimSoftness"), 1);
    EXPECT_FLOAT_EQ(number("010CurrentRimMetallic"), gold.metallic);
    // Car "010" is level 1: the body paint is 500, the rims' metal 15 times the swatch's multiplier.
    EXPECT_EQ(keys.at("Cash").at("value").get<int>(), 10000 - 500 - 15 * gold.priceMultiplier);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace nl::test
