// Where a new player drives off to, through the window renderer (Xvfb, llvmpipe): the city's edge seen
// from the road, the shore with its barrier and the sea, the inside camera at night, and the first
// frame after a reset, kept as pictures in the artefacts folder.
#include <gtest/gtest.h>

#include <set>

#include "car/car_camera.h"
#include "car/vehicle_controller.h"
#include "controls/vehicle_camera.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_object.h"
#include "hub/the_manager.h"
#include "support/screenshot_window.h"
#include "world/areas/world_areas.h"
#include "world/car_rescue.h"
#include "world/pause/pause_menu.h"
#include "world_window.h"

namespace nl::test {
namespace {

// The share of a band of rows (top and bottom as shares of the height) that is nearly black.
double BlackShare(const Picture& img, double top, double bottom) {
    int black = 0, count = 0;
    for (int y = static_cast<int>(img.h * top); y < static_cast<int>(img.h * bottom); y += 3)
        for (int x = 0; x < img.w; x += 3) {
            const unsigned char* p = img.px.data() + (static_cast<size_t>(y) * img.w + x) * 3;
            if (p[0] + p[1] + p[2] < 18) ++black;
            ++count;
        }
    return count ? static_cast<double>(black) / count : 1;
}

TEST(RenderScreenshotWorldEdges, TheCityEdgeTheShoreTheInsideCameraAndAReset) {
    WorldWindow win;
    if (!win.Open(1280, 720, "Nightline world edges test", "world_screenshot_xvfb")) return;
    MenuController* mc = win.mc;
    auto place = [&](Vec3 p, float yaw) {
        TeleportCar(TheManager::carObject, p, Quat::Euler(0, yaw, 0));
        Rigidbody* rb = TheManager::carController->rigid();
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
        win.Frames(3);
        mc->pause->UseTPSCamera();  // the chase camera starts again behind the car
    };
    // Out of the city northwards past its last block, where the road to the airport leaves it.
    place({225, 0.6f, -180}, 0);
    win.Frames(60);
    const Picture edge = ShootWindow(*win.backend, "world_city_edge");
    EXPECT_LT(BlackShare(edge, 0.55, 0.95), 0.2) << "ground below the horizon, not a void";
    // The port's shore: the barrier along the quay and the sea beyond it.
    mc->areas->EnablePort();
    place({1290, 0.6f, -700}, 90);
    win.Frames(60);
    const Picture shore = ShootWindow(*win.backend, "world_shore");
    EXPECT_LT(BlackShare(shore, 0.55, 0.95), 0.3);
    // The inside camera at night on the boulevard: the dashboard and wheel, not a black lower screen.
    mc->areas->DisablePort();
    place({-700, 0.6f, -830.5f}, 90);
    mc->pause->UseInsideCamera();
    Input::SetAxis("Vertical", 1);  // under way, so the needles stand off their stops
    win.Frames(90);
    Input::SetAxis("Vertical", 0);
    const Picture inside = ShootWindow(*win.backend, "world_inside_camera");
    EXPECT_LT(BlackShare(inside, 0.45, 0.95), 0.5) << "the cabin is lit";
    mc->pause->UseTPSCamera();
    // A reset from askew beside the road: on the lane, the chase camera behind the car at once.
    place({-700, 0.6f, -842}, 140);
    Input::SetKey(kResetKey, true);
    win.Frames(1);
    Input::SetKey(kResetKey, false);
    const Picture reset = ShootWindow(*win.backend, "world_reset");
    EXPECT_LT(BlackShare(reset, 0.55, 0.95), 0.3);
    SceneManager::Unload();
}

}  // namespace
}  // namespace nl::test
