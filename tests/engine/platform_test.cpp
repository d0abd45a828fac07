// Platform services: adverts as a local layer, permissions, external addresses and screenshots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/game_loop.h"
#include "engine/log.h"
#include "engine/platform/adverts.h"
#include "engine/platform/external.h"
#include "engine/platform/permissions.h"
#include "engine/platform/screenshots.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_widgets.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

// A script's "click NAME": the named button, if it takes clicks now.
bool ClickByName(Scene& scene, const char* name) {
    SceneObject* o = scene.Find(name);
    UiButton* b = o ? o->GetComponent<UiButton>() : nullptr;
    // A missing object, one with no button and a button that refuses clicks all give false.
    // CanClick has to be asked here because Click is called directly, with no pointer that
    // something in front could stop.
    if (!b || !b->CanClick()) return false;
    b->Click();
    return true;
}

class Platform : public ::testing::Test {
protected:
    // The clock, the advert state and the current scene are global, so they are set afresh before
    // each test.
    void SetUp() override {
        Time::Reset();
        loop.Reset();
        Adverts::Reset();
        SceneManager::RegisterBuilder("PlatformTest", [](Scene&) {});
        SceneManager::LoadSceneNow("PlatformTest");
    }
    void TearDown() override {
        SceneManager::Unload();
        // One test stops time and another installs an answer for permissions; left in place, both
        // would carry over into later tests.
        Time::timeScale = 1;
        Permissions::platformAnswer = nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Frame(1 / 60.f);
    }
    GameLoop loop;
};

TEST_F(Platform, RewardedVideoRunsItsActionOnceAfterTheWaitEvenWhilePaused) {
    // Game time stands still for the whole test, so the wait can only be counting the real length
    // of the frames.
    Time::timeScale = 0;
    int rewards = 0;
    Adverts::RequestRewardedVideo("AddMoney", [&] { ++rewards; });
    EXPECT_TRUE(Adverts::rewardedVideoPlaying());
    // A second tap while the video plays does not queue a second reward.
    Adverts::RequestRewardedVideo("AddMoney", [&] { ++rewards; });
    Frames(1799);  // 29.98 s
    EXPECT_EQ(rewards, 0);
    // The 1800th frame at 60 a second completes the 30 s.
    Frames(1);
    EXPECT_EQ(rewards, 1);
    // Five more seconds show that the reward is not paid again.
    Frames(300);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(Adverts::rewardedVideoPlaying());
    // The refused tap is kept in the list as well, marked as refused, so the list shows what was
    // asked for and not just what ran.
    EXPECT_EQ(Adverts::requests(),
              (std::vector<std::string>{"rewarded AddMoney", "rewarded AddMoney refused"}));
}

TEST_F(Platform, TheAdvertCardCountsDownTakesTheTapsAndClosedEarlyPaysNothing) {
    Scene& scene = *SceneManager::current();
    int behind = 0, rewards = 0;
    SceneObject* b = scene.CreateObject("Behind");
    // Large enough to lie under the whole card, so a tap that got through would land on this
    // button.
    b->AddComponent<UiSprite>()->size = {4000, 4000};
    b->AddComponent<UiButton>()->onClick.push_back([&] { ++behind; });
    Adverts::RequestRewardedVideo("AddMoney", [&] { ++rewards; });
    // One second of the 30 has passed, which is why the countdown reads 29.
    Frames(60);
    SceneObject* card = scene.Find("AdvertCard");
    ASSERT_NE(card, nullptr);
    auto* countdown = scene.Find("AdvertCountdown")->GetComponent<UiLabel>();
    EXPECT_EQ(countdown->text, "Reward in 29 s");
    EXPECT_FALSE(ClickByName(scene, "Behind")) << "the card takes every tap while it shows";
    EXPECT_EQ(behind, 0);
    ASSERT_TRUE(ClickByName(scene, "AdvertClose"));
    Frames(2);
    EXPECT_FALSE(Adverts::rewardedVideoPlaying());
    EXPECT_EQ(scene.Find("AdvertCard"), nullptr);
    // Another full 30 s, past the moment at which the closed video would have paid.
    Frames(1800);
    EXPECT_EQ(rewards, 0) << "closed early, nothing is paid";
    // The next video, watched to the end, pays; the closed one's answer stays void.
    Adverts::RequestRewardedVideo("AddMoney", [&] { ++rewards; });
    // Two frames beyond the 30 s leave room for the payment and for the card to be taken down. The
    // total of 1 covers both videos, so a late payment for the closed one would show up here as 2.
    Frames(1802);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(scene.Find("AdvertCard"), nullptr) << "the card goes with the video";
}

