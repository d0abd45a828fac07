#pragma once
// The running challenge's course on the minimap: its checkpoints joined in order (round to the first
// again when it has laps), each checkpoint a dot, the next one larger and bright; the next one stays
// on the minimap's edge while it is out of view, so the way to it shows. Nothing while no course runs.
#include <vector>

#include "engine/math.h"

namespace nl {

class ChallengeRunner;
class SceneObject;
class UiSprite;

class MiniMapCourse {
public:
    // Lays the course under holder for the minimap window lo..hi (map picture uv) shown at size.
    void Draw(SceneObject* holder, const ChallengeRunner* runner, Vec2 lo, Vec2 hi, Vec2 size);

    // The part of the segment a..b inside the box of half size half round the origin; false when none.
    static bool Clip(Vec2& a, Vec2& b, Vec2 half);

    static constexpr float kLineWidth = 3, kDot = 7, kNextDot = 13;

private:
    UiSprite* Piece(std::vector<UiSprite*>& pool, size_t i, SceneObject* holder, const char* name);
    std::vector<UiSprite*> legs_, dots_;
};

}  // namespace nl
