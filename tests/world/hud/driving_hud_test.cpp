// The driving HUD's records line follows a record beaten during the visit, as its banner does.
#include "world/hud/driving_hud.h"

#include "car/vehicle_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/strings.h"
#include "engine/ui/ui_widgets.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "world/freeroam_fixture.h"

namespace nl::test {
namespace {

class DrivingHudRecords : public FreeroamFixture {};

std::string TextOf(MenuController& mc, const char* widget) {
    SceneObject* o = mc.widgets.Find(widget);
    return o && o->GetComponent<UiLabel>() ? o->GetComponent<UiLabel>()->text
                                           : "(no " + std::string(widget) + ")";
}

TEST_F(DrivingHudRecords, ANewTopSpeedShowsOnTheRecordsLineAtOnce) {
    OpenWorld(20);
    EXPECT_EQ(TextOf(*mc, "recordsLabel"), "BEST 0 KPH   JUMP 0 m");
    VehicleController* car = TheManager::carController;
    for (int i = 0; i < 10; ++i) {
        car->rigid()->SetVelocity(car->transform->forward() * (131 / 3.6f));
        Frames(1);
    }
    const float record = Prefs::GetFloat(TheManager::currentCarID + "TopSpeed");
    ASSERT_GT(record, 100) << "no record at 131 km/h";
    const std::string best = "BEST " + std::to_string(static_cast<int>(std::lround(record))) + " KPH";
    auto speed = [] {
        return std::to_string(
            static_cast<int>(std::lround(Prefs::GetFloat(TheManager::currentCarID + "TopSpeed"))));
    };
    EXPECT_EQ(TextOf(*mc, "topSpeedLabel"), "TOP SPEED: " + speed() + " KPH");
    // The banner in Chinese as the game writes it, at once, and back.
    mc->CallOperation("SetLanguage", language::kChinese);
    Frames(1);
    EXPECT_EQ(TextOf(*mc, "topSpeedLabel"), "最高速度: " + speed() + " KPH");
    mc->CallOperation("SetLanguage", language::kEnglish);
    Frames(1);
    EXPECT_EQ(TextOf(*mc, "topSpeedLabel"), "TOP SPEED: " + speed() + " KPH");
    EXPECT_EQ(TextOf(*mc, "recordsLabel").rfind(best, 0), 0u) << TextOf(*mc, "recordsLabel");
    // The unit switch shows the same record in the other unit.
    mc->hud->UseMile();
    EXPECT_EQ(
        TextOf(*mc, "recordsLabel")
            .rfind("BEST " + std::to_string(static_cast<int>(std::lround(record * 0.621371f))) + " MPH", 0),
        0u)
        << TextOf(*mc, "recordsLabel");
}

}  // namespace
}  // namespace nl::test
