#pragma once
// The race scene "Race", built from content/Race/Race.json: the track, four cars on the grid, the
// cameras, the start lights, the scenery and the race screen.
namespace nl {

class Scene;

void BuildRaceScene(Scene& scene);

}  // namespace nl
