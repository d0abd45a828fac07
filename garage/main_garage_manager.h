#pragma once
// Controller of the garage scene "MainGarage", where the game starts and where the player returns
// from the world: the first run, the showroom of every car, the menus that open over it and the way
// out to the maps. It holds the scene's shared state and routes each button's operation to the menu
// that owns it (garage/menus/); the showroom itself is garage/showroom.h.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/sequence.h"
#include "garage/garage_context.h"
#include "garage/garage_state.h"
#include "shell/frozen_view.h"
#include "shell/permission_check.h"

namespace nl {

class Camera;
class Light;
class AudioSource;
class AudioClip;
class BlurEffect;
class UiLabel;
class UiButton;
class Menu;
class MainMenu;
class CarsMenu;
class DriveMenu;
class MapsMenu;
class SettingsMenu;
class LookMenu;
class BodyPartsMenu;
class RimsMenu;
class UpgradesMenu;
class PaintMenu;
class StanceMenu;
class VinylMenu;
class LedMenu;
class TintMenu;
class Prompts;
class TuningColorSetter;
class MessageBox;
class PurchaseFlow;
class GarageMarket;
class Showroom;

class MainGarageManager : public Component, public PermissionHost, public GarageState, public GarageRoutes {
public:
    static constexpr const char* kSceneName = "MainGarage";
    MainGarageManager();
    ~MainGarageManager() override;

    // ---- Once per process ----
    static bool hourSet;               // the game hour is set to noon only on the first garage start
    static int mainGarageOpenedCount;  // garage starts in this process
    static bool newCareerCreated;      // the last start created the profile (the welcome panel)

    // The shared state (garage/garage_state.h) is this controller's own fields; the still behind the
    // settings freezes through this view (its sequence is freezeCo).
    FrozenView freeze;
    // One of installPartClips, chosen uniformly at random, on effectAudioSource.
    void PlayInstallClip(float volume) override;

    // ---- The parts (owned here, built by the scene builder) ----
    std::unique_ptr<Showroom> showroom;
    std::unique_ptr<PurchaseFlow> purchase;
    std::unique_ptr<MessageBox> messages;
    // What each menu is handed instead of this controller; made before any menu.
    GarageContext context;
    std::unique_ptr<MainMenu> mainMenu;
    std::unique_ptr<CarsMenu> carsMenu;
    std::unique_ptr<DriveMenu> driveMenu;
    std::unique_ptr<MapsMenu> mapsMenu;
    std::unique_ptr<SettingsMenu> settingsMenu;
    std::unique_ptr<LookMenu> lookMenu;
    std::unique_ptr<BodyPartsMenu> partsMenu;
    std::unique_ptr<RimsMenu> rimsMenu;
    std::unique_ptr<UpgradesMenu> upgradesMenu;
    std::unique_ptr<PaintMenu> paintMenu;
    std::unique_ptr<StanceMenu> stanceMenu;
    std::unique_ptr<VinylMenu> vinylMenu;
    std::unique_ptr<LedMenu> ledMenu;
    std::unique_ptr<TintMenu> tintMenu;
    std::unique_ptr<Prompts> prompts;
    std::unique_ptr<GarageMarket> market;
    // Builds every menu's widgets under uiRoot (the scene builder calls it once the rig exists).
    void BuildMenus();

    // ---- Start-up (first run, showroom, labels) ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void ReportTelemetry(Telemetry& row) override;
    // Writes the first-run keys and the starting car; true when this start created the profile.
    bool CreateProfileIfNew();
    void SetFirstTimeSettings();
    void SetCarPrefs(const std::string& carID);

    // ---- Shared operations (the routes the menus take through their context) ----
    void UpdateMainLabels() override;
    void UseKM();
    void UseMile();
    void UpdateKMLabels() override;
    void SetGraphicsQuality() override;
    void SetActiveAllButtons(bool active) override;
    void BackButton();
    void OpenFirstMenu() override;
    void BackToCars() override;
    void BackToVisual() override;
    // The menu whose state is currentMenu; nullptr for a state without its own menu.
    Menu* MenuFor(const std::string& state) const override;
    bool FirstMenuOpen() const override;
    void AskToLeaveGame() override;
    void ShowCarPerformance() override;
    // The panel of the menu on screen (the first menu or the one of currentMenu), which an overlay
    // (the settings, the market) hides while it is open; nullptr when none shows.
    SceneObject* OpenPanel() const;
    // An overlay opens (true) or closes (false): the panel under it and the editors' colour strip,
    // which lives beside the menus, go and come back.
    void CoverMenu(bool covered, SceneObject*& under) override;
    // Closes whatever menu is open and opens m.
    void SwitchTo(Menu& m) override;
    Sequence ChangeTitle(std::string text);
    void ShowTitle(const std::string& text) override { StartSequence(ChangeTitle(text)); }
    // The 3D view behind an overlay: frozen into a blurred still, and live again.
    void FreezeFrame() override;
    void DisableBlur() override;
    // Shows the shown car again after its first frame, so it settles on its wheels at rest.
    Sequence StabilizeFirstCar();
    void OpenMessage(const std::string& message) override;
    void Operate(const std::string& name, const std::string& arg) override { CallOperation(name, arg); }
    // Leaves for scene through the loading scene, after the closing fade (0.3 s).
    void LeaveFor(const std::string& sceneName) override;
    Sequence DriveCo(std::string sceneName);
    void PermissionGranted() override;
    Sequence RestartAfterPermission();

    // False once this garage is gone: late callbacks (a rewarded video) check it.
    std::shared_ptr<bool> aliveToken() const override { return alive_; }
    void OnDestroy() override;

private:
    std::mt19937 random_{20270104};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    void RegisterOperations();
    void HandleKeys();
};

}  // namespace nl
