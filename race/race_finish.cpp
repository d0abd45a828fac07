// The race's rules as the screen applies them: the ranking, each car's finish, the final screen with
// the player's car brought to rest under it, and the end of an unattended run.
#include <cmath>
#include <cstdio>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/strings.h"
#include "engine/time.h"
#include "race/car_engine.h"
#include "race/race_driver.h"
#include "race/race_rules.h"
#include "race/race_ui_helpers.h"
#include "race/track_manager.h"
#include "race/ui_manager.h"
#include "shell/number_text.h"

namespace nl {

using race_ui::SetText;
using race_ui::Show;

void UiManager::Posicao() {
    // The position is kept as it stood when the player finished.
    if (finalShown || !carControl[0]) return;
    std::array<float, 3> others{-1e30f, -1e30f, -1e30f};
    for (int k = 1; k < 4; ++k)
        if (carControl[k]) others[k - 1] = RaceStanding(*carControl[k]);
    position = RacePosition(RaceStanding(*carControl[0]), others);
    SetText(pos1, std::to_string(position));
    carControl[0]->startPosition = position;
    SetText(txtFinal, Strings::Get(FinishedTextId(position)));
}

void UiManager::TrackFinishes() {
    for (int k = 0; k < 4; ++k) {
        if (!carControl[k] || finishTime[k] >= 0 || carControl[k]->CurrentLap() <= totalLaps) continue;
        finishTime[k] = Time::time;
        int place = 1;
        for (int j = 0; j < 4; ++j)
            if (j != k && finishTime[j] >= 0) ++place;
        int resets = 0;
        const char* name = "?";
        if (car.size() > static_cast<size_t>(k) && car[k]) {
            name = car[k]->gameObject->name.c_str();
            if (auto* d = car[k]->gameObject->GetComponent<RaceDriver>()) resets = d->resets;
        }
        static const char* kPlaces[] = {"1st", "2nd", "3rd", "4th"};
        char line[200];
        std::snprintf(line, sizeof line,
                      "race: car %d (%s) finished %d laps in %.2f s, crossing the line %s (put back on the "
                      "route %d times)",
                      k, name, totalLaps, Time::time - (raceStartTime >= 0 ? raceStartTime : 0),
                      kPlaces[place - 1], resets);
        Log(line);
    }
}

bool UiManager::AllCarsFinished() const {
    for (int k = 0; k < 4; ++k)
        if (carControl[k] && finishTime[k] < 0) return false;
    return true;
}

void UiManager::ShowFinal() {
    Posicao();
    finalShown = true;
    finalShownAt_ = Time::time;
    if (paused) TogglePause();
    Show(btoCams, false);
    Show(finalMenu, true);
    Show(finalCam, true);
    for (auto* c : cameras) Show(c, false);
    TakePlayerCar();
    Log(FinishedText(position));
    // The place pays once, however often the final screen is reached.
    if (prizeWon < 0) {
        prizeWon = PayRacePrize(prizes, position);
        Log("race: prize " + WholeNumberText(prizeWon) + " cash for place " + std::to_string(position));
        StartSequence(CountPrizeUp(prizeWon));
    }
}

Sequence UiManager::CountPrizeUp(int prize) {
    // Counted up over 1.5 s of unscaled time; the wallet already holds it.
    auto shown = [this](double cash) {
        SetText(txtPrize, Strings::Format("race.prize", {{"cash", WholeNumberText(cash)}}));
    };
    for (float f = 0; f < 1; f += Time::unscaledDeltaTime / 1.5f) {
        shown(f * prize);
        co_await WaitFrame();
    }
    shown(prize);
}

void UiManager::TakePlayerCar() {
    // Under the results nobody drives the player's car, neither the player's keys nor an autopilot:
    // it brakes to a stop and stands (HoldPlayerCar, every physics step).
    CarEngine* player = car.empty() ? nullptr : car[0];
    if (!player) return;
    SceneObject* o = player->gameObject;
    if (auto* control = o->GetComponent<CarControl>()) control->SetEnabled(false);
    if (auto* driver = o->GetComponent<RaceDriver>()) driver->SetEnabled(false);
}

void UiManager::FixedUpdate() {
    if (finalShown) HoldPlayerCar();
}

void UiManager::HoldPlayerCar() {
    CarEngine* player = car.empty() ? nullptr : car[0];
    if (!player) return;
    // The foot brake against the car's motion (the drivetrain brakes on a pedal against the way the
    // car rolls), nothing once it stands, so it never backs away.
    const float along = player->GetCurrentMPS();
    const float pedal = std::fabs(along) > 0.3f ? -mathf::Sign(along) : 0.0f;
    player->GetInput(0, pedal, pedal, 1);
}

void UiManager::EndRunWhenDone() {
    if (!finalShown || !quitWhenDone) return;
    if (!AllCarsFinished() && Time::time - finalShownAt_ <= quitTimeout) return;
    if (!AllCarsFinished()) LogError("race: ended before every car finished the race");
    char line[80];
    std::snprintf(line, sizeof line, "race: over after %.2f s of game time", Time::time);
    Log(line);
    Application::Quit();
}

}  // namespace nl
