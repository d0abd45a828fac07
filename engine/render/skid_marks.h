#pragma once
// Tyre marks on the ground: a ring buffer of quads, each joined to the previous mark of the same wheel so
// a skid draws as one strip. The oldest marks are overwritten when the buffer is full.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class Material;

class SkidMarks : public Component {
public:
    int maxMarks = 1024;
    float markWidth = 0.25f;
    float groundOffset = 0.02f;  // lifts marks off the ground against z-fighting
    float minDistance = 0.1f;    // closer marks of a strip are skipped
    std::shared_ptr<Material> material;

    struct Mark {
        Vec3 position, normal;
        Vec3 posL, posR;  // the mark's two edge corners
        float intensity = 0;
        int lastIndex = -1;  // the mark this one joins, or -1 for a strip start
    };
    // Adds a mark at pos (on the ground with normal) joined to lastIndex (-1: a new strip); returns its
    // index to pass as lastIndex next time, or lastIndex itself when the mark was too close to it.
    int AddSkidMark(const Vec3& pos, const Vec3& normal, float intensity, int lastIndex);
    const std::vector<Mark>& marks() const { return marks_; }
    // Bumps on every change, so the renderer knows when to rebuild its strip mesh.
    unsigned version() const { return version_; }
    void Clear();
    void Configure(const ComponentData& d) override;

private:
    std::vector<Mark> marks_;
    int next_ = 0;
    unsigned version_ = 0;
};

}  // namespace nl
