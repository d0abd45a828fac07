#pragma once
// A room the listener is in: while one is active and enabled, the mixed output goes through the
// reverb (engine/audio/reverb.h) at its room level; with none, the output is dry. The world switches
// one on while the car is inside a warehouse or a hangar.
#include <atomic>

#include "engine/component.h"

namespace nl {

class AudioReverbZone : public Component {
public:
    float room = 1;  // 0 to 1: how much of the sound the room sends into its tail
    ~AudioReverbZone() override;

    void OnEnable() override;
    void OnDisable() override;
    void Configure(const ComponentData& d) override;

    // The room level the listener hears now (the loudest active zone's), read by the audio thread.
    static float send() { return send_.load(std::memory_order_relaxed); }

private:
    static void Refresh();
    bool on_ = false;
    static std::atomic<float> send_;
};

}  // namespace nl
