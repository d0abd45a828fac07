#pragma once
// The challenge starters' markers on the two maps: every starter gets a cursor on the pause screen's
// world map (its record's cursorForMap, with a CursorProperties and a ChallengeMapInfoButton that opens
// the shared information panel) and one on the minimap (cursorForMiniMap), each an icon of its
// challenge kind ("Freeroam/MapCursors/" + kind). Cursors follow the starters: a won challenge's
// next-level starter gets new ones, a hidden starter hides its cursors.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class EventProperties;
class SceneObject;
class CursorProperties;  // car/car_records.h

// The button on a map cursor: moves the shared panel (WorldHub::mapChallengeInfoParent) to the
// cursor, pops its first child in and writes the prize and the challenge's name.
class ChallengeMapInfoButton : public Component {
public:
    CursorProperties* cp = nullptr;  // taken from the parent on first use when unset
    void Awake() override;
    void OnClick();
};

namespace map_cursors {
// "TIME TRIAL 1": the kind's title and the challenge's number counted from 1 (a cursor's name).
std::string NameFor(const EventProperties& e);
// Keeps one cursor per challenge record below holder, placed at the record's point of the map picture
// window uvMin..uvMax (a rect of size UI units centred on holder); outside the window it hides.
void Place(SceneObject* holder, bool forMap, const Vec2& uvMin, const Vec2& uvMax, Vec2 size);
// Nudges the shown cursors below the holders apart until no two of their buttons cover each other (a
// finger could not choose between them), each as little as it takes and kept on the map (a rect of
// size centred on the holders). Where starters and shops stand close on a dense map their cursors then
// sit side by side round the spot instead of one hiding the other.
void Spread(const std::vector<SceneObject*>& holders, Vec2 size);
}  // namespace map_cursors

}  // namespace nl
