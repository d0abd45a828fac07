#pragma once
// Small builders for the garage's widgets: the menus make their panels, labels and buttons in code
// with these, in the 1280x720 virtual layout (anchored, so they hold from 4:3 to 20:9).
#include <functional>
#include <string>

#include "engine/math.h"
#include "engine/strings.h"

namespace nl {

class Scene;
class SceneObject;
class UiButton;
class UiLabel;
class UiSlider;
class UiSprite;

namespace garage_ui {

// The garage's palette.
inline const Color kPanel{0.03f, 0.04f, 0.07f, 0.78f};
inline const Color kButton{0.14f, 0.2f, 0.32f, 0.95f};
// Deep enough that the white labels on accent buttons read (contrast above 3).
inline const Color kAccent{0.78f, 0.44f, 0.05f, 1};
inline const Color kActive{0.78f, 0.44f, 0.05f, 1};    // a highlighted settings choice
inline const Color kInactive{0.22f, 0.26f, 0.34f, 1};  // the other choices
inline const Color kText{0.94f, 0.95f, 1, 1};
inline const Color kDim{0.65f, 0.7f, 0.8f, 1};

struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset;
    Vec2 size{100, 100};
};

// A text of the string tables by its id (engine/strings.h): shown in the current language, and again
// at once after each change of language.
struct TextOf {
    const char* id;
};

// A grouping widget (fades as one) filling its parent, or placed.
SceneObject* Panel(Scene& s, const std::string& name, SceneObject* parent);
SceneObject* Panel(Scene& s, const std::string& name, SceneObject* parent, const Place& at);
// A plain colour rectangle.
UiSprite* Box(Scene& s, const std::string& name, SceneObject* parent, const Place& at, const Color& c,
              int depth = 0);
UiLabel* Text(Scene& s, const std::string& name, SceneObject* parent, const std::string& text, float fontSize,
              const Place& at, const Color& c = kText, int alignment = 0, int depth = 2);
UiLabel* Text(Scene& s, const std::string& name, SceneObject* parent, TextOf text, float fontSize,
              const Place& at, const Color& c = kText, int alignment = 0, int depth = 2);
// A button with a label child "Label"; onClick runs on a click and on the input script's click.
UiButton* Button(Scene& s, const std::string& name, SceneObject* parent, const std::string& text,
                 const Place& at, std::function<void()> onClick, const Color& c = kButton,
                 float fontSize = 28, int depth = 1);
UiButton* Button(Scene& s, const std::string& name, SceneObject* parent, TextOf text, const Place& at,
                 std::function<void()> onClick, const Color& c = kButton, float fontSize = 28, int depth = 1);
// A horizontal slider with a filled bar; onChange gets the value 0..1.
UiSlider* Slider(Scene& s, const std::string& name, SceneObject* parent, const Place& at, float value,
                 std::function<void(float)> onChange);
// The label of a button made by Button.
UiLabel* LabelOf(UiButton* b);

}  // namespace garage_ui
}  // namespace nl
