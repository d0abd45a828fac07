// A broken race track is refused by name before the race starts: no crash, no hang, no memory blow-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/game_binary.h"

namespace {

namespace fs = std::filesystem;

// Runs the game binary headless on a copy of the content whose track file has been broken in one
// way per case. Each case edits the parsed track, writes it over the copy, starts the race for
// three frames and reads the exit status and the collected output. A refusal means exit status 1
// plus a message that gives the field or the limit and the file.
TEST(RaceContent, ABrokenTrackIsRefusedNamingFileAndField) {
    const std::string bin = nl::test::GameBinaryCommand();
    const char* env = std::getenv("NIGHTLINE_CONTENT");
    // An empty variable counts as unset and falls back to the built-in directory.
    const std::string content = env && *env ? env : NIGHTLINE_CONTENT_DIR;
    ASSERT_FALSE(bin.empty());
    // The process ID keeps test runs going on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("nl-race-content-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(content, dir / "content", fs::copy_options::recursive);
    const fs::path trackFile = dir / "content" / "Race" / "Track.json";
    nlohmann::json track;
    std::ifstream(trackFile) >> track;

    struct Case {
        const char* name;
        std::function<void(nlohmann::json& route, nlohmann::json& builder)> edit;
        const char* says;
    };
    // The last two cases meet different limits. A point at 1e8 is itself too far from the origin,
    // while -99999 and 99999 are each within 100000 m but lie 199998 m apart, which is too long
    // for a track.
    const Case cases[] = {
        {"no waypoints field", [](auto& route, auto&) { route.erase("waypoints"); },
         "Race/Track.json: the track needs at least two \"waypoints\" (got 0)"},
        {"empty waypoints", [](auto& route, auto&) { route["waypoints"] = nlohmann::json::array(); },
         "Race/Track.json: the track needs at least two \"waypoints\" (got 0)"},
        {"one waypoint", [](auto& route, auto&) { route["waypoints"] = {{0, 0, 0}}; },
         "Race/Track.json: the track needs at least two \"waypoints\" (got 1)"},
        {"sample step 0", [](auto&, auto& b) { b["sampleStep"] = 0; },
         "component RaceTrack: field \"sampleStep\" must be a number from 0.5 to 100 (got 0)"},
        {"tiny sample step", [](auto&, auto& b) { b["sampleStep"] = 1e-6; },
         "field \"sampleStep\" must be a number from 0.5 to 100 (got 1e-06)"},
        {"zero kerb length", [](auto&, auto& b) { b["kerbLength"] = 0; }, "field \"kerbLength\" must be a number"},
        {"route far away", [](auto& route, auto&) { route["waypoints"] = {{0, 0, 0}, {0, 0, 1e8}}; },
         "component WaypointManager: field \"waypoints\" must be points within 100000 m of the origin"},
        {"route too long", [](auto& route, auto&) { route["waypoints"] = {{-99999, 0, 0}, {99999, 0, 0}}; },
         "a track may be at most 100000 m"},
    };
    for (const auto& c : cases) {
        // Starting from the unbroken track each time leaves just one fault per run.
        nlohmann::json edited = track;
        nlohmann::json *route = nullptr, *builder = nullptr;
        // Every component that is not the WaypointManager is taken as the builder, so the last
        // such one wins. Both pointers lead into edited and are valid only as long as it is.
        for (auto& comp : edited["components"]) (comp["type"] == "WaypointManager" ? route : builder) = &comp;
        ASSERT_TRUE(route && builder);
        c.edit(*route, *builder);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the game reads it.
        std::ofstream(trackFile) << edited.dump();
        const std::string out = (dir / "out.txt").string();
        // The time limit turns a hang into a failure, since timeout then exits with 124 rather
        // than 1.
        const std::string cmd = "NIGHTLINE_CONTENT=" + (dir / "content").string() + " timeout 60 " + bin +
                                " --headless --scene Race --frames 3 --profile " + (dir / "p.db").string() + " >" +
                                out + " 2>&1";
        const int rc = std::system(cmd.c_str());
        std::stringstream log;
        log << std::ifstream(out).rdbuf();
        // Asking for exactly 1 also tells a refusal from a crash or a normal finish.
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1) << c.name << ": status " << rc << "\n" << log.str();
        EXPECT_NE(log.str().find(c.says), std::string::npos) << c.name << ":\n" << log.str();
        // Needed apart from the check above, as several expected messages name only the component
        // or the field.
        EXPECT_NE(log.str().find("Race/"), std::string::npos) << c.name << ": the file is named\n" << log.str();
    }
    fs::remove_all(dir);
}

}  // namespace
