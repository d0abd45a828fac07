#include "car/car_cabin.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "car/mesh_pieces.h"
#include "car/vehicle_controller.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace nl {

namespace {

// Tones of the pieces: the interior material is white, the vertices carry how dark each piece is.
constexpr Color kFloorTone{0.07f, 0.07f, 0.075f, 1};
constexpr Color kHeadlinerTone{0.26f, 0.26f, 0.26f, 1};
constexpr Color kSeatTone{0.27f, 0.27f, 0.28f, 1};
constexpr Color kBolsterTone{0.13f, 0.13f, 0.14f, 1};
constexpr Color kDashTone{0.09f, 0.09f, 0.095f, 1};
constexpr Color kWheelTone{0.04f, 0.04f, 0.04f, 1};
constexpr Color kPillarTone{0.16f, 0.16f, 0.17f, 1};
constexpr Color kMirrorTone{0.45f, 0.48f, 0.52f, 1};
// The instruments glow: dark faces, pale marks, orange needles.
constexpr Color kDialFace{0.03f, 0.05f, 0.08f, 1};
constexpr Color kDialMark{0.75f, 0.85f, 1, 1};
constexpr Color kDialNeedle{1, 0.45f, 0.1f, 1};
// The dials' scale: from 1.25 pi (bottom left) clockwise over 1.5 pi (to bottom right).
constexpr float kDialStart = 1.25f, kDialSweep = 1.5f;

constexpr float kGlassMargin = 0.03f;  // every piece stays this far inside the glass
constexpr float kBackLean = 0.2f;      // backrests lean back this much per metre of height
// Heights as shares of the cabin's height above the waist (the floor).
constexpr float kFrontBackTop = 0.6f, kFrontHeadTop = 0.8f;
constexpr float kRearBackTop = 0.52f, kRearHeadTop = 0.68f;
constexpr float kCushionDepth = 0.5f, kRearCushionDepth = 0.42f;
constexpr float kSeatHalfWidth = 0.24f, kHeadrestHalfWidth = 0.12f;

// A box about centre along three half axes.
void Oriented(Mesh& m, const Vec3& centre, const Vec3& a, const Vec3& b, const Vec3& c) {
    std::array<Vec3, 8> p;
    for (int k = 0; k < 8; ++k)
        p[k] = centre + a * (k & 1 ? 1.0f : -1.0f) + b * (k & 2 ? 1.0f : -1.0f) + c * (k & 4 ? 1.0f : -1.0f);
    AddSolid(m, p);
}

// A seat whose backrest stands at zFoot on the floor and leans back; its headrest rides on two posts.
struct Seat {
    float x, halfWidth, zFoot, cushionDepth, backTop, headTop;  // heights above the floor
    float headX[2];                                             // centres of the headrests (one or two)
    int heads;
    bool bolsters;
};

void AddSeat(Mesh& m, const Seat& s, float floor) {
    auto backAt = [&](float y) { return s.zFoot - kBackLean * (y - floor); };
    std::size_t first = m.vertices.size();
    AddBlock(m, {s.x - s.halfWidth, floor, s.zFoot + 0.04f},
             {s.x + s.halfWidth, floor + 0.06f, s.zFoot + s.cushionDepth});
    const float top = floor + s.backTop, inset = 0.02f;
    std::array<Vec3, 8> back;
    for (int k = 0; k < 8; ++k) {
        const bool high = k & 2;
        const float y = high ? top : floor;
        const float w = s.halfWidth - (high ? inset : 0);
        back[k] = {s.x + (k & 1 ? w : -w), y, backAt(y) + (k & 4 ? 0.1f : 0.0f)};
    }
    AddSolid(m, back);
    Tint(m, first, kSeatTone);
    if (s.bolsters) {
        // Side wings of the backrest, standing a little towards the cushion.
        first = m.vertices.size();
        for (float side : {-1.0f, 1.0f}) {
            std::array<Vec3, 8> wing;
            for (int k = 0; k < 8; ++k) {
                const bool high = k & 2;
                const float y = high ? top - 0.04f : floor + 0.04f;
                const float edge = s.halfWidth - (high ? inset : 0);
                const float x = s.x + side * (k & 1 ? edge : edge - 0.06f);
                wing[k] = {x, y, backAt(y) + (k & 4 ? 0.15f : 0.05f)};
            }
            AddSolid(m, wing);
        }
        Tint(m, first, kBolsterTone);
    }
    first = m.vertices.size();
    const float headLow = top + 0.045f, headTop = floor + s.headTop;
    for (int i = 0; i < s.heads; ++i) {
        const float hx = s.headX[i];
        const float z0 = backAt(headTop) + 0.01f;
        AddBlock(m, {hx - kHeadrestHalfWidth, headLow, z0}, {hx + kHeadrestHalfWidth, headTop, z0 + 0.08f});
        for (float px : {-0.06f, 0.06f})
            AddBlock(m, {hx + px - 0.008f, top - 0.01f, backAt(top) + 0.04f},
                     {hx + px + 0.008f, headLow + 0.01f, backAt(top) + 0.056f});
    }
    Tint(m, first, kSeatTone);
}

}  // namespace

