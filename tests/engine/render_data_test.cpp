// The renderer's CPU-side data: generated meshes, materials and textures from content, cameras'
// projections, particles and skid marks. Everything here runs without a GPU.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/render/render_registration.h"
#include "engine/render/skid_marks.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "support/temp_content.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

// Every triangle must face the way its vertex normals point, or back-face culling eats the mesh.
void ExpectOutwardFaces(const Mesh& m, const std::string& what) {
    // A fatal assertion here leaves only this helper, so a calling test carries on after a
    // failure. The size checks come first because the loop reads normals with indices meant for
    // vertices.
    ASSERT_EQ(m.normals.size(), m.vertices.size()) << what;
    ASSERT_EQ(m.uvs.size(), m.vertices.size()) << what;
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    ASSERT_FALSE(m.indices.empty()) << what;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                   &c = m.vertices[m.indices[i + 2]];
        // The index order sets the sign. For (0,0,0), (0,0,1), (1,0,0) the product is (0,0,1) x
        // (1,0,0) = (0,1,0), so that triangle faces up.
        Vec3 face = Vec3::Cross(b - a, c - a);
        // A triangle with two corners in one place has a zero cross product and no facing; without
        // the skip its dot product of 0 would fail the check below.
        if (face.SqrMagnitude() < 1e-12f) continue;  // the sphere's poles
        // The sum is left unnormalised since only the sign of the dot product counts. Summing
        // three corners also suits smooth shading, where no single normal equals the face's own.
        Vec3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
        ASSERT_GT(Vec3::Dot(face, n), 0) << what << ": triangle " << i / 3 << " winds inwards";
    }
    for (auto& n : m.normals) ASSERT_NEAR(n.Magnitude(), 1, 1e-4f) << what;
}

TEST(RenderMesh, GeneratorsWindOutwardsAndSpanTheirSize) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vec3 min, max;
    };
    // Box, plane and quad take full sizes, so the bounds are half of them: 2 x 1 x 4 gives ±1,
    // ±0.5, ±2. The sphere takes a radius. The cylinder takes a radius and a width and lies along
    // x like a wheel on its axle, hence ±0.1 in x and ±0.3 in y and z.
    const Case cases[] = {
        {"box", Mesh::Box({2, 1, 4}), {-1, -0.5f, -2}, {1, 0.5f, 2}},
        {"sphere", Mesh::Sphere(0.5f, 12), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"wheel", Mesh::Cylinder(0.3f, 0.2f, 16), {-0.1f, -0.3f, -0.3f}, {0.1f, 0.3f, 0.3f}},
        {"plane", Mesh::Plane(10, 6, 4), {-5, 0, -3}, {5, 0, 3}},
        {"quad", Mesh::Quad(2, 1), {-1, -0.5f, 0}, {1, 0.5f, 0}},
    };
    for (const auto& c : cases) {
        ExpectOutwardFaces(*c.mesh, c.name);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(c.mesh->boundsMin()[k], c.min[k], 1e-3f) << c.name << " axis " << k;
            EXPECT_NEAR(c.mesh->boundsMax()[k], c.max[k], 1e-3f) << c.name << " axis " << k;
        }
    }
    // The plane is seen from above and the quad from in front (-z).
    EXPECT_GT(Mesh::Plane(1, 1)->normals[0].y, 0.99f);
    EXPECT_LT(Mesh::Quad(1, 1)->normals[0].z, -0.99f);
}

