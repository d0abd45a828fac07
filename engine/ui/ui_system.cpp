/*
 * Routes each frame's input to the scene's widgets. BeginFrame gives key presses to the top dialog
 * before components update; EndFrame turns touches into press, drag, release and click calls. Each
 * finger keeps a Press from its first frame to its last, so events stay with the object it began
 * on. Drawing and hit testing share one sorted widget list, read in opposite directions.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/ui/ui_modal.h"
#include "engine/ui/ui_pointer.h"
#include "engine/ui/ui_rect.h"

namespace nl {

float UiSystem::clickDragThreshold = 10;

namespace {

// An inactive object hides everything below it, while a disabled widget drops out alone: its
// children are still placed by its frame.
void Collect(SceneObject& obj, const UiFrame& parent, std::vector<UiDrawItem>& out) {
    if (!obj.activeSelf()) return;
    UiFrame f = ChildFrame(parent, obj);
    for (auto* r : obj.GetComponents<UiRect>())
        if (r->enabled()) out.push_back({r, f});
    for (auto* child : obj.transform.children()) Collect(*child->gameObject, f, out);
}

std::vector<UiPointerHandler*> HandlersOn(const SceneObject& obj) {
    std::vector<UiPointerHandler*> out;
    for (auto& c : obj.components())
        if (auto* h = dynamic_cast<UiPointerHandler*>(c.get()); h && c->isActiveAndEnabled())
            out.push_back(h);
    return out;
}

// Scroll views above obj that take the drags of its touches.
std::vector<UiPointerHandler*> DragContainersAbove(const SceneObject& obj) {
    std::vector<UiPointerHandler*> out;
    // Nearest container first; with nested scroll views each one gets the drag.
    for (SceneObject* p = obj.parent(); p; p = p->parent())
        for (auto* h : HandlersOn(*p))
            if (h->TakesDragsFromChildren()) out.push_back(h);
    return out;
}

}  // namespace

std::vector<UiDrawItem> CollectUiWidgets(Scene& scene) {
    std::vector<UiDrawItem> out;
    UiFrame screen = ScreenFrame();
    for (auto* root : scene.RootObjects()) Collect(*root, screen, out);
    // The sort must be stable to keep hierarchy order within a depth: A, B, C with depths 0, 1, 0
    // become A, C, B, and B is hit first.
    std::stable_sort(out.begin(), out.end(), [](const UiDrawItem& a, const UiDrawItem& b) {
        return a.widget->depth < b.widget->depth;
    });
    return out;
}

UiModal* UiSystem::TopModal() const {
    const std::vector<UiModal*> open = scene_.FindComponents<UiModal>();
    // Closed dialogs leave before new ones are appended, so one found closed here goes on top when
    // it reopens.
    std::erase_if(modals_, [&](UiModal* m) { return std::find(open.begin(), open.end(), m) == open.end(); });
    for (UiModal* m : open)
        if (std::find(modals_.begin(), modals_.end(), m) == modals_.end()) modals_.push_back(m);
    // Every entry is one of the scene's open dialogs now.
    return modals_.empty() ? nullptr : modals_.back();
}

bool UiSystem::Reachable(const SceneObject& obj) const {
    const UiModal* top = TopModal();
    return !top || top->Holds(obj);
}

bool UiSystem::Reachable(const Component& c) {
    const UiSystem* ui = c.gameObject ? c.scene().FindSystem<UiSystem>() : nullptr;
    return !ui || ui->Reachable(*c.gameObject);
}

void UiSystem::BeginFrame() {
    UiModal* top = TopModal();
    if (!top) return;
    const bool back = Input::GetKeyDown(kBackKey) || Input::GetKeyDown("escape");
    const bool accept = Input::GetKeyDown(kAcceptKey) || Input::GetKeyDown("return");
    // Fetched before the claim below, because KeyStep still has to see the presses. Back wins over
    // accept, and both over the dialog's own keys.
    const std::function<void()> step = back || accept ? nullptr : top->KeyStep();
    Input::ClaimKeyPresses();
    if (back)
        top->Back();
    else if (accept)
        top->Accept();
    else if (step)
        step();
}

UiRect* UiSystem::HitTest(Vec2 pos) const {
    auto items = CollectUiWidgets(scene_);
    const UiModal* top = TopModal();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // A widget without an accepting handler does not block; the search goes on to those
        // beneath it.
        if (it->frame.alpha <= 0.001f || !it->frame.ToScreen(it->frame.rect).Contains(pos)) continue;
        if (top && !top->Holds(*it->widget->gameObject)) continue;
        for (auto* h : HandlersOn(*it->widget->gameObject))
            if (h->AcceptsPointer()) return it->widget;
    }
    return nullptr;
}

bool UiSystem::Alive(const Press& p) const {
    if (!p.target) return false;
    // The object may have been removed since the touch began; only trust it while the scene holds it.
    for (auto* o : scene_.Objects())
        if (o == p.target) return o->activeInHierarchy();
    return false;
}

void UiSystem::Begin(int finger, Vec2 pos) {
    Press p;
    p.last = p.start = pos;
    if (UiRect* hit = HitTest(pos)) {
        p.target = hit->gameObject;
        p.inScrollView = !DragContainersAbove(*p.target).empty();
        for (auto* h : HandlersOn(*p.target)) h->OnPointerPress(true, pos);
    }
    // Stored even when nothing was hit, so a touch that later slides onto a widget does not press
    // it.
    presses_[finger] = p;
}

void UiSystem::Move(Press& p, Vec2 pos) {
    Vec2 delta = pos - p.last;
    p.last = pos;
    if (delta == Vec2{}) return;
    // Sums the path, not the distance from the start: 6 pixels out and 6 back make 12, past the
    // threshold of 10.
    p.travelled += delta.Length();
    if (!Alive(p) || !Reachable(*p.target)) return;  // a dialog opened over it meanwhile
    for (auto* h : HandlersOn(*p.target)) h->OnPointerDrag(delta, pos);
    for (auto* h : DragContainersAbove(*p.target)) h->OnPointerDrag(delta, pos);
}

void UiSystem::End(Press& p, Vec2 pos) {
    // Delivers the last stretch of movement before the release.
    Move(p, pos);
    if (!Alive(p)) return;
    auto handlers = HandlersOn(*p.target);
    for (auto* h : handlers) h->OnPointerPress(false, pos);
    if (p.travelled > 0) {
        for (auto* h : handlers) h->OnPointerDragEnd();
        for (auto* h : DragContainersAbove(*p.target)) h->OnPointerDragEnd();
    }
    // A release handler may have removed or deactivated the target, so it is checked again.
    if (!Alive(p)) return;
    auto* widget = p.target->GetComponent<UiRect>();
    bool over = widget && widget->screenRect().Contains(pos);
    // Outside scroll views travel never prevents a click; inside one, exactly 10 pixels still
    // clicks.
    bool dragged = p.inScrollView && p.travelled > clickDragThreshold;
    // The release above always arrives, so nothing stays held; a click only while nothing covers it.
    if (over && !dragged && Reachable(*p.target))
        for (auto* h : HandlersOn(*p.target)) h->OnPointerClick();
}

void UiSystem::EndFrame() {
    std::vector<int> seen;
    for (const Touch& t : Input::touches()) {
        seen.push_back(t.fingerId);
        auto it = presses_.find(t.fingerId);
        if (it == presses_.end()) {
            Begin(t.fingerId, t.position);
            it = presses_.find(t.fingerId);
        } else {
            Move(it->second, t.position);
        }
        // A touch first seen as ended has just been begun above, so a tap within one frame still
        // gets press and release.
        if (t.phase == TouchPhase::Ended) {
            End(it->second, t.position);
            presses_.erase(it);
        }
    }
    // A touch that vanished without an end (input reset, scene change) still releases its widget.
    for (auto it = presses_.begin(); it != presses_.end();) {
        if (std::find(seen.begin(), seen.end(), it->first) == seen.end()) {
            End(it->second, it->second.last);
            it = presses_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace nl
