#pragma once
// The world's nitro: the shared nitro look (props/nitro_look.h) on the world's car, set up again when
// the car's pieces were let go, and the gauge of what is left in the tank, a bar with its label under
// the minimap.
#include "engine/component.h"
#include "props/nitro_look.h"

namespace nl {

class WorldNitroGauge : public Component {
public:
    NitroGauge gauge;  // "Fill" and "Label" below this object

    void Start() override;
    void Update() override;
};

}  // namespace nl
