/*
 * Runs one challenge at a time from its offer to its settlement: offer, stake dialog, countdown,
 * run, results, then continue, retry or leave. state_ decides which calls are accepted, so a late
 * or repeated button press is ignored. The ChallengeKind object does the work particular to a
 * kind, while the runner keeps what they share: the checkpoint marker, the clock, boosts, money
 * and screens. Each stake and each prize is written in one Prefs transaction, with a marker that
 * tells the next session a run was cut short. A replay drives the same kind through another host
 * and settles nothing.
 */
#include "world/challenges/challenge_runner.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/platform/adverts.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/strings.h"
#include "engine/time.h"
#include "engine/tween/tween_components.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "profile/wallet.h"
#include "world/challenges/challenge_content.h"
#include "world/challenges/event_icons.h"
#include "world/challenges/event_properties.h"
#include "world/challenges/timer_object.h"

namespace nl {

namespace {
// What the runner itself must know of a kind. removesClock says whether a start or a replay first
// destroys the clock left by the run before.
struct KindRow {
    const char* type;
    const char* offerTitle;  // text ids
    const char* dashboardTitle;
    bool removesClock;
};
// The kinds that are offered for a stake. A type without a row here gets no offer, and MakeKind
// must know the same types: StartEvent uses its result without a null test.
constexpr KindRow kKinds[] = {
    {"TimeTrial", TextId("challenge.timeTrial.offer"), TextId("challenge.timeTrial.dashboard"), true},
    {"Parkour", TextId("challenge.parkour.offer"), TextId("challenge.parkour.dashboard"), false},
    {"StreetShow", TextId("challenge.streetShow.offer"), TextId("challenge.streetShow.dashboard"), true},
    {"DriftExtreme", TextId("challenge.driftExtreme.offer"), TextId("challenge.driftExtreme.dashboard"),
     true},
};
const KindRow* RowOf(const std::string& type) {
    for (const auto& k : kKinds)
        if (type == k.type) return &k;
    return nullptr;
}
}  // namespace

// Copies the starter's values, so the run no longer depends on the starter: FinishedEvent destroys
// it while record_ is still needed. The start pose is where the starter stands.
ChallengeRecord RecordOf(const EventProperties& e) {
    ChallengeRecord r;
    r.eventType = e.eventType;
    r.eventNo = e.eventNo;
    r.eventName = e.eventName;
    r.cashReward = e.cashReward;
    r.cupReward = e.cupReward;
    r.time = e.time;
    r.requiredPointsToComplete = e.requiredPointsToComplete;
    r.driftCheckpointMode = e.driftCheckpointMode;
    r.lap = e.lap;
    r.winCash = e.winCash;
    r.loseCash = e.loseCash;
    r.winDiamond = e.winDiamond;
    r.startPosition = e.transform->position();
    r.startRotation = e.transform->rotation();
    return r;
}

// Rounds to a whole number, halves away from zero, and groups by thousands.
std::string ChallengeRunner::N0(double value) {
    const long long v = std::llround(value);
    std::string digits = std::to_string(v < 0 ? -v : v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: 1234567 gets them at i = 1 (6 left) and i = 4 (3 left), giving "1,234,567".
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

// Minutes, seconds and hundredths: 75.25 gives "01:15:25".
std::string ChallengeRunner::ClockText(float seconds) {
    // Written as a negated test so that NaN ends here as well, along with zero and negative times.
    if (!(seconds > 0)) return "00:00:00";
    const int minutes = static_cast<int>(std::floor(seconds / 60));
    const int whole = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
    const int hundredths = static_cast<int>(std::lround(std::fmod(seconds * 100.0f, 100.0f)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", minutes, whole, hundredths);
    return buf;
}

// ---- Lifecycle --------------------------------------------------------------------------------

void ChallengeRunner::Awake() { ReportRunLeftHalfWay(); }

void ChallengeRunner::OnDestroy() {
    // Sequences of the kind capture it: they go first.
    StopAllSequences();
    if ((state_ == State::Starting || state_ == State::Running) && !replaying()) {
        // The world is left in the middle of a run (back to the garage): it counts as not won, its
        // stake stays taken, and the car's challenge modes must not follow it into the next scene.
        Log("Challenge " + record_.LevelKey() + " left with the world: its stake stays taken");
        // Cleared because the loss is logged here; otherwise the next Awake would report the same
        // run as cut short by the game closing.
        Prefs::SetString(kRunInProgressKey, "");
    }
    TheManager::dontApplyDownforce = false;
    TheManager::driftExtremeMode = false;
    kind_.reset();
}

// StartEvent writes the marker with the stake, and winning, losing or leaving clears it. If it is
// still set when the runner wakes, the game ended in the middle of a run. Nothing is paid back;
// the marker is only logged and cleared.
void ChallengeRunner::ReportRunLeftHalfWay() {
    const std::string left = Prefs::GetString(kRunInProgressKey);
    if (left.empty()) return;
    Log("Challenge left half-way when the game closed (key \"" + std::string(kRunInProgressKey) + "\" = \"" +
        left + "\"): its stake stays taken and its level stays; the run counts as not won");
    Prefs::SetString(kRunInProgressKey, "");
}

// The kind gets frames only while starting or running, so nothing of it moves on under the results
// card. The recapture guard drops once the car is more than kRecaptureMetres from the last
// capture.
void ChallengeRunner::Update() {
    if (recaptureGuard_ && host)
        if (SceneObject* car = h().Car(); car && Vec3::Distance(car->transform.position(), lastCapture_) > kRecaptureMetres)
            recaptureGuard_ = false;
    if (kind_ && (state_ == State::Starting || state_ == State::Running)) kind_->Update();
}

// Read from the profile on each call, so it already gives the next level once SaveEvent has stored
// a win.
int ChallengeRunner::CurrentLevel() const { return Prefs::GetInt(record_.LevelKey()); }

// Null for a type it does not know. Keep it in step with kKinds, which StartEvent checks first.
std::unique_ptr<ChallengeKind> ChallengeRunner::MakeKind(const std::string& type) {
    if (type == "TimeTrial") return MakeTimeTrial(*this);
    if (type == "Parkour") return MakeParkour(*this);
    if (type == "StreetShow") return MakeStreetShow(*this);
    if (type == "DriftExtreme") return MakeDriftExtreme(*this);
    return nullptr;
}

// Judges the record at the level now stored for it, the level the run would be played at.
std::string ChallengeRunner::Problem(const ChallengeRecord& rec) const {
    return challenge_content::RecordProblem(rec, Prefs::GetInt(rec.LevelKey()));
}

// ---- Offer and stake ---------------------------------------------------------------------------

void ChallengeRunner::ActivateEventTriggerParent(EventProperties* record) {
    if (!record || !host) return;
    if (state_ != State::FreeRoam && state_ != State::Offered) return;  // busy with another challenge
    const KindRow* row = RowOf(record->eventType);
    if (!row) return;  // speed cameras settle on their own volume
    ChallengeRecord rec = RecordOf(*record);
    if (std::string why = Problem(rec); !why.empty()) {
        LogError("Challenge \"" + challenge_content::StarterPath(Prefs::GetInt(rec.LevelKey()), rec.eventType,
                                                                  rec.eventNo) +
                 "\" (" + rec.LevelKey() + ") is not offered: " + why);
        return;
    }
    // Only a complete record gets this far. A refused starter leaves the offer that stands, with
    // its record_, as it was.
    eventProperties = record;
    record_ = std::move(rec);
    state_ = State::Offered;
    h().SetEnabled("startEventButton", true);
    h().SetText("acceptWinCashLabel", N0(record_.winCash));
    h().FadeIn("eventTriggerParent");
    h().SetShown("firstParent", true);
    h().ShowText("eventTitleLabel", row->offerTitle);
}

// Works only on an open offer. Once the stake dialog is up the state is Staking, and
// DisableAcceptBetParent is the way out.
void ChallengeRunner::CancelEventTrigger() {
    if (state_ != State::Offered) return;
    h().SetShown("eventTriggerParent", false);
    h().SetShown("topBarParent", false);
    zeroLose = false;
    state_ = State::FreeRoam;
    h().BackToFreeRoam();
}

// With 400 in "Cash" and a stake of 500, accept is disabled and the video offered; exactly 500 is
// enough. With zeroLose set the wallet does not matter.
void ChallengeRunner::RefreshAcceptButton() {
    if (!zeroLose && Prefs::GetInt("Cash") < record_.loseCash) {
        h().SetEnabled("acceptButton", false);
        h().SetShown("rewardedVideoButtonBet", true);
        h().ShowText("rewardedVideoBetLabel", TextId("challenge.stake.specialOffer"));
        h().ShowText("acceptBetTipLabel", TextId("challenge.stake.watchToJoin"));
    } else {
        h().SetEnabled("acceptButton", true);
        h().ShowText("rewardedVideoBetLabel", TextId("challenge.stake.oncePerDay"));
    }
}

void ChallengeRunner::ActivateAcceptBetParent() {
    if (!host) return;
    // From the offer, or again from a retry that the wallet could not pay.
    if (state_ != State::Offered && !(state_ == State::Results && fromRetry)) return;
    h().EnableCarController(false);
    if (eventLevel != 0 && TheManager::shouldRewardedVideoEnabled()) {
        h().SetShown("rewardedVideoButtonBet", true);
        h().ShowText("acceptBetTipLabel", TextId("challenge.stake.watchForZeroCash"));
    } else {
        h().SetShown("rewardedVideoButtonBet", false);
        h().ShowText("acceptBetTipLabel", TextId("challenge.stake.biggerRisks"));
    }
    // A waived stake belongs to one dialog. Reset before RefreshAcceptButton reads it, or an
    // earlier waiver would make this stake free too.
    zeroLose = false;
    h().FadeIn("acceptBetParent");
    h().Replay("acceptBetPivot", "position");
    h().SetShown("firstParent", false);
    h().SetShown("eventTriggerParent", false);  // the offer's panel would show under the dialog
    h().Replay("firstTitlePivot", "position");
    h().SetText("acceptWinCashLabel", N0(record_.winCash));
    h().SetText("acceptLoseCashLabel", N0(record_.loseCash));
    h().SetBlur(true);
    h().EnableCarSounds(false);
    // Game time stands still behind the dialog. Whatever must go on meanwhile needs unscaled time.
    h().SetTimeScale(0);
    h().SetShown("gamePlayParent", false);
    // Comes after the video button was set above, because it may overrule that: when the cash is
    // short the button shows even if it was just hidden.
    RefreshAcceptButton();
    h().SetEnabled("cancelBetButton", true);
    h().FadeIn("topBarParent");
    h().UpdateTopBar();
    eventMenu = true;
    h().SetShown("loseBackground", true);
    state_ = State::Staking;
}

// Undoes what ActivateAcceptBetParent did; leaving out the time scale would keep the world frozen.
// The state test makes a second press harmless.
void ChallengeRunner::DisableAcceptBetParent() {
    if (state_ != State::Staking) return;
    h().EnableCarController(true);
    h().SetBlur(false);
    h().SetShown("acceptBetParent", false);
    h().SetShown("eventTriggerParent", false);
    h().SetShown("topBarParent", false);
    h().SetTimeScale(1);
    h().SetShown("gamePlayParent", true);
    h().EnableCarSounds(true);
    h().ResetCarInputs();
    eventMenu = false;
    zeroLose = false;
    state_ = State::FreeRoam;
    if (fromRetry) {
        // CancelEvent then clears away the lost run's course and screens, which were still there
        // while the retry's dialog was open, and ends in free roam.
        state_ = State::Results;  // the retry's run is what is left
        CancelEvent();
    }
    fromRetry = false;
    h().BackToFreeRoam();
}

// The answer can come long after the request, when the world may be gone. So the callback holds
// only a weak reference to alive_ and touches no member before it has tested it; the wallet call
// needs none.
void ChallengeRunner::ShowWorldRewardedVideo() {
    Adverts::RequestRewardedVideo("AddMoney", [this, alive = std::weak_ptr<int>(alive_)] {
        wallet::Add("Cash", 1000);  // the reward is the player's even if the world has gone meanwhile
        if (alive.expired()) return;
        if (host) {
            h().SetText("cashLabel", N0(Prefs::GetInt("Cash")));
            h().UpdateTopBar();
            // The stake may be affordable now.
            if (state_ == State::Staking) RefreshAcceptButton();
        }
    });
}

// ---- Start, countdown ----------------------------------------------------------------------------

void ChallengeRunner::StartEvent() {
    if (!host) return;
    // Two ways in: accept in the stake dialog, or RetryButton, which sets fromRetry on a lost
    // run's results just before calling.
    const bool accepting = state_ == State::Staking;
    const bool retrying = state_ == State::Results && fromRetry;
    if (!accepting && !retrying) {
        // A second press of accept, or a start without an offer: the stake is never taken twice.
        Log("StartEvent ignored: no challenge is waiting for its stake");
        return;
    }
    const KindRow* row = RowOf(record_.eventType);
    if (!row) return;
    if (!zeroLose && Prefs::GetInt("Cash") < record_.loseCash) {
        // The wallet never goes below zero through a stake: a retry it cannot pay opens the stake
        // dialog (with its rewarded-video offer) instead.
        Log("Stake of " + std::to_string(record_.loseCash) + " for " + record_.LevelKey() + " refused: \"Cash\" is " +
            std::to_string(Prefs::GetInt("Cash")));
        if (retrying) {
            ActivateAcceptBetParent();
        } else {
            RefreshAcceptButton();
        }
        return;
    }
    // The stake, the start counted in "TotalLose" and the marker of a run under way are kept together
    // or not at all: a run never starts unpaid, and a stake is never taken without its marker.
    // The marker names the stake actually taken (none after the zero-cash video).
    const int stake = zeroLose ? 0 : record_.loseCash;
    // "TotalLose" goes up at the start, and SaveEvent takes it back on a win. A run that is lost,
    // left or cut off is therefore counted without another write.
    const bool staked = Prefs::Transaction([&] {
        wallet::Add("Cash", -int64_t{stake});
        Prefs::SetString(kRunInProgressKey, record_.LevelKey() + " stake " + std::to_string(stake));
        wallet::Add("TotalLose", 1);
        return true;
    });
    if (!staked) {
        TellNotSaved(TextId("challenge.notSaved.stake"));
        return;
    }
    if (accepting) {
        h().SetShown("acceptBetParent", false);
        h().SetBlur(false);
    }

    Adverts::ShowInterstitial(advert::kChallengeStart);
    h().SetEnabled("startEventButton", false);
    h().EnableCarController(true);
    h().UseChaseCamera();
    eventMenu = fromRetry = eventFinished = false;
    h().SetShown("starterWaitParent", false);
    // The last run's results, countdown and start sequences must end here, or they would go on
    // writing to the HUD and the state during the new run.
    if (resultsCo_) StopSequence(resultsCo_), resultsCo_ = 0;
    if (countdownCo) StopSequence(countdownCo), countdownCo = 0;
    if (eventCo) StopSequence(eventCo), eventCo = 0;

    // Each paid start has its own number. FinishedEvent compares it with paidRun_, so one start
    // can bring one prize at most.
    ++runNumber_;

    h().SetEnabled("allGamePlayButtons", true);
    h().SetCashPickupsShown(false);
    h().SetShown("faderpanel", true);
    h().FadeIn("faderEvent");
    // The fader covers the move to the start grid, then goes.
    if (faderCo_) StopSequence(faderCo_);
    faderCo_ = StartSequence(FaderOut(1.3f));

    // Before the kind starts, so that it gets a fresh clock from StartClock and no time left over
    // from the last run.
    if (row->removesClock) DestroyClock();
    // Only a street show and a drift contest without checkpoints show the loading panel;
    // CountDownChallenge takes it down.
    const bool loading = record_.eventType == "StreetShow" ||
                         (record_.eventType == "DriftExtreme" && !record_.driftCheckpointMode);
    h().SetShown("eventLoadingParent", loading);
    h().ShowText("currentDashboardTitleLabel", row->dashboardTitle);
    h().SetShown("currentDashboardTitleLabel", true);
    h().SetShown("messageParent", false);  // a free-roam message gives way to the run's title
    // A retry of the same kind keeps its object (a parkour keeps its course); another kind replaces it.
    if (!kind_ || kindType_ != record_.eventType) {
        kind_ = MakeKind(record_.eventType);
        kindType_ = record_.eventType;
    }
    // Set before the sequence starts: the countdown moves on to Running only from Starting, and
    // FinishedEvent, FailedEvent and Update look for one of these two states.
    state_ = State::Starting;
    eventCo = StartSequence(kind_->Start());

    h().SetShown("leaveEventButton", true);
}

// Half a second, then three beats of one second: the car is freed and the run begins 3.5 seconds
// of game time in. "GO!" stays for one more second, with the run already under way.
Sequence ChallengeRunner::CountDownChallenge() {
    // The course is in place once the countdown runs: what was loading has loaded.
    h().SetShown("eventLoadingParent", false);
    h().SetShown("starterWaitParent", true);
    h().SetCarControl(false);
    co_await WaitSeconds(0.5f);
    struct Beat {
        const char* text;
        const char* clip;
    };
    const Beat beats[] = {{"3", "Audios/Three"}, {"2", "Audios/Two"}, {"1", "Audios/One"}};
    // The digits are written as they stand, while "GO!" is a text id and comes from the string
    // tables. The fade and scale are replayed on both parent and label so that each beat pops
    // again.
    auto beat = [this](const Beat& b, bool textId = false) {
        h().PlayEffect(b.clip);
        if (textId)
            h().ShowText("starterWaitLabel", b.text);
        else
            h().SetText("starterWaitLabel", b.text);
        for (const char* w : {"starterWaitParent", "starterWaitLabel"}) {
            h().Replay(w, "fade");
            h().Replay(w, "scale");
        }
    };
    for (const Beat& b : beats) {
        beat(b);
        co_await WaitSeconds(1);
    }
    h().SetCarControl(true);
    h().SetHandbrakeInput(0);
    h().ReapplyGasInput();
    // Only a run still starting may begin; a state that has changed during the count is kept.
    if (state_ == State::Starting) state_ = State::Running;
    beat({TextId("challenge.go"), "Audios/Go"}, true);
    co_await WaitSeconds(1);
    h().SetShown("starterWaitParent", false);
}

// ---- Win, loss, results ----------------------------------------------------------------------------

bool ChallengeRunner::SaveEvent(bool staked) {
    // The prize (with its diamond, on the levels that pay one), its level and the counters are one
    // transaction, so a crash can never leave a prize paid with its level still to play (which would
    // pay it again).
    const bool kept = Prefs::Transaction([&] {
        wallet::Add("Cash", record_.winCash);
        // The level key holds the level to play next, so adding one both finishes this level and
        // opens the one after it.
        wallet::Add(record_.LevelKey(), 1);
        if (record_.winDiamond > 0) wallet::Add("Diamond", record_.winDiamond);
        wallet::Add("TotalWin", 1);
        if (staked) {
            // The start counted with the stake moves from "TotalLose" to "TotalWin"; the run is settled.
            wallet::Add("TotalLose", -1);
            Prefs::SetString(kRunInProgressKey, "");
        }
        return true;
    });
    if (!kept) TellNotSaved(TextId("challenge.notSaved.prize"), {{"cash", N0(record_.winCash)}});
    return kept;
}

// Log and screen use the same text id and values, so they tell the same story. Without a host only
// the log line is written.
void ChallengeRunner::TellNotSaved(const std::string& id, const TextValues& values) {
    LogError("Challenge " + record_.LevelKey() + ": " + Strings::Format(id, values));
    if (!host) return;
    h().ShowText("messageLabel", id, values);
    h().FadeIn("messageParent");
}

// Runs after SaveEvent, so the level read here is the one just opened: a win at level 2 spawns the
// starter of level 3. When no starter exists for it, the challenge is finished for good.
void ChallengeRunner::SpawnNextStarter() {
    const int level = CurrentLevel();
    const std::string path = challenge_content::StarterPath(level, record_.eventType, record_.eventNo);
    if (!Resources::Exists(path + ".json")) {
        Log("Challenge " + record_.LevelKey() + " finished for good: no starter \"" + path + "\"");
        return;
    }
    // A broken starter is logged and left out; the won challenge stays won.
    Resources::TrySpawn(path, h().EventsParent());
}

void ChallengeRunner::FinishedEvent() {
    if (!host || (state_ != State::Running && state_ != State::Starting)) return;
    if (replaying()) return;             // the replayed run was settled when it was driven
    if (paidRun_ == runNumber_) return;  // a run is won once
    // Marked before anything is paid, so a second finish in the same run, such as two triggers in
    // one frame, stops at the test above.
    paidRun_ = runNumber_;
    Adverts::ShowInterstitial(advert::kChallengeEnd);
    TheManager::dontApplyDownforce = false;
    h().SetDetailAreasShown(true);
    activateWrongWay = false;
    h().SetCashPickupsShown(true);
    h().SetEnabled("allGamePlayButtons", false);

    // Must come before SpawnNextStarter, which reads the level this stores.
    const bool paid = SaveEvent(true);
    SpawnNextStarter();
    h().SetShown("gamePlayParent", false);
    if (eventProperties && !eventProperties->gameObject->destroyed())
        scene().Destroy(eventProperties->StarterRoot());
    // It pointed into the starter just given up for destruction. From here on record_ holds what
    // the results and later steps need.
    eventProperties = nullptr;

    if (kind_) kind_->Finish();
    h().SetShown("leaveEventButton", false);
    h().SetShown("currentDashboardTitleLabel", false);
    h().SetShown("pauseChallangeParent", false);
    h().SetShown("pauseFreeroamParent", true);
    CheckForNextLeague();

    state_ = State::Results;
    lastWon_ = true;
    wonReward_ = record_.winCash;
    // Counts only if it was stored: FinishedGameSequence shows this number and takes it off the
    // wallet's figure.
    wonDiamond_ = paid ? record_.winDiamond : 0;
    resultsCo_ = StartSequence(FinishedGameSequence(true));
}

// No money moves here. The stake and the "TotalLose" count were written at the start, so losing
// only clears the marker. The kind object stays, ready for a retry.
void ChallengeRunner::FailedEvent() {
    if (!host || (state_ != State::Running && state_ != State::Starting)) return;
    if (replaying()) return;
    Adverts::ShowInterstitial(advert::kChallengeEnd);
    Prefs::SetString(kRunInProgressKey, "");
    state_ = State::Results;
    lastWon_ = false;
    wonReward_ = record_.winCash;
    wonDiamond_ = 0;
    resultsCo_ = StartSequence(FinishedGameSequence(false));
}

// The results card for both outcomes, timed in unscaled seconds so that it plays whatever the time
// scale is. A loss shows its buttons after 3 seconds and ends there; a win goes on to count up the
// prize and then shows the continue button.
Sequence ChallengeRunner::FinishedGameSequence(bool finished) {
    for (const char* w : {"finishedTopLeftText", "continueButtonWidgetObject", "finalButtonsParent",
                          "finishedTotalParent", "gamePlayParent", "finishedEventCinematicFade"})
        h().SetShown(w, false);
    h().SetText("finishedCashLabel", "0");
    h().SetShown("finishedDiamondLabel", false);
    for (const char* b : {"eventFinishedContinueButton", "retryEventButton", "leaveEventbutton"})
        h().SetEnabled(b, true);
    h().SetEnabled("openMarketButton", false);
    // Copied so that the count below works with the same amounts across all its waits.
    const int reward = wonReward_, diamonds = wonDiamond_;
    h().FadeIn("flashEvent");
    co_await WaitUnscaled(0.1f);
    h().SetShown("flashEvent", false);

    // The car comes to rest under the card: out of the player's hands until continue, retry or leave.
    h().ResetCarInputs();
    h().SetCarControl(false);
    h().SetHandbrakeInput(1);
    h().Replay("eventFinishedScalePivot", "scale");
    h().SetShown("finishedParent", true);
    if (!finished) {
        h().SetShown("eventFailedParent", true);
        h().SetShown("finishedTextParent", false);
        co_await WaitUnscaled(3);
        h().FadeIn("finalButtonsParent");
        co_return;
    }
    h().SetShown("finishedTextParent", true);
    h().UseCinematicCamera();  // the won run's car from the cinematic shots while the prize counts up
    co_await WaitUnscaled(3);

    h().FadeIn("flashEvent");
    co_await WaitUnscaled(0.1f);
    h().SetShown("flashEvent", false);
    h().SetShown("finishedTextParent", false);
    h().SetShown("finishedTotalParent", true);
    h().Replay("finishedTotalParent", "scale");
    h().SetShown("finishedTopLeftText", true);
    h().SetShown("topBarParent", true);
    // The prize is already in the wallet, so the label starts without it: with 12,500 stored and a
    // prize of 2,500 it starts at 10,000.
    h().SetText("cashLabel", N0(static_cast<double>(Prefs::GetInt("Cash")) - reward));
    h().SetText("diamondLabel", N0(static_cast<double>(Prefs::GetInt("Diamond")) - diamonds));
    co_await WaitUnscaled(0.2f);
    h().Replay("finishedCashPivot", "position");
    co_await WaitUnscaled(1);

    if (reward != 0) {
        h().Replay("finishedCashPivot", "scale");
        h().Replay("cashBackground", "colour");
        // The prize counts up over 2 s of unscaled time, the wallet rising with it.
        float f = 0;
        while (true) {
            // Half a unit per second, so f reaches 1 after 2 seconds. At f = 0.5 a prize of 2,500
            // shows as 1,250 and a wallet of 12,500 as 11,250.
            f += Time::unscaledDeltaTime * 0.5f;
            // Read again each frame, so cash that arrives during the count is shown as well.
            const double cash = Prefs::GetInt("Cash");
            // The last step writes the exact figures, since f rarely lands on 1.
            if (f >= 1) {
                h().SetText("finishedCashLabel", N0(reward));
                h().SetText("cashLabel", N0(cash));
                break;
            }
            h().SetText("finishedCashLabel", N0(std::clamp<double>(f * reward, 0, reward)));
            h().SetText("cashLabel", N0(f * reward + (cash - reward)));
            co_await WaitFrame();
        }
    }
    h().FadeIn("continueButtonWidgetObject");
    if (diamonds > 0) {
        // A level that pays a diamond says so under the prize once the cash is counted.
        h().SetText("finishedDiamondLabel",
                    Strings::Format("challenge.results.diamond", {{"count", std::to_string(diamonds)}}));
        h().FadeIn("finishedDiamondLabel");
        h().SetText("diamondLabel", N0(Prefs::GetInt("Diamond")));
    }
}

// The way out of a won run; a lost one goes through RetryButton or LeaveButton. leaving_ swallows
// further presses until the sequence has ended.
void ChallengeRunner::FinishedContinue() {
    if (state_ != State::Results || !lastWon_ || leaving_) return;
    leaving_ = true;
    sideCo_ = StartSequence(FinishedContinueSequence());
}

Sequence ChallengeRunner::FinishedContinueSequence() {
    h().SetShown("faderpanel", true);
    h().SetShown("faderEvent", false);
    h().FadeIn("flashEventContinue");
    h().SetEnabled("eventFinishedContinueButton", false);
    co_await WaitUnscaled(0.2f);
    // A fader timer still waiting from earlier would take the panel down too early, so the old one
    // is stopped before the new one starts.
    if (faderCo_) StopSequence(faderCo_);
    faderCo_ = StartSequence(FaderOut(0.3f));
    // This sequence runs in sideCo_, so ending the results sequence does not end this one.
    if (resultsCo_) StopSequence(resultsCo_), resultsCo_ = 0;
    eventMenu = zeroLose = false;
    h().EnableCarSounds(true);
    h().UseChaseCamera();
    h().SetShown("topBarParent", false);
    h().SetEnabled("openMarketButton", true);
    h().SetShown("rewardedVideoGameplayButtonObject", true);
    h().SetTimeScale(1);
    h().SetTrafficShown(true);
    h().SetEnabled("allGamePlayButtons", true);
    HideMarker(true);
    h().SetShown("gamePlayParent", true);
    h().SetHandbrakeInput(0);
    h().SetCarControl(true);
    h().SetShown("finishedParent", false);
    h().SetStartersShown(true);
    h().SetShown("freeroamParent", true);
    if (kind_) kind_->Continue();
    h().SetShown("pauseChallangeParent", false);
    h().SetShown("pauseFreeroamParent", true);
    h().ResetCarInputs();
    h().ReleaseUnusedResources();
    // Set after the clean-up. Until then the state is still Results, and a starter the car touches
    // makes no new offer.
    state_ = State::FreeRoam;
    leaving_ = false;
    h().BackToFreeRoam();
}

void ChallengeRunner::RetryButton() {
    if (state_ != State::Results || lastWon_ || leaving_) return;
    h().SetTimeScale(0);
    h().EnableCarSounds(true);
    h().UseChaseCamera();
    h().SetEnabled("retryEventButton", false);
    h().SetEnabled("leaveEventbutton", false);
    for (const char* w : {"eventFailedParent", "eventFailedButtonsParent", "finishedParent", "firstParent"})
        h().SetShown(w, false);
    // Lets StartEvent accept a start from the results, and lets the stake dialog open from there
    // if the wallet cannot pay.
    fromRetry = true;
    StartEvent();
}

// Leaves a run that is starting or running, or the results of a lost one. A won run is left
// through FinishedContinue, and a replay through EndReplay.
void ChallengeRunner::LeaveButton() {
    if (leaving_ || replaying()) return;
    const bool running = state_ == State::Starting || state_ == State::Running;
    if (!running && !(state_ == State::Results && !lastWon_)) return;
    leaving_ = true;
    sideCo_ = StartSequence(LeaveSequence());
}

Sequence ChallengeRunner::LeaveSequence() {
    h().SetShown("faderpanel", true);
    h().SetShown("faderEvent", false);
    h().FadeIn("flashEventContinue");
    h().SetEnabled("retryEventButton", false);
    h().SetEnabled("leaveEventbutton", false);
    co_await WaitUnscaled(0.2f);
    if (faderCo_) StopSequence(faderCo_);
    faderCo_ = StartSequence(FaderOut(0.3f));
    h().EnableCarController(true);
    TheManager::dontApplyDownforce = false;
    for (const char* w : {"eventFailedParent", "eventFailedButtonsParent", "finishedParent"})
        h().SetShown(w, false);
    h().EnableCarSounds(true);
    h().UseChaseCamera();
    // Stops the countdown, results and start sequences, but not this one, which is held in sideCo_
    // and still has leaving_ to clear. Without that, later continue, retry and leave presses would
    // be refused.
    CancelEvent();
    eventMenu = false;
    leaving_ = false;
}

// Returns the world from any point of a run to free roam. Besides LeaveSequence, closing a retry's
// stake dialog ends here, so it must cope with a run whose sequences have already gone.
void ChallengeRunner::CancelEvent() {
    if (!host) return;
    if (replaying()) {
        // A course that could not be set up again ends the replay, not the settled run.
        EndReplay();
        return;
    }
    h().EnableCarController(true);
    eventMenu = zeroLose = false;
    TheManager::dontApplyDownforce = false;
    h().SetTimeScale(1);
    h().SetDetailAreasShown(true);
    activateWrongWay = false;
    h().SetTrafficShown(true);
    h().SetCashPickupsShown(true);
    h().SetEnabled("allGamePlayButtons", true);

    // The sequences stop before the marker goes and the kind cancels, so that none of them carries
    // on with objects that have been taken away.
    if (countdownCo) StopSequence(countdownCo), countdownCo = 0;
    if (resultsCo_) StopSequence(resultsCo_), resultsCo_ = 0;
    HideMarker(true);
    h().SetShown("starterWaitParent", false);
    h().SetShown("eventLoadingParent", false);
    h().SetShown("gamePlayParent", true);
    h().SetStartersShown(true);
    h().SetHandbrakeInput(0);
    h().SetShown("finishedParent", false);
    h().SetShown("freeroamParent", true);
    if (eventCo) StopSequence(eventCo), eventCo = 0;

    // After eventCo has stopped, so the kind's own start sequence cannot go on building what
    // Cancel takes down.
    if (kind_) kind_->Cancel();

    h().SetShown("leaveEventButton", false);
    h().SetShown("currentDashboardTitleLabel", false);
    h().SetShown("pauseChallangeParent", false);
    h().SetShown("pauseFreeroamParent", true);
    h().ResetCarInputs();
    h().SetCarControl(true);
    h().ReleaseUnusedResources();
    // Leaving settles the run as not won: the stake stays taken.
    Prefs::SetString(kRunInProgressKey, "");
    state_ = State::FreeRoam;
    h().BackToFreeRoam();
}

// Moves the stored event level on when the player's cup has reached another league. 10 is the last
// one, after which nothing is checked.
void ChallengeRunner::CheckForNextLeague() {
    const int stored = Prefs::GetInt("CurrentEventLevel");
    if (stored >= 10) return;
    const int league = TheManager::currentEventLevel(TheManager::currentLeague(TheManager::currentCup()));
    if (league == stored) return;
    Prefs::SetInt("CurrentEventLevel", league);
    eventLevel = league;
    // Level 0 counts as 1 here, because the time boosts multiply by it and would otherwise add
    // nothing.
    eventLevelNoZero = std::clamp(league, 1, 10);
    nextLeague = true;
}

// ---- Checkpoints, marker, clock, boosts ----------------------------------------------------------

void ChallengeRunner::MoveCheckpointCollider() {
    if (state_ != State::Running && state_ != State::Starting) return;
    if (!kind_ || checkpoints.empty() || !checkpointCollider || !checkpointCollider->activeSelf()) return;
    // The number is read once and passed on, because the kind may move the marker, and with it
    // currentCheckpointNumber.
    const int c = currentCheckpointNumber;
    if (c < 0 || c >= static_cast<int>(checkpoints.size())) return;
    // Kept before the kind reacts, so these always describe the checkpoint just passed and not the
    // next one.
    lastCheckpointPosition = checkpoints[c]->transform.position();
    lastCheckpointRotation = checkpoints[c]->transform.rotation();
    // The marker's panel flashes where its content gives it the tweens.
    if (SceneObject* panel = checkpointCollider->FindChild("Panel")) {
        if (panel->GetComponent<TweenAlpha>()) TheManager::AlphaTweener(panel);
        if (panel->GetComponent<TweenScale>()) TheManager::ScaleTweener(panel);
    }
    // Passing the last but one turns the marker red for the final stretch: with six checkpoints, 0
    // to 5, that is c = 4.
    if (static_cast<int>(checkpoints.size()) == c + 2) SetMarkerColour({1, 0, 0, 0.1f});
    kind_->CheckpointReached(c);
}

// Builds the path from the level stored now. Null means there is no such file or it could not be
// spawned, and TakeCheckpoints accepts null.
SceneObject* ChallengeRunner::SpawnCourse(const std::string& folder) {
    const std::string path = challenge_content::CoursePath(CurrentLevel(), folder, record_.eventType, record_.eventNo);
    if (!Resources::Exists(path + ".json")) {
        LogError("Challenge " + record_.LevelKey() + ": no course \"" + path + "\"");
        return nullptr;
    }
    // A broken course is logged; with no checkpoints the start then cancels the challenge.
    return Resources::TrySpawn(path);
}

bool ChallengeRunner::TakeCheckpoints(SceneObject* course) {
    // Emptied first, so a course without checkpoints cannot leave pointers to the previous
    // course's objects in the list.
    checkpoints.clear();
    auto* keeper = course ? course->GetComponentInChildren<CheckPointKeeper>(true) : nullptr;
    if (keeper) checkpoints = keeper->checkpoints;
    if (checkpoints.empty()) {
        LogError("Challenge " + record_.LevelKey() + ": its course has no checkpoints");
        return false;
    }
    return true;
}

// One marker serves the whole run and is used again while it exists and comes from the same
// template; any other is replaced. The colour is set in either case, since a reused marker may
// still be red from the last checkpoint.
void ChallengeRunner::ShowMarker(const std::string& templatePath, const Color& colour) {
    if (checkpointCollider && (checkpointCollider->destroyed() || markerTemplate_ != templatePath)) {
        if (!checkpointCollider->destroyed()) scene().Destroy(checkpointCollider);
        checkpointCollider = nullptr;
    }
    if (!checkpointCollider) {
        checkpointCollider = Resources::TrySpawn(templatePath);
        if (!checkpointCollider) {
            // A plain volume serves when the content has no marker: the run works, unseen.
            checkpointCollider = scene().CreateObject(templatePath);
            checkpointCollider->tag = "checkpoint";
            auto* box = checkpointCollider->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = {12, 6, 3};
            checkpointCollider->AddComponent<CheckpointRotator>();
        }
        // Stored for the plain volume too, so the next call with this path uses it again and does
        // not try the missing template once more.
        markerTemplate_ = templatePath;
    } else {
        checkpointCollider->SetActive(true);
    }
    SetMarkerColour(colour);
}

void ChallengeRunner::SetMarkerColour(const Color& colour) {
    if (!checkpointCollider) return;
    if (auto* cr = checkpointCollider->GetComponent<CheckpointRotator>()) cr->SetColour(colour);
}

// The marker and its number change together. ChallengeGhost takes a change of the number as a
// checkpoint passed, so do not set one without the other.
void ChallengeRunner::MoveMarkerTo(int index) {
    if (!checkpointCollider || index < 0 || index >= static_cast<int>(checkpoints.size())) return;
    checkpointCollider->transform.SetPosition(checkpoints[index]->transform.position());
    currentCheckpointNumber = index;
}

// Without destroy the marker is only switched off, and ShowMarker can bring it back; with it the
// next ShowMarker builds a new one.
void ChallengeRunner::HideMarker(bool destroy) {
    if (!checkpointCollider) return;
    if (destroy) {
        if (!checkpointCollider->destroyed()) scene().Destroy(checkpointCollider);
        checkpointCollider = nullptr;
    } else {
        checkpointCollider->SetActive(false);
    }
}

// Starts again from the given seconds, on the existing clock if there is one. timerClass belongs
// to timerObject, so the two are created and dropped together.
void ChallengeRunner::StartClock(float seconds) {
    if (!timerObject || timerObject->destroyed()) {
        timerObject = scene().CreateObject("TimerObject");
        timerClass = timerObject->AddComponent<TimerObject>();
    }
    timerObject->SetActive(true);
    timerClass->mc = this;
    timerClass->time = seconds;
}

// Only switches the clock off: ClockTime can still read the time left, which it could not after
// DestroyClock.
void ChallengeRunner::StopClock() {
    if (timerObject && !timerObject->destroyed()) timerObject->SetActive(false);
}

void ChallengeRunner::DestroyClock() {
    if (timerObject && !timerObject->destroyed()) scene().Destroy(timerObject);
    timerObject = nullptr;
    timerClass = nullptr;
}

float ChallengeRunner::ClockTime() const { return timerClass ? timerClass->time : 0; }

// Takes the price of one boost and tells whether it was paid; the caller grants the boost only on
// true. A replay can buy nothing.
bool ChallengeRunner::BuyBoost() {
    if (replaying()) return false;
    const std::string key = TheManager::currentPlayerName + "Diamond";
    bool enough = false;
    // The balance is checked inside the transaction that takes the price, and too few diamonds
    // make it return false so that nothing is kept.
    const bool kept = Prefs::Transaction([&] {
        enough = Prefs::GetInt(key) >= eventBoostDiamond();
        if (enough) wallet::Add(key, -eventBoostDiamond());
        return enough;
    });
    // Both failures return false, but only a failed save is worth a message; a player with too few
    // diamonds gets none.
    if (enough && !kept) TellNotSaved(TextId("challenge.notSaved.boost"));
    if (host) h().UpdateTopBar();
    return kept;
}

void ChallengeRunner::ShowBoostPopup(const std::string& id, const TextValues& values) {
    h().SetShown("extraTimeParent", true);
    h().Replay("extraTimePivot", "fade");
    h().Replay("extraTimePivot", "position");
    h().ShowText("extraTimeLabel", id, values);
    // The pop-up goes by itself after its animation.
    if (popupCo_) StopSequence(popupCo_);
    popupCo_ = StartSequence(HideLater("extraTimeParent", 2.5f, &popupCo_));
}

void ChallengeRunner::DisableFaderPanel() {
    if (!host) return;
    for (const char* w : {"faderpanel", "faderEvent", "flashEventContinue"}) h().SetShown(w, false);
}

// Zeroes its own handle at the end, so a later StopSequence is not called for a sequence that has
// finished.
Sequence ChallengeRunner::FaderOut(float seconds) {
    co_await WaitUnscaled(seconds);
    DisableFaderPanel();
    faderCo_ = 0;
}

// The name is taken by value because the sequence lives on after its caller has returned. slot is
// the handle to clear when done, or null.
Sequence ChallengeRunner::HideLater(std::string widget, float seconds, SequenceHandle* slot) {
    co_await WaitUnscaled(seconds);
    h().SetShown(widget, false);
    if (slot) *slot = 0;
}

// Takes the pointer by reference so that the caller's own copy becomes null, also when the course
// had already been destroyed.
void ChallengeRunner::DestroyCourse(SceneObject*& course) {
    if (course && !course->destroyed()) scene().Destroy(course);
    course = nullptr;
}

// Adds five seconds per event level: 15 at level 3. Everything that could refuse the boost is
// tested before BuyBoost, so diamonds are taken only when a clock is there to receive the time.
void ChallengeRunner::ExtraTime() {
    if (state_ != State::Running || record_.eventType != "TimeTrial" || !timerClass) return;
    if (!BuyBoost()) return;
    const int seconds = eventLevelNoZero * 5;
    timerClass->time += static_cast<float>(seconds);
    ShowBoostPopup(TextId("challenge.boost.extraTime"), {{"seconds", std::to_string(seconds)}});
}

// The street show's version of ExtraTime, with the same seconds, price and order of tests.
void ChallengeRunner::ExtraTimeSmash() {
    if (state_ != State::Running || record_.eventType != "StreetShow" || !timerClass) return;
    if (!BuyBoost()) return;
    const int seconds = eventLevelNoZero * 5;
    timerClass->time += static_cast<float>(seconds);
    ShowBoostPopup(TextId("challenge.boost.extraTime"), {{"seconds", std::to_string(seconds)}});
}

// ---- Replay -------------------------------------------------------------------------------------

bool ChallengeRunner::BeginReplay(ChallengeHost& via) {
    // Only from settled results, with the kind's object still there to start the course again.
    if (!host || replaying() || state_ != State::Results || leaving_ || !kind_) return false;
    const KindRow* row = RowOf(record_.eventType);
    if (!row) return false;
    // The prize may still be counting up. It is cut off here, and ShowSettledResults later writes
    // the final figures.
    if (resultsCo_) StopSequence(resultsCo_), resultsCo_ = 0;
    for (const char* w :
         {"finishedParent", "continueButtonWidgetObject", "finalButtonsParent", "topBarParent"})
        h().SetShown(w, false);
    // The world's host is put aside after its results were hidden through it. From the next line
    // on, whatever the kind asks for goes to via.
    worldHost_ = host;
    host = &via;
    // As StartEvent, less the stake, the advert and the run's own buttons.
    h().UseCinematicCamera();
    h().EnableCarController(true);
    if (countdownCo) StopSequence(countdownCo), countdownCo = 0;
    if (eventCo) StopSequence(eventCo), eventCo = 0;
    if (row->removesClock) DestroyClock();
    h().SetText("currentDashboardTitleLabel", row->dashboardTitle);
    h().SetShown("currentDashboardTitleLabel", true);
    eventFinished = false;
    // No new run number, stake or marker: the kind plays as in a real start, while FinishedEvent
    // and FailedEvent return early in a replay.
    state_ = State::Starting;
    eventCo = StartSequence(kind_->Start());
    return true;
}

// Takes the replay down through its own host first, then gives the world its host back and shows
// the results again. The order matters, because h() always speaks to the current host.
void ChallengeRunner::EndReplay() {
    if (!replaying()) return;
    for (SequenceHandle* co : {&eventCo, &countdownCo, &smashCo, &boostCo_})
        if (*co) StopSequence(*co), *co = 0;
    driftMultiplier = 1;
    StopClock();                             // a replay's clock never settles anything
    if (lastWon_ && kind_) kind_->Finish();  // the course as the win left it
    for (const char* w : {"starterWaitParent", "eventLoadingParent", "currentDashboardTitleLabel",
                          "smashPointParent", "doubleDriftParent", "extraTimeParent"})
        h().SetShown(w, false);
    host = worldHost_;
    worldHost_ = nullptr;
    state_ = State::Results;
    ShowSettledResults();
}

// The card as it stands after the count: final figures at once, with no waits and no payment,
// since the wallet already holds the prize. The car is held again as in FinishedGameSequence.
void ChallengeRunner::ShowSettledResults() {
    h().ResetCarInputs();
    h().SetCarControl(false);
    h().SetHandbrakeInput(1);
    h().SetShown("gamePlayParent", false);
    h().SetShown("finishedParent", true);
    h().SetShown("finishedTextParent", false);
    h().SetShown("eventFailedParent", !lastWon_);
    if (!lastWon_) {
        h().UseChaseCamera();
        h().SetShown("finalButtonsParent", true);
        return;
    }
    h().UseCinematicCamera();
    h().SetShown("finishedTotalParent", true);
    h().SetShown("finishedTopLeftText", true);
    h().SetText("finishedCashLabel", N0(wonReward_));
    h().SetShown("topBarParent", true);
    h().UpdateTopBar();
    h().SetText("cashLabel", N0(Prefs::GetInt("Cash")));
    h().SetShown("continueButtonWidgetObject", true);
}

// ---- Named operations --------------------------------------------------------------------------------

void ChallengeRunner::RegisterOperations(Component& c) {
    // Wraps a call without arguments for RegisterOperation, whose string argument is dropped. The
    // lambdas hold this, so the component must not call them after the runner is gone.
    auto op = [&c](const char* name, std::function<void()> f) {
        c.RegisterOperation(name, [f = std::move(f)](const std::string&) { f(); });
    };
    op("ActivateAcceptBetParent", [this] { ActivateAcceptBetParent(); });
    op("DisableAcceptBetParent", [this] { DisableAcceptBetParent(); });
    op("StartEvent", [this] { StartEvent(); });
    op("ShowWorldRewardedVideo", [this] { ShowWorldRewardedVideo(); });
    op("FinishedContinue", [this] { FinishedContinue(); });
    op("RetryButton", [this] { RetryButton(); });
    op("LeaveButton", [this] { LeaveButton(); });
    op("ExtraTime", [this] { ExtraTime(); });
    op("ExtraTimeSmash", [this] { ExtraTimeSmash(); });
    op("NextParkourCheckpoint", [this] { NextParkourCheckpoint(); });
    op("ReturnParkour", [this] { ReturnParkour(); });
    op("FalledFromParkour", [this] { FalledFromParkour(); });
    op("ActivateReturnParkourAdvisor", [this] { ActivateReturnParkourAdvisor(); });
    op("DisableReturnParkourAdvisor", [this] { DisableReturnParkourAdvisor(); });
    op("DoubleDrift", [this] { DoubleDrift(); });
    op("DisableCapturedSpeed", [this] { DisableCapturedSpeed(); });
    op("DisableTooSlow", [this] { DisableTooSlow(); });
    op("DisableFlash", [this] { DisableFlash(); });
    op("DisableFaderPanel", [this] { DisableFaderPanel(); });
    op("DisableExtraTimeParent", [this] {
        if (host) h().SetShown("extraTimeParent", false);
    });
}

}  // namespace nl
