/*
 * Turns a per-frame snapshot of the car into running jump and drift scores, graded popups, bonus
 * cash and saved totals. Step runs its stages in a fixed order: airborne, landed, drifting, drift
 * ending, popup hiding, bonus display, then due payouts. jumpActivated and driftActivated keep the
 * two stunts apart, so one has to finish before the other begins. Both share cashBonusActive, and
 * scoreType tells the counter which formula applies. Finished bonuses wait in payouts_ before they
 * reach the wallet; during a replay the best jump, the distance totals and the payouts are left
 * alone.
 */
#include "world/stunts/stunt_scoring.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/strings.h"
#include "engine/ui/ui_widgets.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "profile/progression_rounding.h"
#include "profile/wallet.h"
#include "world/hud/driving_hud.h"
#include "world/replay/run_replay.h"
#include "world/world_state.h"

namespace nl {

namespace {
const Color kWhite{1, 1, 1, 1}, kYellow{1, 0.92156863f, 0.015686275f, 1}, kGreen{0, 1, 0, 1},
    kRed{1, 0, 0, 1}, kMagenta{1, 0, 1, 1}, kCyan{0, 1, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};
}

// Rows are tested in rising order without else, so a later pass overwrites text and colour while
// bonus stays true: 60 passes > 10, > 20 and > 50 and ends red with the bonus open.
bool StuntScoring::JumpGrade(float v, std::string& text, Color& c) {
    bool bonus = false;
    if (v < 10) text = TextId("world.jump.jump"), c = kWhite;
    if (v > 10) text = TextId("world.jump.good"), c = kYellow, bonus = true;
    if (v > 20) text = TextId("world.jump.amazing"), c = kGreen;
    if (v > 50) text = TextId("world.jump.amazing"), c = kRed;
    if (v > 100) text = TextId("world.jump.crazy"), c = kMagenta;
    if (v > 200) text = TextId("world.jump.crazy"), c = kCyan;
    if (v > 500) text = TextId("world.jump.flying"), c = kGrey;
    return bonus;
}

// hideMultiplier is set here but never cleared, so the caller must start it at false. From 5 to 20
// no row passes, and text and colour keep what the caller passed in.
bool StuntScoring::DriftGrade(float v, std::string& text, Color& c, bool& hideMultiplier) {
    bool bonus = false;
    if (v < 5) text = TextId("world.drift.drift"), c = kWhite, hideMultiplier = true;
    if (v > 20) text = TextId("world.drift.goodIdea"), c = kYellow, hideMultiplier = true, bonus = true;
    if (v > 50) text = TextId("world.drift.fearsome"), c = kGreen;
    if (v > 100) text = TextId("world.drift.fearsome"), c = kRed;
    if (v > 200) text = TextId("world.drift.crazy"), c = kMagenta;
    if (v > 500) text = TextId("world.drift.outrageous"), c = kCyan;
    if (v > 1000) text = TextId("world.drift.wow"), c = kRed;
    return bonus;
}

// A jump of 24.5 m gives 73.5, which becomes 74; a drift whose bonus opened at 20.5 and now stands
// at 63 gives 42.5, which becomes 42. Any other type leaves the counter as it was.
int StuntScoring::BonusCash(const std::string& type, float score, float started, float jump, int previous) {
    // Held to the int range: a score beyond it (or not a number) must not become an undefined cast.
    if (type == "drift") return progression::RoundHalfEven(score - started);
    if (type == "jump") return progression::RoundHalfEven(jump * 3);
    return previous;
}

void StuntScoring::Step(const CarState& car, float dt) {
    // 1. In the air.
    if (!car.grounded && car.firstTimeGrounded && !car.touched && !car.placed && !world_.resetingCar &&
        !driftActivated && !world_.restartingCar) {
        // Measured afresh from the take-off point, not summed; a distance that is not finite is
        // dropped and the last good one stands.
        const float d = Vec3::Distance(world_.jumpedPoint, car.position);
        if (std::isfinite(d)) jumpScore = d;
        JumpedScore();
        jumpActivated = true;
        scoreType = "jump";
        // Opens above 5 m, while step 5 hides below 3, so the popup does not flicker around a
        // single threshold.
        if (jumpScore > 5 && !world_.widgets.ShownSelf("scorePopupParent")) StartedScore();
    }
    // 2. Landed.
    if (jumpActivated && !driftActivated && car.grounded) {
        // The landing frame takes no measurement, so the last airborne frame's distance is banked.
        // Clearing the flag here lets step 3 begin a drift in this same frame.
        FinishedJumpScore();
        jumpActivated = false;
    }
    // 3. Drifting.
    if (car.drifting && !jumpActivated) {
        if (!driftActivated) {
            prevDriftPoint = car.position;
            driftActivated = true;
        }
        // Calls off a running countdown: a drift resumed within the second keeps its score, and
        // its next distance spans the gap.
        driftEndTimer = -1;
        const float d = Vec3::Distance(prevDriftPoint, car.position);
        // One NaN added to the sum would stay in it for the rest of the drift.
        if (std::isfinite(d)) scoreToShow += d * driftMultiplier;
        prevDriftPoint = car.position;
        if (world_.driftEventMode && world_.wrongWay) {
            scoreToShow = 0;
        } else if (scoreToShow > 3 && !world_.widgets.ShownSelf("scorePopupParent")) {
            StartedScore();
            scoreType = "drift";
        }
        DriftingScore();
    }
    // 4. A drift ends one second after it was last reported.
    if (!car.drifting && driftActivated) {
        // The first frame without drifting only starts the clock. With dt 0.25 the timer reads 0,
        // 0.25, 0.5, 0.75, 1 and the drift is finalized on the fifth frame.
        driftEndTimer = driftEndTimer < 0 ? 0 : driftEndTimer + dt;
        if (driftEndTimer >= 1.0f) {
            driftEndTimer = -1;
            FinalizeDrifting();
        }
    }
    // 5. Popup hiding.
    if (!collidedDrifting && scoreToShow < 2 && jumpScore < 3)
        world_.widgets.SetShown("scorePopupParent", false);
    // The bonus display.
    if (cashBonusActive) {
        if (!world_.widgets.ShownSelf("cashBonusParent")) {
            world_.widgets.SetShown("cashBonusParent", true);
            // ExitCashBonus tweens this pivot, so it goes back to its origin before the counter is
            // shown again.
            if (SceneObject* pivot = world_.widgets.Find("bonusCashPivot"))
                pivot->transform.SetLocalPosition({0, 0, 0});
        }
        CashBonusArea();
    }
    PayDue(dt);
}

void StuntScoring::JumpedScore() {
    const bool bonusRow = JumpGrade(jumpScore, gradeText, gradeColor);
    world_.widgets.ShowText("scoreTypeLabel", gradeText);
    world_.widgets.SetTextColor("scoreTypeLabel", gradeColor);
    if (bonusRow && !cashBonusActive) {
        cashBonusActive = true;
        bonusStartedScore = scoreToShow;
    }
    world_.widgets.ShowText("scoreLabel", TextId("world.stunt.metres"), {{"score", FormatN0(jumpScore)}});
}

void StuntScoring::DriftingScore() {
    world_.widgets.SetTextColor("scoreLabel", kWhite);
    bool hideMultiplier = false;
    const bool bonusRow = DriftGrade(scoreToShow, gradeText, gradeColor, hideMultiplier);
    world_.widgets.ShowText("scoreTypeLabel", gradeText);
    world_.widgets.SetTextColor("scoreTypeLabel", gradeColor);
    if (hideMultiplier) world_.widgets.SetShown("driftMultiplierLabel", false);
    if (bonusRow && !cashBonusActive) {
        cashBonusActive = true;
        bonusStartedScore = scoreToShow;
    }
    world_.widgets.ShowText("scoreLabel", TextId("world.stunt.metres"), {{"score", FormatN0(scoreToShow)}});
}

void StuntScoring::StartedScore() {
    world_.widgets.FadeIn("scorePopupParent");
    if (SceneObject* p = world_.widgets.Find("scorePopupParent")) {
        const float s = world_.driftEventMode ? 1.2f : 1.0f;
        p->transform.SetLocalScale({s, s, s});
    }
    // Matters for jumps: Step's drift branch has already dealt with the wrong way before it gets
    // here.
    if (world_.driftEventMode && world_.wrongWay) {
        world_.widgets.SetShown("scorePopupParent", false);
        scoreToShow = 0;
    }
}

void StuntScoring::FinishedJumpScore() {
    if (jumpScore > world_.bestJump && !RunReplay::Showing()) {
        world_.widgets.FadeIn("bestJumpParent");
        world_.bestJump = jumpScore;
        Prefs::SetFloat(TheManager::currentCarID + "BestJump", world_.bestJump);
    }
    if (cashBonusActive) {
        // ExitCashBonus queues bonusCashTemp as CashBonusArea last computed it, in an earlier
        // frame's Step.
        cashBonusActive = false;
        ExitCashBonus();
    }
    if (!RunReplay::Showing()) hud_.jumpKM += jumpScore / 1000.0f;
    jumpScore = 0;
}

void StuntScoring::CancelJump() {
    if (!jumpActivated) return;
    jumpActivated = false;
    jumpScore = 0;
    // A bonus opened by the jump is dropped without ExitCashBonus, so no payout is queued; one
    // that belongs to a drift stays open.
    if (cashBonusActive && scoreType == "jump") {
        cashBonusActive = false;
        bonusCashTemp = 0;
        world_.widgets.SetShown("cashBonusParent", false);
    }
    world_.widgets.SetShown("scorePopupParent", false);
}

void StuntScoring::FinalizeDrifting() {
    if (!driftActivated) return;
    FinishedScore();
    driftActivated = false;
    // Outside extreme mode the drift tyres come off here, including those TouchControls::Update
    // left on when the handbrake was released mid-drift.
    if (!TheManager::driftExtremeMode) {
        TheManager::driftMode = false;
        hud_.ApplyTyreMode();
    }
}

void StuntScoring::FinishedScore() {
    if (cashBonusActive) {
        cashBonusActive = false;
        ExitCashBonus();
    }
    if (scoreType == "drift") {
        if (!RunReplay::Showing()) hud_.driftKM += scoreToShow / 1000.0f;
        if (world_.driftEventMode) {
            currentDriftPoints += scoreToShow;
            if (onDriftBanked) onDriftBanked(scoreToShow);
        }
    }
    // With the score at zero, step 5 can hide the popup in the same frame.
    scoreToShow = 0;
}

void StuntScoring::CashBonusAreaEnter() {
    cashBonusActive = true;
    // Drift cash counts from this score upwards, so what was scored before entering earns nothing.
    bonusStartedScore = scoreToShow;
}

void StuntScoring::CashBonusAreaExit() {
    if (!cashBonusActive) return;
    cashBonusActive = false;
    ExitCashBonus();
}

void StuntScoring::CashBonusArea() {
    bonusCashTemp = BonusCash(scoreType, scoreToShow, bonusStartedScore, jumpScore, bonusCashTemp);
    world_.widgets.SetText("bonusCashLabel", FormatN0(bonusCashTemp));
}

void StuntScoring::ExitCashBonus() {
    TheManager::PositionTweener(world_.widgets.Find("bonusCashPivot"));
    TheManager::AlphaTweener(world_.widgets.Find("bonusCashPivot"));
    // A bonus never takes money: after a lost drift the counter can stand below zero, and a stunt
    // reward that empties the wallet would be a plain fault.
    if (!RunReplay::Showing()) payouts_.push_back({1.0f, std::max(0, bonusCashTemp)});
    // Cleared once queued, or BonusCash could hand the paid amount on as the next bonus's starting
    // value.
    bonusCashTemp = 0;
}

void StuntScoring::PayDue(float dt) {
    for (size_t i = 0; i < payouts_.size();) {
        // Step calls this last, so a payout queued in the same Step already loses that frame's dt.
        payouts_[i].wait -= dt;
        if (payouts_[i].wait > 0) {
            ++i;
            continue;
        }
        const int cash = payouts_[i].cash;
        // The next payout slides into slot i, so i is not advanced.
        payouts_.erase(payouts_.begin() + static_cast<long>(i));
        // Stays up if another bonus has opened while this one was waiting.
        world_.widgets.SetShown("cashBonusParent", cashBonusActive);
        wallet::Add("Cash", cash);
        hud_.UpdateTopBar();
    }
}

void StuntScoring::CollidedCar() {
    if (!driftActivated) return;
    if (world_.effectAudioSource && world_.smallCrashClip)
        world_.effectAudioSource->PlayOneShot(world_.smallCrashClip, 0.5f);
    world_.widgets.ShowText("scoreTypeLabel", TextId("world.drift.lost"));
    world_.widgets.SetTextColor("scoreTypeLabel", kRed);
    world_.widgets.SetTextColor("scoreLabel", kRed);
    // A second crash starts the second over: the popup stays a full second after the last one.
    if (lostDriftCo_) host_.StopSequence(lostDriftCo_);
    lostDriftCo_ = host_.StartSequence(LostDrift());
}

Sequence StuntScoring::LostDrift() {
    // Holds off step 5, which would otherwise hide the popup as soon as the score is zero.
    // driftActivated stays set, so a car still drifting goes on scoring from zero.
    collidedDrifting = true;
    scoreToShow = 0;
    co_await WaitSeconds(1);  // game time: halts while paused
    collidedDrifting = false;
    world_.widgets.SetShown("scorePopupParent", false);
    scorePopupDisabled = true;
    // The sequence is over, so a later crash must not try to stop it through an old handle.
    lostDriftCo_ = 0;
}

}  // namespace nl
