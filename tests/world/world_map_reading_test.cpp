// The free-roam map as the world reads it: the real map with one value made hostile is refused with an
// error naming the file, the list, the entry and the field, before any builder loops over it or makes
// an int of it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/resources.h"
#include "world/map/world_map.h"

namespace nl {
namespace {

// Reads the map once, on first use, and hands every caller the same const object. A case that
// wants to change it must copy it first. If the file can't be opened the text is empty and the
// JSON parser throws, so the calling test fails instead of running on an empty map.
const nlohmann::json& RealMap() {
    static const nlohmann::json map = [] {
        std::ifstream in(Resources::ContentRoot() + "/Freeroam/Map.json");
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str());
    }();
    return map;
}

TEST(WorldMapReading, TheRealMapReadsWithEveryList) {
    const WorldMap m = WorldMap::Parse(RealMap().dump(), "Freeroam/Map.json");
    // The expected counts come from the same JSON, so adding or removing nodes, roads or boxes in
    // the map needs no change here.
    EXPECT_EQ(m.nodes.size(), RealMap()["nodes"].size());
    EXPECT_EQ(m.roads.size(), RealMap()["roads"].size());
    EXPECT_EQ(m.boxes.size(), RealMap()["boxes"].size());
    // The fallback passed to value() means a road without a "surface" is expected to read as
    // Tarmac.
    EXPECT_EQ(m.roads[0].surface, RealMap()["roads"][0].value("surface", "Tarmac"));
}

TEST(WorldMapReading, AHostileValueIsRefusedNamingTheFileTheEntryAndTheField) {
    using Edit = std::function<void(nlohmann::json&)>;
    struct Case {
        const char* what;
        Edit edit;
        // Looked for anywhere in the message, so a text may stop early. The node index cases end
        // at "from 0 to" and leave the upper limit unpinned.
        const char* says;
    };
    // Some cases also fix the order of the checks. The 500001 boxes are plain zeros, so the count
    // has to be refused before any entry is read, and a resolution of a billion no longer fits the
    // heights, so it has to be refused first. The height of 1e39 is a valid double but lies past a
    // float's largest value, about 3.4e38.
    const Case cases[] = {
        {"bounds of 1e12",
         [](auto& j) {
             j["bounds"] = {-1e12, -1e12, 1e12, 1e12};
         },
         "field \"bounds\" must be [x0, z0, x1, z1], each a number from -10000 to 10000 (got "
         "[-1000000000000"},
        {"an empty bounds rect",
         [](auto& j) {
             // Both x values are 5 and all four numbers are in range, so only the x0 < x1 rule can
             // refuse this.
             j["bounds"] = {5, 0, 5, 10};
         },
         "field \"bounds\" must be [x0, z0, x1, z1] with x0 < x1 and z0 < z1"},
        {"a node far away",
         [](auto& j) {
             j["nodes"][3] = {1e9, 1e9};
         },
         "\"nodes\" entry 3: field \"value\" must be [x, z], each a number from -10000 to 10000"},
        {"a ground rect of 1e30",
         [](auto& j) {
             j["ground"][1]["rect"] = {-1e30, -1e30, 1e30, 1e30};
         },
         "\"ground\" entry 1: field \"rect\" must be [x0, z0, x1, z1]"},
        {"a node index past an int", [](auto& j) { j["roads"][7]["a"] = 231e9; },
         "\"roads\" entry 7: field \"a\" must be a whole number from 0 to"},
        {"a node index that is no whole number", [](auto& j) { j["roads"][7]["b"] = 2.5; },
         "\"roads\" entry 7: field \"b\" must be a whole number from 0 to"},
        {"a road to itself", [](auto& j) { j["roads"][0]["b"] = j["roads"][0]["a"]; },
         "\"roads\" entry 0: field \"b\" must be another node than \"a\""},
        {"a road as wide as a country", [](auto& j) { j["roads"][2]["width"] = 1e7; },
         "\"roads\" entry 2: field \"width\" must be a number from 0.1 to 2000"},
        {"a box size below zero",
         [](auto& j) {
             j["boxes"][5]["s"] = {1, -4, 1};
         },
         "\"boxes\" entry 5: field \"s\" must be [x, y, z] of sizes from 0 to 2000"},
        {"a lamp without its yaw", [](auto& j) { j["lamps"][0].erase("yaw"); },
         "\"lamps\" entry 0: field \"yaw\" is missing"},
        {"a water rect of text", [](auto& j) { j["water"][0] = "sea"; },
         "\"water\" entry 0: field \"value\" must be"},
        {"a terrain of a billion rows", [](auto& j) { j["terrain"]["resolution"] = 1000000000; },
         "\"terrain\": field \"resolution\" must be a whole number from 2 to 2049"},
        {"heights short of the resolution", [](auto& j) { j["terrain"]["heights"].erase(0); },
         "\"terrain\": field \"heights\" must be"},
        {"a height beyond a float", [](auto& j) { j["terrain"]["heights"][9] = 1e39; },
         "\"terrain\": field \"heights\" must be an array of numbers a float holds"},
        {"too many boxes", [](auto& j) { j["boxes"] = std::vector<int>(500001, 0); },
         "\"boxes\" holds 500001 entries, more than the 500000 a map may hold"},
        {"ground over a country",
         [](auto& j) {
             // Each rect keeps to the coordinate limit, so only the total can be refused: 20000 x
             // 20000 is 4e8, and two make 8e8, whose leading 8 the expected text keeps. The rects
             // coincide, so overlapping ground counts twice.
             for (int k : {0, 1}) j["ground"][k]["rect"] = {-10000, -10000, 10000, 10000};
         },
         "\"ground\" covers 8"},
        {"no roads list", [](auto& j) { j.erase("roads"); }, "field \"roads\" is missing"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one edit can't cause or hide the error of the next.
        nlohmann::json j = RealMap();
        c.edit(j);
        try {
            WorldMap::Parse(j.dump(), "content/Freeroam/Map.json");
            // Reached only when Parse accepted the hostile map. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << c.what << ": read";
        } catch (const ContentError& e) {
            const std::string said = e.what();
            // rfind with position 0 matches only at the start, so the message must open with the
            // name given to Parse.
            EXPECT_EQ(said.rfind("content/Freeroam/Map.json", 0), 0u) << c.what << ": " << said;
            EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": " << said;
        }
    }
}

}  // namespace
}  // namespace nl
