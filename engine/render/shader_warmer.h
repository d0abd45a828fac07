#pragma once
// A software driver (llvmpipe) builds machine code for a program again for each pipeline state it meets
// (blending, depth test, texture filtering) at its first draw there: a tenth of a second or more each
// the first time, a few milliseconds once its shader cache on disk holds the code. The warmer draws
// one pixel-sized triangle of every program in each state the frame uses. The window runs it twice:
// on a second context on its own thread from the start, which fills the driver's cache without holding
// up a frame, and on the window's context a few steps a frame after the first one is shown, each once
// the first has done it (then it only loads the cached code), so a lamp's light count or a blended
// material coming into view later does not stall a frame. (Llvmpipe keys the blended states of the two
// contexts apart, so on a first run ever those still compile on the window's context, one a frame.)
#include <vector>

#include "engine/render/gl_context.h"

namespace nl {

class ShaderWarmer {
public:
    ShaderWarmer();
    // Warms states in order until budgetMs of wall time is spent (at least one a call), none at or past
    // step limit; the target bound afterwards is the window, and the GL state is what GlState believes.
    void WarmSome(GlContext& gl, unsigned shadowMap, double budgetMs, size_t limit = ~size_t{0});
    bool done() const { return next_ >= steps_.size(); }
    size_t stepsDone() const { return next_; }
    size_t steps() const { return steps_.size(); }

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
