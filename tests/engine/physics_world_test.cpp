// Bodies, forces, teleports, triggers, contacts, ray casts and the terrain on real Bullet.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/resources.h"
#include "physics_fixture.h"

namespace nl::test {
namespace {

// Runs small scenes through the real frame loop and compares what comes out with figures worked
// out by hand. A test places objects with the fixture's Ground and Crate or builds its own,
// advances time with Steps at 0.02 s a frame, then reads velocities, positions, ray hits or
// overlaps. Listener components turn the callbacks they receive into lines of this shared journal,
// in the order they arrive, so one comparison checks who was told, how often and in what order.
// The journal outlives a test, and SetUp must empty it before the next one.
std::vector<std::string> journal;

// Writes what physics tells its object as "object:Event:other".
class Listener : public Component {
public:
    void OnTriggerEnter(Collider* other) override {
        journal.push_back(gameObject->name + ":Enter:" + other->gameObject->name);
    }
    void OnTriggerExit(Collider* other) override {
        journal.push_back(gameObject->name + ":Exit:" + other->gameObject->name);
    }
    void OnCollisionEnter(const Collision& c) override {
        journal.push_back(gameObject->name + ":Hit:" + c.gameObject->name);
        last = c;
    }
    // Keeps the latest collision, so a test can look at its contacts, impulse and speeds after the
    // steps have run.
    Collision last;
};

class PhysicsWorldTest : public PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        // The journal is compared whole, so a line left over from an earlier test would fail the
        // next one.
        journal.clear();
    }
};

