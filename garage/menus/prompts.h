#pragma once
// The garage's prompts: are you enjoying the game (then a review or follow us), follow us, leaving the
// game, the reward of a watched video, and the welcome to a new career.
#include <string>

namespace nl {

struct GarageContext;
class Scene;
class SceneObject;

class Prompts {
public:
    explicit Prompts(GarageContext& ctx) : ctx(ctx) {}
    GarageContext& ctx;

    SceneObject* askForEnyingParent = nullptr;
    SceneObject* askForEnyingPivot = nullptr;
    SceneObject* enyingPivot = nullptr;
    SceneObject* notEnyingPivot = nullptr;
    SceneObject* enyingFollowPivot = nullptr;
    SceneObject* thanksForEnyingPivot = nullptr;
    SceneObject* askForFollowingParent = nullptr;
    SceneObject* askForFollowingPivot = nullptr;
    SceneObject* thanksForFollowingPivot = nullptr;
    SceneObject* exitGameConfirmation = nullptr;
    SceneObject* rewardAdSuccesParent = nullptr;
    SceneObject* newCareerCreatedParent = nullptr;
    static const char* const kWelcomeText;  // text id of the welcome message

    void Build(Scene& s, SceneObject* parent);
    // The open prompt, if any, closes on the back step; true when one was open.
    bool CloseTop();

    void OpenRatingPrompt();
    void EnyingButton();
    void NotEnyingButton();
    void ReviewButton();
    void NoReviewButton();
    void OpenFacebookFromWindow();
    void OpenTwitterFromWindow();
    void DisableEnyingAsk();
    void OpenFollowPrompt();
    void OpenFacebookFromWindowAsk();
    void OpenTwitterFromWindowAsk();
    void DisableFollowAsk();
    void ExitGameButton();
    void ExitGame();
    void CloseExit();
    // Rewarded videos: cash += 1000, or diamonds += 1, when the video has been watched.
    void AddMoney();
    void ShowRewardedVideo();
    void CloseRewardedAdSucces();
    void ShowWelcome();
    void CloseCareerCreatedParent();
    void DisableCareerCreatedParent();

private:
    void Step(SceneObject* from, SceneObject* to);
    void Reward(const std::string& key, int amount);
};

// Opens a link named by a build setting ("facebookUrl", ...); a missing or refused one is logged.
void OpenLink(const std::string& setting);

}  // namespace nl
