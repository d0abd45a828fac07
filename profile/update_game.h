#pragma once
// Repair of saves from the older, profile-prefixed layout: copies the per-car values that were
// stored without the profile name back under the prefixed keys. A maintenance operation
// ("nightline profile repair-career"); the game never calls it.
namespace nl {

class UpdateGame {
public:
    UpdateGame() = delete;
    // For every profile in "PlayerNames" and every car in its "MyCarsID" list. A car without an
    // entry in "MyCarsNo" (the list is shorter) has no car key and is skipped.
    static void UpdateCareerCurrentCarBug();
};

}  // namespace nl
