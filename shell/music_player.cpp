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

// Follows the intro's own play position (the audio clock, unscaled), so a pause of the game or of all
// sound keeps the two clips together. Looks every frame: an intro stopped on purpose, or a source given
// another clip, must not start the loop, and only a look between the stop and the natural end tells them
// apart.
Sequence MusicPlayer::LoopAfterIntro() {
    const float length = intro->length();
    const float due = length - kOverlap;
    double endsBy = 0;  // earliest unscaled time the intro could have run out by itself
    for (;;) {
        if (source_->clip != intro) co_return;
        if (!source_->isPlaying()) {
            // Ran out since the last look (a long frame): that is its end. Sooner, it was stopped.
            if (Sequencer::unscaledNow + 1e-6 >= endsBy) break;
            co_return;
        }
        const float at = source_->time();
        if (at >= due) break;
        endsBy = source_->pitch > 0 ? Sequencer::unscaledNow + (length - at) / source_->pitch : 1e300;
        co_await WaitFrame();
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
