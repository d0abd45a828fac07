/*
 * Runs the garage scene: it owns the menus and dialogs, moves between them, and turns keys,
 * buttons and named operations into calls on them. The constructor ties the parts together through
 * one context, BuildMenus makes their widgets while the scene is built, and Awake then loads the
 * profile, places the car and opens the main menu. SwitchTo closes the other menus before it opens
 * one, and overlays such as messages, the market, purchases and settings get back and accept
 * before the menu beneath them. Long steps such as music, title changes and leaving run as
 * sequences across frames.
 */
#include "garage/main_garage_manager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "car/car_records.h"
#include "car/starting_car.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/log.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/telemetry.h"
#include "engine/time.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_color_picker.h"
#include "engine/ui/ui_modal.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_ui.h"
#include "garage/menus/body_parts_menu.h"
#include "garage/menus/cars_menu.h"
#include "garage/menus/drive_menu.h"
#include "garage/menus/led_menu.h"
#include "garage/menus/look_menu.h"
#include "garage/menus/main_menu.h"
#include "garage/menus/maps_menu.h"
#include "garage/menus/market_menu.h"
#include "garage/menus/message_box.h"
#include "garage/menus/paint_menu.h"
#include "garage/menus/prompts.h"
#include "garage/menus/purchase_flow.h"
#include "garage/menus/question_mark_button.h"
#include "garage/menus/rims_menu.h"
#include "garage/menus/settings_menu.h"
#include "garage/menus/stance_menu.h"
#include "garage/menus/tint_menu.h"
#include "garage/menus/tuning_color_setter.h"
#include "garage/menus/upgrades_menu.h"
#include "garage/menus/vinyl_menu.h"
#include "garage/showroom.h"
#include "hub/the_manager.h"
#include "profile/language_setting.h"
#include "profile/prefs.h"
#include "profile/wallet.h"
#include "props/lamp_effects.h"
#include "shell/number_text.h"
#include "shell/scene_loader.h"

