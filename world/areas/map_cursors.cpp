/*
 * Keeps one icon per challenge starter on a map and answers clicks on it. Place runs over the
 * starters' records, spawns the cursors they lack, moves them and destroys those without a record.
 * The cursor pointer is stored in the record, one for each kind of map, so each kind needs a
 * single holder. Spread must come after Place, which writes the true positions again on each call.
 * On the world map Spawn also leaves the record and name in a CursorProperties, from which the
 * button fills the shared panel.
 */
#include "world/areas/map_cursors.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "car/car_records.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/tween/tween_components.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_widgets.h"
#include "world/areas/mini_map.h"
#include "world/challenges/event_properties.h"
#include "world/hud/world_widgets.h"
#include "world/world_hub.h"

namespace nl {

namespace map_cursors {

// A kind missing from the table keeps its raw eventType as the title. "TimeTrial" with eventNo "0"
// gives "TIME TRIAL 1".
std::string NameFor(const EventProperties& e) {
    static const std::pair<const char*, const char*> titles[] = {
        {"TimeTrial", "TIME TRIAL"}, {"Parkour", "PARKOUR"},          {"StreetShow", "SMASH-X"},
        {"DriftExtreme", "DRIFT-X"}, {"SpeedCamera", "SPEED CAMERA"}};
    std::string title = e.eventType;
    for (auto& [kind, t] : titles)
        if (e.eventType == kind) title = t;
    int n = 0;
    try {
        // stoi throws when the text doesn't start with a number or the number is too large; the
        // name then carries eventNo as written, not counted from 1.
        n = std::stoi(e.eventNo) + 1;
    } catch (...) {
        return title + " " + e.eventNo;
    }
    return title + " " + std::to_string(n);
}

}  // namespace map_cursors

void ChallengeMapInfoButton::Awake() {
    if (auto* b = gameObject->GetComponent<UiButton>()) b->onClick.push_back([this] { OnClick(); });
}

void ChallengeMapInfoButton::OnClick() {
    SceneObject* cursor = gameObject->parent();
    // Spawn puts the CursorProperties on the cursor itself, while this button is its child, hence
    // the look at the parent.
    if (!cp && cursor) cp = cursor->GetComponent<CursorProperties>();
    SceneObject* panel = WorldHub::mapChallengeInfoParent;
    if (!cp || !cp->eventProperties || !cursor || !panel || panel->destroyed()) return;
    // A local position is copied as it is, so the panel lands on the cursor only if both parents
    // share origin and scale.
    panel->transform.SetLocalPosition(cursor->transform.localPosition());
    panel->SetActive(true);
    if (panel->transform.childCount() > 0) {
        SceneObject* pop = panel->transform.GetChild(0)->gameObject;
        // Starts the pop at a tenth of its size. Growing back is left to the TweenScale, as
        // nothing here restores the scale.
        pop->transform.SetLocalScale(Vec3::One() * 0.1f);
        if (auto* t = pop->GetComponent<TweenAlpha>()) t->Replay();
        if (auto* t = pop->GetComponent<TweenScale>()) t->Replay();
    }
    if (UiLabel* l = WorldHub::mapChallengeBetLabel) l->text = FormatN0(cp->eventProperties->winCash);
    if (UiLabel* l = WorldHub::mapChallengeNameLabel) l->text = cp->cursorEventName;
}

namespace map_cursors {

namespace {
SceneObject* Spawn(SceneObject* holder, EventProperties& e, bool forMap) {
    // The kind's own icon comes first, then the default one, then a bare object, so the record
    // gets a cursor in any case.
    const Template* t = Resources::TryLoad("Freeroam/MapCursors/" + e.eventType);
    if (!t) t = Resources::TryLoad("Freeroam/MapCursors/Default");
    SceneObject* c = t ? Resources::Instantiate(*t, holder, &holder->scene()) : holder->scene().CreateObject("", holder);
    const std::string id = e.eventType + e.eventNo;
    c->name = (forMap ? "MapCursor_" : "MiniMapCursor_") + id;
    if (forMap) {
        auto* cp = c->AddComponent<CursorProperties>();
        // A plain pointer to the record, which must stay alive as long as the cursor can be
        // clicked. The name below is fixed at this moment and doesn't follow later changes of the
        // record.
        cp->eventProperties = &e;
        cp->cursorEventName = NameFor(e);
        // Its button child, named after the challenge so a script can click one cursor.
        if (SceneObject* b = c->FindChild("InfoButton")) b->name = "MapInfo_" + id;
    } else if (SceneObject* b = c->FindChild("InfoButton")) {
        holder->scene().Destroy(b);  // the minimap only shows where they are
    }
    return c;
}
}  // namespace

void Place(SceneObject* holder, bool forMap, const Vec2& uvMin, const Vec2& uvMax, Vec2 size) {
    if (!holder) return;
    // Any child of holder that isn't in this set at the end is destroyed, so holder must contain
    // nothing but these cursors. Without a live currentEventParent the set stays empty and all of
    // them go.
    std::unordered_set<SceneObject*> kept;
    if (SceneObject* starters = WorldHub::currentEventParent; starters && !starters->destroyed())
        for (EventProperties* e : starters->GetComponentsInChildren<EventProperties>(true)) {
            if (e->gameObject->destroyed()) continue;
            // A reference into the record, so the cursor spawned below is remembered there and
            // found again on the next call.
            SceneObject*& slot = forMap ? e->cursorForMap : e->cursorForMiniMap;
            if (!slot) slot = Spawn(holder, *e, forMap);
            kept.insert(slot);
            const Vec2 uv = MiniMap::MapUv(e->StarterRoot()->transform.position());
            // Rescales the map picture point to the window, which must not be empty. With a window
            // of 0.4 to 0.6 and a size of 200, uv.x 0.45 gives u 0.25 and a local x of -50.
            const float u = (uv.x - uvMin.x) / (uvMax.x - uvMin.x), v = (uv.y - uvMin.y) / (uvMax.y - uvMin.y);
            const bool inside = u >= 0 && u <= 1 && v >= 0 && v <= 1;
            // A hidden starter or one outside the window keeps its cursor, only inactive, so it
            // returns without a new spawn.
            slot->SetActive(inside && e->gameObject->activeInHierarchy());
            slot->transform.SetLocalPosition({(u - 0.5f) * size.x, (v - 0.5f) * size.y, 0});
        }
    // Cursors whose challenge went (a won starter replaced by its next level) go with it.
    for (Transform* t : holder->transform.children())
        if (!kept.count(t->gameObject) && !t->gameObject->destroyed()) holder->scene().Destroy(t->gameObject);
}

namespace {
// Half the extent of the cursor's largest rect (its button is larger than its icon).
Vec2 HalfExtent(SceneObject& cursor) {
    Vec2 half;
    for (auto* r : cursor.GetComponentsInChildren<UiRect>()) {
        half.x = std::max(half.x, r->size.x / 2);
        half.y = std::max(half.y, r->size.y / 2);
    }
    return half;
}
}  // namespace

void Spread(const std::vector<SceneObject*>& holders, Vec2 size) {
    struct Shown {
        SceneObject* obj;
        Vec2 at, half;
    };
    std::vector<Shown> shown;
    for (SceneObject* h : holders)
        if (h && !h->destroyed())
            for (Transform* t : h->transform.children()) {
                SceneObject* c = t->gameObject;
                // Hidden cursors neither push others nor get moved.
                if (!c->activeSelf() || c->destroyed()) continue;
                const Vec3 p = c->transform.localPosition();
                shown.push_back({c, {p.x, p.y}, HalfExtent(*c)});
            }
    // A lone cursor returns here and so isn't pulled inside the map's edge either.
    if (shown.size() < 2) return;
    // Each covering pair moves apart along the axis that needs the smaller move, half each; a few rounds
    // settle a cluster, as a move may push into a third. Same input, same layout, every frame.
    constexpr float kClear = 0.5f;  // units past touching, so a settled pair is not moved again
    // The cap matters because the clamp below can press a pair together again at the edge, and
    // such a crowd might never settle.
    for (int round = 0; round < 32; ++round) {
        bool moved = false;
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                Shown &a = shown[i], &b = shown[j];
                const Vec2 d = b.at - a.at;
                // The overlap on each axis; the two cover each other only if both are positive.
                // Half widths of 20 with centres 30 apart give ox 10, so each moves 5.5 and they
                // end 41 apart, one unit clear.
                const float ox = a.half.x + b.half.x - std::fabs(d.x),
                            oy = a.half.y + b.half.y - std::fabs(d.y);
                if (ox <= 0 || oy <= 0) continue;
                if (ox <= oy) {
                    // A distance of zero counts as positive, so two cursors on the same point
                    // still part, the earlier one to the left.
                    const float push = (d.x < 0 ? -1.0f : 1.0f) * (ox / 2 + kClear);
                    a.at.x -= push;
                    b.at.x += push;
                } else {
                    const float push = (d.y < 0 ? -1.0f : 1.0f) * (oy / 2 + kClear);
                    a.at.y -= push;
                    b.at.y += push;
                }
                moved = true;
            }
        for (Shown& s : shown) {
            // Clamped inside the round so that the next one sees the overlaps this causes.
            // std::clamp needs low <= high, so a cursor must not be larger than the map.
            s.at.x = std::clamp(s.at.x, -size.x / 2 + s.half.x, size.x / 2 - s.half.x);
            s.at.y = std::clamp(s.at.y, -size.y / 2 + s.half.y, size.y / 2 - s.half.y);
        }
        if (!moved) break;
    }
    for (Shown& s : shown) s.obj->transform.SetLocalPosition({s.at.x, s.at.y, 0});
}

}  // namespace map_cursors
}  // namespace nl
