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

class MainGarageManager : public Component, public PermissionHost {
public:
    static constexpr const char* kSceneName = "MainGarage";
    MainGarageManager();
    ~MainGarageManager() override;

    // ---- Once per process ----
    static bool hourSet;               // the game hour is set to noon only on the first garage start
    static int mainGarageOpenedCount;  // garage starts in this process
    static bool newCareerCreated;      // the last start created the profile (the welcome panel)

    // ---- Menu state ----
    std::string currentMenu = "Garage";  // "Garage", "Drive", "Maps", "LookCar", "Parts", ...
    std::string currentAltMenu;          // "SettingsMenu" while the settings overlay is open
    std::string currentCustomizationMenu;
    std::string currentTuningType;  // "Visual" in the finish editors, "Parts" in rims and stance
    int currentGameStatus = 0;
    int currentPrice = 0;  // the price being asked (car or map)
    float mileMultiplier = 1;

    // ---- Scene rig (made by the scene builder) ----
    SceneObject* cameraCenter = nullptr;       // orbit centre: rotated and moved by the menus
    SceneObject* cameraRotatePivot = nullptr;  // the player's own orbit (drag), reset by menu moves
    SceneObject* cameraAnimPivot = nullptr;
    SceneObject* myCamera = nullptr;
    Camera* mainCamera = nullptr;
    BlurEffect* blurEffect = nullptr;
    SceneObject* renderedTextureObject = nullptr;  // the still of the 3D view behind the settings
    FrozenView freeze;                             // its sequence is freezeCo
    SceneObject* carPosition = nullptr;            // spawn point and parent of every showroom car (turns)
    SceneObject* platform = nullptr;               // the turntable under the car
    Light* directionalLight = nullptr;
    float cameraStartZ = -7.6f;
    Vec3 startedCameraCenterPos;
    Vec3 startCamCenterPosition, startCamPivotPosition, camAnimStartPosition;
    float turntableSpeed = 9;  // degrees per second while the car menus show the car

    // ---- Shared widgets ----
    SceneObject* uiRoot = nullptr;
    SceneObject* topBar = nullptr;  // wallet and title, always shown
    UiLabel* mainTitleLabel = nullptr;
    UiLabel* cashLabel = nullptr;
    UiLabel* diamondLabel = nullptr;
    SceneObject* backButtonObject = nullptr;  // the on-screen back step
    SceneObject* topLeftButtonsParent = nullptr;
    UiButton* settingsButton = nullptr;
    SceneObject* fadeStart = nullptr;    // cover of the first start in this process
    SceneObject* fadeLoading = nullptr;  // cover when coming back from the world
    SceneObject* fadeClose = nullptr;    // the cover that closes the garage when leaving
    std::vector<UiLabel*> KMLabels, KMHLabels;

    // ---- Music ----
    std::shared_ptr<AudioClip> intro, loop, carPurchasedClip, upgradeClip, paintClip;
    AudioSource* backgroundMusicSource = nullptr;
    AudioSource* effectAudioSource = nullptr;
    AudioSource* clickAudioSource = nullptr;
    std::vector<std::shared_ptr<AudioClip>> installPartClips;  // the install sound: one at random
    // One of installPartClips, chosen uniformly at random, on effectAudioSource.
    void PlayInstallClip(float volume);

    // ---- The parts (owned here, built by the scene builder) ----
    std::unique_ptr<Showroom> showroom;
    std::unique_ptr<PurchaseFlow> purchase;
    std::unique_ptr<MessageBox> messages;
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
    SceneObject* questionParent = nullptr;  // the help bubble the "?" buttons show
    UiLabel* questionLabel = nullptr;
    TuningColorSetter* tuningColorSetter = nullptr;  // the colour editing every finish editor shares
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

    // ---- Shared operations ----
    void UpdateMainLabels();
    void UseKM();
    void UseMile();
    void UpdateKMLabels();
    void SetGraphicsQuality();
    void SetActiveAllButtons(bool active);
    void BackButton();
    void OpenFirstMenu();
    // The menu whose state is currentMenu; nullptr for a state without its own menu.
    Menu* MenuFor(const std::string& state) const;
    // The panel of the menu on screen (the first menu or the one of currentMenu), which an overlay
    // (the settings, the market) hides while it is open; nullptr when none shows.
    SceneObject* OpenPanel() const;
    // An overlay opens (true) or closes (false): the panel under it and the editors' colour strip,
    // which lives beside the menus, go and come back.
    void CoverMenu(bool covered, SceneObject*& under);
    // Closes whatever menu is open and opens m.
    void SwitchTo(Menu& m);
    Sequence ChangeTitle(std::string text);
    // The 3D view behind an overlay: frozen into a blurred still, and live again.
    void FreezeFrame();
    void DisableBlur();
    // Shows the shown car again after its first frame, so it settles on its wheels at rest.
    Sequence StabilizeFirstCar();
    void OpenMessage(const std::string& message);
    // Leaves for scene through the loading scene, after the closing fade (0.3 s).
    void LeaveFor(const std::string& sceneName);
    Sequence DriveCo(std::string sceneName);
    void PermissionGranted() override;
    Sequence RestartAfterPermission();

    // False once this garage is gone: late callbacks (a rewarded video) check it.
    std::shared_ptr<bool> aliveToken() const { return alive_; }
    void OnDestroy() override;

private:
    std::mt19937 random_{20270104};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    void RegisterOperations();
    void HandleKeys();
};

}  // namespace nl