TEST(RenderMesh, AppendPlacesPartsAsSubMeshesAndKeepsMirroredPartsOutward) {
    Mesh car;
    car.Append(*Mesh::Box({2, 0.5f, 4}), {0, 0.5f, 0});
    // A scale of -1 in x mirrors the part, which reverses the turn of its triangles. Append has to
    // reverse the index order as well, or the winding and the normals of the wheel would disagree.
    // The last argument asks for a sub-mesh of its own.
    car.Append(*Mesh::Cylinder(0.3f, 0.2f), {-1, 0.3f, 1.2f}, Quat{}, {-1, 1, 1}, true);
    ASSERT_EQ(car.subMeshes.size(), 2u);
    EXPECT_EQ(car.subMeshes[0].first, 0u);
    // A box has 6 faces of 2 triangles, so 6 * 2 * 3 = 36 indices. The wheel's range must start
    // right there and run to the end, leaving no index undrawn or drawn twice.
    EXPECT_EQ(car.subMeshes[0].count, 36u);
    EXPECT_EQ(car.subMeshes[1].first, 36u);
    EXPECT_EQ(car.subMeshes[1].count, car.indices.size() - 36);
    // The wheel's centre at -1 less half its width, 0.1, reaches past the box's side at -1, so the
    // bounds must have grown with the second part.
    EXPECT_NEAR(car.boundsMin().x, -1.1f, 1e-4f);
    ExpectOutwardFaces(car, "car with a mirrored wheel");
    // The version has to rise when mesh data is recomputed in place. The test asks for a larger
    // number, not for a step of exactly one.
    const unsigned before = car.version;
    car.RecalculateNormals();
    EXPECT_GT(car.version, before);
}

