/*
 * Turns map templates into plain records for the garage. Loading parses each template's JSON
 * through a temporary keeper, then copies its fields out beside the unlock state. That state is
 * read from the prefs at load time, so a record is a snapshot and an unlock made later shows only
 * after another load.
 */
#include "garage/map_keeper.h"

#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "profile/prefs.h"

namespace nl {

void MapKeeper::Configure(const ComponentData& d) {
    d.Require("mapTitle", mapTitle);
    d.Read("textId", textId);
    d.Require("mapPrice", mapPrice);
    d.Require("mapSceneName", mapSceneName);
}

bool IsMapUnlocked(const std::string& mapID) {
    // For ID "020" the key is "Map020"; the free-roam ID returns before any key is read.
    return mapID == kFreeRoamMapID || Prefs::GetInt("Map" + mapID) == 1;
}

std::vector<MapRecord> LoadMapRecords() {
    std::vector<MapRecord> out;
    for (const Template* tpl : Resources::LoadAll("MapObjects/")) {
        const std::string file = "content/" + tpl->path + ".json";
        const nlohmann::json* keeper = nullptr;
        // With several matching components the last one wins, as the loop doesn't stop at a match.
        if (auto it = tpl->data.find("components"); it != tpl->data.end() && it->is_array())
            for (const auto& c : *it)
                if (c.is_object() && c.value("type", "") == "MapKeeper") keeper = &c;
        if (!keeper) {
            LogError(file + ": no MapKeeper record; the map is left out");
            continue;
        }
        MapRecord r;
        // Without a name, "MapObjects/020" gives "020"; a path with no slash is kept whole, since
        // npos + 1 wraps to 0.
        r.mapID = tpl->data.value("name", tpl->path.substr(tpl->path.rfind('/') + 1));
        MapKeeper k;
        try {
            k.Configure(ComponentData(*keeper, file, nullptr));
        } catch (const std::exception& e) {
            LogError(std::string(e.what()) + "; the map is left out");
            continue;
        }
        if (k.mapPrice < 0) {
            LogError(file + ": mapPrice " + std::to_string(k.mapPrice) + " is below 0; the map is left out");
            continue;
        }
        r.mapTitle = k.mapTitle;
        r.titleTextId = k.textId;
        r.mapPrice = k.mapPrice;
        r.mapSceneName = k.mapSceneName;
        r.unlocked = IsMapUnlocked(r.mapID);
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace nl
