/*
 * Lets the player slide through the maps, buy a locked one and drive an unlocked one. Build makes
 * the fixed widgets, while the entries are made once, at the first Open. From then on
 * currentMapArrayNo decides which entry is centred, which arrows work and whether driving or
 * unlocking is offered. The unlock state belongs to the prefs; each entry keeps a copy that
 * FillEntry refreshes when the entry is made and after a purchase. Open hides the showroom and
 * switches its camera off, so Close has to undo both.
 */
#include "garage/menus/maps_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/render/render_components.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/tween/tweening.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_context.h"
#include "garage/garage_ui.h"
#include "garage/menus/cars_menu.h"
#include "garage/menus/purchase_flow.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "shell/number_text.h"

namespace nl {

using namespace garage_ui;

// Half an entry away, 1.5 / 1.25 gives 1.2 and so a scale of 0.83. From a distance of 1.25 on, the
// upper clamp holds the divisor at 1.8, and the scale stays at about 0.56.
float MapsMenu::EntryScale(float d) {
    const float b = std::clamp((std::fabs(d) + 1.0f) / 1.25f, 1.0f, 1.8f);
    return 1.0f / b;
}

void MapsMenu::Build(Scene& s, SceneObject* parent) {
    scene_ = &s;
    root = Panel(s, "MapsMenuParent", parent);
    Box(s, "Backdrop", root, {{0.5f, 0.5f}, {}, {4000, 4000}}, {0.02f, 0.025f, 0.05f, 1}, -5);
    mapScroll = s.CreateObject("MapScroll", root);
    leftMapArrow = Button(
        s, "LeftMapArrow", root, "<", {{0, 0.5f}, {70, 20}, {90, 130}}, [this] { ClickedMapArrowLeft(); },
        kButton, 56, 5);
    rightMapArrow = Button(
        s, "RightMapArrow", root, ">", {{1, 0.5f}, {-70, 20}, {90, 130}}, [this] { ClickedMapArrowRight(); },
        kButton, 56, 5);
    nextMapButton = Button(
        s, "NextMapButton", root, TextOf{"garage.maps.drive"}, {{0.5f, 0}, {150, 60}, {260, 76}},
        [this] { SelectMap(); }, kAccent, 30, 5);
    unlockMapButton = Button(
        s, "UnlockMapButton", root, TextOf{"garage.maps.unlock"}, {{0.5f, 0}, {-150, 60}, {260, 76}},
        [this] { UnlockMap(); }, kButton, 30, 5);
    // Hangs under parent and not under root, so switching root off does not hide it; CloseUnlocked
    // does.
    mapUnlockedParent = Panel(s, "MapUnlockedParent", parent);
    Box(s, "MapUnlockedBackground", mapUnlockedParent, {{0.5f, 0.5f}, {}, {4000, 4000}},
        {0.02f, 0.02f, 0.05f, 0.6f}, 30);
    Text(s, "MapUnlockedTitle", mapUnlockedParent, TextOf{"garage.maps.unlocked"}, 56,
         {{0.5f, 0.5f}, {0, 60}, {900, 80}}, kAccent, 0, 32);
    Button(
        s, "CloseMapUnlocked", mapUnlockedParent, TextOf{"garage.ok"}, {{0.5f, 0.5f}, {0, -60}, {220, 68}},
        [this] { CloseUnlocked(); }, kAccent, 30, 32);
    mapUnlockedParent->SetActive(false);
    root->SetActive(false);
}

void MapsMenu::BuildCarousel() {
    Scene& s = *scene_;
    int index = 0;
    const std::string last = Prefs::GetString("LastMap");
    bool centred = false;
    for (MapRecord& r : LoadMapRecords()) {
        Entry e;
        // The record is moved out of r, so everything below has to read e.map.
        e.map = std::move(r);
        e.parent = s.CreateObject("Map" + e.map.mapID, mapScroll);
        // Entries lie at 0, 470, 940 and so on along the row; UiCenterMap shifts the whole row by
        // the opposite amount to centre one.
        e.parent->transform.SetLocalPosition({index * kSpacing, 30, 0});
        Box(s, "Frame", e.parent, {{0.5f, 0.5f}, {0, 10}, {430, 430}}, {0.08f, 0.1f, 0.16f, 0.96f}, 1);
        e.mapTexture = Box(s, "MapTexture", e.parent, {{0.5f, 0.5f}, {0, 40}, {400, 225}}, Color::White(), 2);
        if (auto tex = Texture::TryLoad("MapTextures/" + e.map.mapID))
            e.mapTexture->texture = tex;
        else {
            LogError("content/MapTextures/" + e.map.mapID + ".png: missing; the map shows a plain picture");
            e.mapTexture->color = {0.2f, 0.24f, 0.32f, 1};
        }
        UiLabel* title = Text(s, "TitleLabel", e.parent, e.map.mapTitle, 30,
                              {{0.5f, 0.5f}, {0, 190}, {420, 40}}, kText, 0, 3);
        // A map with a text id gets its title through the string table, replacing the plain
        // mapTitle set just above.
        if (!e.map.titleTextId.empty()) ShowTextOf(title, e.map.titleTextId);
        e.lockedParent = Panel(s, "LockedParent", e.parent);
        Box(s, "LockShade", e.lockedParent, {{0.5f, 0.5f}, {0, 40}, {400, 225}}, {0, 0, 0, 0.55f}, 3);
        Text(s, "LockedText", e.lockedParent, TextOf{"garage.maps.locked"}, 30,
             {{0.5f, 0.5f}, {0, 60}, {400, 40}}, kDim, 0, 4);
        e.costLabel = Text(s, "CostLabel", e.lockedParent, "$ " + WholeNumberText(e.map.mapPrice), 34,
                           {{0.5f, 0.5f}, {0, 15}, {400, 44}}, kAccent, 0, 4);
        e.unlockedParent = Panel(s, "UnlockedParent", e.parent);
        e.bestScoreLabel = Text(s, "BestScoreLabel", e.unlockedParent, "", 22,
                                {{0.5f, 0.5f}, {0, -115}, {420, 30}}, kText, 0, 3);
        e.totalDriftLabel = Text(s, "TotalDriftLabel", e.unlockedParent, "", 22,
                                 {{0.5f, 0.5f}, {-20, -148}, {300, 30}}, kText, 1, 3);
        e.totalDriftKMLabel = Text(s, "TotalDriftKMLabel", e.unlockedParent, TheManager::currentDistanceUnit,
                                   20, {{0.5f, 0.5f}, {170, -148}, {80, 30}}, kAccent, -1, 3);
        // The shared list takes the label's own pointer, not the address of the entry, so moving e
        // into entries below leaves it valid.
        ctx.state.KMLabels.push_back(e.totalDriftKMLabel);
        FillEntry(e);
        if (e.map.mapID == last) {
            currentMapArrayNo = index;
            centred = true;
        }
        entries.push_back(std::move(e));
        ++index;
    }
    // Reached with centred false when LastMap names none of the loaded maps, for instance before
    // the first drive; the carousel then starts at the first map.
    if (!centred) currentMapArrayNo = 0;
    built = true;
}

void MapsMenu::FillEntry(Entry& e) {
    // Asks again instead of trusting the copy, which is what turns an entry from locked to
    // unlocked after a purchase. Score and distance are filled in for an unlocked map only, as
    // their parent is hidden otherwise.
    e.map.unlocked = IsMapUnlocked(e.map.mapID);
    e.lockedParent->SetActive(!e.map.unlocked);
    e.unlockedParent->SetActive(e.map.unlocked);
    if (e.map.unlocked) {
        const std::string key = "Map" + e.map.mapID;
        ShowTextOf(e.bestScoreLabel, TextId("garage.maps.bestScore"),
                   {{"score", WholeNumberText(Prefs::GetInt(key + "BestScore"))}});
        ShowTextOf(
            e.totalDriftLabel, TextId("garage.maps.drift"),
            {{"distance", WholeNumberText(Prefs::GetFloat(key + "TotalDrift") * ctx.state.mileMultiplier)}});
    }
}

void MapsMenu::Open() {
    // Read before Menu::Open and only while closed: taken with the carousel already up, the state
    // could name the carousel itself, and Back would lose the menu to return to.
    if (!isOpen()) openedFrom = ctx.state.currentMenu;
    Menu::Open();
    if (!built) BuildCarousel();
    // Placed without a slide, so the right map is centred from the start; this also sets the
    // arrows and sizes for entries that were just built.
    UiCenterMap(false);
    // The carousel covers the view: the showroom is neither shown nor drawn meanwhile.
    if (ctx.state.carPosition) ctx.state.carPosition->SetActive(false);
    if (ctx.state.mainCamera) ctx.state.mainCamera->SetEnabled(false);
}

void MapsMenu::Close() {
    Menu::Close();
    if (ctx.state.carPosition) ctx.state.carPosition->SetActive(true);
    if (ctx.state.mainCamera) ctx.state.mainCamera->SetEnabled(true);
}

void MapsMenu::Back() {
    StepUpTo(openedFrom);
}

void MapsMenu::UpdateSizes() {
    if (!mapScroll) return;
    const float x = mapScroll->transform.localPosition().x;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Distance from the centre, counted in entries. With the row at -470, the entry at 940
        // gives (940 - 470) / 470 = 1; times 1.35 that passes the upper clamp, so a direct
        // neighbour already has the smallest size, while the centred entry gives 0 and full size.
        const float d = (entries[i].parent->transform.localPosition().x + x) / kSpacing;
        const float k = EntryScale(d * 1.35f);
        entries[i].parent->transform.SetLocalScale({k, k, k});
    }
}

