#include "car/car_meshes.h"

#include <array>
#include <cmath>

#include "engine/component_registry.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/scene_object.h"

namespace nl {

namespace {

// Flat-shaded quad a, b, c, d (in order around its edge), facing away from inside.
void Quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& inside) {
    Vec3 n = Vec3::Cross(b - a, c - a).Normalized();
    Vec3 centre = (a + b + c + d) * 0.25f;
    if (Vec3::Dot(n, centre - inside) < 0) {
        std::swap(b, d);
        n = -n;
    }
    unsigned base = static_cast<unsigned>(m.vertices.size());
    for (const Vec3& v : {a, b, c, d}) {
        m.vertices.push_back(v);
        m.normals.push_back(n);
    }
    m.uvs.insert(m.uvs.end(), {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Box between lo and hi.
void Block(Mesh& m, Vec3 lo, Vec3 hi) {
    Vec3 c = (lo + hi) * 0.5f;
    auto P = [&](int x, int y, int z) { return Vec3{x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z}; };
    Quad(m, P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0), c);
    Quad(m, P(0, 0, 1), P(1, 0, 1), P(1, 1, 1), P(0, 1, 1), c);
    Quad(m, P(0, 0, 0), P(0, 1, 0), P(0, 1, 1), P(0, 0, 1), c);
    Quad(m, P(1, 0, 0), P(1, 1, 0), P(1, 1, 1), P(1, 0, 1), c);
    Quad(m, P(0, 1, 0), P(1, 1, 0), P(1, 1, 1), P(0, 1, 1), c);
    Quad(m, P(0, 0, 0), P(1, 0, 0), P(1, 0, 1), P(0, 0, 1), c);
}

// Ring of points around the x axis.
Vec3 OnRing(float x, float r, float a) { return {x, std::sin(a) * r, std::cos(a) * r}; }

std::shared_ptr<Mesh> Join(std::array<Mesh, kCarBodyPartCount>& parts, const char* name) {
    auto out = std::make_shared<Mesh>();
    out->name = name;
    for (auto& p : parts) {
        Mesh::SubMesh sm{static_cast<unsigned>(out->indices.size()), static_cast<unsigned>(p.indices.size())};
        unsigned base = static_cast<unsigned>(out->vertices.size());
        out->vertices.insert(out->vertices.end(), p.vertices.begin(), p.vertices.end());
        out->normals.insert(out->normals.end(), p.normals.begin(), p.normals.end());
        out->uvs.insert(out->uvs.end(), p.uvs.begin(), p.uvs.end());
        for (unsigned i : p.indices) out->indices.push_back(base + i);
        out->subMeshes.push_back(sm);
    }
    return out;
}

}  // namespace

std::shared_ptr<Mesh> BuildCarBodyMesh(const CarBodyShape& s) {
    std::array<Mesh, kCarBodyPartCount> part;
    const float hl = s.length * 0.5f, hw = s.width * 0.5f, y0 = s.groundClearance;
    const float waist = y0 + s.bodyHeight;
    const Vec3 inside{0, y0 + s.bodyHeight * 0.5f, 0};
    const float c = s.chamfer;
    // Stations from tail to nose: z, top height; the deck ahead of the cabin is the hood.
    const float cabinFront = s.cabinOffset + s.cabinLength * 0.5f;
    const float cabinBack = s.cabinOffset - s.cabinLength * 0.5f;
    struct Station {
        float z, top, halfWidth;
    };
    const std::array<Station, 6> st{{{-hl, y0 + s.tailHeight * 0.85f, hw - c},
                                     {-hl + 0.25f, y0 + s.tailHeight, hw},
                                     {cabinBack, waist, hw},
                                     {cabinFront, waist, hw},
                                     {hl - 0.35f, y0 + s.noseHeight + 0.04f, hw},
                                     {hl, y0 + s.noseHeight * 0.8f, hw - c}}};
    // Section outline: chamfered rectangle, bottom at the sill.
    auto ring = [&](const Station& t) {
        float w = t.halfWidth;
        return std::array<Vec3, 8>{Vec3{-w, y0 + c, t.z},    Vec3{-w, t.top - c, t.z},
                                   Vec3{-w + c, t.top, t.z}, Vec3{w - c, t.top, t.z},
                                   Vec3{w, t.top - c, t.z},  Vec3{w, y0 + c, t.z},
                                   Vec3{w - c, y0, t.z},     Vec3{-w + c, y0, t.z}};
    };
    for (std::size_t i = 0; i + 1 < st.size(); ++i) {
        auto a = ring(st[i]), b = ring(st[i + 1]);
        for (int k = 0; k < 8; ++k) {
            int n = (k + 1) % 8;
            CarBodyPart where = kBodyPaint;
            if (k == 2 && i >= 3) where = kHood;  // the deck ahead of the windscreen
            if (k == 6) where = kTrim;            // underside
            Quad(part[where], a[k], a[n], b[n], b[k], inside);
        }
    }
    // End caps.
    for (std::size_t e : {std::size_t{0}, st.size() - 1}) {
        auto r = ring(st[e]);
        Vec3 mid{0, (y0 + st[e].top) * 0.5f, st[e].z};
        for (int k = 0; k < 8; ++k) {
            Vec3 a = r[k], b = r[(k + 1) % 8];
            Quad(part[kBodyPaint], a, b, Vec3::Lerp(b, mid, 0.999f), Vec3::Lerp(a, mid, 0.999f),
                 mid + Vec3{0, 0, e == 0 ? 1.0f : -1.0f});
        }
    }
    // Cabin: a frustum on the waist, windscreen ahead, rear window behind, side glass between.
    const float rw = hw * s.roofWidth, roofY = waist + s.cabinHeight;
    const float roofFront = s.cabinOffset + s.roofLength * 0.5f - 0.1f,
                roofBack = s.cabinOffset - s.roofLength * 0.5f;
    const Vec3 cabinInside{0, waist + s.cabinHeight * 0.4f, s.cabinOffset};
    Vec3 fl{-hw * 0.96f, waist, cabinFront}, fr{hw * 0.96f, waist, cabinFront};
    Vec3 bl{-hw * 0.96f, waist, cabinBack}, br{hw * 0.96f, waist, cabinBack};
    Vec3 tfl{-rw, roofY, roofFront}, tfr{rw, roofY, roofFront}, tbl{-rw, roofY, roofBack},
        tbr{rw, roofY, roofBack};
    Quad(part[kWindows], fl, fr, tfr, tfl, cabinInside);
    Quad(part[kSideBackWindows], bl, br, tbr, tbl, cabinInside);
    Quad(part[kSideBackWindows], fl, bl, tbl, tfl, cabinInside);
    Quad(part[kSideBackWindows], fr, br, tbr, tfr, cabinInside);
    Quad(part[kRoof], tfl, tfr, tbr, tbl, cabinInside);
    // Pillars between the windscreen and the side glass, so the cabin reads as a car's.
    Block(part[kTrim], Vec3{-hw * 0.97f, waist, cabinFront - 0.06f},
          Vec3{-hw * 0.9f, waist + 0.05f, cabinFront});
    Block(part[kTrim], Vec3{hw * 0.9f, waist, cabinFront - 0.06f},
          Vec3{hw * 0.97f, waist + 0.05f, cabinFront});
    // B and C pillars: the glasshouse reads as side windows in a frame, not one pane.
    const float cabinMid = (cabinFront + cabinBack) * 0.5f;
    for (float sx : {-1.0f, 1.0f}) {
        for (float z : {cabinMid - 0.05f, cabinBack + 0.03f}) {
            const float t = (z - cabinBack) / std::max(cabinFront - cabinBack, 0.01f);
            const float zr = roofBack + (roofFront - roofBack) * t;
            const float xl = sx * hw * 0.965f, xr = sx * rw * 1.02f;
            Quad(part[kTrim], Vec3{xl, waist, z - 0.05f}, Vec3{xl, waist, z + 0.05f},
                 Vec3{xr, roofY, zr + 0.05f}, Vec3{xr, roofY, zr - 0.05f}, cabinInside);
        }
        // The window line: a dark strip along the waist under the side glass.
        Block(part[kTrim], Vec3{sx > 0 ? hw * 0.94f : -hw * 1.005f, waist - 0.025f, cabinBack},
              Vec3{sx > 0 ? hw * 1.005f : -hw * 0.94f, waist + 0.01f, cabinFront});
    }
    // Wheel arches: a dark band just round the top of each tyre (the well the wheel sits in) and a
    // flared lip of paint above it. The band leaves the side behind the wheel as it is, so nothing
    // dark stands in for a missing tyre.
    if (s.wheelbase > 0) {
        const int seg = 10;
        const float r = s.wheelRadius, inner = r - 0.01f, well = r + 0.05f, lip = r + 0.13f;
        for (float z0 : {s.wheelbase * 0.5f, -s.wheelbase * 0.5f})
            for (float sx : {-1.0f, 1.0f}) {
                const float xw = sx * (hw + 0.004f), xl = sx * (hw + 0.03f);
                const Vec3 in{0, r, z0};
                auto at = [&](float x, float radius, float a) {
                    return Vec3{x, std::max(r + std::sin(a) * radius, y0), z0 + std::cos(a) * radius};
                };
                for (int i = 0; i < seg; ++i) {
                    const float a0 = kPi * i / seg, a1 = kPi * (i + 1) / seg;
                    Quad(part[kTrim], at(xw, inner, a0), at(xw, well, a0), at(xw, well, a1), at(xw, inner, a1), in);
                    Quad(part[kBodyPaint], at(xl, well, a0), at(xl, lip, a0), at(xl, lip, a1), at(xl, well, a1), in);
                    Quad(part[kBodyPaint], at(sx * hw, lip, a0), at(xl, lip, a0), at(xl, lip, a1),
                         at(sx * hw, lip, a1), in);
                }
            }
    }
    // Lamps: head lamps on the nose, tail lamps on the tail, a grille between the head lamps.
    const float noseZ = hl - 0.03f, tailZ = -hl + 0.03f, lampY = y0 + s.noseHeight * 0.55f;
    for (float sx : {-1.0f, 1.0f}) {
        Block(part[kHeadLamps], Vec3{sx > 0 ? hw * 0.5f : -hw * 0.85f, lampY, noseZ - 0.02f},
              Vec3{sx > 0 ? hw * 0.85f : -hw * 0.5f, lampY + 0.1f, noseZ + 0.02f});
        float ty = y0 + s.tailHeight * 0.62f;
        Block(part[kTailLights], Vec3{sx > 0 ? hw * 0.45f : -hw * 0.9f, ty, tailZ - 0.02f},
              Vec3{sx > 0 ? hw * 0.9f : -hw * 0.45f, ty + 0.1f, tailZ + 0.02f});
    }
    Block(part[kTrim], Vec3{-hw * 0.42f, lampY - 0.06f, noseZ - 0.01f},
          Vec3{hw * 0.42f, lampY + 0.06f, noseZ + 0.03f});
    if (s.spoiler) {
        float sy = y0 + s.tailHeight + 0.22f, sz = -hl + 0.2f;
        Block(part[kSpoiler], Vec3{-hw * 0.9f, sy, sz - 0.15f}, Vec3{hw * 0.9f, sy + 0.04f, sz + 0.12f});
        for (float sx : {-0.6f, 0.6f})
            Block(part[kSpoiler], Vec3{hw * sx - 0.03f, y0 + s.tailHeight, sz - 0.05f},
                  Vec3{hw * sx + 0.03f, sy, sz + 0.05f});
    }
    return Join(part, "CarBody");
}

namespace {

// A flat ring (or a disc when r0 is 0) at x between radii r0 and r1, facing along -x when facing < 0.
void Ring(Mesh& m, float x, float r0, float r1, int seg, float facing) {
    for (int i = 0; i < seg; ++i) {
        const float a0 = 2 * kPi * i / seg, a1 = 2 * kPi * (i + 1) / seg;
        Quad(m, OnRing(x, r0, a0), OnRing(x, r1, a0), OnRing(x, r1, a1), OnRing(x, r0, a1),
             Vec3{x - facing, 0, 0});
    }
}

// A band round the x axis at radius r from x0 to x1, facing out from the axis (or in towards it).
void Band(Mesh& m, float x0, float x1, float r, int seg, bool outwards) {
    for (int i = 0; i < seg; ++i) {
        const float a0 = 2 * kPi * i / seg, a1 = 2 * kPi * (i + 1) / seg;
        const Vec3 inside =
            outwards ? Vec3{(x0 + x1) * 0.5f, 0, 0} : OnRing((x0 + x1) * 0.5f, r * 2, (a0 + a1) * 0.5f);
        Quad(m, OnRing(x0, r, a0), OnRing(x1, r, a0), OnRing(x1, r, a1), OnRing(x0, r, a1), inside);
    }
}

// The car bodies have no wheel arches and stand as wide as the wheels' outer faces, so the wheel's
// geometry is set out by this much towards its show face: rim and spokes stand clear of the body's side.
constexpr float kWheelOutset = 0.08f;

void SetOut(std::array<Mesh, kCarBodyPartCount>& parts) {
    for (auto& p : parts)
        for (Vec3& v : p.vertices) v.x -= kWheelOutset;
}

}  // namespace

// The rim's show face is at -x (the wheel templates turn the right-hand wheels round), set in by the
// dish: lip, dish wall, hub and spokes over a dark backing disc, so no gap shows between the spokes.
// The inner side is closed by a flat disc: the wheel reads as solid from every side.
std::shared_ptr<Mesh> BuildRimMesh(float radius, float width, int spokes, float spokeWidth, float dish) {
    std::array<Mesh, kCarBodyPartCount> part;  // 0 rim, 1 disk behind the spokes; the rest stay empty
    const int seg = 24;
    const float hw = width * 0.5f, inner = radius * 0.86f;
    const float face = -(hw - dish);              // plane of the spokes
    const float back = face + 0.015f;             // the backing disc, behind the spokes
    Band(part[0], -hw, hw, radius, seg, true);    // barrel
    Ring(part[0], -hw, inner, radius, seg, -1);   // lip
    Band(part[0], -hw, back, inner, seg, false);  // dish wall, seen at an angle
    Ring(part[0], hw, 0, radius, seg, 1);         // inner side, closed
    Ring(part[1], back, 0, inner, seg, -1);       // backing disc
    // Hub and spokes on the show face.
    Block(part[0], Vec3{face - 0.01f, -radius * 0.18f, -radius * 0.18f},
          Vec3{face + 0.03f, radius * 0.18f, radius * 0.18f});
    for (int k = 0; k < spokes; ++k) {
        const float a = 2 * kPi * k / std::max(spokes, 1);
        const Vec3 dir{0, std::sin(a), std::cos(a)}, across{0, std::cos(a), -std::sin(a)};
        const Vec3 p0 = Vec3{face, 0, 0} + dir * (radius * 0.15f), p1 = Vec3{-hw, 0, 0} + dir * inner;
        const Vec3 h = across * (spokeWidth * 0.5f), depth{0.02f, 0, 0};
        Quad(part[0], p0 - h, p0 + h, p1 + h, p1 - h, Vec3{face + 1, 0, 0});
        Quad(part[0], p0 - h + depth, p0 + h + depth, p1 + h + depth, p1 - h + depth, Vec3{face - 1, 0, 0});
        // The spoke's edges, so it has a thickness seen from the side.
        for (float sgn : {-1.0f, 1.0f}) {
            const Vec3 e = h * sgn;
            Quad(part[0], p0 + e, p1 + e, p1 + e + depth, p0 + e + depth,
                 Vec3{face, 0, 0} + dir * (radius * 0.5f) - e);
        }
    }
    SetOut(part);
    auto m = Join(part, "Rim");
    m->subMeshes.resize(2);
    return m;
}

// Tread with rounded shoulders, side walls on both faces down to the rim, and the bead band where the
// rim sits, so no light passes between tyre and rim.
std::shared_ptr<Mesh> BuildTireMesh(float outer, float rimRadius, float width) {
    std::array<Mesh, kCarBodyPartCount> part;
    const int seg = 28;
    const float hw = width * 0.5f;
    for (int i = 0; i < seg; ++i) {
        float a0 = 2 * kPi * i / seg, a1 = 2 * kPi * (i + 1) / seg;
        Quad(part[0], OnRing(-hw * 0.85f, outer, a0), OnRing(hw * 0.85f, outer, a0),
             OnRing(hw * 0.85f, outer, a1), OnRing(-hw * 0.85f, outer, a1), Vec3{});
        for (float sx : {-1.0f, 1.0f})
            Quad(part[0], OnRing(sx * hw * 0.85f, outer, a0), OnRing(sx * hw, outer * 0.94f, a0),
                 OnRing(sx * hw, outer * 0.94f, a1), OnRing(sx * hw * 0.85f, outer, a1), Vec3{});
    }
    // Side walls reach a little inside the rim's edge, so a rim a size smaller leaves no ring of light.
    const float wallInner = rimRadius * 0.9f;
    Ring(part[1], -hw, wallInner, outer * 0.94f, seg, -1);
    Ring(part[1], hw, wallInner, outer * 0.94f, seg, 1);
    Band(part[1], -hw, hw, wallInner, seg, false);
    SetOut(part);
    auto m = Join(part, "Tire");
    m->subMeshes.resize(2);
    return m;
}

void CarBody::Configure(const ComponentData& d) {
    d.Require("length", shape.length);
    d.Require("width", shape.width);
    d.Read("groundClearance", shape.groundClearance);
    d.Read("bodyHeight", shape.bodyHeight);
    d.Read("noseHeight", shape.noseHeight);
    d.Read("tailHeight", shape.tailHeight);
    d.Read("cabinHeight", shape.cabinHeight);
    d.Read("cabinLength", shape.cabinLength);
    d.Read("roofLength", shape.roofLength);
    d.Read("cabinOffset", shape.cabinOffset);
    d.Read("roofWidth", shape.roofWidth);
    d.Read("chamfer", shape.chamfer);
    d.Read("spoiler", shape.spoiler);
    d.Read("wheelbase", shape.wheelbase);
    d.Read("wheelRadius", shape.wheelRadius);
    if (shape.length <= 1 || shape.width <= 0.5f || shape.cabinLength <= 0 ||
        shape.cabinLength >= shape.length)
        d.Fail("length", "a car's proportions (length above 1 m, cabin shorter than the body)");
    std::string brake;
    d.Require("brakeLightMaterial", brake);
    auto* r = gameObject->AddComponent<MeshRenderer>();
    r->mesh = BuildCarBodyMesh(shape);
    r->materials = {Material::Load("CarMaterials/carpaint_main"),
                    Material::Load("CarMaterials/carpaint_hood"),
                    Material::Load("CarMaterials/carpaint_roof"),
                    Material::Load("CarMaterials/carpaint_windows"),
                    Material::Load("CarMaterials/carpaint_windows_sideback"),
                    Material::Load(brake),
                    Material::Load("Misc/LampGlass"),
                    Material::Load("Misc/CarTrim"),
                    Material::Load("CarMaterials/carpaint_spoiler")};
}

void WheelMesh::Configure(const ComponentData& d) {
    d.Require("kind", kind);
    d.Require("radius", radius);
    d.Require("width", width);
    d.Read("rimRadius", rimRadius);
    d.Read("spokes", spokes);
    d.Read("spokeWidth", spokeWidth);
    d.Read("dish", dish);
    if (radius <= 0 || width <= 0) d.Fail("radius", "a positive size");
    auto* r = gameObject->AddComponent<MeshRenderer>();
    if (kind == "rim") {
        r->mesh = BuildRimMesh(radius, width, spokes, spokeWidth, dish);
        r->materials = {Material::Load("CarMaterials/rim"), Material::Load("CarMaterials/disk")};
    } else if (kind == "tire") {
        r->mesh = BuildTireMesh(radius, rimRadius, width);
        r->materials = {Material::Load("CarMaterials/WheelsLOD"), Material::Load("CarMaterials/tire_side")};
    } else {
        d.Fail("kind", "\"rim\" or \"tire\"");
    }
}

void WheelFollower::Configure(const ComponentData& d) {
    SceneObject* o = d.Object("wheel");
    if (!o) d.Missing("wheel");
    wheel = o->GetComponent<WheelCollider>();
    if (!wheel)
        throw ContentError(d.where() + ": field \"wheel\" names \"" + o->name +
                           "\", which has no WheelCollider");
    d.Read("side", side);
}

void WheelFollower::LateUpdate() {
    if (!wheel) return;
    Vec3 p;
    Quat q;
    wheel->GetWorldPose(p, q);
    Transform* axle = wheel->transform;
    transform->SetPositionAndRotation(p + axle->rotation() * Vec3{side, 0, 0}, q);
}

}  // namespace nl
