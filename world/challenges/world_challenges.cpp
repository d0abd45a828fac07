/*
 * Connects the challenges to the free-roam world in both directions. AttachChallenges puts the
 * challenge components on one new object, then fills the host with callbacks through which a
 * challenge acts on the world. It also sets the controller's hooks, through which volumes and
 * stunts reach the runner. After that, Update copies the runner's state back to the controller, so
 * the stunt scorer and the rest of the world need not know the runner. RoadRoute stands apart from
 * this: it is a road search handed to the autopilot as a function.
 */
#include "world/challenges/world_challenges.h"

#include <algorithm>
#include <limits>
#include <queue>

#include "car/car_camera.h"
#include "engine/command_line.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "hub/the_manager.h"
#include "world/challenges/challenge_autopilot.h"
#include "world/challenges/challenge_ghost.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/event_icons.h"
#include "world/challenges/event_properties.h"
#include "world/game_play_manager.h"
#include "world/map/world_map.h"
#include "world/menu_controller.h"
#include "world/hud/driving_hud.h"
#include "world/pause/camera_modes.h"
#include "world/pause/freeze_frame.h"
#include "world/pickups/pickups_and_zones.h"
#include "world/replay/run_replay.h"
#include "world/stunts/stunt_scoring.h"
#include "world/world_hub.h"

