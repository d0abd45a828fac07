#pragma once
// Builds the race track's surfaces from its route: the road ribbon, red and white kerbs on the
// corners, the start line, and the ground the cars drive on (one flat collider under it all).
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

struct Mesh;
class WaypointManager;

class RaceTrack : public Component {
public:
    float roadWidth = 14;
    float sampleStep = 4;  // metres between road cross-sections
    float kerbWidth = 1.2f;
    float kerbCurvature = 0.012f;  // 1/m above which a corner gets kerbs
    float kerbLength = 3;          // metres per red or white block
    float groundMargin = 150;      // ground beyond the route's bounds
    std::string roadMaterial = "Race/Materials/Road";
    std::string kerbRedMaterial = "Race/Materials/KerbRed";
    std::string kerbWhiteMaterial = "Race/Materials/KerbWhite";
    std::string lineMaterial = "Race/Materials/StartLine";
    std::string groundMaterial = "Race/Materials/Grass";
    std::string wallMaterial = "Race/Materials/Concrete";

    static constexpr float kMaxRouteLength = 100000;  // metres

    std::shared_ptr<Mesh> roadMesh, kerbMesh;
    int kerbBlocks = 0;

    // Builds the road, kerbs, line and ground below this object (once).
    void Build();
    void Awake() override { Build(); }
    void Configure(const ComponentData& d) override;

private:
    bool built_ = false;
    std::string where_ = "race track";  // file and object, for errors
};

// A ribbon along the route from the left offset to the right offset (metres, right positive), at
// height y, sampled every step metres between from and to (route distances); v runs along it.
std::shared_ptr<Mesh> RouteRibbon(WaypointManager& route, float from, float to, float step, float left,
                                  float right, float y);

}  // namespace nl
