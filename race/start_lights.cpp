// The race start: the light sequence on the gantry, the countdown on the screen and the release of the
// cars at green, and the hand-over from the opening dolly.
#include "engine/render/material.h"
#include "engine/render/render_components.h"
#include "engine/strings.h"
#include "engine/time.h"
#include "race/car_engine.h"
#include "race/race_ui_helpers.h"
#include "race/ui_manager.h"

namespace nl {

using race_ui::SetText;
using race_ui::Show;

void UiManager::StartLightSequence() {
    if (lights_) StopSequence(lights_);
    lights_ = StartSequence(StartWait());
}

Sequence UiManager::StartWait() {
    ShowCountdown(Strings::Get("race.getReady"));
    co_await WaitSeconds(5);  // game time
    Show(startLights[0], true);
    ShowCountdown("3");
    co_await Lamp01Wait();
}

Sequence UiManager::Lamp01Wait() {
    co_await WaitSeconds(waitTime);
    Show(startLights[0], false);
    Show(startLights[1], true);
    ShowCountdown("2");
    co_await Lamp02Wait();
}

Sequence UiManager::Lamp02Wait() {
    co_await WaitSeconds(waitTime);
    Show(startLights[0], false);
    Show(startLights[1], false);
    Show(startLights[2], true);
    ShowCountdown("1");
    co_await Lamp03Wait();
}

Sequence UiManager::Lamp03Wait() {
    co_await WaitSeconds(waitTime);
    if (rendStartLight && lightTextureG) rendStartLight->SetMaterial(lightTextureG);
    // Green alone: the last red lamp goes out with it.
    for (auto* l : startLights) Show(l, false);
    running = true;
    raceStartTime = Time::time;
    for (auto* c : car)
        if (c) c->start = true;
    ShowCountdown(Strings::Get("race.go"));
    lights_ = 0;
    co_await WaitSeconds(1.5f);
    ShowCountdown("");
}

void UiManager::ShowCountdown(const std::string& text) {
    countdownText = text;
    SetText(txtCountdown, text);
    Show(countdown, !text.empty());
}

void UiManager::IniciaStartGird() {
    if (!cameras.empty()) Show(cameras[0], true);
    currentActiveCam = 0;
    // A restart of the lights once the race is on would hold nothing and only flash red again.
    if (!running) StartLightSequence();
    Show(btoCams, true);
    Show(speedometer, true);
    Show(interiorLow, true);
    Show(interiorHi, false);
}

}  // namespace nl