void MapsMenu::UiCenterMap(bool animate) {
    if (!mapScroll) return;
    const Vec3 target{-currentMapArrayNo * kSpacing, 0, 0};
    if (animate) {
        TweenOptions o;
        // The slide runs on unscaled time, so it also moves while the game's time is slowed or
        // stopped.
        o.ignoreTimeScale = true;
        Tweening::MoveTo(mapScroll, target, 0.35f, o);
    } else {
        mapScroll->transform.SetLocalPosition(target);
    }
    // The buttons follow the new index at once, without waiting for the slide to end.
    SetActiveMapArrows();
    UpdateSizes();
}

void MapsMenu::SetActiveMapArrows() {
    // The size is cast before the subtraction, so an empty list gives -1 and not a huge unsigned
    // number. Then has is false, both arrows and the drive button are disabled and the unlock
    // button is hidden.
    const int last = static_cast<int>(entries.size()) - 1;
    leftMapArrow->SetIsEnabled(currentMapArrayNo > 0);
    rightMapArrow->SetIsEnabled(currentMapArrayNo < last);
    const bool has = currentMapArrayNo >= 0 && currentMapArrayNo <= last;
    const bool unlocked = has && entries[currentMapArrayNo].map.unlocked;
    nextMapButton->SetIsEnabled(unlocked);
    unlockMapButton->gameObject->SetActive(has && !unlocked);
}

