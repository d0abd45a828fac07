#pragma once
// Small components of the map: objects shown only near the camera, and the navigation arrow above the car.
#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class SceneObject;
class Transform;

class DistanceDisableObject : public Component {
public:
    float distance = 100;
    SceneObject* objectToDisable = nullptr;
    void Update() override;
    void Configure(const ComponentData& d) override;
};

class NavArrow : public Component {
public:
    Transform* target = nullptr;
    Transform* carTransform = nullptr;
    Vec3 above{0, 2, 0};
    void LateUpdate() override;
    void Configure(const ComponentData& d) override;
};

}  // namespace nl
