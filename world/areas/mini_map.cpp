#include "world/areas/mini_map.h"

#include <string>

#include "engine/component_registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_widgets.h"
#include "hub/the_manager.h"
#include "world/map/world_map.h"
#include "world/world_hub.h"

namespace nl {

void MiniMap::Configure(const ComponentData& d) { d.Read("viewMetres", viewMetres); }

Vec2 MiniMap::MapUv(const Vec3& p) {
    const MapRect b = WorldMap::Get().bounds;
    return {(p.x - b.x0) / (b.x1 - b.x0), (p.z - b.z0) / (b.z1 - b.z0)};
}

namespace {
// Places one marker per starter below holder, at its point of the picture (rect in UI units).
void PlaceStarterMarkers(SceneObject* holder, const Vec2& uvMin, const Vec2& uvMax, Vec2 size) {
    if (!holder || !WorldHub::currentEventParent) return;
    auto& starters = WorldHub::currentEventParent->transform.children();
    int n = 0;
    for (Transform* t : starters) {
        const Vec2 uv = MiniMap::MapUv(t->position());
        const std::string name = "Starter" + std::to_string(n++);
        SceneObject* m = holder->FindChild(name);
        if (!m) {
            m = holder->scene().CreateObject(name, holder);
            auto* s = m->AddComponent<UiSprite>();
            s->size = {9, 9};
            s->color = {0.3f, 0.8f, 1, 1};
        }
        const float u = (uv.x - uvMin.x) / (uvMax.x - uvMin.x), v = (uv.y - uvMin.y) / (uvMax.y - uvMin.y);
        const bool inside = u >= 0 && u <= 1 && v >= 0 && v <= 1;
        m->SetActive(inside);
        m->transform.SetLocalPosition({(u - 0.5f) * size.x, (v - 0.5f) * size.y, 0});
    }
}
}  // namespace

void MiniMap::LateUpdate() {
    if (!TheManager::carObject) return;
    uvCentre = MapUv(TheManager::carObject->transform.position());
    const MapRect b = WorldMap::Get().bounds;
    const float half = viewMetres / (b.x1 - b.x0) / 2;
    const Vec2 lo{uvCentre.x - half, uvCentre.y - half}, hi{uvCentre.x + half, uvCentre.y + half};
    if (SceneObject* view = gameObject->FindChild("MapView"))
        if (auto* tex = view->GetComponent<UiTexture>()) tex->uvMin = lo, tex->uvMax = hi;
    auto* rect = gameObject->GetComponent<UiRect>();
    PlaceStarterMarkers(gameObject->FindChild("Starters"), lo, hi, rect ? rect->size : Vec2{200, 200});
}

void WorldMapPanel::LateUpdate() {
    auto* rect = gameObject->GetComponent<UiRect>();
    const Vec2 size = rect ? rect->size : Vec2{440, 440};
    if (SceneObject* car = gameObject->FindChild("MapCar"); car && TheManager::carObject) {
        const Vec2 uv = MiniMap::MapUv(TheManager::carObject->transform.position());
        car->transform.SetLocalPosition({(uv.x - 0.5f) * size.x, (uv.y - 0.5f) * size.y, 0});
    }
    PlaceStarterMarkers(gameObject->FindChild("Cursors"), {0, 0}, {1, 1}, size);
}

}  // namespace nl
