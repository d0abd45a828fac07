/*
 * Keeps the state of a simulated advert service in file-level variables: the banner flag, the end
 * time of the playing video, its reward, and a log of requests with counts. Whether a video plays
 * is worked out from the unscaled clock, not stored. A rewarded request queues its completion
 * through DeliverLater, and that completion shares the reward with CloseRewardedVideo, which can
 * empty it first.
 */
#include "engine/platform/adverts.h"

#include <cmath>
#include <map>
#include <memory>

#include "engine/log.h"
#include "engine/platform/advert_card.h"
#include "engine/platform/platform_services.h"
#include "engine/sequence.h"

namespace nl {

float Adverts::rewardedVideoSeconds = 30.0f;

namespace {
bool banner = false;
double videoUntil = -1;  // unscaled clock at which the playing video ends
// The playing video's reward; closing the video empties it, so its completion pays nothing.
std::shared_ptr<std::function<void()>> playingReward;
// A function-local static is built on first use, so it is ready even for a call made during static
// initialisation.
std::vector<std::string>& Requests() {
    static std::vector<std::string> r;
    return r;
}
std::map<std::string, long long>& Counts() {
    static std::map<std::string, long long> c;
    return c;
}
// The counts cover every request since Reset, while the list keeps only the latest. With 32
// entries stored, 32 - 32 + 1 = 1 is erased before the new one goes in.
void Record(const std::string& request) {
    ++Counts()[request];
    auto& r = Requests();
    if (r.size() >= Adverts::kRecentRequests)
        r.erase(r.begin(), r.begin() + (r.size() - Adverts::kRecentRequests + 1));
    r.push_back(request);
}
void Note(const std::string& request, const std::string& what) {
    Record(request);
    Log("adverts: " + what + " (local layer: nothing shown, nothing sent)");
}
}  // namespace

void Adverts::ShowBanner() {
    banner = true;
    Note("banner show", "banner requested");
}

void Adverts::HideBanner() {
    banner = false;
    Note("banner hide", "banner hidden");
}

bool Adverts::bannerVisible() { return banner; }

void Adverts::ShowInterstitial(const std::string& placement) {
    Note("interstitial " + placement, "interstitial \"" + placement + "\" requested");
}

void Adverts::Show(const std::string& request) { Note("show " + request, "request \"" + request + "\""); }

// Recorded without a log line, since a call every frame would flood the log.
void Adverts::ResetNotification() { Record("reset"); }

bool Adverts::rewardedVideoPlaying() { return Sequencer::unscaledNow < videoUntil; }

float Adverts::rewardedVideoRemaining() {
    return rewardedVideoPlaying() ? static_cast<float>(videoUntil - Sequencer::unscaledNow) : 0.0f;
}

void Adverts::CloseRewardedVideo() {
    // Once the clock has reached the end the reward is due, and a late or repeated close changes
    // nothing.
    if (!rewardedVideoPlaying()) return;
    // Read before videoUntil is cleared, after which the remaining time would be 0.
    const int left = static_cast<int>(std::ceil(rewardedVideoRemaining()));
    // Empties the function inside the shared box, which the queued completion also holds; dropping
    // the pointer alone would leave the reward payable.
    if (playingReward) *playingReward = nullptr;
    playingReward.reset();
    videoUntil = -1;
    Note("rewarded closed", "rewarded video closed with " + std::to_string(left) + " s left: no reward");
}

void Adverts::RequestRewardedVideo(const std::string& placement, std::function<void()> onComplete) {
    if (rewardedVideoPlaying()) {
        Note("rewarded " + placement + " refused",
             "rewarded video \"" + placement + "\" refused: one is playing");
        return;
    }
    Note("rewarded " + placement, "rewarded video \"" + placement + "\" requested");
    // Shared, so that every copy of the completion and playingReward see the same function.
    auto action = std::make_shared<std::function<void()>>(std::move(onComplete));
    const std::string what = "rewarded video \"" + placement + "\"";
    auto done = [action, placement] {
        if (!*action) return;  // closed before its end
        Log("adverts: rewarded video \"" + placement + "\" watched; reward granted");
        // The service forgets the action once it has run.
        auto fn = std::move(*action);
        *action = nullptr;
        // The box is already empty here, so running the completion again would stop at its first
        // check.
        if (fn) fn();
    };
    // State changes only once the completion is queued, so a request without a scene does not
    // block the next one. At clock 100 with 30 s, videoUntil becomes 130; the card comes last
    // because it reads that time.
    if (DeliverLater(rewardedVideoSeconds, done, what)) {
        videoUntil = Sequencer::unscaledNow + rewardedVideoSeconds;
        playingReward = action;
        ShowAdvertCard();
    } else
        Log("adverts: " + what + " not shown: no scene is running");
}

// Refers to the live list, which later requests change; copy it to keep a snapshot.
const std::vector<std::string>& Adverts::requests() { return Requests(); }

long long Adverts::requestCount(const std::string& request) {
    // find, unlike operator[], adds no zero entry for a request never made.
    auto it = Counts().find(request);
    return it == Counts().end() ? 0 : it->second;
}

void Adverts::Reset() {
    banner = false;
    videoUntil = -1;
    playingReward.reset();
    Requests().clear();
    Counts().clear();
}

}  // namespace nl
