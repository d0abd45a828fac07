#pragma once
// A curve of keys (x, y) read by linear interpolation and held flat past its ends: the engine torque
// by revolutions per minute.
#include <vector>

#include "engine/math.h"

namespace nl {

struct TorqueCurve {
    std::vector<Vec2> keys;  // sorted by x
    float Evaluate(float x) const {
        if (keys.empty()) return 0;
        if (x <= keys.front().x) return keys.front().y;
        if (x >= keys.back().x) return keys.back().y;
        for (size_t k = 1; k < keys.size(); ++k)
            if (x <= keys[k].x) {
                const Vec2 a = keys[k - 1], b = keys[k];
                return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
            }
        return keys.back().y;
    }
};

}  // namespace nl
