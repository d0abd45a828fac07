// The six cars' cabins and lamps as their content builds them: the cabin fits inside each car's own
// glass, stays a small single draw that casts no shadow, seats the driver where the inside camera is;
// the lamps stand proud of the body's ends, where the lamp flares are.
#include "car/car_cabin.h"

#include <gtest/gtest.h>

#include <cmath>

#include "car/car_fixture.h"
#include "car/car_meshes.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/scene_object.h"

namespace nl::test {
namespace {

struct CarCase {
    const char* id;
    bool rearBench;
};
constexpr CarCase kCars[] = {{"010", true}, {"020", true}, {"030", true},
                             {"040", true}, {"050", true}, {"060", false}};

class CarCabin : public CarTest {
protected:
    SceneObject* Spawn(const std::string& id) {
        return Resources::Instantiate(Resources::Load("CarPlexas/" + id + "_Car"),
                                      scene->CreateObject("Pad"));
    }
};

TEST_F(CarCabin, EachCarsCabinFitsInsideItsOwnGlassAndBodyAsOneShadowlessDraw) {
    for (const CarCase& c : kCars) {
        SCOPED_TRACE(c.id);
        SceneObject* car = Spawn(c.id);
        const CarBodyShape& s = car->FindChild("Body")->GetComponent<CarBody>()->shape;
        SceneObject* cabin = car->FindChild("Body/Shell/Cabin");
        ASSERT_TRUE(cabin);
        auto* r = cabin->GetComponent<MeshRenderer>();
        ASSERT_TRUE(r && r->mesh);
        EXPECT_FALSE(r->castShadows);
        ASSERT_EQ(r->materials.size(), 1u);
        EXPECT_EQ(r->materials[0], Material::Load("Misc/CarInterior"));
        EXPECT_LE(r->mesh->subMeshes.size(), 1u);
        EXPECT_LE(r->mesh->indices.size() / 3, 1500u);
        EXPECT_EQ(r->mesh->colors.size(), r->mesh->vertices.size());

        // Above the waist inside the glass (kept off the roof); below it, hidden inside the body.
        const Glasshouse g(s);
        const float hw = s.width * 0.5f;
        int outside = 0;
        Vec3 first;
        for (const Vec3& v : r->mesh->vertices) {
            bool in;
            if (v.y >= g.waist) {
                in = v.y <= g.roof - 0.005f && std::fabs(v.x) <= g.HalfWidthAt(v.y) && v.z >= g.BackAt(v.y) &&
                     v.z <= g.FrontAt(v.y);
            } else {
                in = v.y > s.groundClearance && std::fabs(v.x) < hw && v.z > g.back && v.z < g.front;
            }
            if (!in && outside++ == 0) first = v;
        }
        EXPECT_EQ(outside, 0) << "vertices outside the glass or body, first at " << first.x << ", " << first.y
                              << ", " << first.z;

        // The driver's seat and wheel are where the inside camera sits.
        const CabinLayout layout = LayOutCabin(s);
        const Vec3 eye = car->transform.Find("Cameras/Inside")->localPosition();
        EXPECT_NEAR(layout.wheelCentre.x, eye.x, 0.06f);
        EXPECT_NEAR(layout.driverX, eye.x, 0.06f);
        EXPECT_GT(layout.wheelCentre.z, eye.z) << "the wheel is ahead of the driver";
        EXPECT_EQ(layout.rearBench, c.rearBench);

        // From the driver's seat: the instruments glow inside the glass before the driver, and the
        // cabin lamp lights the interior; outside that view both are off and the interior takes no lamp.
        ShowCabinLights(car, true);
        SceneObject* dials = cabin->FindChild("DashLights");
        SceneObject* lamp = cabin->FindChild("CabinLamp");
        ASSERT_TRUE(dials && lamp);
        auto* glow = dials->GetComponent<MeshRenderer>();
        ASSERT_TRUE(glow && glow->mesh && !glow->mesh->vertices.empty());
        EXPECT_EQ(glow->materials[0]->shader, "Emissive");
        for (const Vec3& v : glow->mesh->vertices) {
            EXPECT_TRUE(v.y > g.waist && v.y < g.roof && std::fabs(v.x) < g.HalfWidthAt(v.y) &&
                        v.z < g.FrontAt(v.y))
                << v.x << ", " << v.y << ", " << v.z;
            EXPECT_GT(v.z, eye.z + 0.3f);
        }
        const Vec3 at = lamp->transform.localPosition();
        EXPECT_TRUE(at.y > g.waist && at.y < g.roof && at.z > g.BackAt(at.y) && at.z < g.FrontAt(at.y));
        EXPECT_EQ(Material::Load("Misc/CarInterior")->GetFloat("_MaxLocalLights"), 1);
        ShowCabinLights(car, false);
        EXPECT_FALSE(dials->activeSelf());
        EXPECT_FALSE(lamp->activeSelf());
        EXPECT_EQ(Material::Load("Misc/CarInterior")->GetFloat("_MaxLocalLights"), 0);
        scene->Destroy(car);
    }
}

TEST_F(CarCabin, LampsStandProudOfTheEndsInsideTheirFaceAndHoldTheFlares) {
    for (const CarCase& c : kCars) {
        SCOPED_TRACE(c.id);
        SceneObject* car = Spawn(c.id);
        const CarBodyShape& s = car->FindChild("Body")->GetComponent<CarBody>()->shape;
        const float hl = s.length * 0.5f, hw = s.width * 0.5f;
        struct End {
            LampLens lens;
            const char* flare;
            float top, out;
        };
        for (const End& e :
             {End{TailLampLens(s), "Lights/Brake/R", s.groundClearance + s.tailHeight * 0.85f, -1},
              End{HeadLampLens(s), "Lights/Head/R", s.groundClearance + s.noseHeight * 0.8f, 1}}) {
            SCOPED_TRACE(e.flare);
            const LampLens& l = e.lens;
            // On the flat of the end face with its bezel: the face's corners are cut by the chamfer.
            EXPECT_GT(l.x0, 0);
            EXPECT_LE(l.x1 + kLampBezel, hw - 2 * s.chamfer);
            EXPECT_GE(l.y0 - kLampBezel, s.groundClearance);
            EXPECT_LE(l.y1 + kLampBezel, e.top);
            EXPECT_GT(l.y1 - l.y0, 0.05f);
            EXPECT_GT(l.z * e.out, hl) << "the lens is inside the body";
            const Vec3 flare = car->transform.Find(e.flare)->localPosition();
            EXPECT_TRUE(flare.x > l.x0 && flare.x < l.x1 && flare.y > l.y0 && flare.y < l.y1)
                << "the flare at " << flare.x << ", " << flare.y << " is off the lens";
        }
        // The body's lamp sub-meshes reach past its ends, so they are seen.
        auto* shell = car->FindChild("Body/Shell")->GetComponent<MeshRenderer>();
        for (auto [part, out] : {std::pair{kTailLights, -1.0f}, std::pair{kHeadLamps, 1.0f}}) {
            const Mesh::SubMesh& sm = shell->mesh->subMeshes[part];
            float reach = -100;
            for (unsigned i = sm.first; i < sm.first + sm.count; ++i)
                reach = std::max(reach, shell->mesh->vertices[shell->mesh->indices[i]].z * out);
            EXPECT_GT(reach, hl + 0.005f) << "lamp part " << part;
        }
        scene->Destroy(car);
    }
}

}  // namespace
}  // namespace nl::test
