#pragma once
// A map the garage offers: on each template of "MapObjects/" (the object's name is the map ID).
#include <string>
#include <vector>

#include "engine/component.h"

namespace nl {

class MapKeeper : public Component {
public:
    std::string mapTitle;
    std::string textId;  // the title shown, in the current language (empty: mapTitle as it is)
    int mapPrice = 0;    // cash
    std::string mapSceneName;
    void Configure(const ComponentData& d)
        override;  // {"mapTitle": "...", "textId": "...", "mapPrice": 0, "mapSceneName": "Freeroam"}
};

// One map as the carousel shows it, read from its template.
struct MapRecord {
    std::string mapID, mapTitle, titleTextId, mapSceneName;
    int mapPrice = 0;
    bool unlocked = false;
};

// The map that is always unlocked: the free-roam world.
inline constexpr const char* kFreeRoamMapID = "010";

// Every map of "MapObjects/" in folder order; a template without a MapKeeper, or with a price below 0,
// is logged and left out.
std::vector<MapRecord> LoadMapRecords();
// Unlocked: the map "010", or its key "Map" + ID reads 1.
bool IsMapUnlocked(const std::string& mapID);

}  // namespace nl
