/*
 * Binds the HUD's unchanging labels to their ids in the string tables. ShowHudTexts walks the
 * table once and passes each pair to WorldWidgets::ShowText, which finds the label and hands it to
 * LiveTexts::Show without values. On that path the label is tied to its id and LiveTexts keeps no
 * entry for it, so a change of language is followed by the string tables and not by
 * WorldWidgets::RefreshTexts. The table holds names and not pointers, which is why the widgets
 * must have been collected before the walk; an entry whose label is not found is passed over.
 */
#include "world/hud/hud_texts.h"

#include "engine/strings.h"
#include "world/hud/world_widgets.h"

namespace nl {

namespace {
// Each label by its name in the HUD, or "Button/Label" for a button's own label.
constexpr FixedText kHudTexts[] = {
    // Driving.
    {"GearTitle", TextId("world.hud.gear")},
    {"headlightsOnObject", TextId("world.hud.lightsOn")},
    {"headlightsOffObject", TextId("world.hud.lightsOff")},
    {"absOnObject", TextId("world.hud.absOn")},
    {"absOffObject", TextId("world.hud.absOff")},
    {"espOnObject", TextId("world.hud.espOn")},
    {"espOffObject", TextId("world.hud.espOff")},
    {"gripOnObject", TextId("world.hud.gripTyres")},
    {"driftOnObject", TextId("world.hud.driftTyres")},
    {"BonusTitle", TextId("world.hud.bonus")},
    {"PauseButton/Label", TextId("world.button.pause")},
    {"headLightButton/Label", TextId("world.button.lights")},
    {"AbsButton/Label", TextId("world.button.abs")},
    {"EspButton/Label", TextId("world.button.esp")},
    {"DriftGripButton/Label", TextId("world.button.driftGrip")},
    {"ResetButton/Label", TextId("world.button.reset")},
    {"CameraButton/Label", TextId("world.button.camera")},
    {"MirrorButton/Label", TextId("world.button.mirror")},
    {"CinematicButton/Label", TextId("world.button.cinematic")},
    // Pickups and banners.
    {"bestJumpLabel", TextId("world.hud.newBestJump")},
    {"DiamondText", TextId("world.pickup.diamond")},
    {"MapText", TextId("world.pickup.mapPiece")},
    {"RepairText", TextId("world.pickup.repaired")},
    {"DoubleText", TextId("world.pickup.doubleScore")},
    {"TireText", TextId("world.pickup.tyres")},
    {"shopEnterTitle", TextId("world.shop.carShop")},
    {"shopEnterButtonOpener/Label", TextId("world.shop.enter")},
    {"eventStartButton/Label", TextId("world.offer.start")},
    // The wallet.
    {"CashTitle", TextId("world.wallet.cash")},
    {"DiamondTitle", TextId("world.wallet.diamonds")},
    // Pause, its map and settings.
    {"PauseTitle", TextId("world.pause.title")},
    {"pauseGeneralTab/Label", TextId("world.pause.general")},
    {"pauseSettingsTab/Label", TextId("world.pause.settings")},
    {"DriveTitle", TextId("world.pause.driven")},
    {"DriftTitle", TextId("world.pause.drifted")},
    {"JumpTitle", TextId("world.pause.jumped")},
    {"ResumeButton/Label", TextId("world.pause.resume")},
    {"RestartButton/Label", TextId("world.pause.restart")},
    {"GarageButton/Label", TextId("world.pause.garage")},
    {"MarketButton/Label", TextId("world.pause.market")},
    {"MapPrizeTitle", TextId("world.map.prize")},
    {"LegendTextTimeTrial", TextId("world.map.timeTrial")},
    {"LegendTextParkour", TextId("world.map.parkour")},
    {"LegendTextStreetShow", TextId("world.map.streetShow")},
    {"LegendTextDriftExtreme", TextId("world.map.driftExtreme")},
    {"LegendTextSpeedCamera", TextId("world.map.speedCamera")},
    {"LegendTextCarShop", TextId("world.shop.carShop")},
    {"LegendTextTuningShop", TextId("world.shop.tuningShop")},
    {"audioVolumeSlider/Title", TextId("world.settings.musicVolume")},
    {"cameraViewDistanceSlider/Title", TextId("world.settings.cameraDistance")},
    {"guiSizeSlider/Title", TextId("world.settings.hudSize")},
    {"arrowSensitivitySlider/Title", TextId("world.settings.arrowsSensitivity")},
    {"steeringWheelSensitivitySlider/Title", TextId("world.settings.wheelSensitivity")},
    {"tiltSensitivitySlider/Title", TextId("world.settings.tiltSensitivity")},
    {"arrowsActivateButton/Label", TextId("settings.arrows")},
    {"steeringactivateButton/Label", TextId("settings.wheel")},
    {"tiltActivateButton/Label", TextId("settings.tilt")},
    {"kmButton/Label", TextId("settings.km")},
    {"mileButton/Label", TextId("settings.mile")},
    {"ManualButton/Label", TextId("world.settings.manual")},
    {"AutomaticButton/Label", TextId("world.settings.automatic")},
    {"TouchButton/Label", TextId("world.settings.touchControls")},
    // The market.
    {"MarketTitle", TextId("world.market.title")},
    {"CloseMarketButton/Label", TextId("world.market.close")},
    {"ConfirmYes/Label", TextId("world.market.yes")},
    {"ConfirmNo/Label", TextId("world.market.no")},
    {"NotEnoughText", TextId("world.market.notEnough")},
    {"NotEnoughOk/Label", TextId("world.market.ok")},
    {"CompletedText", TextId("world.market.completed")},
    {"CompletedOk/Label", TextId("world.market.continue")},
};
}  // namespace

// Call it after WorldWidgets::Collect: the names are resolved during this call, and one that is
// missing then gets no second try when its object turns up later. Calling it again binds the same
// ids once more, which also puts the fixed text back on a listed label that SetText has since
// given a text of its own.
void ShowHudTexts(WorldWidgets& widgets) {
    // A plain name such as "GearTitle" is looked up directly. "PauseButton/Label" is split at the
    // slash: PauseButton comes from the name map, then Label is sought below it, because the map
    // keeps one object per name and many buttons have a "Label". A text with a {placeholder} does
    // not belong in the table, since no values are passed here to fill it.
    for (const FixedText& t : kHudTexts) widgets.ShowText(t.label, t.id);
}

}  // namespace nl