namespace nl {

// These statics outlive the scene. When the garage is opened again in the same process, hourSet is
// already true and the game hour is left as it was.
bool MainGarageManager::hourSet = false;
int MainGarageManager::mainGarageOpenedCount = 0;
bool MainGarageManager::newCareerCreated = false;

// Members are built in the order the class declares them, whatever the order here. Showroom,
// purchase and messages must be declared before the context that refers to them, and the context
// before the menus that take it.
MainGarageManager::MainGarageManager()
    : showroom(std::make_unique<Showroom>(*this)),
      purchase(std::make_unique<PurchaseFlow>(*this)),
      messages(std::make_unique<MessageBox>()),
      context{*this, *showroom, *purchase, *messages, *this},
      mainMenu(std::make_unique<MainMenu>(context)),
      carsMenu(std::make_unique<CarsMenu>(context)),
      driveMenu(std::make_unique<DriveMenu>(context)),
      mapsMenu(std::make_unique<MapsMenu>(context)),
      settingsMenu(std::make_unique<SettingsMenu>(context)),
      lookMenu(std::make_unique<LookMenu>(context)),
      partsMenu(std::make_unique<BodyPartsMenu>(context)),
      rimsMenu(std::make_unique<RimsMenu>(context)),
      upgradesMenu(std::make_unique<UpgradesMenu>(context)),
      paintMenu(std::make_unique<PaintMenu>(context)),
      stanceMenu(std::make_unique<StanceMenu>(context)),
      vinylMenu(std::make_unique<VinylMenu>(context)),
      ledMenu(std::make_unique<LedMenu>(context)),
      tintMenu(std::make_unique<TintMenu>(context)),
      prompts(std::make_unique<Prompts>(context)),
      market(std::make_unique<GarageMarket>(context)) {}

// Cleared here as well as in OnDestroy, so the flag also turns false if OnDestroy has not run.
MainGarageManager::~MainGarageManager() { *alive_ = false; }

void MainGarageManager::OnDestroy() {
    *alive_ = false;
    // The hub's statics must not outlive the showroom they point into.
    Scene* here = &scene();
    // Tells whether a pointer leads into this scene. A static that another scene has already
    // pointed at its own object is left alone.
    auto mine = [here](const Transform* t) { return t && t->gameObject && &t->gameObject->scene() == here; };
    for (Transform** t : {&FrontLens::pivot, &RearLensFlare::pivot, &TheManager::cameraPosition})
        if (mine(*t)) *t = nullptr;
    // All four car fields are cleared on the evidence of carObject alone, so they have to be set
    // as a group.
    if (TheManager::carObject && &TheManager::carObject->scene() == here) {
        TheManager::carObject = nullptr;
        TheManager::carController = nullptr;
        TheManager::carKeeper = nullptr;
        TheManager::scp = nullptr;
    }
}

// Called by the scene builder after the chrome exists and before Awake, which already opens menus
// and reads the settings widgets. The settings menu is built in this list but left out of the
// lists in SwitchTo and MenuFor, because it lies over a menu instead of replacing it.
void MainGarageManager::BuildMenus() {
    Scene& s = scene();
    // The still behind the settings, under every panel.
    renderedTextureObject = s.CreateObject("RenderedTextureObject", uiRoot);
    if (auto* still = renderedTextureObject->AddComponent<UiTexture>()) {
        still->stretch = true;
        still->depth = -100;
    }
    renderedTextureObject->SetActive(false);
    // The help bubble, shared by every "?" button (it draws over the menus by its depth).
    questionParent = QuestionMarkButton::MakeBubble(s, uiRoot, questionLabel);
    for (Menu* m : std::initializer_list<Menu*>{
             mainMenu.get(), carsMenu.get(), driveMenu.get(), mapsMenu.get(), lookMenu.get(), partsMenu.get(),
             upgradesMenu.get(), paintMenu.get(), stanceMenu.get(), rimsMenu.get(), settingsMenu.get(),
             vinylMenu.get(), ledMenu.get(), tintMenu.get()})
        m->Build(s, uiRoot);
    tuningColorSetter = TuningColorSetter::Build(s, uiRoot);
    // The market places its button beside the settings button, or under the root when that corner
    // panel was not made.
    market->Build(s, uiRoot, topLeftButtonsParent ? topLeftButtonsParent : uiRoot);
    purchase->Build(s, uiRoot);
    prompts->Build(s, uiRoot);
    messages->Build(s, uiRoot);
    // The dialogs take all input while they show; back closes the one on top, accept answers it.
    MakeModal(
        messages->messageParent, [this] { messages->CloseMessage(); }, [this] { messages->CloseMessage(); });
    MakeModal(
        purchase->buyConfirmationParent, [this] { purchase->BuyNo(); }, [this] { purchase->ConfirmYes(); });
    // No accept action is passed for this window or for the ones below; they get only a way to
    // close.
    MakeModal(carsMenu->purchasedCarParent, [this] { carsMenu->ClosePurchased(); });
    MakeModal(mapsMenu->mapUnlockedParent, [this] { mapsMenu->CloseUnlocked(); });
    for (SceneObject* p :
         {prompts->newCareerCreatedParent, prompts->rewardAdSuccesParent, prompts->exitGameConfirmation,
          prompts->askForFollowingParent, prompts->askForEnyingParent})
        MakeModal(p, [this] { prompts->CloseTop(); });
}

// ---- Start-up ----

void MainGarageManager::SetFirstTimeSettings() {
    // Level 1 is below the 2 at which SetGraphicsQuality turns ambient occlusion on. The unit must
    // be the exact word "KM", since Awake compares it letter for letter.
    Prefs::SetInt("CurrentGraphicsLevel", 1);
    Prefs::SetString("DistanceUnit", "KM");
    Prefs::SetFloat("AudioVolume", 1.0f);
    Prefs::SetFloat("CarViewDistanceMultiplier", 1.0f);
}

void MainGarageManager::SetCarPrefs(const std::string& carID) {
    WriteCarSetUpValues(LoadStockCarProperties(carID));
}

bool MainGarageManager::CreateProfileIfNew() {
    // The first-run keys and the starting car, all kept or none (see EnsureStartingCar).
    const bool created = EnsureStartingCar();
    if (created)
        Log("garage: new career created with the starting car \"" + std::string(kStartingCarID) + "\"");
    // Read after EnsureStartingCar, which may just have written the first-run keys. Reading
    // earlier could miss them on a new profile.
    currentGameStatus = Prefs::GetInt("GameStatus");
    return created;
}

// Brings the scene to its first usable state. Operations are registered first, the profile is
// settled before any stored setting is read, the car is placed before the camera's start positions
// are taken, and the main menu opens near the end, over a finished scene.
void MainGarageManager::Awake() {
    scene().controller = this;
    RegisterOperations();
    if (!hourSet) {
        TheManager::theGameHour = 12;
        hourSet = true;
    }
    // The time scale is global and keeps the value the last scene gave it. The WaitSeconds before
    // the music in Start depends on it, while the WaitUnscaled steps do not.
    Time::timeScale = 1;
    TheManager::menu = true;
    currentMenu = "Garage";
    // A narrow screen (4:3 tablets, up to 3:2) sees less to the sides: the camera steps back half a metre.
    if (myCamera && Screen::aspect() <= 1.5f) {
        // On a 4:3 screen, aspect 1.33, z goes from -7.6 to -8.1. cameraStartZ is read back just
        // below, so the menus take the stepped-back place as the start.
        Vec3 p = myCamera->transform.localPosition();
        myCamera->transform.SetLocalPosition({p.x, p.y, p.z - 0.5f});
    }
    if (myCamera) cameraStartZ = myCamera->transform.localPosition().z;
    // Taken before the cars are made, while startCamCenterPosition is taken after. The two differ
    // if placing the car moves the centre.
    if (cameraCenter) startedCameraCenterPos = cameraCenter->transform.position();
    // UseKM and UseMile put this name in front of the "DistanceUnit" key, while Awake reads the
    // bare key. With the name empty, both use the same entry.
    TheManager::currentPlayerName.clear();
    TheManager::currentScene = kSceneName;
    // Must precede the reads of volume, unit and car below: on a first run it is what creates
    // them.
    newCareerCreated = CreateProfileIfNew();
    TheManager::GetMaterials();
    wallet::Add("MainGarageOpenedNew", 1);
    // The count is compared before it is raised: 0 on the first opening gives true, 1 and up give
    // false. Exactly one of the two covers is therefore shown, and Update fades it away.
    const bool firstInProcess = mainGarageOpenedCount++ == 0;
    if (fadeStart) fadeStart->SetActive(firstInProcess);
    if (fadeLoading) fadeLoading->SetActive(!firstInProcess);
    AudioListener::SetPause(false);
    const float volume = Prefs::GetFloat("AudioVolume", 1.0f);
    // A stored NaN or infinity becomes full volume; a finite value is held to 0..1, so 1.7 also
    // gives 1.
    AudioListener::SetVolume(std::isfinite(volume) ? mathf::Clamp01(volume) : 1.0f);
    showroom->InstantiateCars();
    if (cameraCenter) startCamCenterPosition = cameraCenter->transform.position();
    if (cameraAnimPivot) {
        startCamPivotPosition = cameraAnimPivot->transform.position();
        camAnimStartPosition = cameraAnimPivot->transform.localPosition();
    }
    const std::string unit = Prefs::GetString("DistanceUnit");
    if (unit == "KM") UseKM();
    // `unit` is a copy, so UseKM writing the stored key cannot make this second test true. Any
    // other stored word runs neither branch, which is why the wallet labels are refreshed
    // separately below.
    if (unit == "Mile") UseMile();
    UpdateMainLabels();
    settingsMenu->ShowStored();
    // The garage draws no shadow maps: the car's blob shadow and the floor's baked light stand in.
    if (directionalLight) directionalLight->shadows = false;
    // The hub keeps a pointer into this scene; OnDestroy takes it back.
    TheManager::cameraPosition = myCamera ? &myCamera->transform : nullptr;
    SetGraphicsQuality();
    mainMenu->Open();
    if (mainTitleLabel) ShowTextOf(mainTitleLabel, "garage.title.garage");
    // Last, so that the welcome opens over the main menu.
    if (newCareerCreated) prompts->ShowWelcome();
}

void MainGarageManager::Start() {
    if (renderedTextureObject) renderedTextureObject->SetActive(false);
    // Started as a sequence, so the rest of Start does not wait for its two frames.
    StartSequence(StabilizeFirstCar());
    // Without a loop clip there is no music at all; without an intro the loop starts at once after
    // the short wait.
    if (backgroundMusicSource && loop) {
        // The lambda captures nothing and receives the manager as an argument. Arguments are
        // copied into the coroutine's frame, but captures live in the lambda object, which is gone
        // by the time the sequence resumes.
        StartSequence([](MainGarageManager* self) -> Sequence {
            co_await WaitSeconds(0.1f);
            AudioSource* src = self->backgroundMusicSource;
            if (self->intro) {
                src->clip = self->intro;
                src->loop = false;
                src->Play();
                // The loop takes over 0.02 seconds before the intro ends, so no gap is heard: an 8
                // second intro is left after 7.98. The lower bound of 0 covers an intro shorter
                // than that margin.
                co_await WaitUnscaled(std::max(0.0f, self->intro->length() - 0.02f));
            }
            src->clip = self->loop;
            src->loop = true;
            src->Play();
        }(this));
    }
}

// Keys come first, so a menu change they cause already counts for the turntable and the map sizes
// in the same frame.
void MainGarageManager::Update() {
    HandleKeys();
    // The turntable turns while a menu shows the car from outside.
    if (carPosition && carPosition->activeSelf() && currentMenu != "LookCar" && currentMenu != "Parts" &&
        currentCustomizationMenu != "Rims") {
        // At 9 degrees per second a frame of 1/60 second adds 0.15 degrees. The remainder keeps
        // the angle below 360: 359.95 becomes 0.1, not 360.1. Tilt on the other two axes is reset
        // to 0.
        Vec3 e = carPosition->transform.localEulerAngles();
        carPosition->transform.SetLocalEulerAngles(
            {0, std::fmod(e.y + turntableSpeed * Time::unscaledDeltaTime, 360.0f), 0});
    }
    // The turntable and the car's place have different roots, so the rotation is copied across.
    // This stands outside the test above and so also follows a turn made by a menu.
    if (platform && carPosition) platform->transform.SetRotation(carPosition->transform.rotation());
    if (mapsMenu->isOpen()) mapsMenu->UpdateSizes();
    if (fadeStart && fadeStart->activeSelf()) {
        auto* r = fadeStart->GetComponent<UiRect>();
        // At 2.5 per second a full cover is gone in 0.4 seconds. The time is unscaled, so a
        // stopped game clock does not leave the screen black.
        if (r && (r->alpha -= Time::unscaledDeltaTime * 2.5f) <= 0) fadeStart->SetActive(false);
    }
    if (fadeLoading && fadeLoading->activeSelf()) {
        // The same fade from a start of 0.8, which takes 0.32 seconds.
        auto* r = fadeLoading->GetComponent<UiRect>();
        if (r && (r->alpha -= Time::unscaledDeltaTime * 2.5f) <= 0) fadeLoading->SetActive(false);
    }
}

// Sends this frame's keys to the topmost thing that is open. Each overlay returns even when it has
// no use for the key, because otherwise one press could also browse or buy in the menu beneath it.
void MainGarageManager::HandleKeys() {
    // True if at least one of the keys went down in this frame; a held key does not repeat.
    auto down = [](std::initializer_list<const char*> keys) {
        for (const char* k : keys)
            if (Input::GetKeyDown(k)) return true;
        return false;
    };
    if (down({"escape", kBackKey})) {
        // Back wins over every other key pressed in the same frame, since the state it leaves
        // behind is not the one the other keys were meant for.
        BackButton();
        return;
    }
    const bool left = down({"left", kMenuLeftKey}), right = down({"right", kMenuRightKey});
    const bool accept = down({"return", kAcceptKey});
    if (market->open()) {
        // The market's accept counts only while its confirmation window shows. Elsewhere in the
        // market the key is swallowed.
        if (accept && market->confirmationParent->activeSelf()) market->Confirm();
        return;
    }
    if (messages->open() || !currentAltMenu.empty()) {
        // This branch also covers the settings, which set currentAltMenu: the menu under them gets
        // no keys, and accept acts only on a message.
        if (accept && messages->open()) messages->CloseMessage();
        return;
    }
    if (purchase->open()) {
        if (accept) purchase->ConfirmYes();
        return;
    }
    if (carsMenu->isOpen()) {
        if (left) carsMenu->Browse(-1);
        if (right) carsMenu->Browse(1);
        // One key serves both cases: an owned car is selected, any other starts its purchase.
        if (accept) showroom->shownOwned() ? carsMenu->SelectCarButton() : carsMenu->BuyCar();
    } else if (mapsMenu->isOpen()) {
        if (left) mapsMenu->ClickedMapArrowLeft();
        if (right) mapsMenu->ClickedMapArrowRight();
        if (accept) mapsMenu->SelectMap();
    } else if (rimsMenu->isOpen() || partsMenu->isOpen()) {
        // The item selector: left or up the previous item, right or down the next; accept installs.
        const int step = (right || down({"down"}) ? 1 : 0) - (left || down({"up"}) ? 1 : 0);
        // Opposite keys in one frame cancel out: right with up gives 1 - 1 = 0 and the selection
        // stays.
        if (rimsMenu->isOpen()) {
            if (step) rimsMenu->SelectorArrow(step);
            if (accept) rimsMenu->ConfirmationAskCustomization();
        } else {
            if (step) partsMenu->SelectorArrow(step);
            if (accept) partsMenu->ConfirmationAskCustomization();
        }
    } else if (tuningColorSetter && tuningColorSetter->colorSetterParent->activeInHierarchy()) {
        // The pickers by keys and controller: left and right step the hue, up and down the brightness.
        const float hue = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
        const float bright =
            (down({"up", kMenuUpKey}) ? 1.0f : 0.0f) - (down({"down", kMenuDownKey}) ? 1.0f : 0.0f);
        // One press moves the hue by 1/36 and the brightness by 1/20 of the range, so 36 presses
        // go once round the hues.
        if (hue != 0 || bright != 0) tuningColorSetter->Nudge({hue / 36, bright / 20});
        // Several editors share the colour setter. The operation finds out which of them is open,
        // so this branch need not know.
        if (accept) CallOperation("ConfirmationAskCustomization", "");
    } else if (lookMenu->isOpen()) {
        // Reads held keys, unlike the branches above, so the turn goes on for as long as the key
        // is down and is scaled by frame time.
        const float turn = (Input::GetKey("right") || Input::GetKey(kMenuRightKey) ? 1.0f : 0.0f) -
                           (Input::GetKey("left") || Input::GetKey(kMenuLeftKey) ? 1.0f : 0.0f);
        lookMenu->Orbit(-turn * lookMenu->orbitSpeed * Time::unscaledDeltaTime);
        // A drag of 10 units turns the view by 3. No frame time is applied, as the delta already
        // covers just this frame. Only the first finger counts.
        if (Input::touchCount() > 0) lookMenu->Orbit(Input::GetTouch(0).deltaPosition.x * 0.3f);
    }
}

void MainGarageManager::ReportTelemetry(Telemetry& row) {
    row.Add("menu", currentMenu);
    row.Add("shown_car", showroom->currentCarID);
    row.Add("cash", Prefs::GetInt("Cash"));
}

// ---- Shared operations ----

void MainGarageManager::UpdateMainLabels() {
    // The amounts are read from the stored values at each call. The labels do not follow them by
    // themselves, so code that changes cash or diamonds has to call this to show it.
    if (cashLabel) cashLabel->text = "$ " + WholeNumberText(Prefs::GetInt("Cash"));
    if (diamondLabel) diamondLabel->text = "♦ " + WholeNumberText(Prefs::GetInt("Diamond"));
}

// Sets the unit in the garage state, in the hub, in the stored settings and in the labels. The
// hub's unit must be set before UpdateKMLabels, which copies its text from there.
void MainGarageManager::UseKM() {
    mileMultiplier = 1;
    TheManager::mileMultiplier = 1;
    Prefs::SetString(TheManager::currentPlayerName + "DistanceUnit", "KM");
    TheManager::currentDistanceUnit = "KM";
    TheManager::currentSpeedUnit = "KPH";
    for (UiLabel* l : KMHLabels)
        if (l) l->text = "KMH";
    // One test stands for both buttons, so the settings menu has to make them together.
    if (settingsMenu->kmButton) {
        settingsMenu->kmButton->SetDefaultColor(garage_ui::kActive);
        settingsMenu->mileButton->SetDefaultColor(garage_ui::kInactive);
    }
    UpdateMainLabels();
    UpdateKMLabels();
    // The figures of an owned car are on screen only in the cars menu; other menus need no refresh
    // here.
    if (carsMenu->isOpen() && showroom->shownOwned()) carsMenu->UpdateStatistics();
}

// The mirror of UseKM, with 0.621371 miles to the kilometre: 100 km show as 62.1. The stored word
// is "Mile" while the label says "MI"; Awake looks for the stored one, so the two cannot be
// swapped.
void MainGarageManager::UseMile() {
    mileMultiplier = 0.621371f;
    TheManager::mileMultiplier = 0.621371f;
    Prefs::SetString(TheManager::currentPlayerName + "DistanceUnit", "Mile");
    TheManager::currentDistanceUnit = "MI";
    TheManager::currentSpeedUnit = "MPH";
    for (UiLabel* l : KMHLabels)
        if (l) l->text = "MPH";
    if (settingsMenu->kmButton) {
        settingsMenu->kmButton->SetDefaultColor(garage_ui::kInactive);
        settingsMenu->mileButton->SetDefaultColor(garage_ui::kActive);
    }
    UpdateMainLabels();
    UpdateKMLabels();
    if (carsMenu->isOpen() && showroom->shownOwned()) carsMenu->UpdateStatistics();
}

// Needs currentDistanceUnit to be set already, as UseKM and UseMile do before they call it.
void MainGarageManager::UpdateKMLabels() {
    for (UiLabel* l : KMLabels)
        if (l) l->text = TheManager::currentDistanceUnit;
}

// Levels run from 0 for low to 2 for high, so ambient occlusion is on for high alone. Call this
// again after the stored level changes.
void MainGarageManager::SetGraphicsQuality() {
    const int level = Prefs::GetInt("CurrentGraphicsLevel");
    if (myCamera)
        if (auto* ao = myCamera->GetComponent<AmbientOcclusionEffect>()) ao->SetEnabled(level >= 2);
}

// Locks or frees the buttons a player could press during a change of menu or while leaving. It
// uses the car arrows and the menus' widgets, so it may run only after BuildMenus.
void MainGarageManager::SetActiveAllButtons(bool active) {
    if (settingsButton) settingsButton->SetIsEnabled(active);
    if (market->openMarketButton) market->openMarketButton->SetIsEnabled(active);
    // Hides the main buttons only when locking while the main menu is open. In the three other
    // cases the parent stays active, so the buttons are there when that menu next opens.
    if (mainMenu->mainButtonsParent) mainMenu->mainButtonsParent->SetActive(active || !mainMenu->isOpen());
    // The cars menu first decides its arrows by its own rule, then locking overrides it. In the
    // other order that rule could switch an arrow back on.
    if (carsMenu->isOpen()) carsMenu->SetActiveArrows();
    if (!active) {
        carsMenu->leftArrowCars->SetIsEnabled(false);
        carsMenu->rightArrowCars->SetIsEnabled(false);
    }
}

// Finds a menu by its state name in two passes. With stance open and the state "Visual", the first
// pass returns stance; a single pass by name would stop at paint, which stands earlier in the
// list. The main and settings menus are not searched.
Menu* MainGarageManager::MenuFor(const std::string& state) const {
    // An open menu of the state first (paint and stance share "Visual").
    for (Menu* m :
         std::initializer_list<Menu*>{carsMenu.get(), driveMenu.get(), mapsMenu.get(), lookMenu.get(),
                                      partsMenu.get(), upgradesMenu.get(), paintMenu.get(), stanceMenu.get(),
                                      rimsMenu.get(), vinylMenu.get(), ledMenu.get(), tintMenu.get()})
        if (m->state == state && m->isOpen()) return m;
    // With no open match, the first menu in the list with that state is returned even though it is
    // closed, so callers must check isOpen, as OpenPanel does.
    for (Menu* m :
         std::initializer_list<Menu*>{carsMenu.get(), driveMenu.get(), mapsMenu.get(), lookMenu.get(),
                                      partsMenu.get(), upgradesMenu.get(), paintMenu.get(), stanceMenu.get(),
                                      rimsMenu.get(), vinylMenu.get(), ledMenu.get(), tintMenu.get()})
        if (m->state == state) return m;
    return nullptr;
}

SceneObject* MainGarageManager::OpenPanel() const {
    // Asked separately because MenuFor does not know the main menu.
    if (mainMenu->isOpen()) return mainMenu->root;
    Menu* m = MenuFor(currentMenu);
    return m && m->isOpen() ? m->root : nullptr;
}

// Hides the open panel beneath an overlay and later brings back the same one. The caller keeps
// `under` between the two calls and must pass the same variable both times; it is filled on
// covering and cleared on uncovering. If no panel was open, `under` is null and uncovering
// restores only the colour setter.
void MainGarageManager::CoverMenu(bool covered, SceneObject*& under) {
    if (covered) under = OpenPanel();
    if (under) under->SetActive(!covered);
    if (!covered) under = nullptr;
    if (tuningColorSetter) tuningColorSetter->gameObject->SetActive(!covered);
}

// Leaves `m` as the open one among the menus listed here. Others are closed before it opens, so
// what their Close does to shared state cannot overwrite what Open sets. If `m` is open already it
// is not closed, but its Open runs again.
void MainGarageManager::SwitchTo(Menu& m) {
    for (Menu* o : std::initializer_list<Menu*>{
             mainMenu.get(), carsMenu.get(), driveMenu.get(), mapsMenu.get(), lookMenu.get(), partsMenu.get(),
             upgradesMenu.get(), paintMenu.get(), stanceMenu.get(), rimsMenu.get(), vinylMenu.get(),
             ledMenu.get(), tintMenu.get()})
        if (o != &m && o->isOpen()) {
            o->Close();
            // Leaving an editor of the car's looks, bought or not, shows the car as its keys hold it:
            // a preview never follows the player into the next menu.
            if (o->state == "Visual" && showroom->shownOwned()) {
                // Needed for an owned car only, since the look restored here is the stored one.
                // The LEDs are refreshed by a call of their own.
                showroom->ApplyStoredLook();
                showroom->UpdateCarLeds();
            }
        }
    // Comes before Open, so that if the new menu switches some of these buttons off, its choice
    // stands.
    SetActiveAllButtons(true);
    m.Open();
}

void MainGarageManager::OpenFirstMenu() { SwitchTo(*mainMenu); }
void MainGarageManager::BackToCars() { SwitchTo(*carsMenu); }
// The paint menu serves as the visual menu, just as in the OpenVisual operation.
void MainGarageManager::BackToVisual() { SwitchTo(*paintMenu); }
bool MainGarageManager::FirstMenuOpen() const { return mainMenu->isOpen(); }
void MainGarageManager::AskToLeaveGame() { prompts->ExitGameButton(); }
void MainGarageManager::ShowCarPerformance() { carsMenu->UpdatePerformanceBars(); }

// Closes one layer for each press and returns at once, so a single press never drops both a dialog
// and the menu below it. The order of the tests is the order of the layers; a new overlay belongs
// at the height where it is drawn.
void MainGarageManager::BackButton() {
    // Whatever is on top closes first: a message, a dialog, a prompt, the settings, then the menu.
    if (messages->open()) {
        messages->CloseMessage();
        return;
    }
    if (questionParent && questionParent->activeSelf()) {
        questionParent->SetActive(false);
        return;
    }
    if (market->open()) {
        market->Back();
        return;
    }
    if (purchase->open()) {
        // Stepping back from a purchase counts as a no.
        purchase->BuyNo();
        return;
    }
    if (carsMenu->purchasedCarParent->activeSelf()) {
        carsMenu->ClosePurchased();
        return;
    }
    if (mapsMenu->mapUnlockedParent->activeSelf()) {
        mapsMenu->CloseUnlocked();
        return;
    }
    // CloseTop reports whether it closed a prompt; if none was showing, the press goes on to the
    // settings and the menus.
    if (prompts->CloseTop()) return;
    if (currentAltMenu == "SettingsMenu") {
        settingsMenu->Back();
        return;
    }
    if (mainMenu->isOpen()) {
        mainMenu->Back();
        return;
    }
    for (Menu* m :
         std::initializer_list<Menu*>{carsMenu.get(), driveMenu.get(), mapsMenu.get(), lookMenu.get(),
                                      partsMenu.get(), upgradesMenu.get(), paintMenu.get(), stanceMenu.get(),
                                      rimsMenu.get(), vinylMenu.get(), ledMenu.get(), tintMenu.get()})
        if (m->isOpen()) {
            m->Back();
            // The return ends the loop as well. Back may have opened another menu further down the
            // list, and going on would step back from that one too.
            return;
        }
}

// `text` is a string id, taken by value because the sequence outlives the caller's string. The
// fade starts first and the words change a quarter of a second into it.
Sequence MainGarageManager::ChangeTitle(std::string text) {
    if (mainTitleLabel) Menu::FadeIn(mainTitleLabel->gameObject, 0.5f);
    co_await WaitUnscaled(0.25f);
    if (mainTitleLabel) ShowTextOf(mainTitleLabel, text);
}

void MainGarageManager::OpenMessage(const std::string& message) { messages->OpenMessage(message); }

// Leaves early on an empty list, because size() - 1 would wrap around to a huge index there. Both
// ends of the distribution are included, so three clips give 0, 1 or 2.
void MainGarageManager::PlayInstallClip(float volume) {
    if (!effectAudioSource || installPartClips.empty()) return;
    const auto i = std::uniform_int_distribution<size_t>(0, installPartClips.size() - 1)(random_);
    if (installPartClips[i]) effectAudioSource->PlayOneShot(installPartClips[i], volume);
}

void MainGarageManager::FreezeFrame() {
    UiTexture* still = renderedTextureObject ? renderedTextureObject->GetComponent<UiTexture>() : nullptr;
    freeze.Start(*this, mainCamera, still, renderedTextureObject, 6);
}

void MainGarageManager::DisableBlur() { freeze.DisableBlur(); }

// Switches the first car off for one frame and on again, once the scene has run its first frame.
Sequence MainGarageManager::StabilizeFirstCar() {
    co_await WaitFrame();
    SceneObject* car = showroom->shownCar();
    if (!car) co_return;
    // The player may browse during the next wait. The pointer is then only compared with the shown
    // car, and is used again only if they are still the same.
    car->SetActive(false);
    co_await WaitFrame();
    // Only if browsing has not moved on meanwhile.
    if (showroom->shownCar() == car) car->SetActive(true);
}

// Covers the screen, locks the buttons and hands over to DriveCo. Without a cover widget the
// departure still goes ahead after the same wait.
void MainGarageManager::LeaveFor(const std::string& sceneName) {
    if (fadeClose) {
        fadeClose->SetActive(true);
        // DriveCo waits the same 0.3 seconds, so the scene changes when the cover is complete.
        // Change both together.
        Menu::FadeIn(fadeClose, 0.3f);
    }
    SetActiveAllButtons(false);
    StartSequence(DriveCo(sceneName));
}

// The name is taken by value: the reference LeaveFor received may no longer be valid when the
// sequence resumes.
Sequence MainGarageManager::DriveCo(std::string sceneName) {
    co_await WaitUnscaled(0.3f);
    Log("garage: leaving for \"" + sceneName + "\"" + (TheManager::trafficMode ? " with traffic" : ""));
    SceneLoaderManager::OpenThroughLoader(sceneName);
}

void MainGarageManager::PermissionGranted() { StartSequence(RestartAfterPermission()); }

// Closes whichever permission windows exist, then loads the garage scene again, so its builder and
// Awake run afresh. The wait is unscaled and passes even with the game clock stopped.
Sequence MainGarageManager::RestartAfterPermission() {
    if (permissionRequiredWindowParent) permissionRequiredWindowParent->SetActive(false);
    if (permissionDeniedParent) permissionDeniedParent->SetActive(false);
    if (permissionAskParent) permissionAskParent->SetActive(false);
    co_await WaitUnscaled(0.7f);
    SceneManager::LoadScene(kSceneName);
}

// ---- Operations, for buttons, keys and the input script's "call" lines ----

void MainGarageManager::RegisterOperations() {
    // Wraps a function without parameters as an operation and drops the argument text, so these
    // calls work the same with or without one.
    auto op = [this](const char* name, std::function<void()> fn) {
        RegisterOperation(name, [fn = std::move(fn)](const std::string&) { fn(); });
    };
    // Accepts the text only if all of it is one finite number: "0.5" gives 0.5, while "0.5x", an
    // empty text and "inf" give the fallback.
    auto number = [](const std::string& arg, float fallback) {
        char* end = nullptr;
        const float v = std::strtof(arg.c_str(), &end);
        return !arg.empty() && end && *end == '\0' && std::isfinite(v) ? v : fallback;
    };
    op("BackButton", [this] { BackButton(); });
    op("OpenFirstMenu", [this] { OpenFirstMenu(); });
    op("OpenCars", [this] { SwitchTo(*carsMenu); });
    op("NextCar", [this] { carsMenu->Browse(1); });
    op("PreviousCar", [this] { carsMenu->Browse(-1); });
    op("BuyCar", [this] { carsMenu->BuyCar(); });
    op("ConfirmYes", [this] { purchase->ConfirmYes(); });
    op("BuyNo", [this] { purchase->BuyNo(); });
    op("NotEnoughCash", [this] { purchase->BuyNo(); });
    op("ClosePurchased", [this] { carsMenu->ClosePurchased(); });
    op("SelectCarButton", [this] { carsMenu->SelectCarButton(); });
    // Like the other editors of a car, it opens only while the shown car is owned; otherwise the
    // call does nothing.
    op("OpenParts", [this] {
        if (showroom->shownOwned()) SwitchTo(*partsMenu);
    });
    op("LookButton", [this] { SwitchTo(*lookMenu); });
    op("OpenVisual", [this] {
        if (showroom->shownOwned()) SwitchTo(*paintMenu);
    });
    // The lists and editors of the visual menu, which they open first when called from elsewhere.
    auto visual = [this] {
        // Makes sure the visual menu is open and reports whether it is. The answer is false when
        // the menu was closed and the shown car is not owned, and the operations that use it then
        // do nothing.
        if (!paintMenu->isOpen() && showroom->shownOwned()) SwitchTo(*paintMenu);
        return paintMenu->isOpen();
    };
    op("OpenPaint", [this, visual] {
        if (visual()) paintMenu->OpenPaint();
    });
    op("OpenMetal", [this, visual] {
        if (visual()) paintMenu->OpenMetal();
    });
    // The operation names come from the area table, so a new area there gets both of its
    // operations here. `i` is captured by value, as the callbacks run long after the loop ends.
    for (size_t i = 0; i < PaintMenu::kAreas.size(); ++i) {
        op(PaintMenu::kAreas[i].paintOperation, [this, visual, i] {
            if (visual()) paintMenu->OpenPaintEditor(static_cast<int>(i));
        });
        op(PaintMenu::kAreas[i].metalOperation, [this, visual, i] {
            if (visual()) paintMenu->OpenMetalEditor(static_cast<int>(i));
        });
    }
    // One name confirms in whichever editor is open. Paint comes last and only while one of its
    // editors is up, because its menu can also be open on a plain list with nothing to confirm.
    op("ConfirmationAskCustomization", [this] {
        if (stanceMenu->isOpen())
            stanceMenu->ConfirmationAskCustomization();
        else if (vinylMenu->isOpen())
            vinylMenu->ConfirmationAskCustomization();
        else if (ledMenu->isOpen())
            ledMenu->ConfirmationAskCustomization();
        else if (tintMenu->isOpen())
            tintMenu->ConfirmationAskCustomization();
        else if (rimsMenu->isOpen())
            rimsMenu->ConfirmationAskCustomization();
        else if (partsMenu->isOpen())
            partsMenu->ConfirmationAskCustomization();
        else if (paintMenu->editing())
            paintMenu->ConfirmationAskCustomization();
    });
    op("OpenRims", [this] {
        if (showroom->shownOwned()) SwitchTo(*rimsMenu);
    });
    op("NextRim", [this] { rimsMenu->SelectorArrow(1); });
    op("PreviousRim", [this] { rimsMenu->SelectorArrow(-1); });
    op("LargerRimButton", [this] { rimsMenu->LargerRimButton(); });
    op("SmallerRimButton", [this] { rimsMenu->SmallerRimButton(); });
    op("UpdateTireSizeButton", [this] { rimsMenu->UpdateTireSizeButton(); });
    op("OpenHoods", [this] { partsMenu->SelectKind(0); });
    op("OpenSpoilers", [this] { partsMenu->SelectKind(1); });
    op("NextPart", [this] { partsMenu->SelectorArrow(1); });
    op("PreviousPart", [this] { partsMenu->SelectorArrow(-1); });
    op("OpenTuningStance", [this] {
        if (showroom->shownOwned()) SwitchTo(*stanceMenu);
    });
    RegisterOperation("SetStance", [this](const std::string& a) {
        // "camber height", both slider values 0 to 1.
        float c = 0, h = 0;
        // Both numbers are required: "0.3 0.7" moves the sliders, "0.3" alone changes nothing.
        if (std::sscanf(a.c_str(), "%f %f", &c, &h) == 2) stanceMenu->SetSliders(c, h);
    });
    // One slider each, for scripts (an input script's call takes one word).
    RegisterOperation("SetCamber", [this, number](const std::string& a) {
        // Passes the other slider's present value along, so only the camber changes. Text that is
        // not a number counts as 0.
        if (stanceMenu->isOpen()) stanceMenu->SetSliders(number(a, 0), stanceMenu->heightSlider->value);
    });
    RegisterOperation("SetRideHeight", [this, number](const std::string& a) {
        if (stanceMenu->isOpen()) stanceMenu->SetSliders(stanceMenu->camberSlider->value, number(a, 0));
    });
    // The colour setter, as its widgets would: the pickers, a preset, a metal swatch, the gloss.
    RegisterOperation("SetHue", [this, number](const std::string& a) {
        // Works only while the colour setter is on screen, as a finger would.
        if (tuningColorSetter->colorSetterParent->activeInHierarchy())
            tuningColorSetter->hueStrip->PickAt({number(a, 0), 0.5f});
    });
    RegisterOperation("SetSaturationBrightness", [this](const std::string& a) {
        // "saturation,brightness" (or two words), each 0 to 1.
        float sat = 0, bright = 0;
        // For "0.4 0.8" the first pattern stops at the missing comma with one value read, and the
        // second then reads both.
        const bool two = std::sscanf(a.c_str(), "%f,%f", &sat, &bright) == 2 ||
                         std::sscanf(a.c_str(), "%f %f", &sat, &bright) == 2;
        if (two && tuningColorSetter->colorSetterParent->activeInHierarchy())
            tuningColorSetter->saturationBrightnessSquare->PickAt({sat, bright});
    });
    // Five names lead to the same action, so a script can use the word that suits the open editor.
    // Text that is not a number is read as 0 and picks that preset.
    for (const char* preset : {"PaintSwatch", "VinylSwatch", "LedSwatch", "TintSwatch", "ColorPreset"})
        RegisterOperation(
            preset, [this](const std::string& a) { tuningColorSetter->SelectPreset(std::atoi(a.c_str())); });
    RegisterOperation("MetalSwatch",
                      [this](const std::string& a) { tuningColorSetter->ChooseMetal(std::atoi(a.c_str())); });
    RegisterOperation("SetSoftness", [this, number](const std::string& a) {
        TuningColorSetter& t = *tuningColorSetter;
        if (!t.softnessRow->activeInHierarchy()) return;
        // The press is reported before the value changes, the order in which a finger on the
        // slider would cause them.
        if (t.onSoftnessPress) t.onSoftnessPress();
        // Unreadable text falls back to the slider's own value, so the gloss stays as it is.
        t.softnessSlider->SetValue(number(a, t.softnessSlider->value));
    });
    // Vinyls, LEDs and window tint.
    op("OpenVinyls", [this] {
        if (showroom->shownOwned()) SwitchTo(*vinylMenu);
    });
    // Goes through the families present at this moment, so the list must be filled before Awake;
    // one added later would have no operation.
    for (size_t i = 0; i < vinylMenu->families.size(); ++i)
        op(vinylMenu->families[i].operation, [this, i] {
            if (!vinylMenu->isOpen() && showroom->shownOwned()) SwitchTo(*vinylMenu);
            vinylMenu->OpenFamily(static_cast<int>(i));
        });
    RegisterOperation("SelectorArrow",
                      [this](const std::string& a) { vinylMenu->SelectorArrow(std::atoi(a.c_str())); });
    op("OpenLeds", [this] {
        if (showroom->shownOwned()) SwitchTo(*ledMenu);
    });
    op("OpenWindowTint", [this] {
        if (showroom->shownOwned()) SwitchTo(*tintMenu);
    });
    RegisterOperation("SetWindowTint", [this, number](const std::string& a) {
        // Falls back to the slider's present value, so bad text does not alter the tint.
        tintMenu->UpdateTransparencyValue(number(a, tintMenu->tintSlider->value));
    });
    op("OpenUpgrade", [this] {
        if (showroom->shownOwned()) SwitchTo(*upgradesMenu);
    });
    // As with the vinyl families, the areas must exist before this runs, and each callback keeps
    // its own copy of the index.
    for (size_t i = 0; i < upgradesMenu->areas.size(); ++i)
        op(upgradesMenu->areas[i].operation, [this, i] { upgradesMenu->Upgrade(static_cast<int>(i)); });
    op("DriveButton", [this] { SwitchTo(*driveMenu); });
    op("FreeModeButton", [this] { driveMenu->FreeModeButton(); });
    op("TrafficModeButton", [this] { driveMenu->TrafficModeButton(); });
    op("OpenMapsButton", [this] {
        // Only an owned car is stored as the current one. A car the player was merely looking at
        // does not become the one to drive.
        if (showroom->shownOwned()) Prefs::SetString("CurrentCarID", showroom->currentCarID);
        driveMenu->OpenMapsButton();
    });
    op("OpenMaps", [this] { SwitchTo(*mapsMenu); });
    op("ClickedMapArrowRight", [this] { mapsMenu->ClickedMapArrowRight(); });
    op("ClickedMapArrowLeft", [this] { mapsMenu->ClickedMapArrowLeft(); });
    op("UnlockMap", [this] { mapsMenu->UnlockMap(); });
    op("SelectMap", [this] { mapsMenu->SelectMap(); });
    op("CloseUnlocked", [this] { mapsMenu->CloseUnlocked(); });
    // The confirmation's yes under the names of what it buys: each only confirms its own kind.
    op("BuyCarYes", [this] {
        // Tests for "car" at the very start of the pending item's name and nowhere else, so a
        // waiting map purchase is not confirmed by this name. With nothing pending, the first test
        // stops the call.
        if (purchase->pending() && purchase->pending()->what.rfind("car", 0) == 0) purchase->ConfirmYes();
    });
    op("UnlockMapYes", [this] {
        if (purchase->pending() && purchase->pending()->what.rfind("map", 0) == 0) purchase->ConfirmYes();
    });
    op("BackToCarsButton", [this] { mapsMenu->Back(); });
    op("OpenSettings", [this] { settingsMenu->Open(); });
    op("UseKM", [this] { UseKM(); });
    op("UseMile", [this] { UseMile(); });
    op("LowGraphics", [this] { settingsMenu->SetGraphics(0); });
    op("MediumGraphics", [this] { settingsMenu->SetGraphics(1); });
    op("HighGraphics", [this] { settingsMenu->SetGraphics(2); });
    op("ActivateArrowsController", [this] { settingsMenu->SetController(0); });
    op("ActivateSteeringController", [this] { settingsMenu->SetController(1); });
    op("ActivateTiltController", [this] { settingsMenu->SetController(2); });
    RegisterOperation("SetCameraViewDistance", [this, number](const std::string& a) {
        // Here unreadable text gives 0.4; for the volume below it gives 1.
        settingsMenu->SetCameraViewDistance(number(a, 0.4f));
    });
    RegisterOperation("SetAudioVolume",
                      [this, number](const std::string& a) { settingsMenu->SetAudioVolume(number(a, 1)); });
    // "en" or "zh-Hans": every label that names its text by id changes at once.
    RegisterOperation("SetLanguage", [](const std::string& a) { ChooseLanguage(a); });
    op("OpenRatingPrompt", [this] { prompts->OpenRatingPrompt(); });
    op("EnyingButton", [this] { prompts->EnyingButton(); });
    op("NotEnyingButton", [this] { prompts->NotEnyingButton(); });
    op("ReviewButton", [this] { prompts->ReviewButton(); });
    op("NoReviewButton", [this] { prompts->NoReviewButton(); });
    op("OpenFacebookFromWindow", [this] { prompts->OpenFacebookFromWindow(); });
    op("OpenTwitterFromWindow", [this] { prompts->OpenTwitterFromWindow(); });
    op("DisableEnyingAsk", [this] { prompts->DisableEnyingAsk(); });
    op("OpenFollowPrompt", [this] { prompts->OpenFollowPrompt(); });
    op("AskForFollowing", [] {});
    op("OpenFacebookFromWindowAsk", [this] { prompts->OpenFacebookFromWindowAsk(); });
    op("OpenTwitterFromWindowAsk", [this] { prompts->OpenTwitterFromWindowAsk(); });
    op("DisableFollowAsk", [this] { prompts->DisableFollowAsk(); });
    op("OpenFacebook", [] { OpenLink("facebookUrl"); });
    op("OpenTwitter", [] { OpenLink("twitterUrl"); });
    op("OpenStore", [] { OpenLink("otherGameStoreUrl"); });
    op("OpenPrivacyPolicy", [] { OpenLink("privacyPolicyUrl"); });
    op("ExitGameButton", [this] { prompts->ExitGameButton(); });
    op("ExitGame", [this] { prompts->ExitGame(); });
    op("AddMoney", [this] { prompts->AddMoney(); });
    op("ShowRewardedVideo", [this] { prompts->ShowRewardedVideo(); });
    op("CloseRewardedAdSucces", [this] { prompts->CloseRewardedAdSucces(); });
    op("CloseCareerCreatedParent", [this] { prompts->CloseCareerCreatedParent(); });
    op("DisableCareerCreatedParent", [this] { prompts->DisableCareerCreatedParent(); });
    op("CloseMessage", [this] { messages->CloseMessage(); });
    op("PermissionGranted", [this] { PermissionGranted(); });
    // The market.
    op("OpenMarket", [this] { market->OpenMarket(); });
    op("CloseMarket", [this] { market->CloseMarket(); });
    // The item number arrives as text: "2" asks about item 2, and text without a leading number
    // asks about item 0.
    RegisterOperation("AskConfirmation",
                      [this](const std::string& a) { market->AskConfirmation(std::atoi(a.c_str())); });
    op("Confirm", [this] { market->Confirm(); });
    op("CloseNotEnoughDiamonds", [this] { market->CloseNotEnoughDiamonds(); });
    op("CloseConfirmation", [this] { market->CloseConfirmation(); });
    op("ContinueButton", [this] { market->ContinueButton(); });
}

}  // namespace nl
