#pragma once
// The advertising service as a local layer: every request is logged and nothing leaves the machine.
// A rewarded video plays for rewardedVideoSeconds of unscaled time (so also while the game is
// paused), as long as a real one lasts, behind a placeholder card that counts down and can be
// closed; watched to the end it runs its completion action exactly once, closed early it runs none.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace nl {

// Placements the game asks for.
namespace advert {
inline constexpr const char* kGarageMenu = "GarageMenu";          // interstitial in garage menus
inline constexpr const char* kDriveStart = "DriveStart";          // start of a drive
inline constexpr const char* kPause = "Pause";                    // pause screen
inline constexpr const char* kChallengeStart = "ChallengeStart";  // a challenge starts
inline constexpr const char* kChallengeEnd = "ChallengeEnd";      // a challenge ends
inline constexpr const char* kDataReset = "CleanPackageData";     // the data-reset request
}  // namespace advert

class Adverts {
public:
    static void ShowBanner();
    static void HideBanner();
    static bool bannerVisible();
    static void ShowInterstitial(const std::string& placement);
    // A named request to the wrapper's show operation ("CleanPackageData").
    static void Show(const std::string& request);
    // The car's upside-down check notifies the service every time it runs.
    static void ResetNotification();
    // Plays a rewarded video; onComplete runs once when it has been watched. A request while another
    // video plays is refused (logged), as a real service shows one at a time.
    static void RequestRewardedVideo(const std::string& placement, std::function<void()> onComplete);
    static bool rewardedVideoPlaying();
    // Seconds left of the playing video (0 when none plays).
    static float rewardedVideoRemaining();
    // The player closes the video before its end: it stops and its reward is never given.
    static void CloseRewardedVideo();

    static float rewardedVideoSeconds;  // 30, a real video's length
    // The last kRecentRequests requests in order, oldest first, as "banner show", "interstitial Pause",
    // "rewarded AddMoney", "reset", ... Bounded: the upside-down check notifies every frame.
    static constexpr size_t kRecentRequests = 32;
    static const std::vector<std::string>& requests();
    // How many times a request (as written in requests()) was made since the last Reset.
    static long long requestCount(const std::string& request);
    // Back to no banner, no video, no requests (tests, a new run).
    static void Reset();
};

}  // namespace nl
