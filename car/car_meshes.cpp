#include "car/car_meshes.h"

#include <array>
#include <cmath>

#include "car/car_cabin.h"
#include "car/car_looks.h"
#include "car/mesh_pieces.h"
#include "engine/component_registry.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace nl {

namespace {

// Ring of points around the x axis.
Vec3 OnRing(float x, float r, float a) { return {x, std::sin(a) * r, std::cos(a) * r}; }

std::shared_ptr<Mesh> Join(std::array<Mesh, kCarBodyPartCount>& parts, const char* name) {
    auto out = std::make_shared<Mesh>();
    out->name = name;
    const bool coloured =
        std::any_of(parts.begin(), parts.end(), [](const Mesh& p) { return !p.colors.empty(); });
    for (auto& p : parts) {
        if (coloured) {
            out->colors.insert(out->colors.end(), p.colors.begin(), p.colors.end());
            out->colors.resize(out->vertices.size() + p.vertices.size(), Color::White());
        }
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

// Vinyl texture repeats per metre of body.
constexpr float kVinylTile = 0.7f;

Glasshouse::Glasshouse(const CarBodyShape& s)
    : waist(s.groundClearance + s.bodyHeight),
      roof(waist + s.cabinHeight),
      front(s.cabinOffset + s.cabinLength * 0.5f),
      back(s.cabinOffset - s.cabinLength * 0.5f),
      roofFront(s.cabinOffset + s.roofLength * 0.5f - 0.1f),
      roofBack(s.cabinOffset - s.roofLength * 0.5f),
      halfWidth(s.width * 0.5f * 0.96f),
      roofHalfWidth(s.width * 0.5f * s.roofWidth) {}

float Glasshouse::Share(float y) const { return roof > waist ? (y - waist) / (roof - waist) : 0.0f; }
float Glasshouse::FrontAt(float y) const { return mathf::LerpUnclamped(front, roofFront, Share(y)); }
float Glasshouse::BackAt(float y) const { return mathf::LerpUnclamped(back, roofBack, Share(y)); }
float Glasshouse::HalfWidthAt(float y) const {
    return mathf::LerpUnclamped(halfWidth, roofHalfWidth, Share(y));
}

namespace {

// A lens on the end face at z whose top is at top: the face is the body's section there, a rectangle
// hw - chamfer wide with its corners cut by the chamfer, so a lens (with its bezel) kept inside
// 2 x chamfer of the side may use the face's whole height.
LampLens LensOnEnd(const CarBodyShape& s, float top, float centreY, float height, float width, float z) {
    const float hw = s.width * 0.5f, c = s.chamfer, margin = 0.012f;
    LampLens l;
    l.z = z;
    l.x1 = std::min(hw * 0.9f, hw - 2 * c - margin) - kLampBezel;
    l.x0 = std::max(l.x1 - width, hw * 0.2f);
    const float lo = s.groundClearance + margin + kLampBezel, hi = top - margin - kLampBezel;
    l.y0 = std::max(centreY - height * 0.5f, lo);
    l.y1 = std::min(centreY + height * 0.5f, hi);
    if (l.y1 - l.y0 < height * 0.5f) l.y0 = lo, l.y1 = std::max(hi, lo + 0.01f);  // a very low end
    return l;
}

}  // namespace

// The lens centres are where the car's content puts its lamp flares.
LampLens HeadLampLens(const CarBodyShape& s) {
    const float y0 = s.groundClearance;
    return LensOnEnd(s, y0 + s.noseHeight * 0.8f, y0 + s.noseHeight * 0.6f, 0.1f, s.width * 0.18f,
                     s.length * 0.5f + 0.012f);
}

LampLens TailLampLens(const CarBodyShape& s) {
    const float y0 = s.groundClearance;
    return LensOnEnd(s, y0 + s.tailHeight * 0.85f, y0 + s.tailHeight * 0.67f, 0.1f, s.width * 0.2f,
                     -s.length * 0.5f - 0.012f);
}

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
            // Under the glass the cabin's floor is the deck (car/car_cabin.h): drawing both would shade
            // every pixel seen through the glass twice.
            if (k == 2 && i == 2) continue;
            CarBodyPart where = kBodyPaint;
            if (k == 2 && i >= 3) where = kHood;  // the deck ahead of the windscreen
            if (k == 6) where = kTrim;            // underside
            AddQuad(part[where], a[k], a[n], b[n], b[k], inside);
        }
    }
    // End caps.
    for (std::size_t e : {std::size_t{0}, st.size() - 1}) {
        auto r = ring(st[e]);
        Vec3 mid{0, (y0 + st[e].top) * 0.5f, st[e].z};
        for (int k = 0; k < 8; ++k) {
            Vec3 a = r[k], b = r[(k + 1) % 8];
            AddQuad(part[kBodyPaint], a, b, Vec3::Lerp(b, mid, 0.999f), Vec3::Lerp(a, mid, 0.999f),
                    mid + Vec3{0, 0, e == 0 ? 1.0f : -1.0f});
        }
    }
    // Cabin: a frustum on the waist, windscreen ahead, rear window behind, side glass between.
    const Glasshouse glass(s);
    const float rw = glass.roofHalfWidth, roofY = glass.roof;
    const float roofFront = glass.roofFront, roofBack = glass.roofBack;
    const Vec3 cabinInside{0, waist + s.cabinHeight * 0.4f, s.cabinOffset};
    Vec3 fl{-glass.halfWidth, waist, cabinFront}, fr{glass.halfWidth, waist, cabinFront};
    Vec3 bl{-glass.halfWidth, waist, cabinBack}, br{glass.halfWidth, waist, cabinBack};
    Vec3 tfl{-rw, roofY, roofFront}, tfr{rw, roofY, roofFront}, tbl{-rw, roofY, roofBack},
        tbr{rw, roofY, roofBack};
    AddQuad(part[kWindows], fl, fr, tfr, tfl, cabinInside);
    AddQuad(part[kSideBackWindows], bl, br, tbr, tbl, cabinInside);
    AddQuad(part[kSideBackWindows], fl, bl, tbl, tfl, cabinInside);
    AddQuad(part[kSideBackWindows], fr, br, tbr, tfr, cabinInside);
    AddQuad(part[kRoof], tfl, tfr, tbr, tbl, cabinInside);
    // The roof's edge: a painted strip along the top of the glass, so the roof still shows from below
    // its height (the roof itself is seen from above only).
    const float edge = std::min(0.05f / std::max(s.cabinHeight, 0.05f), 0.15f);
    auto lip = [&](Vec3 foot0, Vec3 foot1, Vec3 top1, Vec3 top0) {
        auto out = [&](const Vec3& p) { return p + (p - cabinInside).Normalized() * 0.004f; };
        AddQuad(part[kRoof], out(Vec3::Lerp(foot0, top0, 1 - edge)), out(Vec3::Lerp(foot1, top1, 1 - edge)),
                out(top1), out(top0), cabinInside);
    };
    lip(fl, fr, tfr, tfl);
    lip(bl, br, tbr, tbl);
    lip(fl, bl, tbl, tfl);
    lip(fr, br, tbr, tfr);
    // Pillars between the windscreen and the side glass, so the cabin reads as a car's.
    AddBlock(part[kTrim], Vec3{-hw * 0.97f, waist, cabinFront - 0.06f},
             Vec3{-hw * 0.9f, waist + 0.05f, cabinFront});
    AddBlock(part[kTrim], Vec3{hw * 0.9f, waist, cabinFront - 0.06f},
             Vec3{hw * 0.97f, waist + 0.05f, cabinFront});
    // B and C pillars: the glasshouse reads as side windows in a frame, not one pane.
    const float cabinMid = (cabinFront + cabinBack) * 0.5f;
    for (float sx : {-1.0f, 1.0f}) {
        for (float z : {cabinMid - 0.05f, cabinBack + 0.03f}) {
            const float t = (z - cabinBack) / std::max(cabinFront - cabinBack, 0.01f);
            const float zr = roofBack + (roofFront - roofBack) * t;
            const float xl = sx * hw * 0.965f, xr = sx * rw * 1.02f;
            AddQuad(part[kTrim], Vec3{xl, waist, z - 0.05f}, Vec3{xl, waist, z + 0.05f},
                    Vec3{xr, roofY, zr + 0.05f}, Vec3{xr, roofY, zr - 0.05f}, cabinInside);
        }
        // The window line: a dark strip along the waist under the side glass.
        AddBlock(part[kTrim], Vec3{sx > 0 ? hw * 0.94f : -hw * 1.005f, waist - 0.025f, cabinBack},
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
                    AddQuad(part[kTrim], at(xw, inner, a0), at(xw, well, a0), at(xw, well, a1),
                            at(xw, inner, a1), in);
                    AddQuad(part[kBodyPaint], at(xl, well, a0), at(xl, lip, a0), at(xl, lip, a1),
                            at(xl, well, a1), in);
                    AddQuad(part[kBodyPaint], at(sx * hw, lip, a0), at(xl, lip, a0), at(xl, lip, a1),
                            at(sx * hw, lip, a1), in);
                }
            }
    }
    // Lamps on the end faces, each a lens proud of a dark bezel, so it reads as a lamp on any paint;
    // a brighter core in the tail lamps (the brake material's colour, full strength) makes them glow.
    for (float sx : {-1.0f, 1.0f}) {
        auto lamp = [&](Mesh& lens, const LampLens& l, float out, const Color* edge) {
            auto x = [&](float v) { return sx * v; };
            auto box = [&](Mesh& m, float xa, float xb, float ya, float yb, float za, float zb) {
                AddBlock(m, Vec3{std::min(x(xa), x(xb)), ya, std::min(za, zb)},
                         Vec3{std::max(x(xa), x(xb)), yb, std::max(za, zb)});
            };
            const float face = l.z - out * 0.012f, back = l.z - out * 0.04f;
            const float b = kLampBezel;
            box(part[kTrim], l.x0 - b, l.x1 + b, l.y0 - b, l.y1 + b, face + out * 0.006f, back);
            const std::size_t first = lens.vertices.size();
            box(lens, l.x0, l.x1, l.y0, l.y1, l.z, back);
            if (!edge) return;
            Tint(lens, first, *edge);
            const float w = l.x1 - l.x0, h = l.y1 - l.y0;
            const std::size_t core = lens.vertices.size();
            box(lens, l.x0 + w * 0.25f, l.x1 - w * 0.25f, l.y0 + h * 0.3f, l.y1 - h * 0.3f,
                l.z + out * 0.003f, l.z);
            Tint(lens, core, Color::White());
        };
        const Color tailEdge{0.82f, 0.5f, 0.5f, 1};
        lamp(part[kHeadLamps], HeadLampLens(s), 1, nullptr);
        lamp(part[kTailLights], TailLampLens(s), -1, &tailEdge);
    }
    // The grille between the head lamps, just proud of the nose.
    const float grilleY = y0 + s.noseHeight * 0.55f;
    AddBlock(part[kTrim], Vec3{-hw * 0.34f, grilleY - 0.05f, hl - 0.02f},
             Vec3{hw * 0.34f, grilleY + 0.05f, hl + 0.008f});
    if (s.spoiler) {
        float sy = y0 + s.tailHeight + 0.22f, sz = -hl + 0.2f;
        AddBlock(part[kSpoiler], Vec3{-hw * 0.9f, sy, sz - 0.15f}, Vec3{hw * 0.9f, sy + 0.04f, sz + 0.12f});
        for (float sx : {-0.6f, 0.6f})
            AddBlock(part[kSpoiler], Vec3{hw * sx - 0.03f, y0 + s.tailHeight, sz - 0.05f},
                     Vec3{hw * sx + 0.03f, sy, sz + 0.05f});
    }
    // Paint takes its vinyl in metres along the body: from the side on the flanks and ends, from above
    // on the decks, so a pattern runs on across the panels instead of starting again on each.
    for (CarBodyPart painted : {kBodyPaint, kHood, kRoof, kSpoiler}) {
        Mesh& m = part[painted];
        for (std::size_t i = 0; i < m.vertices.size(); ++i) {
            const Vec3 v = m.vertices[i], n = m.normals[i];
            const bool side = std::abs(n.x) >= std::abs(n.y);
            m.uvs[i] = Vec2{(v.z + hl) * kVinylTile, (side ? v.y : v.x + hw) * kVinylTile};
        }
    }
    return Join(part, "CarBody");
}

