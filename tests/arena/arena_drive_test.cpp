// What the player gets in the arena: engine and effect sounds, exhaust, the camera key and the HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "../car/vehicle_arena_fixture.h"
#include "arena/distance_flare_fade.h"
#include "controls/vehicle_camera.h"
#include "engine/audio/audio_source.h"
#include "engine/input/sdl_input.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_widgets.h"
#include "engine/units.h"
#include "profile/prefs.h"

namespace nl::test {
namespace {

// Reads the pitch and the played clips from the audio source itself, so it needs no sound device.
// The first half checks what the loaded arena has attached to the car; the second samples a run at
// full gas, one pair of revs and pitch per frame, and judges the note from those samples.
TEST_F(ArenaCar, EngineNoteFollowsTheRevsAndTheOtherHooksHaveSources) {
    AudioSource* engine = car->engineSound;
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(engine->clip);
    // A search from position 0 that returns 0 means the name starts with this text, so whatever
    // follows it in the name does not matter.
    EXPECT_EQ(engine->clip->name.rfind("Sounds/EngineLoop", 0), 0u) << engine->clip->name;
    EXPECT_TRUE(engine->loop);
    EXPECT_TRUE(engine->isPlaying()) << "the null output keeps the playing state";
    ASSERT_NE(car->skidSound, nullptr);
    ASSERT_NE(car->nosSound, nullptr);
    EXPECT_TRUE(car->nosStartClip && car->blowClip);
    ASSERT_FALSE(car->gearShiftClips.empty());

    // Full gas through the gears: higher revs never give a lower pitch, and the note climbs.
    struct Sample {
        float rpm, pitch;
    };
    std::vector<Sample> samples;
    car->gasInput = 1;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        samples.push_back({car->engineRPM, engine->pitch});
    }
    // Sorted by revs and not left in time order: each upshift drops the revs and the pitch with
    // them, so in time order the pitch rightly falls. Sorted, the list shows pitch as a function
    // of revs, which must not fall at any step.
    std::sort(samples.begin(), samples.end(), [](auto& a, auto& b) { return a.rpm < b.rpm; });
    for (std::size_t i = 1; i < samples.size(); ++i)
        ASSERT_GE(samples[i].pitch + 1e-4f, samples[i - 1].pitch) << "at " << samples[i].rpm << " rpm";
    EXPECT_GT(samples.back().pitch, samples.front().pitch + 0.3f);
    // After the ordering check the last sample holds the highest pitch and the first the lowest,
    // within the tolerance, so testing the two ends bounds the whole run.
    EXPECT_LE(samples.back().pitch, car->maxEngineSoundPitch + 1e-4f);
    EXPECT_GE(samples.front().pitch, car->minEngineSoundPitch - 1e-4f);
    // Proves that the run held an upshift, without which the search for the shift clip below would
    // mean nothing.
    EXPECT_GT(car->currentGear, 0);
    const auto& played = engine->played();
    EXPECT_NE(std::find(played.begin(), played.end(), car->gearShiftClips[0]), played.end())
        << "a gear change plays its clip on the engine source";
}

TEST_F(ArenaCar, TheStoredAudioVolumeSetsTheListenerHeldToItsRange) {
    struct Case {
        float stored, heard;
    };
    // 0.3 and both ends of the range pass unchanged; 7 is cut to 1 and -2 is raised to 0.
    for (auto c : {Case{0.3f, 0.3f}, {1, 1}, {0, 0}, {7, 1}, {-2, 0}}) {
        // The fixture has already loaded the arena with the earlier setting, so the new value is
        // stored first and the scene then loaded afresh. No frame runs before the check: the load
        // itself must apply the volume.
        Prefs::SetFloat("AudioVolume", c.stored);
        SceneManager::Unload();
        Load();
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.heard) << c.stored;
    }
}

TEST_F(ArenaCar, ExhaustPuffsHarderWithTheGas) {
    auto* m = scene->FindComponent<ArenaManager>();
    ASSERT_NE(m->exhaust, nullptr);
    // Lets the idle stream build up, so that the later count is compared with a settled one.
    Frames(60);
    const float idle = m->exhaust->emissionRate;
    const auto idlePuffs = m->exhaust->particles().size();
    car->gasInput = 1;
    Frames(60);
    EXPECT_FLOAT_EQ(idle, m->exhaustIdleRate);
    EXPECT_FLOAT_EQ(m->exhaust->emissionRate, m->exhaustFullRate);
    // The rate is compared exactly, but the number of live puffs lags behind it, so it only has to
    // more than double.
    EXPECT_GT(m->exhaust->particles().size(), idlePuffs * 2);
}

