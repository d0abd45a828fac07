/*
 * Gives every ShopIconSpawner a sign as a child of its shop when it wakes, and its map badges
 * later, on demand. Place walks the spawners in the holder's scene, creates a missing badge
 * through Spawn, then moves it and shows or hides it on each call. The badge pointers are kept on
 * the spawner, one per map, so later calls reuse them and OnDestroy can remove them.
 * ShopMapInfoButton works apart from this, toggling its panel from its button's click.
 */
#include "world/areas/shop_icons.h"

#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/tween/tween_components.h"
#include "engine/ui/ui_button.h"
#include "world/areas/mini_map.h"

namespace nl {

void ShopIconSpawner::Configure(const ComponentData& d) { d.Require("iconNameToSpawn", iconNameToSpawn); }

void ShopIconSpawner::Awake() {
    if (iconNameToSpawn.empty()) return;
    const Template* tpl = Resources::TryLoad("Misc/" + iconNameToSpawn);
    if (!tpl) {
        LogError(gameObject->name + ": no sign \"Misc/" + iconNameToSpawn +
                 "\"; the shop stands without one");
        return;
    }
    Resources::Instantiate(*tpl, transform->position(), Quat::Identity(), gameObject);
}

void ShopIconSpawner::OnDestroy() {
    // Its badges live on the maps, not under the shop: they go with it.
    for (SceneObject* c : {cursorForMap, cursorForMiniMap})
        if (c && !c->destroyed()) c->scene().Destroy(c);
    cursorForMap = cursorForMiniMap = nullptr;
}

void ShopMapInfoButton::Configure(const ComponentData& d) { infoParent = d.Object("infoParent"); }

void ShopMapInfoButton::Awake() {
    if (auto* b = gameObject->GetComponent<UiButton>()) b->onClick.push_back([this] { OnClick(); });
}

void ShopMapInfoButton::OnClick() {
    if (!infoParent || infoParent->destroyed()) return;
    if (infoParent->activeSelf()) {
        infoParent->SetActive(false);
        return;
    }
    infoParent->SetActive(true);
    // The panel stays shown without a pop-in when it has no child to animate.
    if (infoParent->transform.childCount() == 0) return;
    SceneObject* pop = infoParent->transform.GetChild(0)->gameObject;
    pop->transform.SetLocalScale(Vec3::One() * 0.1f);
    if (auto* t = pop->GetComponent<TweenAlpha>()) t->Replay();
    if (auto* t = pop->GetComponent<TweenScale>()) t->Replay();
}

namespace shop_cursors {

namespace {
SceneObject* Spawn(SceneObject* holder, ShopIconSpawner& shop, bool forMap) {
    const Template* t = Resources::TryLoad("Freeroam/MapCursors/" + shop.iconNameToSpawn);
    if (!t) return nullptr;
    SceneObject* c = Resources::Instantiate(*t, holder, &holder->scene());
    // The shop's own name goes into the badge's name, so badges of differently named shops can be
    // told apart.
    c->name = (forMap ? "MapShop_" : "MiniMapShop_") + shop.gameObject->name;
    if (forMap) {
        if (SceneObject* b = c->FindChild("InfoButton")) b->name = "MapShopInfo_" + shop.gameObject->name;
    } else {
        // The minimap only shows where it is.
        for (const char* part : {"InfoButton", "ShopInfo"})
            if (SceneObject* o = c->FindChild(part)) holder->scene().Destroy(o);
    }
    return c;
}
}  // namespace

void Place(SceneObject* holder, bool forMap, const Vec2& uvMin, const Vec2& uvMax, Vec2 size) {
    if (!holder) return;
    for (ShopIconSpawner* shop : holder->scene().FindComponents<ShopIconSpawner>(true)) {
        if (shop->gameObject->destroyed()) continue;
        // A reference to the shop's own pointer, so the new badge is remembered there. When the
        // template is missing it stays null and the next call tries again.
        SceneObject*& slot = forMap ? shop->cursorForMap : shop->cursorForMiniMap;
        if (!slot) slot = Spawn(holder, *shop, forMap);
        if (!slot) continue;
        const Vec2 uv = MiniMap::MapUv(shop->transform->position());
        // Window edges map to 0 and 1, so the window needs a non-zero width and height. With
        // uvMin.x 0.4, uvMax.x 0.6 and uv.x 0.45, u is 0.25; at size.x 200 the badge sits at x
        // -50.
        const float u = (uv.x - uvMin.x) / (uvMax.x - uvMin.x), v = (uv.y - uvMin.y) / (uvMax.y - uvMin.y);
        slot->SetActive(u >= 0 && u <= 1 && v >= 0 && v <= 1 && shop->gameObject->activeInHierarchy());
        slot->transform.SetLocalPosition({(u - 0.5f) * size.x, (v - 0.5f) * size.y, 0});
    }
}

}  // namespace shop_cursors
}  // namespace nl
