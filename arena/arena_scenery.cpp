// The arena's scenery and HUD come from content, so lamps and props move without a rebuild.
#include "arena/arena_manager.h"
#include "engine/resources.h"
#include "engine/scene.h"

namespace nl::arena {

SceneObject* BuildScenery(Scene& s) {
    Resources::Instantiate(Resources::Load("Arena/Scenery"), nullptr, &s);
    return Resources::Instantiate(Resources::Load("Arena/Hud"), nullptr, &s);
}

}  // namespace nl::arena
