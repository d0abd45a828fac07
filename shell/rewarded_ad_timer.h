#pragma once
// The cooldown display of a rewarded-video button, and the data-reset button.
#include "engine/component.h"

namespace nl {

class UiSprite;
class UiButton;

class RewardedAdTimer : public Component {
public:
    UiSprite* sprite = nullptr;  // a filled sprite
    UiButton* button = nullptr;
    static float value;
    static float startedTime;  // game time
    static int opened;         // timers started in this process
    static void ResetStatics();

    void Configure(const ComponentData& d) override;  // {"sprite": "path", "button": "path"}
    void Start() override;
    void Update() override;
};

class DellBtn : public Component {
public:
    void Dell();
    void Awake() override;
    void Start() override;
};

}  // namespace nl
