#pragma once
// Delivers the platform's later answers (permission callbacks, finished rewarded videos) on the main
// thread at the end of a frame. Pending answers belong to the scene they were asked in and are
// dropped with it, since their callbacks point into that scene.
#include <functional>

#include "engine/scene.h"

namespace nl {

class PlatformSystem : public SceneSystem {
public:
    explicit PlatformSystem(Scene& scene) : scene_(scene) {}
    ~PlatformSystem() override;
    void EndFrame() override;

private:
    Scene& scene_;
};

// Runs fn at the end of the first frame whose unscaled clock reaches now + seconds, in the current
// scene; false (nothing queued) when no scene is loaded. what names it in the log if it is dropped.
bool DeliverLater(float unscaledSeconds, std::function<void()> fn, const std::string& what);

}  // namespace nl
