#pragma once
// The NOS button: boost input while held. With enough NOS and gas it also starts the boost's look:
// the scene's motion blur (unless useBlurEffect is off) and NOS light, and keeps the field of view
// the boost widens from.
#include "engine/component.h"

namespace nl {

class NOSButton : public Component {
public:
    static bool pressed;

    static constexpr float kBoostInput = 1.51f;
    static constexpr float kMinNos = 10, kMinGas = 0.5f;

    void Press(bool down);

    void Awake() override;
    void OnDisable() override;
};

}  // namespace nl
