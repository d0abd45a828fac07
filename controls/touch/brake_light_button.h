#pragma once
// A button that lights the brake lamps without braking (a showroom or photo control).
#include "engine/component.h"

namespace nl {

class BrakeButtonForLight : public Component {
public:
    void Press(bool down);
    void Awake() override;
};

}  // namespace nl