TEST(RenderMesh, ContentDescriptionsBuildOrNameTheirFault) {
    using nlohmann::json;
    // The second argument is a label for error messages; no such file is created here.
    auto box = Mesh::FromJson(json::parse(R"({"generator": "box", "size": [1, 2, 3]})"), "t.json");
    EXPECT_NEAR(box->boundsMax().y, 1, 1e-5f);
    auto tri = Mesh::FromJson(
        json::parse(R"({"generator": "mesh", "vertices": [[0,0,0],[0,0,1],[1,0,0]], "indices": [0,1,2]})"),
        "t.json");
    ExpectOutwardFaces(*tri, "triangle");
    EXPECT_GT(tri->normals[0].y, 0.99f) << "normals are computed when absent";
    // A part is either a mesh description itself or an object that wraps one under "mesh" and adds
    // its placement. The box has no "subMesh" flag, yet two ranges result: the first part opens
    // one and the flagged cylinder opens the next.
    auto compound = Mesh::FromJson(json::parse(R"({"generator": "compound", "parts": [
        {"generator": "box", "size": [2, 1, 4]},
        {"mesh": {"generator": "cylinder", "radius": 0.3, "width": 0.2}, "position": [1, 0, 1], "subMesh": true}]})"),
                                   "t.json");
    EXPECT_EQ(compound->subMeshes.size(), 2u);

    struct Bad {
        const char* text;
        const char* message;
    };
    // Each message is a fragment that must occur in the error text. Valid indices run from 0 to
    // the vertex count less one, so index 1 is out of range for a single vertex. The last case is
    // a bare string, taken as the name of a mesh that does not exist.
    for (auto b :
         {Bad{R"({"generator": "torus"})", "unknown mesh generator \"torus\""},
          Bad{R"({"generator": "box", "size": "big"})", "\"size\" must be [x, y, z]"},
          Bad{R"({"generator": "mesh", "vertices": [[0,0,0]], "indices": [0, 0, 1]})", "index 1"},
          Bad{R"({"generator": "mesh", "vertices": [[0,0,0],[1,0,0]], "indices": [0, 1]})", "threes"},
          Bad{R"({"generator": "mesh", "vertices": [[0,0]], "indices": []})", "3-number"},
          Bad{R"("NoSuchMesh")", "NoSuchMesh"}}) {
        // Only ContentError is caught, so a fault raised as another exception type escapes and
        // fails the test. ADD_FAILURE does not stop the loop, and the remaining cases still run.
        try {
            Mesh::FromJson(json::parse(b.text), "Cars/X.json");
            ADD_FAILURE() << b.text << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("Cars/X.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
    }
}

// Gives each test a fresh temporary content folder and a scene to put objects in, so files written
// by one test are not left for the next.
class RenderContent : public ::testing::Test {
protected:
    void SetUp() override {
        // Component types must be registered before a template can name them. This runs before
        // each test of the fixture, so registering has to bear repetition within one process.
        RegisterRenderComponents();
        content = std::make_unique<test::TempContent>(
            "render", std::initializer_list<const char*>{"Materials", "Vinyls"}, "RenderDataTest");
        dir = content->dir();
        // Borrowed from content: the pointer is dead once TearDown resets it.
        scene = &content->scene();
    }
    void TearDown() override { content.reset(); }
    void Write(const std::string& rel, const std::string& text) { content->Write(rel, text); }
    std::unique_ptr<test::TempContent> content;
    fs::path dir;
    Scene* scene = nullptr;
};

TEST_F(RenderContent, MaterialsLoadOnceAndAreSharedWithTheirTextures) {
    // A 2x2 image: bottom row red, top row blue, written bottom up and read back the same way.
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    ASSERT_TRUE(WritePng((dir / "Vinyls/Stripe.png").string(), 2, 2, px));
    Write("Materials/Paint.json", R"({"shader": "Standard", "floats": {"_Metallic": 0.8, "_Glossiness": 0.9},
        "colors": {"_Color": [1, 0, 0]}, "textures": {"_MainTex": "Vinyls/Stripe"}})");
    auto a = Material::Load("Materials/Paint");
    auto b = Material::Load("Materials/Paint");
    EXPECT_EQ(a, b) << "one material per path, so a change shows on every object";
    a->SetColor(Color{0, 1, 0, 1});
    EXPECT_EQ(b->color(), (Color{0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(a->GetFloat("_Metallic"), 0.8f);
    EXPECT_FLOAT_EQ(a->GetFloat("_Alpha"), 1) << "an unset alpha shows the material";
    auto tex = a->GetTexture("_MainTex");
    ASSERT_TRUE(tex);
    // Comparing shared pointers checks identity: the material holds the very texture that a direct
    // load by the same path returns.
    EXPECT_EQ(tex, Texture::Load("Vinyls/Stripe"));
    EXPECT_EQ(tex->width, 2);
    // Loading finds the size but leaves the pixels unread. EnsurePixels then fills 2 * 2 pixels of
    // 4 bytes, 16 in all.
    EXPECT_TRUE(tex->pixels.empty()) << "read when first needed";
    ASSERT_TRUE(tex->EnsurePixels());
    ASSERT_EQ(tex->pixels.size(), 16u);
    EXPECT_EQ(tex->pixels, px) << "rows stay bottom up through a save and a load";
    // Unlike a second Load, a clone has values of its own, so one object can be changed without
    // touching those that share the original.
    auto copy = a->Clone();
    copy->SetFloat("_Metallic", 0);
    EXPECT_FLOAT_EQ(a->GetFloat("_Metallic"), 0.8f);
}

// The window frees a content picture's pixels once the GPU holds them; whatever needs them later (a
// second renderer, a height map) reads the file again, and a picture changed in code is never freed.
TEST(PictureFiles, AWriteOrCloseThatFailsIsReportedNotPassedAsWritten) {
    const std::vector<std::uint8_t> px(2 * 2 * 4, 128);
    // The three paths fail at different points: /dev/full can be opened but has no room for data,
    // /proc/version does not take writes, and the last has no folder to be created in. With a
    // picture this small, a buffered write may report a full device only on flush or close.
    for (const char* file : {"/dev/full", "/proc/version", "/nonexistent-folder/shot.png"})
        EXPECT_FALSE(WritePng(file, 2, 2, px)) << file;
}

TEST_F(RenderContent, PicturesFromContentFreeTheirPixelsOnlyWhenTheFileCanGiveThemBack) {
    // Four different pixels, so swapped rows or columns would show in the comparison.
    const std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    const fs::path file = dir / "Vinyls/Four.png";
    ASSERT_TRUE(WritePng(file.string(), 2, 2, px));
    auto tex = Texture::Load("Vinyls/Four");
    ASSERT_TRUE(tex->EnsurePixels());
    tex->ReleasePixels();
    EXPECT_TRUE(tex->pixels.empty());
    ASSERT_TRUE(tex->EnsurePixels());
    EXPECT_EQ(tex->pixels, px) << "read back as first read";

    auto made = Texture::Solid(2, 2, 1, 2, 3);
    made->ReleasePixels();
    EXPECT_EQ(made->pixels.size(), 16u) << "a picture made in code has no file to come back from";
    // Code that edits pixels must raise the version too, since that is how ReleasePixels learns of
    // the edit. Once the version is put back below, the picture can be freed again, although its
    // first byte still differs from the file.
    tex->pixels[0] = 0;
    ++tex->version;
    tex->ReleasePixels();
    EXPECT_EQ(tex->pixels.size(), 16u) << "changed since it was read: the file no longer holds it";
    --tex->version;

    // Capturing starts here so that the count below covers just the two failing pictures.
    LogCapture log;
    tex->ReleasePixels();
    // 4 x 1 holds the same 16 bytes as 2 x 2, so comparing byte counts would miss the swap; width
    // and height have to be compared.
    ASSERT_TRUE(WritePng(file.string(), 4, 1, std::vector<std::uint8_t>(16, 7)));
    EXPECT_FALSE(tex->EnsurePixels()) << "another picture now";
    EXPECT_FALSE(tex->EnsurePixels()) << "and still, without a second word: draws ask every frame";
    EXPECT_TRUE(tex->pixels.empty());
    ASSERT_TRUE(WritePng((dir / "Vinyls/Gone.png").string(), 2, 2, px));
    // The file must still exist for Load, which reads the size, and is removed before the pixels
    // have ever been read.
    auto gone = Texture::Load("Vinyls/Gone");
    gone->ReleasePixels();
    fs::remove(dir / "Vinyls/Gone.png");
    EXPECT_FALSE(gone->EnsurePixels());
    // Three failed calls but two lines: one for Four.png, whose second failure stays silent, and
    // one for Gone.png.
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.Contains("Four.png: now 4 x 1, read as 2 x 2 before")) << log.lines.front();
    EXPECT_TRUE(log.Contains("Gone.png: not a readable image")) << log.lines.back();
}

TEST_F(RenderContent, BrokenMaterialsNameTheFileAndTheFault) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"BadFloat", R"({"floats": {"_Metallic": "shiny"}})", "float \"_Metallic\" must be a number"},
        {"BadColor", R"({"colors": {"_Color": [1]}})", "colour \"_Color\""},
        {"BadShader", R"({"shader": "Toon"})", "unknown shader \"Toon\""},
        {"NoTexture", R"({"textures": {"_MainTex": "Vinyls/None"}})", "\"Vinyls/None\", which is missing"},
        {"NotJson", R"({"floats": )", "not valid JSON"},
    };
    // Each case is written under its own name, which the error must then contain, so a message
    // left over from another case cannot pass.
    for (const auto& c : cases) {
        Write(std::string("Materials/") + c.name + ".json", c.text);
        try {
            Material::Load(std::string("Materials/") + c.name);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string(c.name) + ".json"), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The two loaders differ on a missing file: TryLoad returns null for callers that can do
    // without the material, while Load throws.
    EXPECT_EQ(Material::TryLoad("Materials/Missing"), nullptr);
    EXPECT_THROW(Material::Load("Materials/Missing"), ContentError);
    // This file exists but cannot be decoded, and the fault must surface at Load, not later when
    // pixels are first needed.
    Write("Vinyls/Broken.png", "not a png");
    EXPECT_THROW(Texture::Load("Vinyls/Broken"), ContentError);
}

