/*
 * Builds five hidden dialogs over the garage (rating, follow, exit, reward and welcome) and holds
 * what their buttons do. The rating and follow dialogs are chains of cards under one shade, and
 * Step swaps one card for the next while the parent stays shown. Closing hides just the parent, so
 * the openers reset the cards. Build must come first, as most methods use the pointers unchecked.
 * Rewards go straight to the wallet from the video's callback, which may run after the garage has
 * gone.
 */
#include "garage/menus/prompts.h"

#include "engine/application.h"
#include "engine/log.h"
#include "engine/platform/adverts.h"
#include "engine/platform/external.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_context.h"
#include "garage/garage_ui.h"
#include "garage/menus/menu.h"
#include "profile/prefs.h"
#include "profile/wallet.h"
#include "shell/number_text.h"

namespace nl {

using namespace garage_ui;

// Holds a text id; the text itself is looked up when the message opens.
const char* const Prompts::kWelcomeText = TextId("garage.prompt.welcomeMessage");

// Takes the name of a build setting, not an address. A missing setting or a failed opening is just
// logged and the caller isn't told, so the prompts move on to their next card either way.
void OpenLink(const std::string& setting) {
    const std::string url = BuildSetting(setting);
    if (url.empty()) {
        LogError("content/config/build_settings.json: no \"" + setting + "\"; nothing opened");
        return;
    }
    if (!OpenUrl(url)) LogError("garage: \"" + url + "\" could not be opened");
}

namespace {
// Makes the full-screen parent with its shade, hidden from the start. The shade is on layer 25, a
// card on 26 and its text and buttons on 27, all below the message box's 40 to 42.
SceneObject* Dialog(Scene& s, const std::string& name, SceneObject* parent, Vec2 size = {700, 300}) {
    SceneObject* p = Panel(s, name, parent);
    Box(s, "Shade", p, {{0.5f, 0.5f}, {}, {4000, 4000}}, {0, 0, 0, 0.55f}, 25);
    p->SetActive(false);
    (void)size;
    return p;
}
// The text sits 50 above the middle to leave the lower edge to the buttons, and is 40 narrower
// than the card: 660 on the default 700.
SceneObject* Card(Scene& s, const std::string& name, SceneObject* parent, TextOf text,
                  Vec2 size = {700, 300}) {
    SceneObject* c =
        Box(s, name, parent, {{0.5f, 0.5f}, {}, size}, {0.06f, 0.08f, 0.13f, 0.97f}, 26)->gameObject;
    Text(s, "Text", c, text, 30, {{0.5f, 0.5f}, {0, 50}, {size.x - 40, 120}}, kText, 0, 27);
    return c;
}
// Two 260-wide buttons centred at -150 and 150 leave a gap of 40 between them. The first gets the
// accent colour, so pass the main choice first.
void TwoButtons(Scene& s, SceneObject* card, const char* aName, TextOf a, std::function<void()> fa,
                const char* bName, TextOf b, std::function<void()> fb) {
    Button(s, aName, card, a, {{0.5f, 0}, {-150, 60}, {260, 64}}, std::move(fa), kAccent, 24, 27);
    Button(s, bName, card, b, {{0.5f, 0}, {150, 60}, {260, 64}}, std::move(fb), kButton, 24, 27);
}
}  // namespace

// The button callbacks capture this, so the Prompts object must stay in place for as long as its
// buttons can be pressed.
void Prompts::Build(Scene& s, SceneObject* parent) {
    askForEnyingParent = Dialog(s, "AskForEnyingParent", parent);
    askForEnyingPivot = Card(s, "AskForEnyingPivot", askForEnyingParent, TextOf{"garage.prompt.enjoying"});
    TwoButtons(
        s, askForEnyingPivot, "EnyingButton", TextOf{"garage.prompt.yes"}, [this] { EnyingButton(); },
        "NotEnyingButton", TextOf{"garage.prompt.no"}, [this] { NotEnyingButton(); });
    // This card and the next three share the first one's parent, so the shade stays put while the
    // cards change. OpenRatingPrompt hides them before the first card shows.
    enyingPivot = Card(s, "EnyingPivot", askForEnyingParent, TextOf{"garage.prompt.rate"});
    TwoButtons(
        s, enyingPivot, "ReviewButton", TextOf{"garage.prompt.rateButton"}, [this] { ReviewButton(); },
        "NoReviewButton", TextOf{"garage.prompt.later"}, [this] { NoReviewButton(); });
    // A "no" ends here: this card has just an OK button and leads to neither the rating nor the
    // follow links.
    notEnyingPivot = Card(s, "NotEnyingPivot", askForEnyingParent, TextOf{"garage.prompt.keepWorking"});
    Button(
        s, "CloseNotEnying", notEnyingPivot, TextOf{"garage.ok"}, {{0.5f, 0}, {0, 60}, {220, 64}},
        [this] { DisableEnyingAsk(); }, kAccent, 24, 27);
    enyingFollowPivot = Card(s, "EnyingFollowPivot", askForEnyingParent, TextOf{"garage.prompt.follow"});
    TwoButtons(
        s, enyingFollowPivot, "FacebookFromWindow", TextOf{"garage.prompt.facebook"},
        [this] { OpenFacebookFromWindow(); }, "TwitterFromWindow", TextOf{"garage.prompt.twitter"},
        [this] { OpenTwitterFromWindow(); });
    Button(
        s, "CloseEnyingFollow", enyingFollowPivot, "X", {{1, 1}, {-35, -35}, {50, 50}},
        [this] { DisableEnyingAsk(); }, kButton, 24, 27);
    thanksForEnyingPivot =
        Card(s, "ThanksForEnyingPivot", askForEnyingParent, TextOf{"garage.prompt.thanks"});
    Button(
        s, "CloseThanksEnying", thanksForEnyingPivot, TextOf{"garage.ok"}, {{0.5f, 0}, {0, 60}, {220, 64}},
        [this] { DisableEnyingAsk(); }, kAccent, 24, 27);

    askForFollowingParent = Dialog(s, "AskForFollowingParent", parent);
    askForFollowingPivot =
        Card(s, "AskForFollowingPivot", askForFollowingParent, TextOf{"garage.prompt.follow"});
    TwoButtons(
        s, askForFollowingPivot, "FacebookFromWindowAsk", TextOf{"garage.prompt.facebook"},
        [this] { OpenFacebookFromWindowAsk(); }, "TwitterFromWindowAsk", TextOf{"garage.prompt.twitter"},
        [this] { OpenTwitterFromWindowAsk(); });
    Button(
        s, "CloseFollowAsk", askForFollowingPivot, "X", {{1, 1}, {-35, -35}, {50, 50}},
        [this] { DisableFollowAsk(); }, kButton, 24, 27);
    thanksForFollowingPivot =
        Card(s, "ThanksForFollowingPivot", askForFollowingParent, TextOf{"garage.prompt.thanks"});
    Button(
        s, "CloseThanksFollow", thanksForFollowingPivot, TextOf{"garage.ok"}, {{0.5f, 0}, {0, 60}, {220, 64}},
        [this] { DisableFollowAsk(); }, kAccent, 24, 27);

    exitGameConfirmation = Dialog(s, "ExitGameConfirmation", parent);
    SceneObject* exitCard = Card(s, "ExitGamePivot", exitGameConfirmation, TextOf{"garage.prompt.leave"});
    TwoButtons(
        s, exitCard, "ExitGame", TextOf{"garage.prompt.exit"}, [this] { ExitGame(); }, "StayInGame",
        TextOf{"garage.prompt.stay"}, [this] { CloseExit(); });

    rewardAdSuccesParent = Dialog(s, "RewardAdSuccesParent", parent);
    SceneObject* rewardCard = Card(s, "RewardPivot", rewardAdSuccesParent, TextOf{"garage.prompt.reward"});
    Button(
        s, "CloseRewardedAdSucces", rewardCard, TextOf{"garage.ok"}, {{0.5f, 0}, {0, 60}, {220, 64}},
        [this] { CloseRewardedAdSucces(); }, kAccent, 24, 27);

    newCareerCreatedParent = Dialog(s, "NewCareerCreatedParent", parent);
    SceneObject* welcome =
        Card(s, "NewCareerPivot", newCareerCreatedParent, TextOf{"garage.prompt.welcome"}, {760, 320});
    TwoButtons(
        s, welcome, "CloseCareerCreatedParent", TextOf{"garage.prompt.start"},
        [this] { CloseCareerCreatedParent(); }, "DisableCareerCreatedParent", TextOf{"garage.prompt.skip"},
        [this] { DisableCareerCreatedParent(); });
}

// Closes at most one dialog per call, the first active one in the order below, and returns whether
// there was one, so a caller can tell if the step was used up. A chain closes whole, whichever
// card it is on, and the welcome closes without its message.
bool Prompts::CloseTop() {
    for (SceneObject* p : {newCareerCreatedParent, rewardAdSuccesParent, exitGameConfirmation,
                           askForFollowingParent, askForEnyingParent})
        if (p && p->activeSelf()) {
            p->SetActive(false);
            // The blur is shared with the alt menus; a non-empty currentAltMenu means one is still
            // open and keeps it.
            if (ctx.state.blurEffect && ctx.state.currentAltMenu.empty())
                ctx.state.blurEffect->SetEnabled(false);
            return true;
        }
    return false;
}

// Either side may be null: the openers pass no card to leave, since they have just hidden the
// others.
void Prompts::Step(SceneObject* from, SceneObject* to) {
    if (from) from->SetActive(false);
    if (to) {
        to->SetActive(true);
        Menu::FadeIn(to, 0.2f);
    }
}

// A run closed halfway leaves its last card active under the hidden parent, so without this reset
// two cards could show at once.
void Prompts::OpenRatingPrompt() {
    for (SceneObject* p : {enyingPivot, notEnyingPivot, enyingFollowPivot, thanksForEnyingPivot})
        p->SetActive(false);
    askForEnyingParent->SetActive(true);
    Step(nullptr, askForEnyingPivot);
}
void Prompts::EnyingButton() { Step(askForEnyingPivot, enyingPivot); }
void Prompts::NotEnyingButton() { Step(askForEnyingPivot, notEnyingPivot); }
// Rating now or later leads to the same follow card; the sole difference is the link.
void Prompts::ReviewButton() {
    Step(enyingPivot, enyingFollowPivot);
    OpenLink("reviewUrl");
}
void Prompts::NoReviewButton() { Step(enyingPivot, enyingFollowPivot); }
void Prompts::OpenFacebookFromWindow() {
    OpenLink("facebookUrl");
    Step(enyingFollowPivot, thanksForEnyingPivot);
}
void Prompts::OpenTwitterFromWindow() {
    OpenLink("twitterUrl");
    Step(enyingFollowPivot, thanksForEnyingPivot);
}
// Shared by the close buttons of the "no", follow and thanks cards.
void Prompts::DisableEnyingAsk() {
    if (ctx.state.blurEffect && ctx.state.currentAltMenu.empty()) ctx.state.blurEffect->SetEnabled(false);
    askForEnyingParent->SetActive(false);
}
// This chain has two cards, so hiding the thanks card is the whole reset.
void Prompts::OpenFollowPrompt() {
    thanksForFollowingPivot->SetActive(false);
    askForFollowingParent->SetActive(true);
    Step(nullptr, askForFollowingPivot);
}
// Opens the same link as the rating chain's button but steps this dialog's own cards, so the two
// handlers can't be merged as they are.
void Prompts::OpenFacebookFromWindowAsk() {
    OpenLink("facebookUrl");
    Step(askForFollowingPivot, thanksForFollowingPivot);
}
void Prompts::OpenTwitterFromWindowAsk() {
    OpenLink("twitterUrl");
    Step(askForFollowingPivot, thanksForFollowingPivot);
}
void Prompts::DisableFollowAsk() {
    if (ctx.state.blurEffect && ctx.state.currentAltMenu.empty()) ctx.state.blurEffect->SetEnabled(false);
    askForFollowingParent->SetActive(false);
}
// Asks first; the game quits only from the dialog's own button through ExitGame.
void Prompts::ExitGameButton() {
    exitGameConfirmation->SetActive(true);
    Menu::FadeIn(exitGameConfirmation, 0.2f);
}
void Prompts::ExitGame() { Application::Quit(); }
void Prompts::CloseExit() { exitGameConfirmation->SetActive(false); }

// key names the wallet entry and also picks the advert placement: "Cash" uses "AddMoney", any
// other key "ShowRewardedVideo".
void Prompts::Reward(const std::string& key, int amount) {
    const std::string placement = key == "Cash" ? "AddMoney" : "ShowRewardedVideo";
    // The callback takes these pointers and not this, because the Prompts object may be gone when
    // the video ends.
    GarageRoutes* owner = &ctx.routes;
    SceneObject* panel = rewardAdSuccesParent;
    // The reward may arrive after the garage has gone (the video runs on); the store is always there.
    Adverts::RequestRewardedVideo(placement, [owner, panel, key, amount, alive = owner->aliveToken()] {
        // Comes before the alive test so that a reward earned after leaving the garage is still
        // credited.
        wallet::Add(key, amount);
        // Past this point owner and panel are used, and they are valid only while the garage
        // lives.
        if (!*alive) return;
        owner->UpdateMainLabels();
        panel->SetActive(true);
    });
}
void Prompts::AddMoney() { Reward("Cash", 1000); }
void Prompts::ShowRewardedVideo() { Reward("Diamond", 1); }
void Prompts::CloseRewardedAdSucces() { rewardAdSuccesParent->SetActive(false); }

void Prompts::ShowWelcome() {
    newCareerCreatedParent->SetActive(true);
    Menu::FadeIn(newCareerCreatedParent, 0.3f);
}
// Starting opens the welcome message and then drops the dialog; skipping only drops the dialog.
void Prompts::CloseCareerCreatedParent() {
    ctx.routes.OpenMessage(Strings::Get(kWelcomeText));
    newCareerCreatedParent->SetActive(false);
}
void Prompts::DisableCareerCreatedParent() { newCareerCreatedParent->SetActive(false); }

}  // namespace nl