void MapsMenu::ClickedMapArrowRight() {
    if (!isOpen() || currentMapArrayNo + 1 >= static_cast<int>(entries.size())) return;
    ++currentMapArrayNo;
    UiCenterMap(true);
}

void MapsMenu::ClickedMapArrowLeft() {
    if (!isOpen() || currentMapArrayNo <= 0) return;
    --currentMapArrayNo;
    UiCenterMap(true);
}

void MapsMenu::UnlockMap() {
    if (!isOpen() || currentMapArrayNo < 0 || currentMapArrayNo >= static_cast<int>(entries.size())) return;
    const int index = currentMapArrayNo;
    Entry& e = entries[index];
    // The first map is never for sale, nor is one already unlocked.
    if (index == 0 || e.map.unlocked) return;
    const std::string id = e.map.mapID;
    ctx.state.currentPrice = e.map.mapPrice;
    Purchase p;
    p.what = "map \"" + id + "\"";
    p.currency = "Cash";
    p.price = e.map.mapPrice;
    // Writing 1 under "Map" plus the ID is the whole purchase; the ID is copied so that the
    // callback does not depend on the entry.
    p.store = [id] { Prefs::SetInt("Map" + id, 1); };
    // Works by index, because the player may have moved to another map by then. It relies on store
    // having run first, since FillEntry reads the unlock state anew.
    p.done = [this, index] {
        FillEntry(entries[index]);
        SetActiveMapArrows();
        mapUnlockedParent->SetActive(true);
        FadeIn(mapUnlockedParent, 0.4f);
    };
    ctx.purchase.Offer(std::move(p));
}

void MapsMenu::CloseUnlocked() { mapUnlockedParent->SetActive(false); }

void MapsMenu::SelectMap() {
    if (!isOpen() || currentMapArrayNo < 0 || currentMapArrayNo >= static_cast<int>(entries.size())) return;
    const MapRecord& m = entries[currentMapArrayNo].map;
    // Checks the stored state, not the entry's copy, and guards calls that do not come through the
    // drive button, which is disabled for a locked map.
    if (!IsMapUnlocked(m.mapID)) {
        LogError("garage: map \"" + m.mapID + "\" is locked; unlock it first");
        return;
    }
    // Stored before leaving, so that the next carousel to be built starts centred on this map.
    Prefs::SetString("LastMap", m.mapID);
    TheManager::currentMapID = m.mapID;
    ctx.routes.ShowTitle(TextId("garage.title.mainScreen"));
    ctx.routes.LeaveFor(m.mapSceneName);
}

}  // namespace nl
