#pragma once
// Plays clips on a scene object. The play position follows the game loop's unscaled clock (sound keeps
// playing while the time scale is 0) times the pitch; the sound device, when one is open, mixes the
// same voices. So what plays, and when a clip ends, is the same headless and with a device.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/component.h"

namespace nl {

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0 to 1
    float pitch = 1;   // playback speed; 2 plays an octave up in half the time
    bool loop = false;
    bool playOnAwake = false;  // plays the clip whenever the source becomes active and enabled
    bool mute = false;

    // From the start of clip; ignored (with a log line) on an inactive or disabled source.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays clip once over whatever plays, without changing clip, isPlaying or time.
    void PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1);

    // The main clip (not the one-shots).
    bool isPlaying() const;
    bool isPaused() const { return playing_ && paused_; }
    float time() const;  // seconds into clip
    void SetTime(float seconds);
    // One-shots still sounding.
    int oneShotsPlaying() const;
    // Every clip started by Play or PlayOneShot since creation, oldest first (tests and telemetry).
    const std::vector<std::shared_ptr<AudioClip>>& played() const { return played_; }

    std::uint64_t id() const { return id_; }
    // The voices to mix now (the output calls it once per frame).
    void CollectVoices(std::vector<Voice>& out) const;
    // Brings the play positions up to the clock; called before the clock's meaning changes.
    void Settle() const;

    // {"clip": "Sounds/EngineLoop.wav", "volume": 1, "pitch": 1, "loop": true, "playOnAwake": true}
    void Configure(const ComponentData& d) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static const std::vector<AudioSource*>& All();

private:
    struct Shot {
        std::uint64_t voice;
        std::shared_ptr<AudioClip> clip;
        float volumeScale;
        double position;
    };
    std::uint64_t id_;
    mutable bool playing_ = false;
    bool paused_ = false;
    mutable double position_ = 0;  // seconds into clip
    mutable double stamp_ = 0;     // unscaled clock at which position_ held
    std::uint64_t voice_ = 0;      // a new one for every Play, so the device restarts it
    mutable std::vector<Shot> shots_;
    std::vector<std::shared_ptr<AudioClip>> played_;
};

// The ears of the scene: the global pause and volume apply to every source.
class AudioListener : public Component {
public:
    static void SetPause(bool paused);
    static bool pause();
    static void SetVolume(float volume);  // 0 to 1
    static float volume();
};

}  // namespace nl
