/*
 * Draws the running challenge's checkpoints on the minimap as dots joined by legs. Each Draw works
 * the whole course out afresh: it projects the checkpoints into the window, cuts the legs to the
 * view with Clip and takes sprites from two pools through Piece. Only the pools last between
 * calls, and sprites left over are hidden for later use.
 */
#include "world/areas/mini_map_course.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_widgets.h"
#include "world/areas/mini_map.h"
#include "world/challenges/challenge_runner.h"

namespace nl {

namespace {
const Color kLine{1, 0.8f, 0.25f, 0.85f}, kDotColour{1, 0.8f, 0.25f, 1}, kPassed{0.6f, 0.6f, 0.65f, 0.8f},
    kNext{0.3f, 1, 1, 1};

bool CourseRuns(const ChallengeRunner* r) {
    if (!r || r->checkpoints.empty() || !r->checkpointCollider || !r->checkpointCollider->activeInHierarchy())
        return false;
    return r->state() == ChallengeRunner::State::Running || r->state() == ChallengeRunner::State::Starting;
}
}  // namespace

// Takes points measured from the centre of the box. It returns false when nothing of the segment
// lies inside, and then leaves a and b unchanged.
bool MiniMapCourse::Clip(Vec2& a, Vec2& b, Vec2 half) {
    // Liang-Barsky: the share t0..t1 of a..b inside the box.
    const Vec2 d = b - a;
    float t0 = 0, t1 = 1;
    // One entry per side: left, right, bottom, top. A negative p means the segment runs inwards
    // across that side, a positive one outwards, and q is negative when a lies beyond it.
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x + half.x, half.x - a.x, a.y + half.y, half.y - a.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this side, so there is no crossing to compute and dividing by p is ruled
        // out; the segment is either wholly beyond it or not limited by it.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        // With half.x 100, a.x -150 and b.x 50, the left side has p -200 and q -50, so t is 0.25
        // and a moves to -100.
        const float t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // b is also measured from the old a, which the next line overwrites.
    const Vec2 from = a;
    a = from + d * t0;
    b = from + d * t1;
    return true;
}

UiSprite* MiniMapCourse::Piece(std::vector<UiSprite*>& pool, size_t i, SceneObject* holder,
                               const char* name) {
    // A sprite that was destroyed is replaced in the same slot, so the pool doesn't grow for it.
    if (i < pool.size() && pool[i] && !pool[i]->gameObject->destroyed()) return pool[i];
    SceneObject* o = holder->scene().CreateObject(name, holder);
    auto* s = o->AddComponent<UiSprite>();
    if (i >= pool.size()) pool.resize(i + 1, nullptr);
    pool[i] = s;
    return s;
}

void MiniMapCourse::Draw(SceneObject* holder, const ChallengeRunner* runner, Vec2 lo, Vec2 hi, Vec2 size) {
    if (!holder) return;
    size_t legs = 0, dots = 0;
    if (CourseRuns(runner)) {
        const Vec2 half = size * 0.5f;
        auto local = [&](SceneObject* at) {
            const Vec2 uv = MiniMap::MapUv(at->transform.position());
            return Vec2{((uv.x - lo.x) / (hi.x - lo.x) - 0.5f) * size.x,
                        ((uv.y - lo.y) / (hi.y - lo.y) - 0.5f) * size.y};
        };
        std::vector<Vec2> points;
        // Every checkpoint takes a place, even a lost one, so that indices here still match
        // currentCheckpointNumber.
        for (SceneObject* c : runner->checkpoints) points.push_back(c && !c->destroyed() ? local(c) : Vec2{});
        const int n = static_cast<int>(points.size());
        // CourseRuns has refused an empty list, so n - 1 is at least 0 and the clamp is valid.
        const int next = std::clamp(runner->currentCheckpointNumber, 0, n - 1);
        // The legs first, so the dots lie on them.
        const int legCount = runner->record().lap > 1 && n > 2 ? n : n - 1;
        // A course of several laps gets a closing leg through the modulo: five checkpoints make
        // five legs, against four for one lap. With two points it would only retrace the first
        // leg.
        for (int i = 0; i < legCount; ++i) {
            Vec2 a = points[i], b = points[(i + 1) % n];
            if (!Clip(a, b, half)) continue;
            const Vec2 d = b - a;
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            // Skipped before legs is counted up, so a tiny leg uses no sprite.
            if (length < 0.5f) continue;
            UiSprite* s = Piece(legs_, legs++, holder, "CourseLeg");
            s->size = {length, kLineWidth};
            s->color = kLine;
            s->transform->SetLocalPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
            // The sprite is a level bar centred on the leg's middle, turned by the leg's angle;
            // 57.29578 turns radians into degrees, so d of (10, 10) gives 45.
            s->transform->SetLocalRotation(Quat::AngleAxis(std::atan2(d.y, d.x) * 57.29578f, {0, 0, 1}));
            s->gameObject->SetActive(true);
        }
        for (int i = 0; i < n; ++i) {
            Vec2 p = points[i];
            const bool isNext = i == next;
            const bool inside = std::fabs(p.x) <= half.x && std::fabs(p.y) <= half.y;
            if (!inside && !isNext) continue;
            // The next one waits on the edge, towards where it lies.
            p = {std::clamp(p.x, -half.x, half.x), std::clamp(p.y, -half.y, half.y)};
            UiSprite* s = Piece(dots_, dots++, holder, "CoursePoint");
            const float d = isNext ? kNextDot : kDot;
            s->size = {d, d};
            s->color = isNext ? kNext : (i < next ? kPassed : kDotColour);
            s->transform->SetLocalPosition({p.x, p.y, 0});
            // A pooled sprite may have been hidden by an earlier call.
            s->gameObject->SetActive(true);
        }
    }
    // Hides what this call didn't use. When no course runs both counts are 0, so the whole drawing
    // disappears.
    for (size_t i = legs; i < legs_.size(); ++i)
        if (legs_[i] && !legs_[i]->gameObject->destroyed()) legs_[i]->gameObject->SetActive(false);
    for (size_t i = dots; i < dots_.size(); ++i)
        if (dots_[i] && !dots_[i]->gameObject->destroyed()) dots_[i]->gameObject->SetActive(false);
}

}  // namespace nl
