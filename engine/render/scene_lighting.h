#pragma once
// A scene's night from content: the ambient light from the sky and the ground, the fog and what metal
// mirrors, set while the object is enabled and put back to the defaults when it goes, so the next
// scene starts clean.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/render_components.h"

namespace nl {

class SceneLighting : public Component {
public:
    Color ambientSky{0.10f, 0.12f, 0.22f, 1};
    Color ambientGround{0.03f, 0.03f, 0.05f, 1};
    Color fogColor{0.02f, 0.02f, 0.05f, 1};
    float fogDensity = 0.004f;
    ReflectedEnvironment environment;  // the night city unless a scene gives its own
    // {"ambientSky": [r, g, b], "ambientGround": [...], "fogColor": [...], "fogDensity": 0.003}
    void Configure(const ComponentData& d) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace nl
