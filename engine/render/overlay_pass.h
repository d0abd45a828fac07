#pragma once
// What is drawn over the lit scene: projectors (their receivers again, inside the scissor of the
// projector's box), skid marks (one strip mesh per SkidMarks, rebuilt only when marks change),
// particles (camera-facing quads streamed in one buffer a system) and lens flares.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/gl_context.h"

namespace nl {

class ScenePass;
class SkidMarks;

class OverlayPass {
public:
    void DrawProjectors(GlContext& gl, const DrawList& list, const ScenePass& scene);
    void DrawSkidMarks(GlContext& gl, const DrawList& list);
    void DrawParticles(GlContext& gl, const DrawList& list);
    void DrawFlares(GlContext& gl, const DrawList& list);

private:
    std::unordered_map<const SkidMarks*, std::pair<std::shared_ptr<Mesh>, unsigned>> skidMeshes_;
    std::vector<Vertex> streamed_;
};

}  // namespace nl
