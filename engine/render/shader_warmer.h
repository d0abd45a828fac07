#pragma once
// A software driver (llvmpipe) builds machine code for a program again for each pipeline state it meets
// (blending, depth test, texture filtering) at its first draw there, which takes milliseconds each. The
// warmer draws one pixel-sized triangle of every program in each state the frame uses, a few each
// frame after the first one is shown: the first frame compiles only what it needs, and a lamp's light
// count or a blended material coming into view later does not stall a frame.
#include <vector>

#include "engine/render/gl_context.h"

namespace nl {

class ShaderWarmer {
public:
    ShaderWarmer();
    // Warms states in order until budgetMs of wall time is spent (at least one a call); the target
    // bound afterwards is the window, and the GL state is what GlState believes it is.
    void WarmSome(GlContext& gl, unsigned shadowMap, double budgetMs);
    bool done() const { return next_ >= steps_.size(); }
    size_t remaining() const { return steps_.size() - next_; }

private:
    struct Step {
        int slot;
        Blend blend;
        bool opaque;
        bool mipmapped;  // a mipmapped texture instead of the 1x1 white one
        bool shadow;     // the shadow map bound on unit 1
    };
    std::vector<Step> steps_;
    size_t next_ = 0;
    unsigned mip_ = 0;
};

}  // namespace nl
