/*
 * Refills a sprite over 100 seconds of game time and enables its button once it is full; a second
 * component logs a click and shows the data-reset advert. The fill value, start time and count of
 * started timers are static, so timers share them and one created later carries on from the same
 * state.
 */
#include "shell/rewarded_ad_timer.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/platform/adverts.h"
#include "engine/time.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_widgets.h"
#include "shell/scene_loader.h"

namespace nl {

float RewardedAdTimer::value = 0;
float RewardedAdTimer::startedTime = 0;
int RewardedAdTimer::opened = 0;

void RewardedAdTimer::ResetStatics() {
    value = 0;
    startedTime = 0;
    opened = 0;
}

void RewardedAdTimer::Configure(const ComponentData& d) {
    if (auto* o = d.Object("sprite")) sprite = o->GetComponent<UiSprite>();
    if (auto* o = d.Object("button")) button = o->GetComponent<UiButton>();
}

void RewardedAdTimer::Start() {
    // Only the first timer to start sets the shared state to full; later ones leave a running
    // cooldown alone.
    if (opened == 0) {
        if (sprite) sprite->fillAmount = 1;
        if (button) button->SetIsEnabled(true);
        value = 1;
        startedTime = Time::time;
    }
    ++opened;
}

void RewardedAdTimer::Update() {
    if (value < 1) {
        // At 25 seconds after startedTime the value is 0.25. The frame that reaches 1 still
        // disables the button, and the next one enables it.
        value = (Time::time - startedTime) / 100.0f;
        if (sprite) sprite->fillAmount = std::clamp(value, 0.0f, 1.0f);
        if (button) button->SetIsEnabled(false);
    } else {
        if (button) button->SetIsEnabled(true);
        if (sprite) sprite->fillAmount = 1;
    }
}

void DellBtn::Dell() {
    Log("DellBtn");
    Adverts::Show(advert::kDataReset);
}

void DellBtn::Awake() {
    RegisterOperation("Dell", [this](const std::string&) { Dell(); });
}

void DellBtn::Start() {
    HookOwnButton(*this, [](Component& c) { static_cast<DellBtn&>(c).Dell(); });
}

}  // namespace nl
