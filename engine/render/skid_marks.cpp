/*
 * Turns ground contacts into strip corners: AddSkidMark derives each mark's left and right edge
 * from the step since the previous one and stores it in the next ring slot. The caller links a
 * strip by passing back the returned index, and version_ tells readers of marks() that the data
 * moved on.
 */
#include "engine/render/skid_marks.h"

#include "engine/component_registry.h"
#include "engine/render/material.h"
#include "engine/resources.h"

namespace nl {

int SkidMarks::AddSkidMark(const Vec3& pos, const Vec3& normal, float intensity, int lastIndex) {
    if (maxMarks <= 0) return -1;
    intensity = mathf::Clamp01(intensity);
    // A previous index that was overwritten since (or never existed) starts a new strip.
    const Mark* last =
        lastIndex >= 0 && lastIndex < static_cast<int>(marks_.size()) ? &marks_[lastIndex] : nullptr;
    // Returns before the ring advances or version_ changes. The stored position is already lifted
    // and pos is not, so groundOffset counts towards this distance.
    if (last && Vec3::Distance(last->position, pos) < minDistance) return lastIndex;
    Mark m;
    m.normal = normal.SqrMagnitude() > 0 ? normal.Normalized() : Vec3::Up();
    m.position = pos + m.normal * groundOffset;
    m.intensity = intensity;
    m.lastIndex = last ? lastIndex : -1;
    Vec3 along = last ? (m.position - last->position) : Vec3::Forward();
    Vec3 side = Vec3::Cross(m.normal, along).Normalized();
    // A step straight along the normal has no sideways direction, so a fixed one keeps the mark's
    // width.
    if (side.SqrMagnitude() == 0) side = Vec3::Right();
    m.posL = m.position - side * (markWidth * 0.5f);
    m.posR = m.position + side * (markWidth * 0.5f);
    const int index = next_;
    if (index < static_cast<int>(marks_.size()))
        marks_[index] = m;
    else
        marks_.push_back(m);
    // A mark that joined the one just overwritten must not draw a strip across the map.
    for (auto& other : marks_)
        if (&other != &marks_[index] && other.lastIndex == index) other.lastIndex = -1;
    next_ = (next_ + 1) % maxMarks;
    ++version_;
    return index;
}

void SkidMarks::Clear() {
    marks_.clear();
    next_ = 0;
    ++version_;
}

void SkidMarks::Configure(const ComponentData& d) {
    d.Read("maxMarks", maxMarks);
    d.Read("markWidth", markWidth);
    d.Read("groundOffset", groundOffset);
    d.Read("minDistance", minDistance);
    if (auto m = Material::FromField(d, "material")) material = m;
}

}  // namespace nl
