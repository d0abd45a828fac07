#pragma once
// What a traffic car looks like: one of the road cars' generated bodies in one of a few paints, on its
// wheels, with the lamps the road cars have: head lamps that light the road, tail lamps that brighten
// while it brakes, and indicators. Each body is built once and shared by every car that wears it (the
// paint is the material's), so a car costs two draws (body, lamps) and one more while it brakes or
// blinks. Nothing of the look touches the car's collider or body.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace nl {

struct Mesh;
class Material;
class SceneObject;
class Light;

// One road car's body as traffic wears it, in the car's frame (the ground at y = 0, the nose at +z).
struct TrafficBody {
    std::string carID;
    // Sub-mesh 0 the body in the paint (glass, trim and wheels toned dark by their vertices), sub-mesh
    // 1 the head and tail lamps at their night glow.
    std::shared_ptr<Mesh> body;
    std::shared_ptr<Mesh> brake;          // the tail lamps lit up, just proud of them
    std::shared_ptr<Mesh> indicators[2];  // amber lenses at the corners, left then right
    Vec3 headLamps;                       // between the head lamps, on the nose
    float length = 0;
};

// The body of road car carID for traffic, built on first use from the car's content.
const TrafficBody& TrafficBodyOf(const std::string& carID);

// The paints traffic is seen in; shared Standard materials, one per paint.
const std::vector<std::shared_ptr<Material>>& TrafficPaints();

// What a dressed traffic car switches as it drives.
struct TrafficLamps {
    SceneObject* brake = nullptr;
    SceneObject* indicators[2] = {nullptr, nullptr};  // left, right
    Light* headLight = nullptr;                       // its light on the road (off unless switched on)
};

// Which model and paint traffic car `index` wears: the same car the same look on every run, the
// neighbours in the fleet different ones.
struct TrafficLookChoice {
    int model = 0, paint = 0;
};
TrafficLookChoice TrafficLookFor(int index, int models, int paints);

// Puts body carID in the paint on traffic car `car` (its own renderer and lamp children).
TrafficLamps DressTrafficCar(SceneObject* car, const std::string& carID,
                             const std::shared_ptr<Material>& paint);

}  // namespace nl