TEST_F(ArenaCar, TheCameraKeyStepsThroughEveryModeOncePerPress) {
    auto* m = scene->FindComponent<ArenaManager>();
    m->readInput = true;
    auto* cam = dynamic_cast<VehicleCamera*>(TheManager::carCamera);
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(m->cameraLabel, nullptr);
    EXPECT_EQ(cam->mode, VehicleCamera::Chase);
    // One press more than there are modes: press kModeCount must read 0 and the one after it 1,
    // which covers the wrap as well as each step.
    for (int press = 1; press <= VehicleCamera::kModeCount + 1; ++press) {
        Input::SetKey(kCameraKey, true);
        Frames(5);  // held: one step only
        Input::SetKey(kCameraKey, false);
        // The frame with the key up lets the next round count as a new press.
        Frames(1);
        const int want = press % VehicleCamera::kModeCount;
        EXPECT_EQ(cam->mode, want) << "press " << press;
        EXPECT_EQ(m->cameraLabel->text, std::string("CAMERA  ") + arena::CameraModeName(want));
    }
    // Input is shared by all tests, so keys and axes are cleared before the next one runs.
    Input::Reset();
}

TEST_F(ArenaCar, ThePauseKeyStopsTheClockAndTheCarUntilPressedAgain) {
    auto* m = scene->FindComponent<ArenaManager>();
    m->readInput = true;
    Input::SetAxis("Vertical", 1);
    Frames(60);
    const float moving = car->speed;
    // A car standing still would pass the paused check below for the wrong reason, so it must
    // really be moving first.
    ASSERT_GT(moving, 5.0f);
    Input::SetKey(kPauseKey, true);
    Frames(1);
    Input::SetKey(kPauseKey, false);
    // Taken after the frame that handled the key, since the car may still move in that frame. From
    // here the position must stay exactly equal for 120 frames.
    const Vec3 at = TheManager::carObject->transform.position();
    Frames(120);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(TheManager::carObject->transform.position(), at) << "nothing moves while paused";
    EXPECT_EQ(m->cameraLabel->text, "PAUSED  (Esc to drive on, G for the garage)");
    // The key is already up and the Vertical axis still at 1, so once the clock runs the car must
    // move off with no new input.
    m->CallOperation("TogglePause");
    Frames(30);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_NE(TheManager::carObject->transform.position(), at);
    Input::Reset();
}

TEST_F(ArenaCar, TheHudShowsTheCarsSpeedAndGear) {
    auto* m = scene->FindComponent<ArenaManager>();
    ASSERT_TRUE(m->speedLabel && m->unitLabel && m->gearLabel);
    DriveTo(60);
    car->gasInput = 1;
    // The labels and the car are read after the same frame; the exact text comparison depends on
    // both showing one speed.
    Frames(1);
    EXPECT_EQ(m->speedLabel->text, units::SpeedText(car->speed, units::kKilometres));
    EXPECT_NEAR(std::stof(m->speedLabel->text), car->speed, 0.5f);
    EXPECT_EQ(m->unitLabel->text, "KPH");
    // The controller counts gears from 0, so currentGear 0 is shown as 1.
    EXPECT_EQ(m->gearLabel->text, std::to_string(car->currentGear + 1));
}

TEST(ArenaHudText, GearsCountFromOneAndReverseReadsR) {
    struct Gear {
        int gear, direction;
        const char* text;
    };
    // Direction outranks the gear number: gear 0 reads 1 going forward but R when the direction is
    // -1.
    for (auto c : {Gear{0, 1, "1"}, {5, 1, "6"}, {0, -1, "R"}})
        EXPECT_EQ(arena::GearText(c.gear, c.direction), c.text) << c.gear << "," << c.direction;
}

TEST(ArenaLamps, FarFlaresFadeOutBetweenTheirTwoDistances) {
    DistanceFlareFade f;
    struct Case {
        float d, k;
    };
    // Full up to 40 and gone from 160, linear between: 100 is halfway, (160 - 100) / 120 = 0.5.
    // Beyond the far end the factor stays 0 and does not turn negative.
    for (auto c : {Case{0, 1}, {40, 1}, {100, 0.5f}, {160, 0}, {1000, 0}})
        EXPECT_FLOAT_EQ(f.Factor(c.d), c.k) << c.d;
}

}  // namespace
}  // namespace nl::test
