#include "props/smash_debris.h"

#include <algorithm>
#include <cmath>

#include "engine/component_registry.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace nl {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kShrinkFor = 0.4f;  // s at the end of the life
constexpr float kPieceHalfHeight = 0.08f;
}  // namespace

void SmashDebris::Configure(const ComponentData& d) {
    d.Read("speed", speed, 0.0f, 100.0f);
    d.Read("spread", spread, 0.0f, 100.0f);
    d.Read("floorBelow", floorBelow, 0.0f, 100.0f);
    d.Read("lifetime", lifetime, 0.1f, 60.0f);
}

void SmashDebris::Start() {
    pieces_.clear();
    age_ = 0;
    for (int i = 1; i < transform->childCount(); ++i) {
        Transform* t = transform->GetChild(i);
        const Vec3 at = t->localPosition();
        Vec3 out{at.x, 0, at.z};
        // A piece at the very centre still goes somewhere: round the circle by its number.
        if (out.SqrMagnitude() < 1e-4f) out = {std::sin(i * 2.4f), 0, std::cos(i * 2.4f)};
        out = out.Normalized();
        const float k = 0.6f + 0.4f * std::fmod(i * 0.618f, 1.0f);  // 0.6 to 1: not all alike
        const Vec3 v = Vec3{0, 0, speed * k} + out * (spread * k) + Vec3{0, spread * (0.3f + 0.5f * k), 0};
        const Vec3 spin{360.0f * k * (i % 2 ? 1.0f : -1.0f), 200.0f * (1.0f - k), 300.0f * k};
        pieces_.push_back({t, v, spin, t->localScale()});
    }
}

void SmashDebris::Update() {
    const float dt = Time::deltaTime;
    if (dt <= 0) return;
    age_ += dt;
    const float shrink = std::clamp((lifetime - age_) / kShrinkFor, 0.0f, 1.0f);
    const float floor = -floorBelow + kPieceHalfHeight;
    for (Piece& p : pieces_) {
        p.velocity.y -= kGravity * dt;
        Vec3 at = p.t->localPosition() + p.velocity * dt;
        if (at.y < floor) {
            // A bounce that loses most of its height and slides on a little.
            at.y = floor;
            p.velocity = {p.velocity.x * 0.55f, std::abs(p.velocity.y) * 0.3f, p.velocity.z * 0.55f};
            p.spin = p.spin * 0.5f;
        }
        p.t->SetLocalPosition(at);
        p.t->SetLocalRotation(Quat::Euler(p.spin * dt) * p.t->localRotation());
        p.t->SetLocalScale(p.scale * shrink);
    }
}

}  // namespace nl
