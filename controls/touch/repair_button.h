#pragma once
// The repair button: a click mends the car's body.
#include "engine/component.h"

namespace nl {

class RepairButton : public Component {
public:
    void Awake() override;
};

}  // namespace nl
