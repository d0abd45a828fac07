#pragma once
// The visual menu ("定制") and its paint and metal editors. The menu opens the paint list, the metal
// list, the vinyls, LEDs, window tint, wheels, parts and stance; a list opens the editor of one area
// (body, rims, calipers, hood, roof, spoiler). The paint editor picks a colour and a gloss, the metal
// editor a finish from the row of metal swatches and a gloss, both previewed live on the car through
// the colour setter. Applying charges through the purchase flow, stores the area's keys and steps
// back to the list; the back step puts the stored look back.
#include <array>
#include <memory>
#include <string>

#include "engine/math.h"
#include "garage/menus/finish_editor.h"

namespace nl {

class Material;
class UiButton;
class UiLabel;
class QuestionMarkButton;

class PaintMenu : public FinishEditor {
public:
    explicit PaintMenu(GarageContext& ctx) : FinishEditor(ctx, "Visual", TextId("garage.title.customise")) {}

    // The five numbers of the standard camera move: the centre's y rotation, the camera's local z, y
    // and x, the centre's x rotation.
    struct CameraMove {
        float rotY, posZ, posY, posX, rotX;
    };
    struct Area {
        const char* key;    // "Body", "Rim", "Caliper", "Hood", "Roof", "Spoiler": "Current" + key + ...
        const char* title;  // text id
        const char* paintOperation;  // "OpenFullPaint", ...
        const char* metalOperation;  // "OpenFullMetal", ...
        CameraMove paintView;
        int paintBase;  // paintPrice(base)
        const char* paintName;
        CameraMove metalView;
        int metalBase;  // paintPrice(base * the swatch's multiplier)
        const char* metalName;
    };
    static const std::array<Area, 6> kAreas;

    int area = -1;              // the area of the open editor
    int currentMetalPrice = 0;  // base price of the open metal editor

    SceneObject* visualButtonsPivot = nullptr;  // the menu's own buttons (allVisualButtons)
    SceneObject* paintButtonsPivot = nullptr;   // the paint list (allPaintButtons)
    SceneObject* metalButtonsPivot = nullptr;   // the metal list (allMetalButtons)
    SceneObject* editorParent = nullptr;        // install button, price, painted marker
    SceneObject* paintedSprite = nullptr;       // the shown finish is the fitted one
    QuestionMarkButton* helpButton = nullptr;   // what the open editor does, in a bubble

    void Build(Scene& s, SceneObject* parent) override;
    void Open() override;   // OpenVisual: the menu's own buttons
    void Close() override;  // an open editor's preview goes with it
    void Back() override;   // editor -> its list -> the menu -> the car menu
    std::optional<CameraView> view() const override;

    void OpenPaint();
    void OpenMetal();
    void OpenPaintEditor(int i);  // OpenFullPaint, OpenRimPaint, ...
    void OpenMetalEditor(int i);  // OpenFullMetal, OpenRimMetal, ...
    // The install button: offers the previewed finish for its price.
    void ConfirmationAskCustomization() override;
    bool editing() const;  // a paint or metal editor is open
    static std::shared_ptr<Material> MaterialOf(const std::string& key);
    CameraView ViewOf(const CameraMove& m) const;
    // How far an editor's orbit centre sits under the paint menu's (metres).
    static constexpr float kEditorDrop = 0.95f;

private:
    void ShowLists(bool visual, bool paint, bool metal);
    void CloseEditor();
    void ShowInstall();
    void Bought() override;  // back to the list the editor was opened from
};

}  // namespace nl
