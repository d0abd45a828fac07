#pragma once
// Image effects of a camera: the scene is drawn into a work picture, motion blur blends the previous
// frame in, the blur runs separable Gaussian passes, and the result is copied to the camera's output.
#include <unordered_map>

#include "engine/render/gl_context.h"

namespace nl {

class Camera;

class PostEffects {
public:
    void Init(GlContext& gl);
    // Where the camera's scene is drawn: out itself when the list has no effects, else the work picture.
    GlTarget* Begin(GlContext& gl, const DrawList& list, GlTarget& out);
    // Runs the effects from the work picture into out (nothing when Begin returned out).
    void Finish(GlContext& gl, const DrawList& list, GlTarget& out);
    // A full-screen draw of source (and history mixed in by mix) into the bound target; step is the
    // blur's texel step, zero for a plain copy.
    void FullScreen(GlContext& gl, unsigned source, Vec2 step, unsigned history = 0, float mix = 0);

private:
    GlTarget work_, ping_, pong_;
    std::unordered_map<const Camera*, GlTarget> histories_;
    unsigned quadVao_ = 0, quadVbo_ = 0;  // full-screen triangle pair
};

}  // namespace nl