TEST_F(PhysicsWorldTest, ABoxFallsRestsOnTheGroundAndReportsTheContactOnce) {
    Ground();
    auto* crate = Crate({0, 3, 0}, 2);
    auto* heard = crate->AddComponent<Listener>();
    // 150 steps are 3 s. The crate's underside starts 2.5 m up and lands after about 0.7 s, which
    // leaves more than 2 s to come to rest.
    Steps(150);
    EXPECT_NEAR(crate->transform.position().y, 0.5f, 0.03f) << "a unit box rests on its face";
    EXPECT_LT(crate->GetComponent<Rigidbody>()->velocity().Magnitude(), 0.05f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Crate:Hit:Ground"})) << "one enter, however long it rests";
    ASSERT_FALSE(heard->last.contacts.empty());
    EXPECT_GT(heard->last.impulse.y, 0) << "the ground pushes up";
    EXPECT_LT(heard->last.relativeVelocity.y, -5) << "it hit the ground falling at ~7 m/s";
    // The collision is told from the side of the object that hears it: for the crate, the normal
    // points up, away from the ground.
    EXPECT_NEAR(heard->last.contacts[0].normal.y, 1, 0.05f);
}

TEST_F(PhysicsWorldTest, ForceModesChangeVelocityAsTheirNamesSay) {
    struct Case {
        ForceMode mode;
        Vec3 push;
        float expected;  // x velocity after one step, mass 2
    };
    // Force is divided by the mass and spread over the step: 100 / 2 * 0.02 = 1. Acceleration
    // leaves out the mass: 10 * 0.02 = 0.2. Impulse leaves out the time: 4 / 2 = 2. VelocityChange
    // leaves out both and adds 3 as it stands.
    for (auto c : {Case{ForceMode::Force, {100, 0, 0}, 100 / 2.0f * 0.02f},
                   Case{ForceMode::Acceleration, {10, 0, 0}, 0.2f}, Case{ForceMode::Impulse, {4, 0, 0}, 2},
                   Case{ForceMode::VelocityChange, {3, 0, 0}, 3}}) {
        auto* crate = Crate({0, 10, 0}, 2);
        auto* rb = crate->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->AddForce(c.push, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        // The next case puts its crate in the same spot, so this one goes first and a frame runs
        // in between. Two overlapping boxes would push each other apart and spoil the x velocity.
        scene->Destroy(crate);
        Steps(1);
    }
}

TEST_F(PhysicsWorldTest, DragFreezingAndExplosionsShapeTheMotion) {
    auto* crate = Crate({0, 10, 0}, 1);
    auto* rb = crate->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->drag = 1;
    rb->constraints = FreezePositionY | FreezeRotation;
    // The 5 m/s upwards and the torque below work against the constraints on purpose; without them
    // the checks for frozen height and rotation would pass on a body that nothing had pushed.
    rb->SetVelocity({10, 5, 0});
    rb->AddTorque({0, 0, 50}, ForceMode::Impulse);
    Steps(50);  // one second: 10 * 0.98^50
    // Drag takes drag * step = 2% of the speed at each step, so 10 m/s becomes about 3.64. Smooth
    // decay, 10 / e = 3.68, would miss the 0.01 tolerance, so this holds the per-step formula in
    // place.
    EXPECT_NEAR(rb->velocity().x, 10 * std::pow(0.98f, 50), 0.01f);
    EXPECT_FLOAT_EQ(crate->transform.position().y, 10) << "frozen height";
    EXPECT_EQ(rb->angularVelocity(), Vec3{}) << "frozen rotation";

    // The blast has its centre at (0, 10, 0) and a radius of 40. This crate is 50 m away and gets
    // nothing; the other is 20 m away and gets 1 - 20 / 40 = half of the 1000, which on 1 kg is
    // 500 m/s. The distance runs to the crate's centre: its near face, at 19.5 m, would give 512.5
    // and fail.
    auto* far = Crate({50, 10, 0}, 1);
    auto* near = Crate({0, 10, 20}, 1);
    for (auto* o : {far, near}) o->GetComponent<Rigidbody>()->useGravity = false;
    far->GetComponent<Rigidbody>()->AddExplosionForce(1000, {0, 10, 0}, 40, 0, ForceMode::Impulse);
    near->GetComponent<Rigidbody>()->AddExplosionForce(1000, {0, 10, 0}, 40, 0, ForceMode::Impulse);
    Steps(1);
    EXPECT_EQ(far->GetComponent<Rigidbody>()->velocity(), Vec3{}) << "outside the radius";
    EXPECT_NEAR(near->GetComponent<Rigidbody>()->velocity().z, 1000 * 0.5f, 0.5f)
        << "half way out: half force";
}

TEST_F(PhysicsWorldTest, MovingTheTransformTeleportsTheBodyAndTimeScaleZeroStopsEverything) {
    Ground();
    auto* crate = Crate({0, 0.5f, 0});
    Steps(5);
    // The transform is changed behind the body's back. The next step must carry the new place into
    // the body, not write the body's old pose over it.
    crate->transform.SetPosition({30, 5, -4});
    Steps(1);
    EXPECT_NEAR(crate->transform.position().x, 30, 1e-4f);
    EXPECT_NEAR(crate->GetComponent<Rigidbody>()->position().z, -4, 1e-4f);
    EXPECT_LT(crate->transform.position().y, 5) << "and it falls from there";

    const int steps = world().stepCount();
    const Vec3 before = crate->transform.position();
    Time::timeScale = 0;
    // The frames still last 0.02 s of real time, but scaled by 0 they add no game time, so no step
    // falls due and the position stays exactly equal.
    for (int i = 0; i < 30; ++i) loop.Frame(0.02f);
    EXPECT_EQ(world().stepCount(), steps);
    EXPECT_EQ(crate->transform.position(), before);
}

// A long plank turned a quarter round from outside takes a torque about the world's x axis with the
// inertia of its new facing, the same as a plank made facing that way.
TEST_F(PhysicsWorldTest, ABodyTurnedFromOutsideSpinsWithTheInertiaOfItsNewFacing) {
    auto* turned = Crate({0, 10, 0}, 10, {4, 0.2f, 0.5f});
    auto* made = Crate({20, 10, 0}, 10, {4, 0.2f, 0.5f});
    made->transform.SetRotation(Quat::Euler(0, 90, 0));
    Steps(1);
    // No step runs between the turn and the torque, so the impulse meets a body whose facing has
    // changed since the last step. With the old facing it would act round the plank's length,
    // where the inertia is 10 / 12 * (0.2² + 0.5²) = 0.24 kg·m², and come to about 20.7 rad/s
    // instead of 5 / 13.4 = 0.37.
    turned->GetComponent<Rigidbody>()->MoveRotation(Quat::Euler(0, 90, 0));
    for (auto* o : {turned, made}) o->GetComponent<Rigidbody>()->AddTorque({5, 0, 0}, ForceMode::Impulse);
    Steps(1);
    const Vec3 a = turned->GetComponent<Rigidbody>()->angularVelocity();
    const Vec3 b = made->GetComponent<Rigidbody>()->angularVelocity();
    // This lower limit is needed because two planks that did not spin at all would also compare
    // equal.
    EXPECT_GT(b.x, 0.3f);  // 5 N·m·s over the plank's long-axis inertia of 13.4 kg·m²
    EXPECT_NEAR(a.x, b.x, 1e-4f) << "the turned plank spins as it would have facing its old way";
}

// Bounding boxes are refreshed only for awake bodies and for static ones when they move: queries must
// still find a moved static collider and a body moved after it fell asleep at their new places.
TEST_F(PhysicsWorldTest, QueriesFindStaticAndSleepingBodiesWhereTheyWereMoved) {
    Ground();
    SceneObject* post = scene->CreateObject("Post");
    post->AddComponent<BoxCollider>()->size = {0.5f, 2, 0.5f};
    post->transform.SetPosition({10, 1, 0});
    auto* crate = Crate({0, 0.5f, 0});
    Steps(300);  // long enough for the crate to fall asleep
    post->transform.SetPosition({-10, 1, 0});
    crate->transform.SetPosition({0, 0.5f, 20});
    Steps(1);
    // The probe has a radius of 0.3 and is used at heights of 0.5 and more, so it stays clear of
    // the ground's top at 0 and the counts below take in the placed objects alone.
    auto found = [](Vec3 at, bool triggers = true) {
        return Physics::OverlapSphere(at, 0.3f, Physics::kAllLayers, triggers);
    };
    EXPECT_TRUE(found({10, 1, 0}).empty());
    EXPECT_EQ(found({-10, 1, 0}).size(), 1u);
    EXPECT_TRUE(found({0, 0.5f, 0}).empty());
    RaycastHit hit;
    // The ray comes down over the crate's new place, where the crate's top at y = 1 lies above the
    // ground. With stale bounds it would go through to the ground and name the wrong object.
    ASSERT_TRUE(Physics::Raycast({0, 5, 20}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject, crate);

    SceneObject* zone = scene->CreateObject("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {4, 4, 4};
    zone->transform.SetPosition({5, 2, 5});
    Steps(1);
    EXPECT_EQ(found({5, 2, 5}).size(), 1u);
    EXPECT_TRUE(found({5, 2, 5}, false).empty()) << "a probe that passes over triggers";
}

TEST_F(PhysicsWorldTest, TriggersReportEntryAndExitOnceToBothSidesAndTheRigidbody) {
    auto* volume = scene->CreateObject("Volume");
    volume->transform.SetPosition({0, 0, 10});
    auto* box = volume->AddComponent<BoxCollider>();
    box->size = {4, 4, 4};
    box->isTrigger = true;
    volume->AddComponent<Listener>();

    // A car-like body: the rigidbody on the root, its collider on a child.
    auto* car = scene->CreateObject("Car");
    auto* rb = car->AddComponent<Rigidbody>();
    // With gravity the car would drop some 78 m in the 4 s of this test and leave the volume
    // through its floor.
    rb->useGravity = false;
    car->AddComponent<Listener>();
    auto* shell = scene->CreateObject("Shell", car);
    shell->AddComponent<BoxCollider>();
    shell->AddComponent<Listener>();

    // 200 steps at 10 m/s carry the car from z = 0 to z = 40, while the volume spans z = 8 to 12,
    // so both the entry and the exit happen within the run.
    rb->SetVelocity({0, 0, 10});
    Steps(200);  // through the volume and 18 m past it
    // The volume hears once, and is told of the child that carries the collider, not of the root.
    // On the car's side the collider's own object hears first and then the object with the
    // rigidbody.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Volume:Enter:Shell", "Shell:Enter:Volume", "Car:Enter:Volume",
                                        "Volume:Exit:Shell", "Shell:Exit:Volume", "Car:Exit:Volume"}));
    EXPECT_NEAR(rb->velocity().z, 10, 1e-3f) << "a trigger does not push";

    RaycastHit hit;
    // A range of 12 reaches the volume's near face at z = 8 but not the car, which is at z = 40 by
    // now, so the trigger is the one thing this ray could meet.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), hit, 12)) << "rays skip triggers by default";
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), hit, 12, Physics::kAllLayers, true));
}

