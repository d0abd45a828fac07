// The race screen's read-outs for the player's car: speed, revs, gear, position and lap.
#include <algorithm>

#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/ui/ui_slider.h"
#include "race/car_engine.h"
#include "race/race_rules.h"
#include "race/race_ui_helpers.h"
#include "race/track_manager.h"
#include "race/ui_manager.h"

namespace nl {

using race_ui::SetText;

void UiManager::Update() {
    CarEngine* player = car.empty() ? nullptr : car[0];
    if (!player) return;
    if (Input::GetKeyDown(kPauseKey) && !finalShown) TogglePause();
    UpdateHud(*player);
    // Ranked from the grid on, so the grid already shows the true order.
    Posicao();
    if (carControl[0]) lap = carControl[0]->CurrentLap();
    // The lap read-out stops at the last lap: the lap after it is the finish, not a lap to drive.
    SetText(txtLap, std::to_string(std::min(lap, totalLaps)));
    TrackFinishes();
    if (lap > totalLaps && !finalShown) ShowFinal();
    EndRunWhenDone();
}

void UiManager::UpdateHud(CarEngine& player) {
    const bool mph = player.speedTypeMPH;
    const float speed = mph ? player.GetCurrentMPH() : player.GetCurrentKPH();
    if (speed > 0) {
        // The unit as the arena's HUD writes it: one style for every speedometer.
        SetText(txtKm, mph ? "MPH" : "KPH");
        const std::string s = RaceSpeedText(speed, mph);
        SetText(txtSpeed, s);
        SetText(txtSpeedPainel, s + (mph ? " mph" : " Km/h"));
    } else {
        SetText(txtSpeed, "000");
    }
    const int gear = std::clamp(player.currentGear, 0, 5);
    if (imgGear && gear < static_cast<int>(sptGear.size())) imgGear->SetSprite(sptGear[gear]);
    SetText(txtGear, std::to_string(gear + 1));
    const float revs = player.GetCurrentRPM();
    if (rpmSlider && rpmSliderMax > 0) rpmSlider->SetValue(revs / rpmSliderMax);
    SetText(txtRPMPainel, std::to_string(static_cast<int>(revs)));
}

}  // namespace nl
