#include "engine/audio/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_reverb_zone.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/reverb.h"
#include "engine/log.h"

namespace nl {

namespace {

// The device's own copy of the voices; the callback runs on SDL's audio thread.
struct Device {
    SDL_AudioDeviceID id = 0;
    int rate = 44100;
    int channels = 2;
    std::mutex lock;
    std::vector<Voice> voices;
    std::vector<float> mono;
    Reverb room;  // the listener's room, while a reverb zone is on
};

Device* device = nullptr;

void Callback(void* user, Uint8* stream, int bytes) {
    auto& d = *static_cast<Device*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = bytes / static_cast<int>(sizeof(float) * d.channels);
    std::lock_guard<std::mutex> g(d.lock);
    d.mono.assign(frames, 0.0f);
    MixVoices(d.voices, d.mono.data(), frames, d.rate);
    d.room.SetSend(AudioReverbZone::send());
    d.room.Process(d.mono.data(), frames, d.rate);
    for (int i = 0; i < frames; ++i) {
        const float s = std::clamp(d.mono[i], -1.0f, 1.0f);
        for (int c = 0; c < d.channels; ++c) out[i * d.channels + c] = s;
    }
}

// Opening a device can take a tenth of a second (the sound server is asked, ALSA waits for its first
// look at the cards), so it runs beside the start of the game: the window's first frame does not wait.
// The opener calls SDL and nothing else; its outcome is taken on the game's thread.
struct Opener {
    SDL_Thread* thread = nullptr;  // an SDL thread, so SDL frees what it keeps per thread when it ends
    std::atomic<bool> done{false};
    Device* result = nullptr;
    std::string failure;  // the log line when no device opened
};

Opener* opener = nullptr;

void OpenDevice(Opener& o) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        o.failure = std::string("audio: no sound device (") + SDL_GetError() + "); playing silently";
        return;
    }
    auto* d = new Device;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    want.userdata = d;
    d->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (d->id == 0) {
        o.failure = std::string("audio: no sound device (") + SDL_GetError() + "); playing silently";
        delete d;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    d->rate = have.freq;
    d->channels = have.channels;
    o.result = d;
}

// Takes the opener's outcome once it has finished (or waits for it when wait is set).
void TakeOpened(bool wait) {
    if (!opener || (!wait && !opener->done.load(std::memory_order_acquire))) return;
    if (opener->thread) SDL_WaitThread(opener->thread, nullptr);
    device = opener->result;
    if (!opener->failure.empty()) Log(opener->failure);
    delete opener;
    opener = nullptr;
    // Silent until the first sync hands it the voices.
    if (device) SDL_PauseAudioDevice(device->id, 0);
}

}  // namespace

void AudioOutput::Open(bool headless) {
    Close();
    if (headless) return;
    opener = new Opener;
    auto run = [](void* data) -> int {
        auto* o = static_cast<Opener*>(data);
        OpenDevice(*o);
        o->done.store(true, std::memory_order_release);
        return 0;
    };
    opener->thread = SDL_CreateThread(run, "nightline-audio-open", opener);
    if (!opener->thread) run(opener);  // no thread to be had: open it here
}

void AudioOutput::Close() {
    TakeOpened(true);
    if (!device) return;
    SDL_CloseAudioDevice(device->id);
    delete device;
    device = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::hasDevice() {
    TakeOpened(false);
    return device != nullptr;
}

void AudioOutput::Sync() {
    TakeOpened(false);
    std::vector<Voice> wanted;
    for (auto* s : AudioSource::All()) s->CollectVoices(wanted);
    if (!device) return;
    std::lock_guard<std::mutex> g(device->lock);
    std::unordered_map<std::uint64_t, const Voice*> running;
    for (auto& v : device->voices) running[v.id] = &v;
    for (auto& w : wanted) {
        // A voice already on the device keeps its own position; the game clock only starts it.
        if (auto it = running.find(w.id); it != running.end()) {
            w.position = it->second->position;
            w.done = it->second->done;
        }
    }
    device->voices = std::move(wanted);
}

void AudioOutput::Forget(std::uint64_t sourceId) {
    if (!device) return;
    std::lock_guard<std::mutex> g(device->lock);
    std::erase_if(device->voices, [&](const Voice& v) { return v.source == sourceId; });
}

}  // namespace nl