TEST_F(PhysicsWorldTest, RaysHonourLayerMasksAndNameTheMaterialTheyHit) {
    // Walls are 1 m thick, so the face towards the ray is half a metre nearer than z: 4.5 and 9.5
    // in the cases below. No step runs before the casts, so queries must see colliders made since
    // the last one.
    auto wall = [&](const char* name, float z, int layer, const char* material) {
        auto* o = scene->CreateObject(name);
        o->layer = layer;
        o->transform.SetPosition({0, 0, z});
        auto* b = o->AddComponent<BoxCollider>();
        b->size = {2, 2, 1};
        b->material = PhysicsMaterials::Find(material);
    };
    wall("Near", 5, 3, "Kerb");
    wall("Far", 10, 0, "Sand");
    struct Case {
        unsigned mask;
        float range;
        const char* hit;  // nullptr: nothing
        float distance;
        const char* material;
    };
    // Clearing bit 3 hides the near wall and lets the ray go on to the far one. Layer 5 holds no
    // wall, and a range of 4 ends short of the face at 4.5.
    for (auto c :
         {Case{Physics::kAllLayers, 100, "Near", 4.5f, "Kerb"}, Case{~(1u << 3), 100, "Far", 9.5f, "Sand"},
          Case{1u << 5, 100, nullptr, 0, ""}, Case{Physics::kAllLayers, 4, nullptr, 0, ""}}) {
        RaycastHit hit;
        bool found = Physics::Raycast({0, 0, 0}, Vec3::Forward(), hit, c.range, c.mask);
        ASSERT_EQ(found, c.hit != nullptr) << c.mask;
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject->name, c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
        EXPECT_EQ(hit.collider->material->name, c.material);
    }
    auto all = Physics::RaycastAll({0, 0, 0}, Vec3::Forward(), 100);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject->name, "Near") << "nearest first";
}

