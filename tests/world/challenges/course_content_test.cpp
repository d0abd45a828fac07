// The courses' generated looks keep to their rules: a gate takes the marker's colour on its curtain
// only, and every street-show prop is still the 1.5 m trigger of its tag with its look standing in it.
#include <gtest/gtest.h>

#include "app/modules.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "support/temp_profile.h"
#include "world/challenges/challenge_content.h"
#include "world/challenges/event_icons.h"

namespace nl::test {
namespace {

// Each test gets its own fixture, so the scene one test fills is unloaded before the next test
// loads it again.
class CourseContent : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllModules();
        // The builder adds nothing, so the scene holds only what a test instantiates.
        SceneManager::RegisterBuilder("CourseContentTest", [](Scene&) {});
        scene = &SceneManager::LoadSceneNow("CourseContentTest");
    }
    void TearDown() override { SceneManager::Unload(); }
    // As a member it is built before SetUp and destroyed after TearDown, so it outlasts the scene.
    TempProfile profile;
    Scene* scene = nullptr;
};

// Reads the first material slot without null checks, so the object must have a MeshRenderer with
// at least one material.
Color ColourOf(SceneObject* o) { return o->GetComponent<MeshRenderer>()->materials[0]->GetColor("_Color"); }

TEST_F(CourseContent, AGateColoursItsCurtainAndKeepsItsPostsAndBanner) {
    for (const char* path :
         {"Events/CheckpointCollider", "Events/CheckpointColliderParkour", "Events/DriftCheckpoint"}) {
        SCOPED_TRACE(path);
        SceneObject* gate = Resources::Instantiate(Resources::Load(path), nullptr, scene);
        // A second copy of the same prefab, never recoloured itself: if SetColour wrote to a
        // material both copies share, this one's curtain would change too.
        SceneObject* other = Resources::Instantiate(Resources::Load(path), nullptr, scene);
        auto* cr = gate->GetComponent<CheckpointRotator>();
        ASSERT_NE(cr, nullptr);
        SceneObject* curtain = gate->FindChild("Curtain");
        SceneObject* banner = gate->FindChild("Banner");
        ASSERT_TRUE(curtain && banner);
        // Read before SetColour, as the later checks compare against these values.
        const Color bannerBefore = ColourOf(banner), postBefore = ColourOf(gate->FindChild("PostL"));
        const Color last{1, 0, 0, 0.1f};
        cr->SetColour(last);
        EXPECT_EQ(ColourOf(curtain), last);
        EXPECT_EQ(ColourOf(banner), bannerBefore);
        EXPECT_EQ(ColourOf(gate->FindChild("PostL")), postBefore);
        EXPECT_NE(ColourOf(other->FindChild("Curtain")), last) << "another marker's curtain changed with it";
        scene->Destroy(gate);
        scene->Destroy(other);
    }
}

TEST_F(CourseContent, EveryStreetShowPropIsItsTagsTriggerWithItsLookInside) {
    // Counted across all courses, because the checks in the inner loop would pass unnoticed if no
    // child carried either tag.
    int props = 0;
    for (int level = 0; level < 10; ++level)
        for (int no = 0; no < 3; ++no) {
            const std::string path =
                challenge_content::CoursePath(level, "StreetShows", "StreetShow", std::to_string(no));
            SceneObject* course = Resources::Instantiate(Resources::Load(path), nullptr, scene);
            // Only direct children are looked at; a tagged object nested deeper is neither checked
            // nor counted.
            for (Transform* c : course->transform.children()) {
                SceneObject* o = c->gameObject;
                if (o->tag != "pointbox" && o->tag != "antibox") continue;
                ++props;
                auto* box = o->GetComponent<BoxCollider>();
                ASSERT_NE(box, nullptr) << path << " " << o->name;
                EXPECT_TRUE(box->isTrigger) << path << " " << o->name;
                EXPECT_EQ(box->size, Vec3(1.5f, 1.5f, 1.5f)) << path << " " << o->name;
                EXPECT_EQ(o->GetComponent<MeshRenderer>(), nullptr)
                    << path << " " << o->name << ": drawn as a box";
                SceneObject* look = o->FindChild("Look");
                ASSERT_NE(look, nullptr) << path << " " << o->name;
                const auto& mesh = *look->GetComponent<MeshRenderer>()->mesh;
                // A 1.5 m box centred on its origin reaches from -0.75 to 0.75, so the look's
                // lowest point must meet the box's underside within 1 cm, and its top may pass
                // 0.75 by the same 1 cm. These are the mesh's own bounds, without the Look's
                // transform.
                EXPECT_NEAR(mesh.boundsMin().y, -0.75f, 0.01f)
                    << path << " " << o->name << " does not stand on the ground";
                EXPECT_LE(mesh.boundsMax().y, 0.76f) << path << " " << o->name;
            }
            scene->Destroy(course);
        }
    // Ten levels of three shows make 30 courses, so this needs more than three props per course on
    // average.
    EXPECT_GT(props, 100);
}

}  // namespace
}  // namespace nl::test
