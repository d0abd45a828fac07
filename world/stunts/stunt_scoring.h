#pragma once
// Jump and drift scoring: a jump scores the straight-line distance from its take-off point, a drift the
// path driven while the car reports drifting. A popup shows the running score with its grade; long
// stunts open a bonus-cash counter that pays when the stunt ends; finished stunts add to the totals,
// and the longest jump is the car's "BestJump" record.
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/sequence.h"

namespace nl {

struct WorldState;
class Component;
class DrivingHud;

class StuntScoring {
public:
    StuntScoring(WorldState& world, Component& host, DrivingHud& hud)
        : world_(world), host_(host), hud_(hud) {}

    // What one frame of scoring reads from the car.
    struct CarState {
        bool grounded = true, firstTimeGrounded = true, touched = false, drifting = false;
        bool placed = false;  // put down by the game, not yet on its wheels again: no jump
        Vec3 position;
    };

    float jumpScore = 0;
    bool jumpActivated = false;  // the best jump is the world's (WorldState::bestJump)
    float scoreToShow = 0;
    bool driftActivated = false;
    Vec3 prevDriftPoint;
    float driftMultiplier = 1;
    bool collidedDrifting = false;  // the lost drift's second: the popup stays to show "LOST!"
    bool scorePopupDisabled = false;
    std::string scoreType;
    float currentDriftPoints = 0;
    bool cashBonusActive = false;
    float bonusStartedScore = 0;
    int bonusCashTemp = 0;
    std::string gradeText;
    Color gradeColor = Color::White();
    float driftEndTimer = -1;  // seconds since the drift was last reported; -1 while none is ending

    // The frame's scoring steps, then the bonus display (dt: game seconds of this frame).
    void Step(const CarState& car, float dt);
    void JumpedScore();
    void DriftingScore();
    void StartedScore();
    void FinishedJumpScore();
    void FinishedScore();
    void FinalizeDrifting();
    void CashBonusAreaEnter();
    void CashBonusAreaExit();
    void CashBonusArea();
    void ExitCashBonus();
    // A crash while a drift runs (or is still ending): "LOST!" in red and the lost-drift sequence. A
    // crash with no drift to lose does nothing, so the car may report every impact.
    void CollidedCar();
    // The drift's score goes at once; a second later the popup goes too.
    Sequence LostDrift();
    // The car was put somewhere by the game mid-air: the jump running is void (no banner, no record,
    // no bonus, nothing added to the distance jumped).
    void CancelJump();
    void DoubleScore() { scoreToShow *= 2; }
    // Drift points banked while a drift contest runs (the challenges read and reset it).
    std::function<void(float points)> onDriftBanked;

    // Grade rows, top to bottom, the last passing row winning; bonusRow: the row that opens the bonus.
    static bool JumpGrade(float value, std::string& text, Color& colour);  // true when "> 10" passed
    static bool DriftGrade(float value, std::string& text, Color& colour, bool& hideMultiplier);  // "> 20"
    // The bonus counter's value: halves go to the even integer.
    static int BonusCash(const std::string& scoreType, float scoreToShow, float bonusStartedScore,
                         float jumpScore, int previous);

private:
    WorldState& world_;
    Component& host_;
    DrivingHud& hud_;
    struct Payout {
        float wait;
        int cash;
    };
    std::vector<Payout> payouts_;
    SequenceHandle lostDriftCo_ = 0;
    void PayDue(float dt);
};

}  // namespace nl
