// Sound sources on the game-loop clock, the mixer's resampling, and the clips in content.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_reverb_zone.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/reverb.h"
#include "engine/audio/sound_generator.h"
#include "engine/game_loop.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace nl {
namespace {

// A clip of seconds at 1000 Hz.
std::shared_ptr<AudioClip> Clip(float seconds, const char* name = "test") {
    // One sample stands for a millisecond, so Clip(0.5f) holds 500 samples. A fraction of a sample
    // is cut off by the cast.
    return AudioClip::FromSamples(name, 1000, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.5f));
}

// Each test gets a fresh scene with one speaker. The tests move time by hand through Frames, so
// play positions depend on the frames stepped and not on the machine's speed.
class Audio : public ::testing::Test {
protected:
    // This must stand being run again, because the play position test calls it by hand for its
    // cases. The clock and the listener are static and would otherwise carry pause, volume or time
    // over from an earlier test.
    void SetUp() override {
        Time::Reset();
        loop.Reset();
        AudioListener::SetPause(false);
        AudioListener::SetVolume(1);
        SceneManager::RegisterBuilder("AudioTest", [](Scene&) {});
        scene = &SceneManager::LoadSceneNow("AudioTest");
        source = scene->CreateObject("speaker")->AddComponent<AudioSource>();
    }
    void TearDown() override {
        SceneManager::Unload();
        AudioListener::SetPause(false);
        // The time scale is static, so a value left at 0 or 2 would reach whatever test runs next.
        Time::timeScale = 1;
    }
    void Frames(int n) {
        // A frame is a sixtieth of a second, so Frames(6) moves the clock 0.1 s.
        for (int i = 0; i < n; ++i) loop.Frame(1 / 60.f);
    }
    GameLoop loop;
    Scene* scene = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(Audio, PlayPositionFollowsTheUnscaledClockTimesPitch) {
    // The expected time is frames / 60 * pitch. A looping clip takes off whole lengths: 40 frames
    // at pitch 2 are 80/60 s, less two lengths of 0.5 s, which leaves 20/60. A clip that ran out
    // reads 0 and is not playing. The frame counts stay clear of the exact end, where a sum of
    // float steps could fall on either side.
    struct Case {
        bool loop;
        float pitch;
        float timeScale;
        int frames;
        bool playing;
        float time;
    };
    // Clip of 0.5 s: 30 frames is its end.
    for (auto c : {Case{false, 1, 1, 29, true, 29 / 60.f}, Case{false, 1, 1, 31, false, 0},
                   Case{false, 1, 0, 29, true, 29 / 60.f},  // a paused game keeps the sound going
                   Case{false, 2, 1, 14, true, 28 / 60.f}, Case{false, 2, 1, 16, false, 0},
                   Case{false, 0.5f, 1, 59, true, 29.5f / 60.f}, Case{true, 1, 1, 45, true, 15 / 60.f},
                   Case{true, 2, 1, 40, true, 20 / 60.f}}) {
        // The framework has already run SetUp once before the body and runs TearDown once more
        // after it, so both get called twice in a row. The hand-made calls give the next case a
        // new source at position 0.
        SetUp();
        Time::timeScale = c.timeScale;
        source->clip = Clip(0.5f);
        source->loop = c.loop;
        source->pitch = c.pitch;
        source->Play();
        Frames(c.frames);
        EXPECT_EQ(source->isPlaying(), c.playing) << c.loop << " " << c.pitch << " " << c.frames;
        EXPECT_NEAR(source->time(), c.time, 1e-4) << c.loop << " " << c.pitch << " " << c.frames;
        TearDown();
    }
}

TEST_F(Audio, StopPauseAndTheListenerPauseHoldThePosition) {
    source->clip = Clip(1);
    source->Play();
    Frames(6);
    source->Pause();
    Frames(30);
    EXPECT_TRUE(source->isPaused());
    EXPECT_NEAR(source->time(), 0.1f, 1e-4);
    // The source is no longer paused itself, but the listener's pause now holds it: the 30 frames
    // below leave the position at 0.1 s.
    source->UnPause();
    AudioListener::SetPause(true);
    Frames(30);
    EXPECT_NEAR(source->time(), 0.1f, 1e-4);
    AudioListener::SetPause(false);
    // Of the 72 frames stepped so far 12 count, six before the pause and these six, which makes
    // 0.2 s.
    Frames(6);
    EXPECT_NEAR(source->time(), 0.2f, 1e-4);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Stop rewinds to the start, where Pause kept the position.
    EXPECT_EQ(source->time(), 0);
}

TEST_F(Audio, OneShotsOverlapWithoutTouchingTheMainClip) {
    auto shot = Clip(0.1f, "shot");
    // No main clip is set, so isPlaying stays false while both shots count as playing.
    source->PlayOneShot(shot);
    source->PlayOneShot(shot, 0.5f);
    EXPECT_EQ(source->oneShotsPlaying(), 2);
    EXPECT_FALSE(source->isPlaying());
    // Seven frames are about 0.117 s, just past the 0.1 s shot, so both have ended.
    Frames(7);
    EXPECT_EQ(source->oneShotsPlaying(), 0);
    // The record of played clips outlives the sounds: both entries are still there after the shots
    // ended.
    ASSERT_EQ(source->played().size(), 2u);
    EXPECT_EQ(source->played()[0]->name, "shot");
}

TEST_F(Audio, DisabledSourcesDoNotPlayAndDisablingStops) {
    source->clip = Clip(1);
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // Play on a disabled source has no effect.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    // With this flag set, enabling the source starts the clip without another Play call.
    source->playOnAwake = true;
    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST(AudioMixer, ResamplesByPitchLoopsAndEnds) {
    // The clip and the output share a rate of 1000 Hz, so the position, counted in clip samples,
    // moves by exactly the pitch per output frame.
    auto clip = AudioClip::FromSamples("ramp", 1000, {0.0f, 0.1f, 0.2f, 0.3f});
    struct Case {
        float pitch;
        bool loop;
        int frames;
        double position;
        bool done;
        float lastSample;
    };
    // Pitch 2 reads samples 0 and 2 and stops at position 4, the clip's end, yet is not done: done
    // needs a further frame to be asked for, as in the six-frame case. Pitch 0.5 reads at 0, 0.5
    // and 1, so the last sample is 0.1. The looping case reads 0, 1, 2, 3, 0, 1 and ends at
    // position 2.
    for (auto c : {Case{1, false, 3, 3, false, 0.2f}, Case{2, false, 2, 4, false, 0.2f},
                   Case{0.5f, false, 3, 1.5, false, 0.1f}, Case{1, false, 6, 4, true, 0},
                   Case{1, true, 6, 2, false, 0.1f}}) {
        std::vector<Voice> v(1);
        v[0].clip = clip;
        v[0].pitch = c.pitch;
        v[0].loop = c.loop;
        v[0].gain = 1;
        std::vector<float> out(c.frames, 0.0f);
        MixVoices(v, out.data(), c.frames, 1000);
        EXPECT_NEAR(v[0].position, c.position, 1e-9) << c.pitch << " " << c.loop;
        EXPECT_EQ(v[0].done, c.done) << c.pitch << " " << c.loop;
        EXPECT_NEAR(out.back(), c.lastSample, 1e-6) << c.pitch << " " << c.loop;
    }
}

// The device's mix of a click 50 ms in, in 1024-frame blocks as the sound card asks for them: every
// voice, then the room at its send. sendUntil: the second at which the car leaves the room.
std::vector<float> MixClickInARoom(float send, float seconds, float sendUntil = 1e9f) {
    const int rate = 44100;
    std::vector<float> click(2205, 0.0f);
    // resize fills just the added samples, so 2205 silent ones (50 ms) are followed by 441 at 0.8
    // (10 ms).
    click.resize(2205 + 441, 0.8f);
    // The voices and the reverb live outside the block loop, because the play position and the
    // ringing tail must carry on from one block to the next.
    std::vector<Voice> voices(1);
    voices[0].clip = AudioClip::FromSamples("click", rate, click);
    Reverb room;
    room.SetSend(send);
    std::vector<float> out(static_cast<size_t>(seconds * rate), 0.0f);
    const int total = static_cast<int>(out.size());
    for (int at = 0; at < total; at += 1024) {
        // The send changes at a block's start, not at the exact second: 0.15 s is frame 6615, so
        // the first block with no send begins at frame 7168, about 0.163 s.
        if (at >= sendUntil * rate) room.SetSend(0);
        // The last block may be shorter: one second is 43 full blocks and 68 frames.
        const int n = std::min(1024, total - at);
        MixVoices(voices, out.data() + at, n, rate);
        // The reverb works in place on the block just mixed, so it has to come after the voices.
        room.Process(out.data() + at, n, rate);
    }
    return out;
}

double Energy(const std::vector<float>& s, float from, float to) {
    double e = 0;
    // The range takes in from and leaves out to, and the size check lets to lie at or past the end
    // of the sound.
    for (size_t i = static_cast<size_t>(from * 44100); i < static_cast<size_t>(to * 44100) && i < s.size();
         ++i)
        e += static_cast<double>(s[i]) * s[i];
    return e;
}

TEST(AudioReverb, ARoomLeavesADecayingTailAfterAClickAndNoRoomLeavesNone) {
    const auto dry = MixClickInARoom(0, 1), room = MixClickInARoom(1, 1);
    const double click = Energy(dry, 0.05f, 0.06f);
    // The limits for the tail are fractions of this energy, so a silent click would make them
    // meaningless.
    ASSERT_GT(click, 1);
    // The click itself passes unchanged: the room's first echo comes 25 ms later.
    EXPECT_FLOAT_EQ(room[2205 + 200], dry[2205 + 200]);
    EXPECT_EQ(Energy(dry, 0.1f, 1), 0);
    // Both windows last 0.3 s, so their energies compare directly.
    const double early = Energy(room, 0.1f, 0.4f), late = Energy(room, 0.7f, 1);
    EXPECT_GT(early, click * 0.01) << "a tail one can hear";
    EXPECT_LT(early, click) << "quieter than the sound itself";
    EXPECT_GT(late, 0);
    EXPECT_LT(late, early * 0.1) << "and dying away";

    // Leaving the room keeps what already rings (no cut), then the room falls silent and idle.
    const auto left = MixClickInARoom(1, 6, 0.15f);
    EXPECT_GT(Energy(left, 0.2f, 0.4f), Energy(room, 0.2f, 0.4f) * 0.5);
    // Exactly zero is asked for, not merely quiet: the tail must be cut to silence at some point
    // instead of shrinking for ever.
    EXPECT_EQ(Energy(left, 5.5f, 6), 0);
}

TEST(AudioReverb, TheLoudestActiveZoneSetsTheRoomAndNoneLeavesItDry) {
    SceneManager::RegisterBuilder("ReverbTest", [](Scene&) {});
    Scene& scene = SceneManager::LoadSceneNow("ReverbTest");
    auto zone = [&](const char* name, float room) {
        SceneObject* o = scene.CreateObject(name);
        // The object is inactive while the zone is added and its room set, so the zone comes into
        // force with its final value.
        o->SetActive(false);
        o->AddComponent<AudioReverbZone>()->room = room;
        o->SetActive(true);
        return o;
    };
    SceneObject* hall = zone("hall", 0.8f);
    SceneObject* shed = zone("shed", 0.4f);
    // The larger value wins; the two are not added up to 1.2.
    EXPECT_FLOAT_EQ(AudioReverbZone::send(), 0.8f);
    // Disabling the component and deactivating its object, as done below for the shed, both take a
    // zone out.
    hall->GetComponent<AudioReverbZone>()->SetEnabled(false);
    EXPECT_FLOAT_EQ(AudioReverbZone::send(), 0.4f);
    shed->SetActive(false);
    EXPECT_FLOAT_EQ(AudioReverbZone::send(), 0);
    shed->SetActive(true);
    EXPECT_FLOAT_EQ(AudioReverbZone::send(), 0.4f);
    SceneManager::Unload();  // the scene goes with the car inside: no room is left on
    EXPECT_FLOAT_EQ(AudioReverbZone::send(), 0);
}

TEST(AudioClips, WavRoundTripsAndBadFilesNameThemselves) {
    std::vector<float> s{0, 0.5f, -0.5f, 1, -1};
    auto clip = AudioClip::FromWav(EncodeWav(s, 22050), "x.wav");
    EXPECT_EQ(clip->frequency, 22050);
    ASSERT_EQ(clip->samples.size(), s.size());
    for (size_t i = 0; i < s.size(); ++i) EXPECT_NEAR(clip->samples[i], s[i], 1e-4);

    auto bytes = EncodeWav(s, 22050);
    // In the plain WAV layout 12 bytes of RIFF header and 8 bytes of chunk id and size come first,
    // so the format tag starts at byte 20.
    bytes[20] = 7;  // an unknown sample format
    for (auto bad : {std::vector<unsigned char>{'n', 'o'}, bytes}) {
        try {
            AudioClip::FromWav(bad, "content/Sounds/Bad.wav");
            // ADD_FAILURE records the failure without throwing, so the loop goes on to the next
            // bad file.
            ADD_FAILURE() << "accepted a bad file";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("content/Sounds/Bad.wav"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(AudioClip::Load("Sounds/NoSuchSound"), ContentError);
}

// The committed files are what the generator makes: regenerate with "nightline gen-sounds".
TEST(AudioClips, ContentSoundsAreTheGeneratedOnes) {
    for (const auto& g : GenerateSounds()) {
        std::ifstream in(Resources::FilePath(g.path), std::ios::binary);
        // The extra parentheses around the first argument keep the line from being read as the
        // declaration of a function.
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        // A file that cannot be opened gives no bytes and fails here too.
        EXPECT_EQ(bytes, EncodeWav(g.samples, kGeneratedSoundRate)) << g.path << " is out of date";
        auto clip = AudioClip::Load(g.path);
        EXPECT_GT(clip->length(), 0) << g.path;
        EXPECT_LE(clip->length(), 4.0f) << g.path;
    }
    EXPECT_EQ(AudioClip::LoadAll("Audios/CrashHuman").size(), 2u);
    // This compares pointers, not samples: both spellings must lead to the same loaded clip.
    EXPECT_EQ(AudioClip::Load("Audios/GeneralClick"), AudioClip::Load("Audios/GeneralClick.wav"));
}

// The device opens beside the game's start: the game goes on at once, takes the device when it is
// there, and closing at any moment (even before it opened) waits for the opener and frees it.
TEST(AudioDevice, OpensBesideTheStartAndClosesAtAnyMoment) {
    // SDL reads this variable when audio starts, so it has to be set before Open. The dummy driver
    // needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioOutput::Open(false);
    AudioOutput::Close();  // straight away: the opener is joined, its device closed
    EXPECT_FALSE(AudioOutput::hasDevice());

    AudioOutput::Open(false);
    // The deadline keeps a device that does not open from hanging the test; the check after the
    // loop tells which condition ended it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!AudioOutput::hasDevice() && std::chrono::steady_clock::now() < until) {
        AudioOutput::Sync();  // what each frame does meanwhile
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(AudioOutput::hasDevice());
    AudioOutput::Sync();
    AudioOutput::Close();
    EXPECT_FALSE(AudioOutput::hasDevice());

    // No device: said once, on the game's thread, and the output stays silent.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    AudioOutput::Open(false);
    // No Sync runs between Open and Close here, so the message must be in the log by the time
    // Close returns.
    AudioOutput::Close();
    EXPECT_TRUE(log.Contains("audio: no sound device")) << (log.lines.empty() ? "" : log.lines[0]);
    EXPECT_FALSE(AudioOutput::hasDevice());
    // The environment belongs to the whole process, so the bad driver name would otherwise reach
    // later tests.
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace nl