TEST_F(Platform, ARewardedVideoOfAClosedSceneGrantsNothing) {
    int rewards = 0;
    Adverts::RequestRewardedVideo("World", [&] { ++rewards; });
    SceneManager::LoadSceneNow("PlatformTest");
    Frames(200);
    EXPECT_EQ(rewards, 0);
}

TEST_F(Platform, EveryPlacementIsLoggedAndNothingElseHappens) {
    LogCapture log;
    Adverts::ShowBanner();
    for (auto p : {advert::kGarageMenu, advert::kDriveStart, advert::kPause, advert::kChallengeStart,
                   advert::kChallengeEnd})
        Adverts::ShowInterstitial(p);
    Adverts::Show(advert::kDataReset);
    Adverts::HideBanner();
    EXPECT_FALSE(Adverts::bannerVisible());
    // One banner shown, five interstitials, one data reset and one banner hidden make 8, and each
    // also writes one log line.
    EXPECT_EQ(Adverts::requests().size(), 8u);
    EXPECT_EQ(log.lines.size(), 8u);
    EXPECT_TRUE(log.Contains("\"CleanPackageData\""));
}

TEST_F(Platform, ALongSessionOfResetNotificationsKeepsCountsAndOnlyTheLastRequests) {
    Adverts::ShowInterstitial(advert::kPause);
    for (int frame = 0; frame < 100000; ++frame) Adverts::ResetNotification();  // ~28 min at 60 fps
    Adverts::ShowBanner();
    EXPECT_EQ(Adverts::requestCount("reset"), 100000);
    EXPECT_EQ(Adverts::requestCount("interstitial Pause"), 1);
    EXPECT_EQ(Adverts::requestCount("banner show"), 1);
    EXPECT_EQ(Adverts::requestCount("interstitial Garage"), 0);
    // The counts are kept apart from the list. The list holds the newest kRecentRequests entries,
    // so the interstitial asked for first has dropped off its front, while its count above is
    // still 1.
    const auto& recent = Adverts::requests();
    ASSERT_EQ(recent.size(), Adverts::kRecentRequests);
    EXPECT_EQ(recent.back(), "banner show");
    EXPECT_EQ(recent.front(), "reset");
    Adverts::Reset();
    EXPECT_TRUE(Adverts::requests().empty());
    EXPECT_EQ(Adverts::requestCount("reset"), 0);
}

TEST_F(Platform, PermissionAnswersArriveInALaterFrame) {
    EXPECT_TRUE(Permissions::HasStorageRead());
    for (bool grant : {true, false}) {
        // Stands in for the system's dialog: it gives the answer for this turn of the loop, once
        // granted and once denied.
        Permissions::platformAnswer = [grant](const std::string&) { return grant; };
        int granted = 0, denied = 0;
        Permissions::Request([&] { ++granted; }, [&] { ++denied; });
        // Neither callback may run inside Request, so a caller can finish its own work first. They
        // hold references to this turn's counters, so the frame that delivers them has to run
        // before the turn ends.
        EXPECT_EQ(granted + denied, 0);
        Frames(1);
        EXPECT_EQ(granted, grant ? 1 : 0);
        EXPECT_EQ(denied, grant ? 0 : 1);
    }
}

