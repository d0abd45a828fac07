#pragma once
// The garage scene "MainGarage": its room, camera rig, widgets and controller.
namespace nl {

class Scene;

void BuildGarageScene(Scene& s);
// Registers the scene and the garage's content components.
void RegisterGarageScene();

}  // namespace nl
