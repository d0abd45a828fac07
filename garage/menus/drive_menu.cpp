/*
 * Offers a free drive, a drive with traffic or the map menu. Opening it stores the shown car as
 * selected if it is owned, requests adverts and slides the buttons in. Both drive buttons leave
 * for the same world; the static TheManager::trafficMode, set just before, is what tells them
 * apart.
 */
#include "garage/menus/drive_menu.h"

#include "car/starting_car.h"
#include "engine/log.h"
#include "engine/platform/adverts.h"
#include "engine/scene.h"
#include "engine/tween/tweening.h"
#include "garage/garage_context.h"
#include "garage/garage_ui.h"
#include "garage/showroom.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "shell/scene_loader.h"

namespace nl {

using namespace garage_ui;

namespace {
const char* const kWorld = "Freeroam";
}

void DriveMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "DriveParent", parent);
    driveModesPivot = Panel(s, "DriveModesPivot", root);
    Button(
        s, "FreeModeButton", driveModesPivot, TextOf{"garage.drive.free"},
        {{1, 0.5f}, {-250, 110}, {380, 90}}, [this] { FreeModeButton(); }, kAccent, 32);
    Button(
        s, "TrafficModeButton", driveModesPivot, TextOf{"garage.drive.traffic"},
        {{1, 0.5f}, {-250, 0}, {380, 90}}, [this] { TrafficModeButton(); }, kButton, 32);
    // Takes the route to the map menu; it does not call OpenMapsButton(), which goes straight to
    // the world.
    Button(
        s, "MapsButton", driveModesPivot, TextOf{"garage.drive.maps"}, {{1, 0.5f}, {-250, -110}, {380, 90}},
        [this] { ctx.routes.Operate("OpenMaps"); }, kButton, 32);
    root->SetActive(false);
}

std::optional<CameraView> DriveMenu::view() const {
    return CameraView{
        {0, 40, 0}, Vec3{0, ctx.state.startedCameraCenterPos.y, 0.1f}, Vec3{0, 0, ctx.state.cameraStartZ}};
}

void DriveMenu::Open() {
    // Only an owned car goes on the road: the shown one when owned, else the selection stays.
    Showroom& room = ctx.showroom;
    if (room.shownOwned()) Prefs::SetString("CurrentCarID", room.currentCarID);
    Adverts::ShowInterstitial(advert::kGarageMenu);
    Adverts::ShowBanner();
    Menu::Open();
    // Each opening starts the buttons 250 units to the right and brings them back to zero in half
    // a second, regardless of the time scale.
    if (driveModesPivot) {
        driveModesPivot->transform.SetLocalPosition({250, 0, 0});
        TweenOptions o;
        o.ignoreTimeScale = true;
        Tweening::MoveTo(driveModesPivot, {0, 0, 0}, 0.5f, o);
    }
}

void DriveMenu::Back() { ctx.routes.OpenFirstMenu(); }

void DriveMenu::FreeModeButton() {
    Adverts::ShowBanner();
    Adverts::ShowInterstitial(advert::kDriveStart);
    // Written on each departure, so a traffic drive before this one does not carry over.
    TheManager::trafficMode = false;
    ctx.routes.LeaveFor(kWorld);
}

void DriveMenu::TrafficModeButton() {
    Adverts::ShowBanner();
    Adverts::ShowInterstitial(advert::kDriveStart);
    TheManager::trafficMode = true;
    ctx.routes.LeaveFor(kWorld);
}

void DriveMenu::OpenMapsButton() {
    // No fade and no advert; the traffic mode is the one of the last drive.
    SceneLoaderManager::OpenThroughLoader(kWorld);
}

}  // namespace nl