namespace {

// A flat ring (or a disc when r0 is 0) at x between radii r0 and r1, facing along -x when facing < 0.
void Ring(Mesh& m, float x, float r0, float r1, int seg, float facing) {
    for (int i = 0; i < seg; ++i) {
        const float a0 = 2 * kPi * i / seg, a1 = 2 * kPi * (i + 1) / seg;
        AddQuad(m, OnRing(x, r0, a0), OnRing(x, r1, a0), OnRing(x, r1, a1), OnRing(x, r0, a1),
                Vec3{x - facing, 0, 0});
    }
}

// A band round the x axis at radius r from x0 to x1, facing out from the axis (or in towards it).
void Band(Mesh& m, float x0, float x1, float r, int seg, bool outwards) {
    for (int i = 0; i < seg; ++i) {
        const float a0 = 2 * kPi * i / seg, a1 = 2 * kPi * (i + 1) / seg;
        const Vec3 inside =
            outwards ? Vec3{(x0 + x1) * 0.5f, 0, 0} : OnRing((x0 + x1) * 0.5f, r * 2, (a0 + a1) * 0.5f);
        AddQuad(m, OnRing(x0, r, a0), OnRing(x1, r, a0), OnRing(x1, r, a1), OnRing(x0, r, a1), inside);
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
std::shared_ptr<Mesh> BuildRimMesh(float radius, float width, int spokes, float spokeWidth, float dish,
                                   RimStyle style) {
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
    AddBlock(part[0], Vec3{face - 0.01f, -radius * 0.18f, -radius * 0.18f},
             Vec3{face + 0.03f, radius * 0.18f, radius * 0.18f});
    auto dirAt = [](float a) { return Vec3{0, std::sin(a), std::cos(a)}; };
    // One spoke from the hub at angle a0 to the lip at angle a1, w wide.
    auto spoke = [&](float a0, float a1, float w) {
        const Vec3 p0 = Vec3{face, 0, 0} + dirAt(a0) * (radius * 0.15f),
                   p1 = Vec3{-hw, 0, 0} + dirAt(a1) * inner;
        const Vec3 along = (p1 - p0).Normalized();
        const Vec3 across = Vec3::Cross(along, Vec3{1, 0, 0}).Normalized();
        const Vec3 h = across * (w * 0.5f), depth{0.02f, 0, 0};
        AddQuad(part[0], p0 - h, p0 + h, p1 + h, p1 - h, Vec3{face + 1, 0, 0});
        AddQuad(part[0], p0 - h + depth, p0 + h + depth, p1 + h + depth, p1 - h + depth,
                Vec3{face - 1, 0, 0});
        // The spoke's edges, so it has a thickness seen from the side.
        for (float sgn : {-1.0f, 1.0f}) {
            const Vec3 e = h * sgn;
            AddQuad(part[0], p0 + e, p1 + e, p1 + e + depth, p0 + e + depth, (p0 + p1) * 0.5f - e);
        }
    };
    const int n = std::max(spokes, 1);
    for (int k = 0; k < n; ++k) {
        const float a = 2 * kPi * k / n;
        switch (style) {
            case RimStyle::kSpokes:
                spoke(a, a, spokeWidth);
                break;
            case RimStyle::kMulti:  // a split spoke: two thin arms that meet at the hub
                spoke(a, a - 0.14f, spokeWidth * 0.5f);
                spoke(a, a + 0.14f, spokeWidth * 0.5f);
                break;
            case RimStyle::kMesh:  // crossed arms: each hub point reaches both neighbours' halfway
                spoke(a, a + kPi / n, spokeWidth * 0.5f);
                spoke(a, a - kPi / n, spokeWidth * 0.5f);
                break;
            case RimStyle::kDish: {  // a flat face with a dark round vent per spoke count
                const Vec3 c = Vec3{face - 0.004f, 0, 0} + dirAt(a + kPi / n) * (radius * 0.55f);
                const float vr = std::min(radius * 0.16f, kPi * radius * 0.55f / n * 0.7f);
                for (int i = 0; i < 10; ++i) {
                    const float b0 = 2 * kPi * i / 10, b1 = 2 * kPi * (i + 1) / 10;
                    AddQuad(part[1], c, c + dirAt(b0) * vr, c + dirAt(b1) * vr, c + dirAt(b1) * (vr * 0.999f),
                            c + Vec3{1, 0, 0});
                }
                break;
            }
        }
    }
    if (style == RimStyle::kDish) Ring(part[0], face, radius * 0.17f, inner, seg, -1);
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
        AddQuad(part[0], OnRing(-hw * 0.85f, outer, a0), OnRing(hw * 0.85f, outer, a0),
                OnRing(hw * 0.85f, outer, a1), OnRing(-hw * 0.85f, outer, a1), Vec3{});
        for (float sx : {-1.0f, 1.0f})
            AddQuad(part[0], OnRing(sx * hw * 0.85f, outer, a0), OnRing(sx * hw, outer * 0.94f, a0),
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

void ReadCarBodyShape(const ComponentData& d, CarBodyShape& shape) {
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
    d.Read("rearSeats", shape.rearSeats);
    if (shape.length <= 1 || shape.width <= 0.5f || shape.cabinLength <= 0 ||
        shape.cabinLength >= shape.length)
        d.Fail("length", "a car's proportions (length above 1 m, cabin shorter than the body)");
}

CarBodyShape LoadCarBodyShape(const std::string& carID) {
    const std::string path = "CarPlexas/" + carID + "_Car";
    const Template& car = Resources::Load(path);
    const std::string file = Resources::ContentRoot() + "/" + path + ".json";
    if (car.data.contains("children") && car.data.at("children").is_array())
        for (const nlohmann::json& child : car.data.at("children")) {
            if (!child.is_object() || child.value("name", "") != "Body" || !child.contains("components") ||
                !child.at("components").is_array())
                continue;
            for (const nlohmann::json& c : child.at("components"))
                if (c.is_object() && c.value("type", "") == "CarBody") {
                    CarBodyShape shape;
                    ReadCarBodyShape(ComponentData(c, file + ": \"Body\" CarBody", nullptr), shape);
                    return shape;
                }
        }
    throw ContentError(file + ": no \"Body\" with a CarBody");
}

void CarBody::Configure(const ComponentData& d) {
    ReadCarBodyShape(d, shape);
    std::string brake;
    d.Require("brakeLightMaterial", brake);
    SceneObject* shell = gameObject->scene().CreateObject("Shell", gameObject);
    shell->layer = gameObject->layer;
    auto* r = shell->AddComponent<MeshRenderer>();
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
    // The cabin behind the glass, on the shell so the stance moves them together. It is inside the
    // body: a shadow from it would only darken the body's own shadow.
    SceneObject* cabin = gameObject->scene().CreateObject("Cabin", shell);
    cabin->layer = gameObject->layer;
    auto* inside = cabin->AddComponent<MeshRenderer>();
    inside->mesh = BuildCarCabinMesh(shape);
    inside->materials = {Material::Load("Misc/CarInterior")};
    inside->castShadows = false;
}

void WheelMesh::Configure(const ComponentData& d) {
    d.Require("kind", kind);
    d.Require("radius", radius);
    d.Require("width", width);
    d.Read("rimRadius", rimRadius);
    d.Read("spokes", spokes);
    d.Read("spokeWidth", spokeWidth);
    d.Read("dish", dish);
    d.Read("style", style);
    if (radius <= 0 || width <= 0) d.Fail("radius", "a positive size");
    if (spokes < 1 || spokes > 40) d.Fail("spokes", "1 to 40 spokes");
    RimStyle rimStyle = RimStyle::kSpokes;
    if (style == "multi")
        rimStyle = RimStyle::kMulti;
    else if (style == "mesh")
        rimStyle = RimStyle::kMesh;
    else if (style == "dish")
        rimStyle = RimStyle::kDish;
    else if (style != "spokes")
        d.Fail("style", "\"spokes\", \"multi\", \"mesh\" or \"dish\"");
    auto* r = gameObject->AddComponent<MeshRenderer>();
    if (kind == "rim") {
        r->mesh = BuildRimMesh(radius, width, spokes, spokeWidth, dish, rimStyle);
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
    if (camber != 0) q = CamberRotation(camber, side, axle->rotation() * Vec3{0, 0, 1}) * q;
    transform->SetPositionAndRotation(p + axle->rotation() * Vec3{side, 0, 0}, q);
}

std::shared_ptr<Mesh> BuildHoodMesh(const std::string& style, float z0, float z1, float y, float w,
                                    float yFront) {
    std::array<Mesh, kCarBodyPartCount> part;  // 0 paint, 1 dark trim
    const float len = z1 - z0;
    if (style == "vents") {
        // Two low vents side by side, each a painted frame round a dark grille.
        for (float sx : {-1.0f, 1.0f}) {
            const float cx = sx * w * 0.22f, hx = w * 0.13f;
            const float a = z0 + len * 0.3f, b = z0 + len * 0.75f;
            AddBlock(part[0], Vec3{cx - hx, y, a}, Vec3{cx + hx, y + 0.035f, b});
            AddBlock(part[1], Vec3{cx - hx * 0.75f, y + 0.03f, a + 0.04f},
                     Vec3{cx + hx * 0.75f, y + 0.038f, b - 0.04f});
        }
    } else if (style == "scoop") {
        // A raised panel with a scoop facing forward: a dark mouth in its front face.
        const float hx = w * 0.2f, h = 0.09f, a = z0 + len * 0.15f, b = z0 + len * 0.8f;
        AddBlock(part[0], Vec3{-hx, y, a}, Vec3{hx, y + h, b});
        AddBlock(part[1], Vec3{-hx * 0.8f, y + h * 0.25f, b - 0.01f},
                 Vec3{hx * 0.8f, y + h * 0.85f, b + 0.005f});
    } else {
        // A power bulge: a wide low panel in two steps.
        const float hx = w * 0.3f;
        AddBlock(part[0], Vec3{-hx, y, z0 + len * 0.1f}, Vec3{hx, y + 0.04f, z0 + len * 0.9f});
        AddBlock(part[0], Vec3{-hx * 0.6f, y + 0.04f, z0 + len * 0.2f},
                 Vec3{hx * 0.6f, y + 0.075f, z0 + len * 0.85f});
    }
    // The deck falls towards the nose: the part follows it.
    for (Mesh& p : part)
        for (Vec3& v : p.vertices) v.y += (v.z - z0) / len * (yFront - y);
    auto m = Join(part, "Hood");
    m->subMeshes.resize(2);
    return m;
}

std::shared_ptr<Mesh> BuildSpoilerMesh(const std::string& style, float z, float y, float w) {
    std::array<Mesh, kCarBodyPartCount> part;  // 0 paint, 1 dark trim
    const float hw = w * 0.5f;
    if (style == "lip") {
        // A low lip along the tail's edge.
        AddBlock(part[0], Vec3{-hw * 0.92f, y, z - 0.04f}, Vec3{hw * 0.92f, y + 0.06f, z + 0.1f});
    } else {
        // A wing on two uprights; the tall one stands higher, wider and with end plates.
        const bool gt = style == "gt";
        const float lift = gt ? 0.34f : 0.2f, span = gt ? 0.97f : 0.88f, chord = gt ? 0.32f : 0.24f;
        const float wy = y + lift;
        AddBlock(part[0], Vec3{-hw * span, wy, z - chord * 0.5f},
                 Vec3{hw * span, wy + 0.04f, z + chord * 0.5f});
        for (float sx : {-0.55f, 0.55f})
            AddBlock(part[1], Vec3{hw * sx - 0.025f, y, z - 0.05f}, Vec3{hw * sx + 0.025f, wy, z + 0.05f});
        if (gt)
            for (float sx : {-1.0f, 1.0f})
                AddBlock(part[1], Vec3{sx * hw * span - 0.012f, wy - 0.08f, z - chord * 0.6f},
                         Vec3{sx * hw * span + 0.012f, wy + 0.1f, z + chord * 0.6f});
    }
    auto m = Join(part, "Spoiler");
    m->subMeshes.resize(2);
    return m;
}

void BodyPartMesh::Configure(const ComponentData& d) {
    d.Require("kind", kind);
    d.Require("style", style);
    d.Read("z0", z0);
    d.Read("z1", z1);
    d.Require("y", y);
    yFront = y;
    d.Read("yFront", yFront);
    d.Require("width", width);
    if (width <= 0) d.Fail("width", "a positive width");
    auto* r = gameObject->AddComponent<MeshRenderer>();
    if (kind == "hood") {
        if (z1 <= z0) d.Fail("z1", "the hood's front (z1) ahead of its back (z0)");
        r->mesh = BuildHoodMesh(style, z0, z1, y, width, yFront);
        r->materials = {Material::Load("CarMaterials/carpaint_hood"), Material::Load("Misc/CarTrim")};
    } else if (kind == "spoiler") {
        r->mesh = BuildSpoilerMesh(style, z0, y, width);
        r->materials = {Material::Load("CarMaterials/carpaint_spoiler"), Material::Load("Misc/CarTrim")};
    } else {
        d.Fail("kind", "\"hood\" or \"spoiler\"");
    }
}

}  // namespace nl
