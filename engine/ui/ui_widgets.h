#pragma once
// The drawing widgets: a panel (a rect that only groups and fades), labels, sprites with a fill
// amount, and texture widgets.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/ui_rect.h"

namespace nl {

// Groups widgets; its alpha multiplies into every widget below it.
class UiPanel : public UiRect {};

enum class UiAlign { Left, Center, Right };

// UTF-8 text in the UI font, aligned in its rect (centred vertically, lines split at "\n").
class UiLabel : public UiRect {
public:
    std::string text;
    std::string textId;  // when set, text is this id's text in the current language (engine/strings.h)
    std::vector<std::pair<std::string, std::string>> textValues;  // what fills the id's "{name}"s
    float fontSize = 32;                                          // virtual units, line height of the font
    UiAlign alignment = UiAlign::Center;

    // Fields: the rect's, "text", "textId", "fontSize", "alignment" ("left", "center", "right").
    void Configure(const ComponentData& d) override;
    // The text's width and height in virtual units (zero without a font).
    Vec2 printedSize() const;
    void AppendQuads(const UiFrame& frame, std::vector<UiQuad>& out) override;
};

enum class UiFill { None, Horizontal, Vertical, Radial };

// A picture (or a plain colour when it names none), optionally filled only in part.
class UiSprite : public UiRect {
public:
    std::string spriteName;            // resource path of an image ("Ui/Button" is content/Ui/Button.png)
    std::shared_ptr<Texture> texture;  // set directly, or loaded from spriteName on first draw
    UiFill fillType = UiFill::None;
    float fillAmount =
        1;  // 0..1: horizontal from the left, vertical from the bottom, radial clockwise from top
    bool invertFill = false;  // from the right, from the top, or counter-clockwise

    // Fields: the rect's, "sprite", "fillType" ("none", "horizontal", "vertical", "radial"),
    // "fillAmount", "invertFill".
    void Configure(const ComponentData& d) override;
    void SetSprite(const std::string& name);
    // Drawn turned or tipped by its object's rotation (hit tests keep the unturned rectangle).
    void AppendQuads(const UiFrame& frame, std::vector<UiQuad>& out) override;

private:
    void AppendUnturned(const UiFrame& frame, std::vector<UiQuad>& out);
    std::string loaded_;
};

// Shows a texture as it is, such as the render-to-texture still behind the pause screen.
class UiTexture : public UiRect {
public:
    std::shared_ptr<Texture> mainTexture;
    Vec2 uvMin{0, 0}, uvMax{1, 1};

    // Fields: the rect's, "texture" (a resource path), "uvRect" ([u0, v0, u1, v1]).
    void Configure(const ComponentData& d) override;
    void AppendQuads(const UiFrame& frame, std::vector<UiQuad>& out) override;
};

}  // namespace nl