std::array<float, 2> DialCentres(const CabinLayout& c) { return {c.driverX - 0.068f, c.driverX + 0.068f}; }

CabinLayout LayOutCabin(const CarBodyShape& s) {
    const Glasshouse g(s);
    const float h = s.cabinHeight, floor = g.waist;
    CabinLayout c;
    // Seat and headrest stay inside the side glass at their tops.
    c.driverX = -std::min({0.37f, g.HalfWidthAt(floor + kFrontBackTop * h) - kSeatHalfWidth - kGlassMargin,
                           g.HalfWidthAt(floor + kFrontHeadTop * h) - kHeadrestHalfWidth - kGlassMargin});
    // The driver's head (the inside camera) is 0.15 m ahead of the cabin's centre: the headrest just
    // behind it, and never through the rear glass.
    const float frontHead = floor + kFrontHeadTop * h;
    c.frontSeatZ = std::max(s.cabinOffset - 0.06f + kBackLean * kFrontHeadTop * h,
                            g.BackAt(frontHead) + kGlassMargin + kBackLean * kFrontHeadTop * h);
    // The dashboard reaches back from the windscreen, leaving the front seats their legroom.
    c.dashTop = floor + mathf::Clamp(0.18f * h, 0.07f, 0.12f);
    const float glassAtDash = g.FrontAt(c.dashTop) - kGlassMargin;
    c.dashZ =
        std::min(std::max(glassAtDash - 0.32f, c.frontSeatZ + kCushionDepth + 0.05f), glassAtDash - 0.12f);
    c.wheelRadius = std::min(0.16f, 0.42f * h);
    c.wheelAxis = Vec3{0, 0.42f, -1}.Normalized();
    c.wheelCentre = {c.driverX, c.dashTop - 0.01f, c.dashZ - 0.1f};
    // A bench a seat's pitch behind, moved forward where the rear glass comes down; none when that
    // leaves it no room behind the front seats.
    const float rearHead = floor + kRearHeadTop * h;
    c.rearSeatZ =
        std::max(c.frontSeatZ - 0.82f, g.BackAt(rearHead) + kGlassMargin + kBackLean * kRearHeadTop * h);
    c.rearBench = s.rearSeats && c.rearSeatZ + kRearCushionDepth <= c.frontSeatZ - 0.03f;
    return c;
}