TEST_F(RenderContent, TemplatesConfigureRenderComponents) {
    Write("Materials/Lamp.json", R"({"shader": "Emissive", "colors": {"_Color": [1, 0.9, 0.6]}})");
    Write("Lamp2.json", R"({"name": "Lamp", "tag": "MainCamera", "components": [
        {"type": "MeshRenderer", "mesh": {"generator": "sphere", "radius": 0.2}, "materials": ["Materials/Lamp"]},
        {"type": "Light", "lightType": "Spot", "range": 40, "spotAngle": 50, "color": [1, 1, 0.8]},
        {"type": "Camera", "fieldOfView": 70, "cullingMask": [0, 3], "renderToTexture": true},
        {"type": "Projector", "orthographicSize": 2.5, "material": "Materials/Lamp"},
        {"type": "ParticleSystem", "emissionRate": 20, "maxParticles": 5, "seed": 7}]})");
    // The template is found by its file name, Lamp2, which need not match the object name "Lamp"
    // inside it.
    SceneObject* o = Resources::Instantiate(Resources::Load("Lamp2"));
    auto* mr = o->GetComponent<MeshRenderer>();
    ASSERT_TRUE(mr && mr->mesh);
    EXPECT_EQ(mr->material(), Material::Load("Materials/Lamp"));
    EXPECT_EQ(o->GetComponent<Light>()->range, 40);
    EXPECT_EQ(o->GetComponent<Light>()->type, LightType::Spot);
    auto* cam = o->GetComponent<Camera>();
    // The JSON lists layer numbers and the component stores bits: [0, 3] becomes 1 + 8 = 9.
    EXPECT_EQ(cam->cullingMask, (1u << 0) | (1u << 3));
    EXPECT_TRUE(cam->renderToTexture);
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(o->GetComponent<Projector>()->material, mr->material());
    EXPECT_TRUE(o->GetComponent<ParticleSystem>()->isPlaying()) << "plays on awake";

    Write("BadLamp.json", R"({"name": "BadLamp", "components": [{"type": "Light", "range": "far"}]})");
    // Load and Instantiate share the try block, so the test does not depend on which of them finds
    // the fault. The message must name both the template and the field.
    try {
        Resources::Instantiate(Resources::Load("BadLamp"));
        ADD_FAILURE() << "a text range was accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("BadLamp"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("range"), std::string::npos) << e.what();
    }
}

