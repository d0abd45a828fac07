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
// Only the lit variants the scene's lights can ask for are warmed (LightReach): each variant built
// holds a megabyte or two of the driver's memory, and a scene without a shadow or with few lights
// never draws most of them. Those left cold are built at their first draw, and warmed once a scene's
// lights reach them.
#include <cstdint>
#include <vector>

#include "engine/render/gl_context.h"
#include "engine/render/light_culling.h"

namespace nl {

class ShaderWarmer {
public:
    struct Step {
        int slot;
        Blend blend;
        bool opaque;
        bool shadow;  // the shadow map bound on unit 1
    };

    // A warmer that does not keep its programs (the cache filler's) deletes each once its states are
    // built: the driver's cache holds the code, and the context need not hold every program at once.
    explicit ShaderWarmer(bool keepPrograms = true);
    // Warms the states the reach uses that are still cold, in order, until budgetMs of wall time is
    // spent (at least one a call), none at or past step limit; the target bound afterwards is the
    // window, and the GL state is what GlState believes. shadowMap may be 0 when the reach has none.
    void WarmSome(GlContext& gl, unsigned shadowMap, LightReach reach, double budgetMs,
                  size_t limit = ~size_t{0});
    // The first step the reach uses that is still cold (steps() when none is): every step before it is
    // warm or of no use to the reach.
    size_t FirstCold(LightReach reach) const;
    bool Done(LightReach reach) const { return FirstCold(reach) >= steps_.size(); }
    size_t steps() const { return steps_.size(); }
    const std::vector<Step>& plan() const { return steps_; }
    static bool Uses(LightReach reach, const Step& step);
    // A hash of the plan: which program is drawn in which state, in order.
    std::uint64_t PlanHash() const;
    // The slot's program was let go: its states are cold again.
    void Forget(int slot);

private:
    std::vector<Step> steps_;
    std::vector<bool> warm_;
    bool keepPrograms_;
};

}  // namespace nl