TEST_F(PhysicsWorldTest, IgnoredLayerPairsPassThroughEachOther) {
    Physics::IgnoreLayerCollision(8, 9);
    auto* ground = Ground();
    ground->layer = 8;
    auto* ghost = Crate({0, 2, 0});
    ghost->layer = 9;
    // The control: this crate keeps its default layer, so its landing shows that the ignored pair
    // does not switch off the ground for others.
    auto* solid = Crate({5, 2, 0});
    Steps(60);
    // After 1.2 s of free fall the ghost is near y = -5, well under the slab's lower face at -1.
    EXPECT_LT(ghost->transform.position().y, -1) << "fell through";
    EXPECT_NEAR(solid->transform.position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsWorldTest, CompoundBodiesShareOneRigidbodyAndItsCentreOfMass) {
    auto* root = scene->CreateObject("Dumbbell");
    auto* rb = root->AddComponent<Rigidbody>();
    rb->useGravity = false;
    for (float x : {-2.0f, 2.0f}) {
        auto* end = scene->CreateObject("End", root);
        end->transform.SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>();
    }
    Steps(1);
    EXPECT_NEAR(rb->centerOfMass().x, 0, 1e-5f) << "between the two balls";
    rb->SetCenterOfMass({2, 0, 0});
    EXPECT_NEAR(rb->worldCenterOfMass().x, 2, 1e-5f);
    EXPECT_NEAR(root->transform.position().x, 0, 1e-5f) << "moving the centre leaves the object in place";
    RaycastHit hit;
    // Cast over the left ball after the centre of mass has moved. If the shapes had shifted by
    // those 2 m as well, the ray would miss. The ball's top is at 0.5, hence 4.5 from y = 5, and
    // the hit names the root's rigidbody although the collider is on a child.
    ASSERT_TRUE(Physics::Raycast({-2, 5, 0}, Vec3::Down(), hit));
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(PhysicsWorldTest, TerrainHeightAndLayerWeightsFollowTheSamples) {
    auto* t = scene->CreateObject("Terrain");
    t->transform.SetPosition({-50, 0, -50});
    auto* terrain = t->AddComponent<TerrainCollider>();
    terrain->resolution = 3;
    terrain->size = {100, 20, 100};
    terrain->heights = {0, 0, 0, 0, 0.5f, 0, 0, 0, 0};  // a 10 m hill in the middle
    terrain->layers = 2;
    terrain->layerWeights = {{1, 1, 1, 1, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 0, 0, 0, 0}};
    struct Case {
        Vec3 at;
        float height, sand;
    };
    // Samples lie 50 m apart, so (-20, -20) is 0.6 of the way across its cell on both axes. Height
    // follows the two flat triangles of the cell: 10 * (0.6 + 0.6 - 1) = 2, where a bilinear blend
    // would give 3.6. Layer weights are bilinear: 1 - 0.6 * 0.6 = 0.64. The last point is off the
    // terrain and reads height 0 and the first layer in full.
    for (auto c : {Case{{0, 0, 0}, 10, 0}, Case{{-20, 0, -20}, 2, 0.64f}, Case{{-50, 0, -50}, 0, 1},
                   Case{{500, 0, 0}, 0, 1}}) {
        EXPECT_NEAR(terrain->SampleHeight(c.at), c.height, 1e-3f) << c.at.x << "," << c.at.z;
        auto w = terrain->LayerWeightsAt(c.at);
        ASSERT_EQ(w.size(), 2u);
        EXPECT_NEAR(w[0], c.sand, 1e-4f);
        EXPECT_NEAR(w[0] + w[1], 1, 1e-5f);
        RaycastHit hit;
        // Off the terrain there is no surface for a ray to meet, so only points within its 100 m
        // square are cast at.
        if (std::fabs(c.at.x) <= 50 && std::fabs(c.at.z) <= 50) {
            ASSERT_TRUE(Physics::Raycast(c.at + Vec3{0, 50, 0}, Vec3::Down(), hit));
            EXPECT_NEAR(hit.point.y, c.height, 0.02f) << "the collision surface matches SampleHeight";
            EXPECT_EQ(hit.collider, terrain);
        }
    }
}

TEST_F(PhysicsWorldTest, ContentConfiguresCollidersAndRejectsUnknownMaterials) {
    auto* o = scene->CreateObject("FromContent");
    auto* box = o->AddComponent<BoxCollider>();
    nlohmann::json good = {{"size", {2, 3, 4}}, {"isTrigger", true}, {"material", "Ice"}};
    box->Configure(ComponentData(good, "content/Test.json: FromContent", o));
    EXPECT_EQ(box->size, (Vec3{2, 3, 4}));
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->material->name, "Ice");
    nlohmann::json bad = {{"material", "Lava"}};
    // Caught by hand because the text matters too: it must name both the field and the content
    // file, so that whoever edits the content can find the entry.
    try {
        box->Configure(ComponentData(bad, "content/Test.json: FromContent", o));
        FAIL() << "an unknown material must be an error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("material"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("content/Test.json"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace nl::test