namespace nl {

namespace {
// The shortest way along the map's roads from the node nearest to `from` to the node nearest to `to`,
// then to `to` itself.
std::vector<Vec3> RoadRoute(const Vec3& from, const Vec3& to) {
    // A shortest-path search (Dijkstra) with road lengths as costs. A map without nodes gives a
    // route of just the target, so the caller still has a point to drive to.
    const WorldMap& m = WorldMap::Get();
    if (m.nodes.empty()) return {to};
    // Map nodes are flat, so a node's y is compared with the world's z and height plays no part.
    // On a tie the lower index wins.
    auto nearest = [&](const Vec3& p) {
        int best = 0;
        float bestD = std::numeric_limits<float>::max();
        for (int i = 0; i < static_cast<int>(m.nodes.size()); ++i) {
            const float d = (Vec2{m.nodes[i].x - p.x, m.nodes[i].y - p.z}).Length();
            if (d < bestD) bestD = d, best = i;
        }
        return best;
    };
    const int a = nearest(from), b = nearest(to);
    std::vector<float> dist(m.nodes.size(), std::numeric_limits<float>::max());
    std::vector<int> prev(m.nodes.size(), -1);
    using Item = std::pair<float, int>;
    // std::greater turns the queue round so that the smallest distance comes out first.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[a] = 0;
    open.push({0, a});
    while (!open.empty()) {
        auto [d, n] = open.top();
        open.pop();
        // A node that gets a shorter way is pushed again and its old entry stays in the queue. If
        // a node was pushed at 50 and later at 30, the 30 comes out first and the 50 is dropped
        // here.
        if (d > dist[n]) continue;
        // Lengths are never negative, so the distance of a node taken from the queue is final and
        // the search can end.
        if (n == b) break;
        for (int r : m.RoadsAt(n)) {
            // A road names its two ends in either order. Taking the end that is not n lets it be
            // driven both ways.
            const int o = m.roads[r].a == n ? m.roads[r].b : m.roads[r].a;
            const float nd = d + (Vec2{m.nodes[o].x - m.nodes[n].x, m.nodes[o].y - m.nodes[n].y}).Length();
            if (nd < dist[o]) dist[o] = nd, prev[o] = n, open.push({nd, o});
        }
    }
    std::vector<Vec3> path;
    // Walks back from the goal until the start, whose prev is -1. If no road joins the two,
    // prev[b] is still -1 and the path holds only the goal's node.
    for (int n = b; n != -1; n = prev[n]) path.push_back(m.NodePosition(n));
    std::reverse(path.begin(), path.end());
    path.push_back(to);
    // Skip the nodes the car is already past on its way to the next point (a goal on the car's own
    // road has the road's end node as its nearest: driving to it first would turn the car round).
    while (path.size() > 1 && Vec3::Distance(from, path[1]) < Vec3::Distance(path[0], path[1]))
        path.erase(path.begin());
    // The path is never empty here, because the loop above stops at one point. With the car at 0
    // and points at -10 and 50 on a line, the car is 50 from the second point and the first is 60
    // from it, so the first is dropped.
    return path;
}
}  // namespace

// The callbacks capture mc by reference, so the controller must outlive the component made here.
// Its stunts must exist before the call, because a hook is set on them below; the cameras,
// pickups, HUD and freeze frame are reached only when a callback runs.
WorldChallenges* AttachChallenges(MenuController& mc) {
    Scene& s = mc.scene();
    SceneObject* o = s.CreateObject("Challenges");
    auto* wc = o->AddComponent<WorldChallenges>();
    wc->mc = &mc;
    // The host is a member of the component, and the runner, the replay and the autopilot all get
    // its address. It must therefore stay where it is while they are in use.
    SceneChallengeHost& h = wc->host;
    h.events = WorldHub::currentEventParent;
    h.hud = ChallengeHud::Spawn();
    h.showCashPickups = [&mc](bool on) {
        if (mc.gpm && mc.gpm->cashParent) mc.gpm->cashParent->SetActive(on);
    };
    h.showDetailAreas = [&mc](bool on) {
        if (mc.gpm) mc.gpm->SetActiveAllDetailAreas(on);
    };
    h.showTraffic = [&mc](bool on) { mc.SetTrafficShown(on); };
    h.finishedScore = [&mc] { mc.stunts->FinishedScore(); };
    h.exitNoGravityZone = [&mc] { mc.pickups->ExitNoGravityZone(); };
    h.chaseCamera = [&mc] { mc.cameras->UseTPSCamera(); };
    h.cinematicCamera = [&mc] { mc.cameras->UseCinematicCamera(); };
    h.resetCarInputs = [&mc] { mc.hud->ResetCarInputs(); };
    // Free roam keeps the wallet on screen; the challenge screens take it for their own time only.
    h.freeRoamHud = [&mc] {
        mc.widgets.SetShown("topBarParent", true);
        mc.hud->UpdateTopBar();
    };
    // The stake dialog's blurred still (size 3); the kinds' start and the cancel bring the world back.
    h.freezeFrame = [&mc](bool on) { on ? mc.freezeFrame->Start(3) : mc.freezeFrame->DisableBlur(); };
    h.worldHas = [&mc](const std::string& w) { return mc.widgets.Find(w) != nullptr; };
    h.worldShown = [&mc](const std::string& w, bool on) { mc.widgets.SetShown(w, on); };
    h.worldFadeIn = [&mc](const std::string& w) { mc.widgets.FadeIn(w); };
    h.worldText = [&mc](const std::string& w, const std::string& t) { mc.widgets.SetText(w, t); };
    h.worldShowText = [&mc](const std::string& w, const std::string& id, const TextValues& v) {
        mc.widgets.ShowText(w, id, v);
    };
    h.worldTextColor = [&mc](const std::string& w, const Color& c) { mc.widgets.SetTextColor(w, c); };
    h.worldEnabled = [&mc](const std::string& w, bool on) { mc.widgets.SetEnabled(w, on); };
    h.worldValue = [&mc](const std::string& w, float v) { mc.widgets.SetValue(w, v); };

    ChallengeRunner* r = wc->runner = o->AddComponent<ChallengeRunner>();
    r->host = &h;
    r->RegisterOperations(mc);
    // The car's dispatcher leaves the volume it entered in triggerObject.
    auto recordOf = [&mc]() -> EventProperties* {
        // A volume can be destroyed after the car entered it, so the pointer is checked at each
        // use. The result is null too when the volume carries no event record.
        SceneObject* v = mc.triggerObject;
        return v && !v->destroyed() ? v->GetComponent<EventProperties>() : nullptr;
    };
    mc.onEventTrigger = [r, &mc, recordOf] {
        // The record is stored on the controller before the runner hears of it, and it is stored
        // even when null, which clears the previous event.
        mc.eventProperties = recordOf();
        r->ActivateEventTriggerParent(mc.eventProperties);
    };
    mc.onEventTriggerCancel = [r] { r->CancelEventTrigger(); };
    mc.onEventInfo = [r](SceneObject* info) { r->EventInfo(info); };
    mc.onEventInfoLeft = [r](SceneObject* info) { r->EventInfoLeft(info); };
    mc.onSpeedCamera = [r, &mc, recordOf] {
        EventProperties* e = recordOf();
        if (!e) return;
        auto* keeper = e->gameObject->GetComponent<SpeedCameraKeeper>();
        auto* icon = e->gameObject->GetComponentInChildren<EventIconRotator>();
        // Without a keeper the required speed is 0. The speed, rotation and reward are set on the
        // controller before the runner is called.
        mc.requiredSpeed = keeper ? keeper->requiredSpeed : 0;
        mc.speedCameraRot = icon ? icon->transform->rotation() : e->transform->rotation();
        mc.currentReward = e->cashReward;
        r->SpeedCamera(e, mc.requiredSpeed, mc.speedCameraRot);
    };
    mc.onCheckpoint = [r] { r->MoveCheckpointCollider(); };
    // The sign chooses the direction and the size is the amount: 3 shows 3 points going up, -2
    // shows 2 going down, and 0 counts as up.
    mc.onStreetShowPoints = [r](int p) { p >= 0 ? r->StreetShowPointUp(p) : r->StreetShowPointDown(-p); };
    mc.stunts->onDriftBanked = [r](float points) { r->AddDriftPoints(points); };

    wc->ghost = o->AddComponent<ChallengeGhost>();
    wc->ghost->runner = r;
    RunReplay* replay = wc->replay = o->AddComponent<RunReplay>();
    replay->runner = r;
    replay->world = &h;
    replay->RegisterOperations(mc);
    // Set only now because the callback holds the replay's pointer, which does not exist earlier.
    h.carPlaced = [replay](const Vec3& p, const Quat& q) { replay->CarPlaced(p, q); };
    if (TheManager::carCamera) EventIconRotator::ct = &TheManager::carCamera->gameObject->transform;
    // The autopilot copies the runner pointer, so it can be enabled only after the runner has been
    // set.
    if (CommandLine::Has("autopilot")) wc->EnableAutopilot();
    return wc;
}

ChallengeAutopilot* WorldChallenges::EnableAutopilot() {
    // A second call returns the same autopilot, so the option and a later request cannot add two.
    if (autopilot) return autopilot;
    autopilot = gameObject->AddComponent<ChallengeAutopilot>();
    autopilot->runner = runner;
    autopilot->host = &host;
    autopilot->route = RoadRoute;
    return autopilot;
}

void WorldChallenges::OnDestroy() {
    // The camera the icons turned to goes with the scene.
    EventIconRotator::ct = nullptr;
}

// LateUpdate calls this as well, so changes the runner makes between the two passes still reach
// the controller in the same frame. The copying goes one way: a value written to these controller
// fields elsewhere is overwritten here.
void WorldChallenges::Update() {
    host.hud.RefreshTexts();
    if (!mc || !runner) return;
    mc->driftEventMode = runner->driftEventMode;
    mc->wrongWay = runner->wrongWay;
    mc->activateWrongWay = runner->activateWrongWay;
    mc->eventMenu = runner->eventMenu;
    mc->stunts->driftMultiplier = runner->driftMultiplier;
    // A request that is handed over once: the controller's flag is raised and the runner's
    // cleared, so the next pass does not raise it again. Nothing here lowers the controller's
    // flag.
    if (runner->resetingCar) mc->resetingCar = true, runner->resetingCar = false;
}

}  // namespace nl
