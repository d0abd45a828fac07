// Nitro in the arena gives feedback: flame, blur, a wider view, sound, and a gauge that shows empty.
#include <gtest/gtest.h>

#include "../car/vehicle_arena_fixture.h"
#include "car/car_camera.h"
#include "engine/audio/audio_source.h"
#include "engine/input/key_bindings.h"
#include "engine/render/render_components.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_widgets.h"

namespace nl::test {
namespace {

TEST_F(ArenaCar, NitroShowsAFlameBlursWidensTheViewAndTheGaugeRunsDownToEmpty) {
    auto* m = scene->FindComponent<ArenaManager>();
    m->readInput = true;
    SceneObject* flame = TheManager::nosLightEffectParent;
    MotionBlurEffect* blur = TheManager::motionBlurEffect;
    ASSERT_NE(flame, nullptr);
    ASSERT_NE(blur, nullptr);
    ASSERT_NE(m->nitroGauge.fill, nullptr);
    ASSERT_NE(m->nitroGauge.label, nullptr);
    EXPECT_FALSE(flame->activeSelf());
    EXPECT_FALSE(blur->enabled());
    const float fovBefore = TheManager::carCamera->maximumFOV;

    Input::SetAxis("Vertical", 1);
    Frames(50);
    PressKey("leftshift", true);  // as a player knows the key
    Frames(5);
    EXPECT_TRUE(flame->activeSelf());
    EXPECT_TRUE(blur->enabled());
    EXPECT_GT(TheManager::carCamera->maximumFOV, fovBefore);
    EXPECT_TRUE(car->nosSound->isPlaying());
    EXPECT_EQ(m->nitroGauge.label->text, "NITRO");
    const float full = m->nitroGauge.fill->fillAmount;
    Frames(50);
    EXPECT_LT(m->nitroGauge.fill->fillAmount, full) << "the gauge runs down";

    // Held on until the tank is dry: the boost dies audibly and the gauge says so.
    for (int i = 0; i < 400 && !car->ranOutOfNos; ++i) Frames(1);
    EXPECT_TRUE(car->ranOutOfNos);
    Frames(2);
    EXPECT_FALSE(flame->activeSelf());
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(TheManager::carCamera->maximumFOV, fovBefore);
    EXPECT_EQ(m->nitroGauge.label->text, "NITRO EMPTY");
    EXPECT_LT(m->nitroGauge.fill->fillAmount, 0.05f);
    PressKey("leftshift", false);
    Frames(2);
    EXPECT_FALSE(car->ranOutOfNos);
    Input::SetAxis("Vertical", 0);
}

}  // namespace
}  // namespace nl::test
