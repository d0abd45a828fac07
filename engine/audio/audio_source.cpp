/*
 * Keeps each source's play state as a position in seconds plus the clock reading at which it held,
 * and moves it forward only when something asks. Settle does that step, so the methods that read
 * or change the position run it first. Once a frame the output walks All and gathers the current
 * voices with CollectVoices. The listener's pause and volume are shared by every source.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_output.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/sequence.h"

namespace nl {

namespace {
// Never destroyed: a source owned by a static (a tool's scene torn down at exit) may outlive any
// static list, and would erase itself from freed memory.
std::vector<AudioSource*>& Registry() {
    static auto* r = new std::vector<AudioSource*>;
    return *r;
}
// Source ids and voice ids come from this one counter, so no two of them are equal.
std::uint64_t nextId = 0;
bool listenerPaused = false;
float listenerVolume = 1;

double Now() { return Sequencer::unscaledNow; }

// Advances a position by the clock since stamp at pitch; false when a non-looping clip ran out.
bool Advance(double& position, double& stamp, float pitch, bool running, float length, bool loop) {
    const double now = Now();
    if (running && !listenerPaused) position += std::max(0.0, now - stamp) * std::max(0.0f, pitch);
    stamp = now;
    // With no clip or an empty one there is nothing to wrap to: a looping source still counts as
    // playing, any other ends at once.
    if (length <= 0) return loop;
    if (position >= length) {
        if (!loop) return false;
        // The overshoot is kept, however many rounds have passed: 2.3 s into a 1 s loop becomes
        // 0.3 s.
        position = std::fmod(position, static_cast<double>(length));
    }
    return true;
}
}  // namespace

AudioSource::AudioSource() : id_(++nextId) { Registry().push_back(this); }

AudioSource::~AudioSource() {
    std::erase(Registry(), this);
    AudioOutput::Forget(id_);
}

const std::vector<AudioSource*>& AudioSource::All() { return Registry(); }

// Const because the getters call it, which is why the state it moves is mutable. The clip and each
// one-shot get their own copy of the old stamp: Advance overwrites the stamp it is given, so with
// a shared one the second would see no time elapsed.
void AudioSource::Settle() const {
    const double from = stamp_;
    if (playing_) {
        double stamp = from;
        if (!Advance(position_, stamp, pitch, !paused_, clip ? clip->length() : 0, loop)) {
            playing_ = false;
            position_ = 0;
        }
    }
    std::erase_if(shots_, [&](Shot& s) {
        // Pausing the source does not hold its one-shots, only the listener's pause does.
        double stamp = from;
        return !Advance(s.position, stamp, pitch, true, s.clip->length(), false);
    });
    // Set even while paused or stopped, so that idle time is not added when playing resumes.
    stamp_ = Now();
}

void AudioSource::Play() {
    if (!gameObject || !isActiveAndEnabled()) {
        Log("audio: cannot play a disabled audio source" +
            (gameObject ? " on \"" + gameObject->name + "\"" : std::string()));
        return;
    }
    // Moves the stamp to now, so the new position 0 counts from this moment and not from the last
    // query.
    Settle();
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    position_ = 0;
    voice_ = ++nextId;
    played_.push_back(clip);
    if (gameObject) scene().System<AudioSystem>();
}

void AudioSource::Stop() {
    Settle();
    playing_ = paused_ = false;
    position_ = 0;
    shots_.clear();
}

void AudioSource::Pause() {
    Settle();
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
    Settle();
    paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
    if (!shot) return;
    if (!gameObject || !isActiveAndEnabled()) {
        Log("audio: cannot play a disabled audio source" +
            (gameObject ? " on \"" + gameObject->name + "\"" : std::string()));
        return;
    }
    Settle();
    shots_.push_back({++nextId, shot, volumeScale, 0.0});
    played_.push_back(shot);
    scene().System<AudioSystem>();
}

bool AudioSource::isPlaying() const {
    Settle();
    return playing_;
}

float AudioSource::time() const {
    Settle();
    return static_cast<float>(position_);
}

void AudioSource::SetTime(float seconds) {
    Settle();
    const float len = clip ? clip->length() : 0;
    // Setting the very end stops a non-looping clip at the next Settle and wraps a looping one to
    // 0.
    position_ = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(len));
    voice_ = ++nextId;  // the device restarts the voice at the new position
}

int AudioSource::oneShotsPlaying() const {
    Settle();
    return static_cast<int>(shots_.size());
}

void AudioSource::CollectVoices(std::vector<Voice>& out) const {
    Settle();
    // A muted source still hands over its voices, at gain 0, so they keep their place and are
    // heard mid-clip after unmuting.
    const float gain = mute ? 0.0f : std::max(0.0f, volume) * listenerVolume;
    if (playing_ && clip) {
        Voice v;
        v.id = voice_;
        v.source = id_;
        v.clip = clip;
        // From seconds to clip samples: 1.5 s at 22050 Hz is sample 33075.
        v.position = position_ * clip->frequency;
        v.gain = gain;
        v.pitch = pitch;
        v.loop = loop;
        v.paused = paused_ || listenerPaused;
        out.push_back(std::move(v));
    }
    for (auto& s : shots_) {
        Voice v;
        v.id = s.voice;
        v.source = id_;
        v.clip = s.clip;
        v.position = s.position * s.clip->frequency;
        v.gain = gain * s.volumeScale;
        v.pitch = pitch;
        v.paused = listenerPaused;
        out.push_back(std::move(v));
    }
}

void AudioSource::Configure(const ComponentData& d) {
    std::string path;
    d.Read("clip", path);
    if (!path.empty()) {
        try {
            clip = AudioClip::Load(path);
        } catch (const ContentError& e) {
            throw ContentError(d.where() + ": field \"clip\": " + e.what());
        }
    }
    d.Read("volume", volume);
    d.Read("pitch", pitch);
    d.Read("loop", loop);
    d.Read("playOnAwake", playOnAwake);
    d.Read("mute", mute);
}

void AudioSource::Awake() { scene().System<AudioSystem>(); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    // Stop clears only the state here; the device mixes its own copy of the voices, which would
    // sound on until the next sync.
    AudioOutput::Forget(id_);
}

void AudioListener::SetPause(bool paused) {
    // The time up to now must be counted under the old pause state. Otherwise a source last
    // settled 0.5 s ago would lose that half second on pausing, or gain paused time on resuming.
    for (auto* s : Registry()) s->Settle();
    listenerPaused = paused;
}
bool AudioListener::pause() { return listenerPaused; }
void AudioListener::SetVolume(float v) { listenerVolume = std::clamp(v, 0.0f, 1.0f); }
float AudioListener::volume() { return listenerVolume; }

}  // namespace nl
