#pragma once
// The "Arena" scene with the profile's starting car, loaded afresh for a test: clocks, physics, surfaces
// and adverts reset, and the arena's own keyboard reading off so the test drives the car itself.
#include "engine/game_loop.h"
#include "engine/scene.h"

namespace nl::test {

Scene& LoadArena(GameLoop& loop);

}  // namespace nl::test
