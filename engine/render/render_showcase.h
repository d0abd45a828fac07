#pragma once
// "RenderShowcase": a small night scene built in code with everything the renderer draws (a box car
// on wheels with lights, blob shadow and exhaust, street lamps with flares, skid marks and three
// finishes side by side). The screenshot test and the frame benchmark render it; `nightline --scene
// RenderShowcase` shows it.
#include <memory>

namespace nl {

class Scene;
class SceneObject;
class Material;

struct RenderShowcase {
    SceneObject* car = nullptr;
    SceneObject* ground = nullptr;
    SceneObject* camera = nullptr;
    SceneObject* finishes[3] = {};    // paint, brushed metal, chrome: same colour, different finish
    std::shared_ptr<Material> paint;  // the car's body material, shared by every body part
};

RenderShowcase BuildRenderShowcase(Scene& scene);

}  // namespace nl