std::shared_ptr<Mesh> BuildCarCabinMesh(const CarBodyShape& s) {
    const Glasshouse g(s);
    const CabinLayout c = LayOutCabin(s);
    const float h = s.cabinHeight, floor = g.waist;
    auto m = std::make_shared<Mesh>();
    m->name = "CarCabin";
    Mesh& mesh = *m;
    // The floor in place of the body's deck under the glass (the body leaves it out), and the headliner
    // under the roof, each seen from one side only. The floor reaches the glass's foot all round.
    std::size_t first = 0;
    const float fy = floor, hx = g.halfWidth;
    AddQuad(mesh, {-hx, fy, g.back}, {hx, fy, g.back}, {hx, fy, g.front}, {-hx, fy, g.front}, {0, fy - 1, 0});
    Tint(mesh, first, kFloorTone);
    first = mesh.vertices.size();
    const float ry = g.roof - 0.006f, rx = g.roofHalfWidth - 0.01f;
    AddQuad(mesh, {-rx, ry, g.roofBack + 0.01f}, {rx, ry, g.roofBack + 0.01f}, {rx, ry, g.roofFront - 0.01f},
            {-rx, ry, g.roofFront - 0.01f}, {0, ry + 1, 0});
    Tint(mesh, first, kHeadlinerTone);

    for (float side : {1.0f, -1.0f}) {
        const float x = c.driverX * side;
        AddSeat(mesh,
                Seat{x,
                     kSeatHalfWidth,
                     c.frontSeatZ,
                     kCushionDepth,
                     kFrontBackTop * h,
                     kFrontHeadTop * h,
                     {x, 0},
                     1,
                     true},
                floor);
    }
    if (c.rearBench) {
        const float top = floor + kRearBackTop * h;
        const float half = std::min(g.HalfWidthAt(floor), g.HalfWidthAt(top)) - kGlassMargin - 0.05f;
        AddSeat(mesh,
                Seat{0,
                     half,
                     c.rearSeatZ,
                     kRearCushionDepth,
                     kRearBackTop * h,
                     kRearHeadTop * h,
                     {c.driverX, -c.driverX},
                     2,
                     false},
                floor);
    }

    // Dashboard: its face towards the seats, its front along the windscreen.
    first = mesh.vertices.size();
    {
        std::array<Vec3, 8> dash;
        for (int k = 0; k < 8; ++k) {
            const bool high = k & 2;
            const float y = high ? c.dashTop : floor;
            const float w = g.HalfWidthAt(y) - kGlassMargin;
            const float z = k & 4 ? g.FrontAt(y) - kGlassMargin : c.dashZ + (high ? 0.03f : 0.0f);
            dash[k] = {k & 1 ? w : -w, y, z};
        }
        AddSolid(mesh, dash);
    }
    // The instrument hood before the driver, kept under the windscreen.
    const float hoodTop = c.dashTop + 0.045f;
    const float hoodFront = std::min(c.dashZ + 0.17f, g.FrontAt(hoodTop) - kGlassMargin);
    if (hoodFront > c.dashZ + 0.08f)
        AddBlock(mesh, {c.driverX - 0.16f, c.dashTop - 0.005f, c.dashZ + 0.03f},
                 {c.driverX + 0.16f, hoodTop, hoodFront});
    // Centre console between the seats, up into the dashboard.
    AddBlock(mesh, {-0.09f, floor, c.frontSeatZ + 0.05f}, {0.09f, floor + 0.09f, c.dashZ + 0.01f});
    AddBlock(mesh, {-0.11f, floor, c.dashZ - 0.07f}, {0.11f, c.dashTop - 0.02f, c.dashZ + 0.01f});
    Tint(mesh, first, kDashTone);

    // Steering wheel: a rim of square section, three spokes, hub and column into the dashboard.
    first = mesh.vertices.size();
    const Vec3 a = c.wheelAxis, u{1, 0, 0}, v = Vec3::Cross(u, a).Normalized();
    const Vec3 hub = c.wheelCentre;
    const float r = c.wheelRadius, t = 0.014f;
    auto dir = [&](float th) { return u * std::cos(th) + v * std::sin(th); };
    const int seg = 16;
    for (int i = 0; i < seg; ++i) {
        const float t0 = 2 * kPi * i / seg, t1 = 2 * kPi * (i + 1) / seg;
        auto at = [&](float th, float sr, float sa) { return hub + dir(th) * (r + sr * t) + a * (sa * t); };
        const Vec3 in = hub + dir((t0 + t1) * 0.5f) * r;
        AddQuad(mesh, at(t0, 1, -1), at(t0, 1, 1), at(t1, 1, 1), at(t1, 1, -1), in);
        AddQuad(mesh, at(t0, -1, -1), at(t0, -1, 1), at(t1, -1, 1), at(t1, -1, -1), in);
        AddQuad(mesh, at(t0, -1, 1), at(t0, 1, 1), at(t1, 1, 1), at(t1, -1, 1), in);
        AddQuad(mesh, at(t0, -1, -1), at(t0, 1, -1), at(t1, 1, -1), at(t1, -1, -1), in);
    }
    for (float th : {0.0f, kPi, -kPi * 0.5f}) {
        const Vec3 d = dir(th), across = dir(th + kPi * 0.5f);
        const float r0 = 0.03f, r1 = r - t;
        Oriented(mesh, hub + d * ((r0 + r1) * 0.5f), d * ((r1 - r0) * 0.5f), across * 0.016f, a * 0.008f);
    }
    Oriented(mesh, hub, u * 0.04f, v * 0.04f, a * 0.02f);
    Oriented(mesh, hub - a * 0.09f, u * 0.022f, v * 0.022f, a * 0.07f);
    Tint(mesh, first, kWheelTone);

    // The windscreen's frame as the driver sees it: the two pillars up its sides and the header across
    // its top, with the mirror hanging from it. Each keeps inside the glass.
    first = mesh.vertices.size();
    const float inset = kGlassMargin + 0.03f, pillar = 0.028f;
    for (float side : {-1.0f, 1.0f}) {
        // Up the glass's corner from the waist to the roof, its faces following the glass.
        std::array<Vec3, 8> p;
        for (int k = 0; k < 8; ++k) {
            const float y = k & 2 ? g.roof - inset : floor + 0.02f;
            const float outer = g.HalfWidthAt(y) - inset;
            const float x = (k & 1) == (side > 0 ? 1 : 0) ? outer : outer - 2 * pillar;
            p[k] = {side * x, y, g.FrontAt(y) - inset - (k & 4 ? 0 : 2 * pillar)};
        }
        AddSolid(mesh, p);
    }
    const float headerY = g.roof - inset, headerZ = g.FrontAt(headerY) - inset;
    AddBlock(mesh, {-g.HalfWidthAt(headerY) + inset, headerY - 0.04f, headerZ - 0.05f},
             {g.HalfWidthAt(headerY) - inset, headerY, headerZ});
    AddBlock(mesh, {-0.01f, headerY - 0.06f, headerZ - 0.04f}, {0.01f, headerY - 0.04f, headerZ - 0.02f});
    AddBlock(mesh, {-0.11f, headerY - 0.11f, headerZ - 0.05f}, {0.11f, headerY - 0.06f, headerZ - 0.03f});
    Tint(mesh, first, kPillarTone);
    first = mesh.vertices.size();
    AddQuad(mesh, {-0.1f, headerY - 0.105f, headerZ - 0.0505f}, {0.1f, headerY - 0.105f, headerZ - 0.0505f},
            {0.1f, headerY - 0.065f, headerZ - 0.0505f}, {-0.1f, headerY - 0.065f, headerZ - 0.0505f},
            {0, headerY - 0.085f, headerZ});
    Tint(mesh, first, kMirrorTone);
    return m;
}