TEST_F(RenderContent, CameraProjectsPointsToPixelsAndPixelsBackToRays) {
    // The projection takes its aspect ratio from these globals, and the expected pixels below,
    // such as the centre at (640, 360), follow from them.
    Screen::width = 1280;
    Screen::height = 720;
    SceneObject* o = scene->CreateObject("Cam");
    auto* cam = o->AddComponent<Camera>();
    o->transform.SetPosition({1, 2, -5});
    // Turning about two axes and moving off the origin keeps a wrong sign or order in the view
    // transform from cancelling out.
    o->transform.SetRotation(Quat::Euler(10, 30, 0));
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        const Vec3 centre = cam->WorldToScreenPoint(o->transform.position() + o->transform.forward() * 10);
        EXPECT_NEAR(centre.x, 640, 0.01f);
        EXPECT_NEAR(centre.y, 360, 0.01f);
        // The z of a screen point is the distance in front of the camera in world units, not a
        // normalised depth.
        EXPECT_NEAR(centre.z, 10, 1e-3f);
        for (Vec2 px : {Vec2{0, 0}, Vec2{1280, 720}, Vec2{100, 600}}) {
            Vec3 origin, dir;
            cam->ScreenPointToRay(px, origin, dir);
            // Any distance along the ray should land on the same pixel; 25 is arbitrary. In
            // perspective the rays fan out from the camera, while in orthographic view they run
            // parallel from different origins, so both returned values matter.
            Vec3 back = cam->WorldToScreenPoint(origin + dir * 25);
            EXPECT_NEAR(back.x, px.x, 0.05f) << (ortho ? "ortho" : "perspective");
            EXPECT_NEAR(back.y, px.y, 0.05f) << (ortho ? "ortho" : "perspective");
        }
    }
    // The right edge of a 60 degree view at distance 1 is tan(30) * aspect to the side.
    cam->orthographic = false;
    o->transform.SetPosition({});
    o->transform.SetRotation(Quat{});
    // tan(30) is about 0.577 and the aspect 1.778, giving about 1.026. The 60 degrees are vertical
    // and come from the camera's default, which this test does not set.
    const float edge = std::tan(30 * kDeg2Rad) * 1280.0f / 720.0f;
    EXPECT_NEAR(cam->WorldToScreenPoint({edge, 0, 1}).x, 1280, 0.05f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, std::tan(30 * kDeg2Rad), 1}).y, 720, 0.05f);
}

