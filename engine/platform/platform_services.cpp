/*
 * Holds delayed callbacks in one queue shared by all scenes, each tagged with its scene and due
 * time. DeliverLater adds them, EndFrame runs those due for its own scene, and the destructor
 * drops the rest.
 */
#include "engine/platform/platform_services.h"

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/sequence.h"

namespace nl {

namespace {
struct Pending {
    Scene* scene;
    double at;
    std::function<void()> fn;
    std::string what;
};
std::vector<Pending>& Queue() {
    static std::vector<Pending> q;
    return q;
}
}  // namespace

bool DeliverLater(float seconds, std::function<void()> fn, const std::string& what) {
    Scene* scene = SceneManager::current();
    if (!scene) return false;
    scene->System<PlatformSystem>();
    Queue().push_back({scene, Sequencer::unscaledNow + seconds, std::move(fn), what});
    return true;
}

void PlatformSystem::EndFrame() {
    // Answers may queue new ones; take the due ones out first.
    std::vector<Pending> due;
    auto& q = Queue();
    for (auto it = q.begin(); it != q.end();) {
        // The tiny tolerance absorbs rounding in the clock sum, which could otherwise delay an
        // answer by a frame.
        if (it->scene == &scene_ && Sequencer::unscaledNow + 1e-9 >= it->at) {
            due.push_back(std::move(*it));
            it = q.erase(it);
        } else {
            ++it;
        }
    }
    // Runs after the scan because a callback that queues another may reallocate the vector and
    // invalidate its iterators.
    for (auto& p : due) p.fn();
}

PlatformSystem::~PlatformSystem() {
    std::erase_if(Queue(), [&](const Pending& p) {
        if (p.scene != &scene_) return false;
        Log("platform: " + p.what + " dropped: its scene closed");
        return true;
    });
}

}  // namespace nl
