#pragma once
// Switching the map's areas off and on at their borders (interactive triggers name the operations),
// with the far plane and head-light range each leaves in force, and the countryside spawned on first
// entry.
#include <string>

namespace nl {

struct WorldState;
class Component;
class SceneObject;
class Transform;

class WorldAreas {
public:
    WorldAreas(WorldState& world, Component& host) : world_(world), host_(host) {}
    void EnableCity();
    void DisableCity();
    void EnablePort();
    void DisablePort();
    void EnableOffroad();
    void DisableOffroad();
    void EnableAirport();
    void DisableAirport();
    // Spawns "Misc/NavArrow" over the car pointing at lookTarget (a second call re-aims the same arrow).
    void InstantiateNavArrow(Transform* lookTarget, Transform* carPosition);
    SceneObject* navArrow = nullptr;
    // The area the car is in, by the map's rects ("City", "Port", "Offroad", "Airport" or "").
    std::string currentArea;
    // The traffic cars out on the roads, or all parked out of sight.
    void SetTrafficShown(bool shown);
    float farPlane = 0, headLightRange = 0;  // as last set (headless runs have no camera to read)

private:
    WorldState& world_;
    Component& host_;
    void SetFar(float far);
    void SetHeadLightRange(float range);
    static bool Active(SceneObject* o);
    static void Show(SceneObject* o, bool on);
};

}  // namespace nl