std::shared_ptr<Mesh> BuildCarDashLightsMesh(const CarBodyShape& s) {
    const CabinLayout c = LayOutCabin(s);
    auto m = std::make_shared<Mesh>();
    m->name = "CarDashLights";
    Mesh& mesh = *m;
    // Two dials on the instrument hood's face, the speed on the left and the revs on the right, seen
    // between the wheel's rim and its hub. They face the driver (-z), a hair before the hood.
    const float z = c.dashZ + 0.028f, y = c.dashTop + 0.02f, r = 0.032f;
    const Vec3 behind{0, 0, 1};
    auto disc = [&](float cx, float cy, float radius, float zz, const Color& tone) {
        const std::size_t first = mesh.vertices.size();
        const int seg = 20;
        for (int i = 0; i < seg; ++i) {
            const float t0 = 2 * kPi * i / seg, t1 = 2 * kPi * (i + 1) / seg;
            const Vec3 o{cx, cy, zz};
            AddQuad(mesh, o, o + Vec3{std::cos(t1) * radius, std::sin(t1) * radius, 0},
                    o + Vec3{std::cos(t0) * radius, std::sin(t0) * radius, 0}, o, o + behind);
        }
        Tint(mesh, first, tone);
    };
    auto bar = [&](float cx, float cy, float angle, float from, float to, float halfWidth, float zz,
                   const Color& tone) {
        const std::size_t first = mesh.vertices.size();
        const Vec3 d{std::cos(angle), std::sin(angle), 0}, n{-d.y, d.x, 0};
        const Vec3 o{cx, cy, zz};
        AddQuad(mesh, o + d * from - n * halfWidth, o + d * from + n * halfWidth, o + d * to + n * halfWidth,
                o + d * to - n * halfWidth, o + behind);
        Tint(mesh, first, tone);
    };
    for (const float cx : DialCentres(c)) {
        disc(cx, y, r, z, kDialFace);
        // Marks round the lower three quarters, from bottom left to bottom right.
        for (int k = 0; k <= 8; ++k) {
            const float angle = kPi * (kDialStart - kDialSweep * k / 8);
            bar(cx, y, angle, r * 0.72f, r * 0.95f, 0.0016f, z - 0.0005f, kDialMark);
        }
    }
    return m;
}

