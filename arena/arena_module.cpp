#include "arena/arena_module.h"

#include "arena/arena_manager.h"
#include "arena/distance_flare_fade.h"
#include "engine/component_registry.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"

namespace nl {

void RegisterArenaModule() {
    ComponentRegistry::Register<ArenaManager>("ArenaManager");
    ComponentRegistry::Register<DistanceFlareFade>("DistanceFlareFade");
    SceneManager::RegisterBuilder("Arena", [](Scene& s) {
        SceneObject* start = arena::BuildGround(s);
        SceneObject* hud = arena::BuildScenery(s);
        SceneObject* root = s.CreateObject("ArenaManager");
        // The manager builds the car when it wakes, so its spawn point is set first.
        s.deferActivation++;
        auto* m = root->AddComponent<ArenaManager>();
        m->carPosition = start;
        m->hud = hud;
        s.deferActivation--;
        s.ActivatePending(root);
    });
}

}  // namespace nl
