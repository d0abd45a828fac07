// Speed cameras: no stake, no countdown, no results screen. Passing at the required speed or faster
// captures the car (the world freezes on the photo, the prize is paid, the camera's level goes up and
// its next level takes its place); passing at 30 km/h or more but too slowly shows how far off it was.
#include <cmath>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/strings.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "profile/progression_rounding.h"
#include "world/challenges/challenge_content.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/event_icons.h"
#include "world/challenges/event_properties.h"

namespace nl {

namespace {
constexpr float kTooSlowFloor = 30;  // km/h
}

void ChallengeRunner::EventInfo(SceneObject* cameraObject) {
    if (!host || !cameraObject) return;
    auto* record = cameraObject->GetComponentInChildren<EventProperties>();
    if (!record || record->eventName != "SpeedCamera") return;
    auto* keeper = record->gameObject->GetComponent<SpeedCameraKeeper>();
    h().ShowText("fastEventNameLabel", TextId("challenge.speedCamera.name"));
    h().SetText("fastEventPurposeLabel",
                EventIconKeeper::RequiredSpeedText(keeper ? keeper->requiredSpeed : 0, TheManager::mileMultiplier,
                                                   TheManager::currentSpeedUnit));
    h().SetText("fastEventCashLabel", std::to_string(record->cashReward));
    h().SetShown("fastEventInfoParent", true);
    infoCamera_ = cameraObject;
}

void ChallengeRunner::EventInfoLeft(SceneObject* cameraObject) {
    if (host && cameraObject == infoCamera_) CloseEventInfo();
}

void ChallengeRunner::CloseEventInfo() {
    h().SetShown("fastEventInfoParent", false);
    infoCamera_ = nullptr;
}

void ChallengeRunner::SpeedCamera(EventProperties* record, float required, const Quat& rot) {
    if (!host || !record) return;
    // A camera is for free roam: during another challenge, or while frozen on a capture, it waits.
    if (state_ != State::FreeRoam && state_ != State::Offered) return;
    if (captured) return;
    // The next level stands where the car was captured: it waits until the car has left the spot, or
    // one pass would take every level at once.
    if (recaptureGuard_ && Vec3::Distance(record->transform->position(), lastCapture_) < kRecaptureMetres) return;
    ChallengeRecord rec = RecordOf(*record);
    if (std::string why = Problem(rec); !why.empty()) {
        LogError("Speed camera " + rec.LevelKey() + " ignored: " + why);
        return;
    }
    CloseEventInfo();  // passed: its panel has said what it had to
    requiredSpeed = required;
    speedCameraRot = rot;
    currentReward = rec.cashReward;
    currentSpeed = h().CarSpeedKmh();
    const float mile = TheManager::mileMultiplier;
    if (currentSpeed >= requiredSpeed) {
        captured = true;
        recaptureGuard_ = true;
        lastCapture_ = record->transform->position();
        h().UseChaseCamera();
        h().SetTimeScale(0);
        // The record's prize and level up, then its next level in its place.
        const ChallengeRecord previous = record_;
        record_ = rec;
        SaveEvent(false);  // no stake: the win is counted with the prize
        SpawnNextStarter();
        TheManager::AddLevelPoints(static_cast<float>(rec.cashReward) / 10.0f + static_cast<float>(rec.cupReward) * 10.0f);
        h().PlayEffect("Audios/SpeedCaptured");
        CheckForNextLeague();
        h().FadeIn("speedCapturedParent");
        h().SetText("speedCamCapturedCashLabel", std::to_string(rec.cashReward));
        h().SetText("speedCapturedSpeedLabel", std::to_string(static_cast<long long>(std::ceil(currentSpeed * mile))));
        h().FadeIn("flash");
        if (flashCo_) StopSequence(flashCo_);
        flashCo_ = StartSequence(HideLater("flash", 0.4f, &flashCo_));
        h().EnableCarSounds(false);
        h().SetShown("gamePlayParent", false);
        h().ShowCaptureView(rot);
        h().ResetCarInputs();
        scene().Destroy(record->StarterRoot());
        if (eventProperties == record) eventProperties = nullptr;
        record_ = previous;
        return;
    }
    if (currentSpeed >= kTooSlowFloor) {
        h().PlayEffect("Audios/SpeedCaptured");
        h().FadeIn("tooSlowParent");
        h().SetText("tooSlowRequiredSpeedLabel", std::to_string(progression::RoundHalfEven(requiredSpeed * mile)));
        h().SetText("tooSlowCapturedSpeedLabel",
                    std::to_string(static_cast<long long>(std::floor(currentSpeed * mile))));
        h().Replay("tooSlowCapturedSpeedLabel", "scale");
        h().FadeIn("flash");
        if (flashCo_) StopSequence(flashCo_);
        flashCo_ = StartSequence(HideLater("flash", 0.4f, &flashCo_));
        h().SetText("lowerSpeedDiamondLabel", std::to_string(eventLevelNoZero));
        for (const char* w : {"tooSlowBackground", "tooSlowCapturedPivot", "tooSlowRequiredPivot", "tooSlowText",
                              "tooSlowBackEffect"})
            h().Replay(w, "fade");
        if (tooSlowCo_) StopSequence(tooSlowCo_);
        tooSlowCo_ = StartSequence(HideLater("tooSlowParent", 3, &tooSlowCo_));
    }
}

void ChallengeRunner::DisableCapturedSpeed() {
    if (!host || !captured) return;
    captured = false;
    h().SetTimeScale(1);
    h().SetShown("speedCapturedParent", false);
    h().SetShown("gamePlayParent", true);
    h().EnableCarSounds(true);
    h().RestoreCameraAfterCapture();
}

void ChallengeRunner::DisableTooSlow() {
    if (host) h().SetShown("tooSlowParent", false);
}
void ChallengeRunner::DisableFlash() {
    if (host) h().SetShown("flash", false);
}

}  // namespace nl
