#include "shell/music_player.h"

#include "engine/audio/audio_source.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "engine/sequence.h"

namespace nl {

namespace {
std::shared_ptr<AudioClip> ReadClip(const ComponentData& d, const char* field) {
    std::string path;
    d.Read(field, path);
    if (path.empty()) return nullptr;
    try {
        return AudioClip::Load(path);
    } catch (const ContentError& e) {
        throw ContentError(d.where() + ": field \"" + field + "\": " + e.what());
    }
}
}  // namespace

void MusicPlayer::Configure(const ComponentData& d) {
    intro = ReadClip(d, "intro");
    loop = ReadClip(d, "loop");
}

void MusicPlayer::Start() {
    source_ = gameObject->GetComponent<AudioSource>();
    if (!source_) source_ = gameObject->AddComponent<AudioSource>();
    if (intro) {
        source_->clip = intro;
        source_->loop = false;
        source_->Play();
        StartSequence(LoopAfterIntro());
    } else {
        playLoop();
    }
}

// Waits on the audio clock (the intro's own play position in unscaled time), so a pause of the game
// or of all sound keeps the two clips together.
Sequence MusicPlayer::LoopAfterIntro() {
    const float due = intro->length() - kOverlap;
    while (source_->clip == intro && source_->isPlaying()) {
        const float left = (due - source_->time()) / (source_->pitch > 0 ? source_->pitch : 1.0f);
        if (left <= 0) break;
        co_await WaitUnscaled(left);
        if (AudioListener::pause() || source_->isPaused()) co_await WaitFrame();
    }
    playLoop();
}

void MusicPlayer::playLoop() {
    if (!source_) return;
    source_->clip = loop;
    source_->loop = true;
    source_->Play();
}

}  // namespace nl