TEST(ExternalAddresses, OnlyWebAddressesAreOpenedAndTheBuildSettingsHoldThem) {
    struct Case {
        const char* url;
        bool ok;
    };
    // Web addresses with http or https pass. Other schemes, an address with a space or a line
    // break in it and an empty one are turned down.
    for (auto c : {Case{"https://example.com/privacy", true}, Case{"http://example.com", true},
                   Case{"file:///etc/passwd", false}, Case{"https://a b", false},
                   Case{"https://x\n; rm -rf ~", false}, Case{"javascript:alert(1)", false}, Case{"", false}})
        EXPECT_EQ(IsOpenableUrl(c.url), c.ok) << c.url;
    // The addresses in the build settings go through the same check, so a bad one fails here and
    // not when a player taps its button.
    for (auto key : {"facebookUrl", "twitterUrl", "otherGameStoreUrl", "reviewUrl", "privacyPolicyUrl"})
        EXPECT_TRUE(IsOpenableUrl(BuildSetting(key))) << key;
    // A key that does not exist throws instead of giving back an empty address.
    EXPECT_THROW(BuildSetting("noSuchAddress"), std::runtime_error);
    EXPECT_FALSE(OpenUrl("file:///etc/passwd"));
}

TEST(Screenshots, NamesAreNumberedAndStayInTheFolder) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const fs::path dir = fs::temp_directory_path() / ("nl-shots-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Screenshots::SetFolder(dir);
    // The number goes into the name as it is, with no padding and with its sign, so -1 gives
    // screenshot-1.png; the two extremes show that no arithmetic on it overflows.
    for (int count : {0, 1, 42, -1, INT_MAX, INT_MIN}) {
        const fs::path p = Screenshots::PathFor(count);
        EXPECT_EQ(p.parent_path(), dir) << count;
        EXPECT_EQ(p.filename().string(), "screenshot" + std::to_string(count) + ".png");
    }
    fs::create_directories(dir);
    std::ofstream(dir / "screenshot1.png") << "taken";
    std::ofstream(dir / "screenshot3.png") << "taken";
    int count = 0;
    // The search starts after count and writes the number it found back into it. From 0, number 1
    // is taken, so the answer is 2; from 2, number 3 is taken, so it is 4. No file 2 was written,
    // so it is count alone that moves the second call on.
    EXPECT_EQ(Screenshots::NextFreeCount(count), 2);
    EXPECT_EQ(Screenshots::NextFreeCount(count), 4);

    std::vector<std::string> written;
    // Replaces the real capture and notes the path it is given, so no picture needs to be drawn.
    // It refers to the local list and must be cleared before the test ends.
    Screenshots::capture = [&](const std::string& f) {
        written.push_back(f);
        return true;
    };
    EXPECT_TRUE(Screenshots::Capture(4));
    EXPECT_EQ(written, (std::vector<std::string>{(dir / "screenshot4.png").string()}));
    Screenshots::capture = nullptr;
    EXPECT_FALSE(Screenshots::Capture(5));  // headless: nothing to capture
    // Drops the folder set above; the next test expects Folder() to work it out from the
    // environment.
    Screenshots::SetFolder({});
    fs::remove_all(dir);
}

TEST(Screenshots, TheFolderComesFromThePicturesOrTheDataFolder) {
    struct Case {
        const char* pictures;
        const char* data;
        const char* expected;
    };
    const char* oldPictures = std::getenv("XDG_PICTURES_DIR");
    const char* oldData = std::getenv("XDG_DATA_HOME");
    // Copied because setenv and unsetenv may invalidate what getenv returned. After this the old
    // pointers only tell whether a variable was set.
    std::string keepPictures = oldPictures ? oldPictures : "", keepData = oldData ? oldData : "";
    // An absolute pictures folder wins. When it is unset or relative, the data folder is used
    // instead, with a different subfolder.
    for (auto c : {Case{"/p", "/d", "/p/Nightline"}, Case{nullptr, "/d", "/d/nightline/screenshots"},
                   Case{"relative", "/d", "/d/nightline/screenshots"}}) {
        if (c.pictures)
            setenv("XDG_PICTURES_DIR", c.pictures, 1);
        else
            unsetenv("XDG_PICTURES_DIR");
        setenv("XDG_DATA_HOME", c.data, 1);
        EXPECT_EQ(Screenshots::Folder(), fs::path(c.expected));
    }
    // A variable that was not set is removed again, not left as an empty string, which other code
    // could read differently.
    if (oldPictures)
        setenv("XDG_PICTURES_DIR", keepPictures.c_str(), 1);
    else
        unsetenv("XDG_PICTURES_DIR");
    if (oldData)
        setenv("XDG_DATA_HOME", keepData.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace nl
