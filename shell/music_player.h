#pragma once
// Background music: an optional intro played once, then the loop. The loop starts 0.02 s before the
// intro ends, which hides the gap between the two clips.
#include <memory>

#include "engine/component.h"

namespace nl {

class AudioClip;
class AudioSource;

class MusicPlayer : public Component {
public:
    std::shared_ptr<AudioClip> intro;  // may be empty
    std::shared_ptr<AudioClip> loop;
    static constexpr float kOverlap = 0.02f;

    void Configure(const ComponentData& d) override;  // {"intro": "Sounds/MusicIntro.wav", "loop": ...}
    void Start() override;
    void playLoop();

private:
    Sequence LoopAfterIntro();
    AudioSource* source_ = nullptr;
};

}  // namespace nl
