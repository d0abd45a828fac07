// The arena's scenery and HUD come from content, so lamps and props move without a rebuild.
#include "engine/resources.h"
#include "engine/scene.h"
#include "world/arena_manager.h"

namespace nl::arena {

SceneObject* BuildScenery(Scene& s) {
    Resources::Instantiate(Resources::Load("Arena/Scenery"), nullptr, &s);
    return Resources::Instantiate(Resources::Load("Arena/Hud"), nullptr, &s);
}

}  // namespace nl::arena
