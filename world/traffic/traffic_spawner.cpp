/*
 * Runs a fixed pool of traffic cars over the map's road graph. Awake collects the usable lanes,
 * sizes the pool and places the cars; FixedUpdate then moves them, and Place reuses a car
 * elsewhere instead of destroying it. A car is either kinematic, its pose written by Drive from
 * road, direction and distance, or crashed, when physics moves it and Roll only corrects its
 * velocity. Hit makes the first change, Place the change back. junctionHolder_ and the collision
 * relays store a car's index in the pool, so the pool must not be reordered.
 */
#include "world/traffic/traffic_spawner.h"

#include <algorithm>
#include <cmath>

#include "car/vehicle_controller.h"
#include "engine//physics/collider.h"
#include "engine/component_registry.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "world/hud/driving_hud.h"
#include "world/map/world_map.h"
#include "world/world_hub.h"

namespace nl {

namespace {

// Relays a traffic car's contacts to its spawner.
class TrafficCarBody : public Component {
public:
    TrafficSpawner* spawner = nullptr;
    // Position in the spawner's cars; it stays valid because that list is sized once, in Awake.
    int index = 0;
    void OnCollisionEnter(const Collision& c) override {
        if (spawner) spawner->Hit(index, c);
    }
};

constexpr float kBlinkPeriod = 0.7f;  // seconds of one on-and-off of an indicator
constexpr float kBrakeHold = 0.4f;    // seconds the brake lamps stay lit after the car stops slowing

// Straight distance between the road's two nodes, where a node's y is the world's z.
float LaneLength(const WorldMap& map, int road) {
    const Vec2 a = map.nodes[map.roads[road].a], b = map.nodes[map.roads[road].b];
    return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace

void TrafficSpawner::Configure(const ComponentData& d) {
    d.Read("carCount", carCount);
    d.Read("spawnRadius", spawnRadius);
    d.Read("despawnRadius", despawnRadius);
    d.Read("hiddenSpawnDistance", hiddenSpawnDistance);
    d.Read("area", area);
    d.Read("models", models);
    d.Read("litHeadLamps", litHeadLamps);
    // The limits also guard later casts: a negative litHeadLamps would become a huge size_t in
    // LightNearest and light every car in reach.
    carCount = std::clamp(carCount, 0, 200);
    litHeadLamps = std::clamp(litHeadLamps, 0, 16);
    // An ID must be a plain name such as 010, so an empty one or one with path characters is
    // refused.
    for (const std::string& id : models)
        if (id.empty() || id.find_first_of("/\\.") != std::string::npos)
            d.Fail("models", "road car IDs (\"010\")");
    if (models.empty()) d.Fail("models", "at least one road car ID");
}

// A linear congruential step whose unsigned overflow is intended. The top 24 bits fit a float
// exactly, so the result is at least 0 and strictly below 1. The seed is fixed, so the sequence of
// draws starts the same on each run.
float TrafficSpawner::Random01() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

// Walks s metres from the lane's start node, then shifts by the lane offset to the right of
// travel. Heading along +z, d is (0, 1) and the shift goes to +x; the other direction swaps the
// nodes and so lands on the opposite side. s is not clamped: a value beyond the ends extends the
// straight line.
void TrafficSpawner::LanePose(const WorldMap& map, int road, bool forward, float s, Vec3& position,
                              Quat& rotation) {
    const MapRoad& r = map.roads[road];
    Vec2 a = map.nodes[r.a], b = map.nodes[r.b];
    if (!forward) std::swap(a, b);
    // The floor keeps the division below finite when both nodes coincide.
    const float len = std::max(0.01f, std::hypot(b.x - a.x, b.y - a.y));
    const Vec2 d{(b.x - a.x) / len, (b.y - a.y) / len};
    const float offset = r.LaneOffset();
    const float x = a.x + d.x * s + d.y * offset, z = a.y + d.y * s - d.x * offset;
    position = {x, map.GroundHeight(x, z), z};
    rotation = Quat::Euler(0, std::atan2(d.x, d.y) / kDeg2Rad, 0);
}

// Writes the lamps into cars[index], so the pool must already have its full size when this is
// called.
SceneObject* TrafficSpawner::MakeCar(int index) {
    SceneObject* o = scene().CreateObject("TrafficCar" + std::to_string(index), carsParent);
    const auto& paints = TrafficPaints();
    const TrafficLookChoice look =
        TrafficLookFor(index, static_cast<int>(models.size()), static_cast<int>(paints.size()));
    cars[index].lamps = DressTrafficCar(o, models[look.model], paints[look.paint]);
    auto* col = o->AddComponent<BoxCollider>();
    // With these figures the box spans 0.3 to 1.6 m above the car's origin, leaving its underside
    // clear of the road.
    col->center = {0, 0.95f, 0};
    col->size = {1.8f, 1.3f, 4.3f};
    // The body slides freely: its tyres' grip is Roll's, not the box's rubbing on the road.
    static const std::shared_ptr<PhysicsMaterial> rolling = [] {
        PhysicsMaterial m;
        m.name = "TrafficBody";
        m.dynamicFriction = m.staticFriction = 0.05f;
        m.bounciness = 0;
        return std::make_shared<PhysicsMaterial>(m);
    }();
    col->material = rolling;
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = mass;
    // Starts on rails; only a hard enough hit by the player hands the car to the physics.
    rb->isKinematic = true;
    rb->drag = 0.05f;
    rb->angularDrag = 1.5f;
    auto* relay = o->AddComponent<TrafficCarBody>();
    relay->spawner = this;
    relay->index = index;
    return o;
}

void TrafficSpawner::Awake() {
    const WorldMap& map = WorldMap::Get();
    // Place keeps 10 m free at both ends of a lane, so a road of 20 m or less would have no room
    // for a car.
    for (int i = 0; i < static_cast<int>(map.roads.size()); ++i)
        if (map.roads[i].traffic && map.roads[i].area == area && LaneLength(map, i) > 20) lanes_.push_back(i);
    // One entry per map node: the index of the car holding it, or -1 while it is free.
    junctionHolder_.assign(map.nodes.size(), -1);
    carsParent = scene().CreateObject("TrafficCars");
    const Vec3 around =
        TheManager::carObject ? TheManager::carObject->transform.position() : map.spawnPosition;
    // Place draws from lanes_ and takes a remainder by its size, so with no lanes the pool stays
    // empty.
    if (lanes_.empty()) return;
    cars.resize(carCount);
    for (int i = 0; i < carCount; ++i) {
        cars[i].object = MakeCar(i);
        cars[i].body = cars[i].object->GetComponent<Rigidbody>();
        Place(cars[i], around, true);
    }
}

void TrafficSpawner::OnDestroy() {
    // The parent is an object of its own in the scene, not part of this component, so it has to be
    // destroyed explicitly.
    if (carsParent && !carsParent->destroyed()) scene().Destroy(carsParent);
    carsParent = nullptr;
}

// Hiding also pauses the traffic: FixedUpdate returns early while the parent is inactive, so
// positions, crash timers and the blink clock stand still.
void TrafficSpawner::SetCarsShown(bool shown) {
    if (carsParent && !carsParent->destroyed()) carsParent->SetActive(shown);
}

int TrafficSpawner::ActiveCount() const {
    if (!carsParent || !carsParent->activeInHierarchy()) return 0;
    return static_cast<int>(cars.size());
}

// Tries up to 40 random lane points and takes the first that passes the distance and clearance
// tests. If none does, the car is left untouched, and FixedUpdate tries again on a later step
// while its reason for moving the car still holds. With anywhere set, as at the start, points from
// 25 m away and behind the player are allowed.
void TrafficSpawner::Place(Car& car, const Vec3& around, bool anywhere) {
    const WorldMap& map = WorldMap::Get();
    // A lane point at a fair distance, ahead of the player where it can be, never right beside it.
    Vec3 forward = Vec3::Forward();
    if (TheManager::carObject) forward = TheManager::carObject->transform.rotation() * Vec3::Forward();
    for (int attempt = 0; attempt < 40; ++attempt) {
        // The remainder guards against the float product rounding up to the list's size.
        const int road = lanes_[static_cast<size_t>(Random01() * lanes_.size()) % lanes_.size()];
        const bool dir = Random01() < 0.5f;
        const float len = LaneLength(map, road);
        const float s = 10 + Random01() * std::max(0.0f, len - 20);
        Vec3 p;
        Quat q;
        LanePose(map, road, dir, s, p, q);
        const Vec3 to = p - around;
        const float d = std::hypot(to.x, to.z);
        const float minD = anywhere ? 25.0f : hiddenSpawnDistance;
        if (d < minD || d > spawnRadius) continue;
        // The last ten attempts accept points behind the player too, so a player facing away from
        // the lanes still gets traffic.
        if (!anywhere && attempt < 30 && to.x * forward.x + to.z * forward.z < 0) continue;  // prefer ahead
        bool clear = true;
        for (const Car& other : cars)
            if (&other != &car && other.object && Vec3::Distance(other.object->transform.position(), p) < 20)
                clear = false;
        if (!clear) continue;
        car.road = road, car.forward = dir, car.s = s;
        // Road speed is in km/h: 50 gives 13.9 m/s, and a cruise between about 10.4 and 13.2 m/s.
        car.cruise = map.roads[road].speed / 3.6f * (0.75f + 0.2f * Random01());
        car.speed = car.cruise * 0.6f;
        car.crashed = false;
        car.crashedFor = 0;
        // A car struck while holding a junction still holds it here. It must let go, or the others
        // would keep waiting for a car that has left; the index check avoids freeing a junction
        // that another car has since taken.
        if (car.heldJunction >= 0 &&
            junctionHolder_[car.heldJunction] == static_cast<int>(&car - cars.data()))
            junctionHolder_[car.heldJunction] = -1;
        car.heldJunction = -1;
        car.next = -1, car.signal = 0, car.signalFor = 0, car.brakeShown = 0;
        // Back on rails before the new pose is set, since Drive expects to place the body itself.
        if (car.body && !car.body->isKinematic) car.body->isKinematic = true;
        car.object->transform.SetPositionAndRotation(p, q);
        return;
    }
}

// Only the player's first hit of 2.5 m/s or more counts; later contacts return early until Place
// clears the crash, so each crash is counted and voiced once.
void TrafficSpawner::Hit(int index, const Collision& c) {
    if (index < 0 || index >= static_cast<int>(cars.size())) return;
    Car& car = cars[index];
    const bool byPlayer =
        TheManager::carObject && c.gameObject &&
        (c.gameObject == TheManager::carObject || c.gameObject->GetComponentInParent<VehicleController>());
    if (!byPlayer || car.crashed) return;
    if (c.relativeVelocity.Magnitude() < 2.5f) return;
    // A real body from now on: the player's hit pushes and spins it.
    car.crashed = true;
    car.crashedFor = 0;
    if (car.body) {
        const Vec3 heading = car.object->transform.rotation() * Vec3::Forward();
        const Vec3 mine = heading * car.speed;
        car.body->isKinematic = false;
        // A kinematic car's speed lives in car.speed, so the freed body is given it here and does
        // not start from rest.
        car.body->SetVelocity(mine);
        // The solver met a kinematic body, as if a wall: the two cars' momentum along the contact is
        // shared out as two masses share it, the player's side-slip kept.
        Rigidbody* player = c.rigidbody;
        Vec3 n;
        for (const ContactPoint& p : c.contacts) n += p.normal;
        if (player && !player->isKinematic && n.SqrMagnitude() > 1e-8f) {
            n = n.Normalized();                             // towards this car
            const Vec3 theirs = mine - c.relativeVelocity;  // the player's velocity as they met
            const float u1 = Vec3::Dot(mine, n), u2 = Vec3::Dot(theirs, n);
            // Share the momentum only if the player is closing in along the normal; otherwise the
            // cars are already parting.
            if (u2 > u1) {
                const float m1 = car.body->mass, m2 = player->mass, total = m1 + m2;
                // With equal masses, this car at 10 m/s, the player at 20 and a bounce of 0.25, v1
                // is 16.25 and v2 is 13.75: the sum stays 30 and they part at a quarter of the
                // closing speed.
                const float v1 = (m1 * u1 + m2 * u2 + m2 * hitBounce * (u2 - u1)) / total;
                const float v2 = (m1 * u1 + m2 * u2 - m1 * hitBounce * (u2 - u1)) / total;
                car.body->SetVelocity(mine + n * (v1 - u1));
                const Vec3 now = player->velocity();
                // Replaces only the part of the player's velocity along the normal.
                player->SetVelocity(now + n * (v2 - Vec3::Dot(now, n)));
                // Struck off its centre line, it turns about its middle.
                if (!c.contacts.empty()) {
                    const Vec3 arm = c.contacts[0].point - car.body->worldCenterOfMass();
                    // An arm of 2 m square to a change of 6 m/s gives 12 / 5.5, about 2.2 rad/s.
                    // The 1.5 keeps the spin bounded for a short arm, and only the yaw is used.
                    const Vec3 spin =
                        Vec3::Cross(arm, n * (v1 - u1)) / std::max(1.0f, arm.SqrMagnitude() + 1.5f);
                    car.body->SetAngularVelocity({0, spin.y, 0});
                }
            }
        }
    }
    ++crashes;
    if (DrivingHud* hud = WorldHub::drivingHud) hud->CrashedCar(c.relativeVelocity.Magnitude());
}

// One step of a car on rails: take the lowest speed that the obstacles allow, ease towards it,
// advance along the lane, change road at the node and write the pose. The order matters, because
// the checks ahead use the position from before the move.
void TrafficSpawner::Drive(Car& car, int index, float dt) {
    const WorldMap& map = WorldMap::Get();
    const float len = LaneLength(map, car.road);
    const MapRoad& r = map.roads[car.road];
    const int endNode = car.forward ? r.b : r.a;
    // The car ahead on the same lane.
    float target = car.cruise;
    for (const Car& other : cars) {
        if (&other == &car || other.crashed || other.road != car.road || other.forward != car.forward)
            continue;
        const float gap = other.s - car.s;
        // Behind a car doing 10 m/s at a gap of 20 m the limit is 9 + 3 = 12 m/s; at 14 m or less
        // it is 9, so the gap opens again.
        if (gap > 0 && gap < followGap * 3)
            target = std::min(target, other.speed * 0.9f + std::max(0.0f, gap - followGap) * 0.5f);
    }
    // Crashed cars and the player on the lane ahead also hold it up.
    Vec3 p;
    Quat q;
    LanePose(map, car.road, car.forward, car.s, p, q);
    const Vec3 heading = q * Vec3::Forward();
    // True for a point up to 28 m ahead and less than 3 m to either side of the car's line, with
    // the default followGap.
    auto blockedBy = [&](const Vec3& other) {
        const Vec3 to = other - p;
        const float ahead = to.x * heading.x + to.z * heading.z;
        const float side = std::fabs(to.x * heading.z - to.z * heading.x);
        return ahead > 0 && ahead < followGap * 2 && side < 3;
    };
    if (TheManager::carObject && blockedBy(TheManager::carObject->transform.position())) target = 0;
    for (const Car& other : cars)
        if (&other != &car && other.crashed && blockedBy(other.object->transform.position())) target = 0;
    // Give way at the junction ahead: one car holds it at a time.
    const float toEnd = len - car.s;
    if (toEnd < junctionRadius + 10 && map.RoadsAt(endNode).size() > 2) {
        // A reference, so claiming the junction writes straight into the shared table. Cars are
        // driven in index order, so of two arriving in the same step the lower index gets it.
        int& holder = junctionHolder_[endNode];
        if (holder == -1) holder = index;
        if (holder == index)
            car.heldJunction = endNode;
        else
            target = std::min(target, std::max(0.0f, (toEnd - junctionRadius) * 0.8f));
    }
    // Brakes harder than it pulls away; the clamp below stops it overshooting the target.
    const float accel = target > car.speed ? 2.5f : 6.0f;
    const float was = car.speed;
    car.speed = car.speed + mathf::Clamp(target - car.speed, -accel * dt, accel * dt);
    // Brake lamps while it slows or stands held up, a moment longer so they do not flicker.
    if (car.speed < was - 1e-4f || (car.speed < 0.5f && target < 0.5f))
        car.brakeShown = kBrakeHold;
    else
        car.brakeShown = std::max(0.0f, car.brakeShown - dt);
    car.s += car.speed * dt;
    // The road it takes next is chosen as it nears the node, so it can show where it turns.
    if (car.next < 0 && (len - car.s < signalDistance || car.s >= len)) {
        // Any road from the node but the one it came along (a dead end turns round).
        const auto& out = map.RoadsAt(endNode);
        std::vector<int> next;
        for (int k : out)
            if (k != car.road && map.roads[k].traffic) next.push_back(k);
        car.next =
            next.empty() ? car.road : next[static_cast<size_t>(Random01() * next.size()) % next.size()];
        car.signal = TurnTo(car, endNode, car.next);
        car.signalFor = 0;
    }
    if (car.signalFor > 0) {
        car.signalFor -= car.speed * dt;
        // The signal is kept if the next road is already chosen, since it then belongs to the
        // coming turn.
        if (car.signalFor <= 0 && car.next < 0) car.signal = 0;
    }
    if (car.s >= len) {
        const int nr = car.next;
        car.next = -1;
        car.signalFor = car.signal != 0 ? 12.0f : 0.0f;  // blinks on through the turn
        // Carries the overshoot over: 101.5 m on a 100 m lane continues at 1.5 m on the next.
        car.s -= len;
        car.forward = map.roads[nr].a == endNode;
        if (nr == car.road) car.forward = !car.forward, car.s = 0;
        car.road = nr;
        car.cruise = map.roads[nr].speed / 3.6f * (0.75f + 0.2f * Random01());
    }
    if (car.heldJunction >= 0) {
        const Vec2 jn = map.nodes[car.heldJunction];
        LanePose(map, car.road, car.forward, car.s, p, q);
        if (std::hypot(p.x - jn.x, p.z - jn.y) > junctionRadius + 2 && car.road != car.heldJunction &&
            (map.roads[car.road].a == car.heldJunction || map.roads[car.road].b == car.heldJunction)) {
            junctionHolder_[car.heldJunction] = -1;
            car.heldJunction = -1;
        }
    }
    // The earlier pose may date from before the move or the road change, so it is worked out
    // again.
    LanePose(map, car.road, car.forward, car.s, p, q);
    car.object->transform.SetPositionAndRotation(p, q);
}

// Stands in for the tyres of a struck car. Both corrections are capped at the speed they act
// against, so they bring it to rest without pushing it backwards, and the vertical speed is left
// to the physics.
void TrafficSpawner::Roll(Car& car, float dt) {
    Rigidbody* b = car.body;
    if (!b || b->isKinematic || !(dt > 0)) return;
    const Vec3 p = car.object->transform.position();
    if (p.y > WorldMap::Get().GroundHeight(p.x, p.z) + 0.6f) return;  // wheels off the road
    const Vec3 f = car.object->transform.rotation() * Vec3::Forward();
    Vec3 heading{f.x, 0, f.z};
    // Standing almost on its nose or tail, the car has no usable heading on the ground.
    if (heading.SqrMagnitude() < 1e-6f) return;
    heading = heading.Normalized();
    const Vec3 v = b->velocity();
    const float along = Vec3::Dot(v, heading);
    const Vec3 side = Vec3{v.x, 0, v.z} - heading * along;
    // Sideways the tyres grip up to their limit (beyond it the car slides and spins); along itself it
    // rolls and brakes gently to rest.
    const float sideSpeed = side.Magnitude();
    Vec3 dv;
    if (sideSpeed > 1e-4f) dv -= side / sideSpeed * std::min(sideSpeed, sideGrip * dt);
    dv -= heading * mathf::Clamp(along, -rollingBrake * dt, rollingBrake * dt);
    b->SetVelocity(v + dv);
}

// Compares the direction of arrival with that of the next road. Arriving along (0, 1) and leaving
// along (1, 0) gives right = 1 and ahead = 0, a right turn; bends under about 20 degrees show
// nothing.
int TrafficSpawner::TurnTo(const Car& car, int endNode, int road) const {
    const WorldMap& map = WorldMap::Get();
    const MapRoad& from = map.roads[car.road];
    const Vec2 start = map.nodes[car.forward ? from.a : from.b], node = map.nodes[endNode];
    const MapRoad& to = map.roads[road];
    const Vec2 away = map.nodes[to.a == endNode ? to.b : to.a];
    Vec2 h{node.x - start.x, node.y - start.y}, n{away.x - node.x, away.y - node.y};
    if (road == car.road) n = {-h.x, -h.y};  // turning round at a dead end
    const float hl = std::hypot(h.x, h.y), nl = std::hypot(n.x, n.y);
    if (hl < 1e-3f || nl < 1e-3f) return 0;
    // The lane's right is (h.y, -h.x) in the map's x, z; a turn round is shown as a left turn.
    const float right = (n.x * h.y - n.y * h.x) / (hl * nl), ahead = (n.x * h.x + n.y * h.y) / (hl * nl);
    // Tested first, because right is close to 0 when the car doubles back.
    if (ahead < -0.9f) return -1;
    if (right > 0.35f) return 1;
    if (right < -0.35f) return -1;
    return 0;
}

bool TrafficSpawner::BrakeLampsLit(int index) const {
    const Car& c = cars.at(index);
    // brakeShown runs down only in Drive, which a crashed car skips, so the crash test keeps an
    // old value from holding the lamps on.
    return !c.crashed && c.brakeShown > 0;
}

bool TrafficSpawner::IndicatorLit(int index, int side) const {
    const Car& c = cars.at(index);
    // Each car is 0.13 s out of step with its neighbour: at clock 1.0 car 0 is at 0.3 s of its
    // period and lit, car 1 at 0.43 s and dark.
    const bool blinkOn = std::fmod(clock_ + index * 0.13f, kBlinkPeriod) < kBlinkPeriod * 0.5f;
    // Struck, it shows both (hazard lights).
    const bool wanted = c.crashed || c.signal == (side == 0 ? -1 : 1);
    return wanted && blinkOn;
}

bool TrafficSpawner::HeadLightOn(int index) const {
    const Light* l = cars.at(index).lamps.headLight;
    return l && l->enabled();
}

// Takes the index from the car's address, so car must be an element of cars and not a copy.
void TrafficSpawner::ShowLamps(Car& car) {
    const int index = static_cast<int>(&car - cars.data());
    auto show = [](SceneObject* o, bool on) {
        if (o && o->activeSelf() != on) o->SetActive(on);
    };
    show(car.lamps.brake, BrakeLampsLit(index));
    for (int side = 0; side < 2; ++side) show(car.lamps.indicators[side], IndicatorLit(index, side));
}

void TrafficSpawner::LightNearest(const Vec3& player) {
    // Only the few cars nearest the player light the road: every lit surface takes at most a few
    // lamps, and those by the player are the ones that show.
    std::vector<std::pair<float, int>> near;
    for (int i = 0; i < static_cast<int>(cars.size()); ++i) {
        if (!cars[i].object || !cars[i].lamps.headLight) continue;
        const Vec3 p = cars[i].object->transform.position();
        const float d = std::hypot(p.x - player.x, p.z - player.z);
        if (d < headLampReach) near.push_back({d, i});
    }
    const size_t lit = std::min(near.size(), static_cast<size_t>(litHeadLamps));
    // Only the first lit entries need sorting; pairs compare by distance, then by index.
    std::partial_sort(near.begin(), near.begin() + lit, near.end());
    std::vector<bool> on(cars.size(), false);
    for (size_t k = 0; k < lit; ++k) on[near[k].second] = true;
    // Goes over the whole pool, so a car that dropped out of the nearest few is switched off.
    for (size_t i = 0; i < cars.size(); ++i)
        if (Light* l = cars[i].lamps.headLight; l && l->enabled() != on[i]) l->SetEnabled(on[i]);
}

void TrafficSpawner::FixedUpdate() {
    if (!carsParent || !carsParent->activeInHierarchy() || lanes_.empty()) return;
    const float dt = Time::fixedDeltaTime;
    const Vec3 player = TheManager::carObject ? TheManager::carObject->transform.position() : Vec3{};
    clock_ += dt;
    LightNearest(player);
    for (int i = 0; i < static_cast<int>(cars.size()); ++i) {
        Car& car = cars[i];
        if (!car.object || car.object->destroyed()) continue;
        const Vec3 p = car.object->transform.position();
        const float d = std::hypot(p.x - player.x, p.z - player.z);
        if (car.crashed) {
            car.crashedFor += dt;
            Roll(car, dt);
            // Back on a lane once it is out of the way: far off, or long enough after the crash.
            const bool lost = !std::isfinite(p.y) || p.y < -20;
            if (lost || (car.crashedFor > 8 && d > 60) || car.crashedFor > 40) Place(car, player, false);
            continue;
        }
        if (d > despawnRadius) {
            Place(car, player, false);
            continue;
        }
        Drive(car, i, dt);
    }
    // Runs after all cars have moved, so the lamps show this step's braking and signals.
    for (Car& car : cars)
        if (car.object && !car.object->destroyed()) ShowLamps(car);
}

}  // namespace nl