TEST_F(RenderContent, ParticlesRepeatExactlyAgeOutAndStayUnderTheirCap) {
    // Each run uses a new object with the same settings and an untouched seed, so equal results
    // show that no random state carries over between systems.
    auto run = [&](int frames) {
        SceneObject* o = scene->CreateObject("Exhaust");
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->emissionRate = 30;
        ps->startLifetime = 0.5f;
        // At 30 a second and 0.5 s of life, 15 particles would be alive at once, so a cap of 12
        // really takes effect.
        ps->maxParticles = 12;
        ps->Play();
        Time::deltaTime = 1 / 60.0f;
        std::vector<size_t> counts;
        for (int i = 0; i < frames; ++i) {
            ps->Update();
            counts.push_back(ps->particles().size());
        }
        return std::pair{ps->particles(), counts};
    };
    auto [a, countsA] = run(120);
    auto [b, countsB] = run(120);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position) << "same seed, same puffs";
    for (size_t c : countsA) EXPECT_LE(c, 12u);
    // Index 20 is the count after 21 updates, or 0.35 s. That makes 10.5 particles due, of which
    // 10 are whole; none has aged out yet and the cap is not reached.
    EXPECT_EQ(countsA[20], 10u) << "30 a second for 1/3 s";
    for (auto& p : a) {
        EXPECT_LT(p.age, 0.5f);
        EXPECT_LE(p.color.a, 0.5f);
    }
    // Stopped: the last puffs age out and nothing new comes.
    SceneObject* o = scene->CreateObject("Stopped");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->Emit(3);
    ps->Stop();
    // One step of 1.1 s has to outlast the default lifetime, as startLifetime is not set here.
    Time::deltaTime = 1.1f;
    ps->Update();
    EXPECT_TRUE(ps->particles().empty());
}

TEST_F(RenderContent, SkidMarksJoinStripsAndRecycleTheOldestMarks) {
    SceneObject* o = scene->CreateObject("Skids");
    auto* skids = o->AddComponent<SkidMarks>();
    skids->maxMarks = 4;
    // A last index of -1 means there is no earlier mark to join, so this one starts a strip. The
    // returned index is passed to the next call to continue it.
    int last = skids->AddSkidMark({0, 0, 0}, Vec3::Up(), 1, -1);
    EXPECT_EQ(last, 0);
    // A point 1 cm on adds nothing and returns the old index, so the caller can keep passing the
    // result back without losing the strip.
    EXPECT_EQ(skids->AddSkidMark({0, 0, 0.01f}, Vec3::Up(), 1, last), last) << "too close: no new mark";
    last = skids->AddSkidMark({0, 0, 1}, Vec3::Up(), 2, last);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(skids->marks()[1].lastIndex, 0);
    EXPECT_FLOAT_EQ(skids->marks()[1].intensity, 1) << "intensity is clamped";
    // Edges lie across the travel direction, a mark's width apart.
    EXPECT_NEAR(Vec3::Distance(skids->marks()[1].posL, skids->marks()[1].posR), skids->markWidth, 1e-5f);
    // Travel is along z and up is y, so the edges are spread along x and both keep the mark's own
    // z.
    EXPECT_NEAR(skids->marks()[1].posL.z, 1, 1e-5f);
    // Slots 2 and 3 take z = 2 and 3, then z = 4 wraps round to slot 0, since maxMarks is 4.
    for (int z = 2; z <= 4; ++z) last = skids->AddSkidMark({0, 0, float(z)}, Vec3::Up(), 1, last);
    EXPECT_EQ(last, 0) << "the fifth mark takes the oldest slot";
    EXPECT_EQ(skids->marks().size(), 4u);
    // Slot 0 now holds the mark at z = 4. Had slot 1 kept its link to 0, a stray strip would run
    // from z = 4 back to z = 1.
    EXPECT_EQ(skids->marks()[1].lastIndex, -1) << "the mark that joined the overwritten one starts a strip";
}

}  // namespace
}  // namespace nl
