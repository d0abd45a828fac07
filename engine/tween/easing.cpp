/*
 * Maps easing names to plain functions of progress through one static table. The lookups, the name
 * list and the error text are all built from that table, so a curve added there appears in each of
 * them. The functions do not clamp their input, apart from the exponential ones, so callers keep
 * progress within 0..1.
 */
#include "engine/tween/easing.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/math.h"

namespace nl {

namespace {

float Linear(float t) { return t; }
float InQuad(float t) { return t * t; }
float OutQuad(float t) { return t * (2 - t); }
// Both halves meet in the middle: at t = 0.5 each formula gives 0.5. The other InOut curves join
// the same way.
float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }
float InCubic(float t) { return t * t * t; }
// The Out form is the In form mirrored, 1 - In(1 - t), fast first and slow at the end.
float OutCubic(float t) {
    float u = 1 - t;
    return 1 - u * u * u;
}
float InOutCubic(float t) {
    if (t < 0.5f) return 4 * t * t * t;
    float u = 1 - t;
    return 1 - 4 * u * u * u;
}
float InQuart(float t) { return t * t * t * t; }
float OutQuart(float t) {
    float u = 1 - t;
    return 1 - u * u * u * u;
}
float InOutQuart(float t) {
    if (t < 0.5f) return 8 * t * t * t * t;
    float u = 1 - t;
    return 1 - 8 * u * u * u * u;
}
float InSine(float t) { return 1 - std::cos(t * kPi * 0.5f); }
float OutSine(float t) { return std::sin(t * kPi * 0.5f); }
float InOutSine(float t) { return 0.5f * (1 - std::cos(t * kPi)); }
// The exponential curves are pinned at both ends so a tween lands exactly on its target.
float InExpo(float t) { return t <= 0 ? 0 : (t >= 1 ? 1 : std::pow(2.0f, 10 * (t - 1))); }
// Without the pin, t = 1 would give 1 - 2^-10, about 0.999, and stop short.
float OutExpo(float t) { return t >= 1 ? 1 : (t <= 0 ? 0 : 1 - std::pow(2.0f, -10 * t)); }
float InOutExpo(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
}
// Sets how far the back curves swing outside 0..1; a larger value swings further.
constexpr float kBack = 1.70158f;
// Dips below zero first: t = 0.5 gives 0.25 * (1.351 - 1.702), about -0.088.
float InBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
float OutBack(float t) {
    float u = t - 1;
    return 1 + u * u * ((kBack + 1) * u + kBack);
}
// Each half runs the back shape at double speed and half height, with a larger swing factor to
// make up for part of the halving.
float InOutBack(float t) {
    constexpr float s = kBack * 1.525f;
    if (t < 0.5f) return 0.5f * (4 * t * t * ((s + 1) * 2 * t - s));
    float u = 2 * t - 2;
    return 0.5f * (u * u * ((s + 1) * u + s) + 2);
}

// The order here is the order of EasingNames, so "linear" stays first.
const std::vector<std::pair<std::string, EasingFn>>& Table() {
    static const std::vector<std::pair<std::string, EasingFn>> table = {
        {"linear", Linear},
        {"easeInQuad", InQuad},
        {"easeOutQuad", OutQuad},
        {"easeInOutQuad", InOutQuad},
        {"easeInCubic", InCubic},
        {"easeOutCubic", OutCubic},
        {"easeInOutCubic", InOutCubic},
        {"easeInQuart", InQuart},
        {"easeOutQuart", OutQuart},
        {"easeInOutQuart", InOutQuart},
        {"easeInSine", InSine},
        {"easeOutSine", OutSine},
        {"easeInOutSine", InOutSine},
        {"easeInExpo", InExpo},
        {"easeOutExpo", OutExpo},
        {"easeInOutExpo", InOutExpo},
        {"easeInBack", InBack},
        {"easeOutBack", OutBack},
        {"easeInOutBack", InOutBack},
    };
    return table;
}

}  // namespace

// Exact, case-sensitive match by linear search.
EasingFn FindEasing(std::string_view name) {
    for (const auto& [n, fn] : Table())
        if (n == name) return fn;
    return nullptr;
}

EasingFn GetEasing(std::string_view name) {
    if (auto fn = FindEasing(name)) return fn;
    throw std::invalid_argument("unknown easing \"" + std::string(name) + "\" (known: " + EasingNameList() +
                                ")");
}

const std::vector<std::string>& EasingNames() {
    // Copied from the table once, on the first call, so the returned reference stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : Table()) out.push_back(entry.first);
        return out;
    }();
    return names;
}

std::string EasingNameList() {
    std::string out;
    for (const auto& n : EasingNames()) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace nl