namespace {
// A needle pointing up from its pivot, turned about the dial's axis by DashNeedles.
std::shared_ptr<Mesh> NeedleMesh(float length) {
    auto m = std::make_shared<Mesh>();
    m->name = "CarDashNeedle";
    AddQuad(*m, {-0.0022f, -0.004f, 0}, {0.0022f, -0.004f, 0}, {0.0022f, length, 0}, {-0.0022f, length, 0},
            {0, 0, 1});
    Tint(*m, 0, kDialNeedle);
    return m;
}
}  // namespace

void DashNeedles::LateUpdate() {
    if (!car) return;
    const float speedShare = mathf::Clamp01(std::fabs(car->speed) / std::max(car->maxspeed * 1.1f, 1.0f));
    const float revShare = mathf::Clamp01(car->engineRPM / std::max(car->maxEngineRPM * 1.1f, 1.0f));
    // From straight up to the scale's mark for the share: 0 at the bottom left, clockwise over three
    // quarters of a turn, as the marks are laid out.
    auto turn = [](float share) { return (kDialStart - kDialSweep * share) * 180 - 90; };
    if (speedNeedle) speedNeedle->SetLocalRotation(Quat::Euler(0, 0, turn(speedShare)));
    if (revNeedle) revNeedle->SetLocalRotation(Quat::Euler(0, 0, turn(revShare)));
}

namespace {
// The cabin's own pieces for the inside camera, made on first use under the car's cabin.
constexpr const char* kDashLightsName = "DashLights";
constexpr const char* kCabinLampName = "CabinLamp";
}  // namespace

void ShowCabinLights(SceneObject* car, bool on) {
    // The interior takes no lamps when seen through the glass (the garage's many cabins); from the
    // driver's seat it takes the cabin's own.
    if (auto interior = Material::Load("Misc/CarInterior"))
        interior->SetFloat("_MaxLocalLights", on ? 1.0f : 0.0f);
    CarBody* body = car ? car->GetComponentInChildren<CarBody>() : nullptr;
    SceneObject* cabin = body ? body->gameObject->FindChild("Shell") : nullptr;
    cabin = cabin ? cabin->FindChild("Cabin") : nullptr;
    if (!cabin) return;
    SceneObject* lights = cabin->FindChild(kDashLightsName);
    SceneObject* lamp = cabin->FindChild(kCabinLampName);
    if (on && !lights) {
        lights = cabin->scene().CreateObject(kDashLightsName, cabin);
        lights->layer = cabin->layer;
        auto* r = lights->AddComponent<MeshRenderer>();
        r->mesh = BuildCarDashLightsMesh(body->shape);
        r->materials = {Material::Load("Misc/CarDashLights")};
        r->castShadows = false;
        // The needles read the car's speed and revs live.
        const CabinLayout layout = LayOutCabin(body->shape);
        auto* needles = lights->AddComponent<DashNeedles>();
        needles->car = car->GetComponent<VehicleController>();
        const float cx[2] = {DialCentres(layout)[0], DialCentres(layout)[1]};
        for (int k = 0; k < 2; ++k) {
            SceneObject* n = cabin->scene().CreateObject(k == 0 ? "SpeedNeedle" : "RevNeedle", lights);
            n->layer = cabin->layer;
            n->transform.SetLocalPosition({cx[k], layout.dashTop + 0.02f, layout.dashZ + 0.027f});
            auto* nr = n->AddComponent<MeshRenderer>();
            nr->mesh = NeedleMesh(0.027f);
            nr->materials = {Material::Load("Misc/CarDashLights")};
            nr->castShadows = false;
            (k == 0 ? needles->speedNeedle : needles->revNeedle) = &n->transform;
        }
        const Glasshouse g(body->shape);
        lamp = cabin->scene().CreateObject(kCabinLampName, cabin);
        lamp->transform.SetLocalPosition({0, g.roof - 0.12f, (g.roofFront + g.roofBack) * 0.5f + 0.1f});
        auto* l = lamp->AddComponent<Light>();
        l->type = LightType::Point;
        l->color = {1, 0.86f, 0.7f, 1};
        l->intensity = 1.4f;
        l->range = 1.8f;
    }
    if (lights) lights->SetActive(on);
    if (lamp) lamp->SetActive(on);
}

}  // namespace nl
