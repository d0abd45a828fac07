/*
 * Runs the visual menu as a small state machine kept in ctx.state.currentCustomizationMenu: "Main"
 * shows the menu's own buttons, "PaintMain" and "MetalMain" a list, "Paint" and "Metal" an editor.
 * Buttons send operation names through ctx.routes, and an editor loads the shared colour setter
 * with one area's material and the car's stored values. Installing hands OfferFinish a callback
 * that writes the Prefs keys. Leaving an editor by Back or Close redraws the car from those keys,
 * so a preview lasts only if it was stored first. Build must run before the rest, since the widget
 * pointers are used unchecked.
 */
#include "garage/menus/paint_menu.h"

#include "engine/render/material.h"
#include "engine/scene.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_context.h"
#include "garage/garage_ui.h"
#include "garage/menus/question_mark_button.h"
#include "garage/menus/tuning_color_setter.h"
#include "garage/showroom.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "shell/number_text.h"

namespace nl {

using namespace garage_ui;

// The index of a row is the number the editors take and keep in area, so rows can't be reordered
// freely. The numbers in a view follow CameraMove's order, y rotation first and x rotation last.
const std::array<PaintMenu::Area, 6> PaintMenu::kAreas{{
    {"Body",
     TextId("garage.area.body"),
     "OpenFullPaint",
     "OpenFullMetal",
     {-140, -4, 0.2f, 1, 5},
     500,
     "FULL BODY PAINT",
     {-140, -4, 0.2f, 0.7f, 5},
     50,
     "FULL BODY METAL"},
    {"Rim",
     TextId("garage.area.rims"),
     "OpenRimPaint",
     "OpenRimMetal",
     {-120, -4, 0.2f, 1, 5},
     300,
     "RIMS PAINT",
     {-120, -4, 0.2f, 0.6f, 5},
     15,
     "RIMS METAL"},
    {"Caliper",
     TextId("garage.area.caliper"),
     "OpenCaliperPaint",
     "OpenCaliperMetal",
     {-100, -4.5f, 0.2f, 0.8f, 5},
     50,
     "CALIPER PAINT",
     {-100, -4, 0.2f, 0.7f, 5},
     4,
     "CALIPER METAL"},
    {"Hood",
     TextId("garage.area.hood"),
     "OpenHoodPaint",
     "OpenHoodMetal",
     {-155, -4, 0.45f, 0.6f, 5},
     100,
     "HOOD PAINT",
     {-155, -3.7f, 0.45f, 0.6f, 5},
     10,
     "HOOD METAL"},
    {"Roof",
     TextId("garage.area.roof"),
     "OpenRoofPaint",
     "OpenRoofMetal",
     {-140, -2.5f, 1, 0, 5},
     100,
     "ROOF PAINT",
     {-140, -3, 0.9f, 0, 5},
     10,
     "ROOF METAL"},
    {"Spoiler",
     TextId("garage.area.spoiler"),
     "OpenSpoilerPaint",
     "OpenSpoilerMetal",
     {-20, -4.5f, 0.5f, 0, 5},
     100,
     "SPOILER PAINT",
     {-20, -4, 0.5f, 0, 5},
     7,
     "SPOILER METAL"},
}};

// Any key not listed ends at the caliper material, so a new area needs its own line here. The
// result can be null, which OpenPaintEditor allows for when it reads the colour.
std::shared_ptr<Material> PaintMenu::MaterialOf(const std::string& key) {
    if (key == "Body") return TheManager::carMainMaterial;
    if (key == "Hood") return TheManager::hoodMat;
    if (key == "Roof") return TheManager::roofMat;
    if (key == "Spoiler") return TheManager::spoilerMat;
    if (key == "Rim") return TheManager::rimMat;
    return TheManager::caliperMat;
}

// The body's paint view {-140, -4, 0.2, 1, 5} becomes rotation {5, -140, 0} and camera position
// {0.6, 0.5, -6}: x is 1 * 0.6, y is 0.2 + 0.3, z is -4 - 2. Only the centre's position comes from
// view(), so moving the menu's own view moves the editors' too.
CameraView PaintMenu::ViewOf(const CameraMove& m) const {
    // Our rig stands further back than these moves were made for: the camera steps back two metres
    // and keeps less of the sideways shift, and the orbit centre drops under the paint menu's, so the
    // whole area shows in the picture above the editor's strip.
    return CameraView{{m.rotX, m.rotY, 0},
                      view()->centerPosition - Vec3{0, kEditorDrop, 0},
                      Vec3{m.posX * 0.6f, m.posY + 0.3f, m.posZ - 2}};
}

// The lists, the editor strip and the root end up hidden. The menu's own button group stays active
// under the hidden root, and Open sets all three groups anyway.
void PaintMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "VisualParent", parent);
    // The menu's own buttons: the finishes on the left, wheels and parts and the others on the right.
    visualButtonsPivot = Panel(s, "VisualButtonsPivot", root);
    SceneObject* left = Panel(s, "VisualButtons", visualButtonsPivot, {{0, 0.5f}, {150, -20}, {260, 230}});
    Box(s, "Back", left, {{0.5f, 0.5f}, {}, {260, 230}}, kPanel, 0);
    Button(
        s, "OpenPaintListButton", left, TextOf{"garage.visual.paint"}, {{0.5f, 0.5f}, {0, 66}, {220, 56}},
        [this] { ctx.routes.Operate("OpenPaint"); }, kButton, 22, 1);
    Button(
        s, "OpenMetalListButton", left, TextOf{"garage.visual.metal"}, {{0.5f, 0.5f}, {0, 0}, {220, 56}},
        [this] { ctx.routes.Operate("OpenMetal"); }, kButton, 22, 1);
    Button(
        s, "StanceButton", left, TextOf{"garage.visual.stance"}, {{0.5f, 0.5f}, {0, -66}, {220, 56}},
        [this] { ctx.routes.Operate("OpenTuningStance"); }, kButton, 22, 1);
    SceneObject* more = Panel(s, "WheelsAndParts", visualButtonsPivot, {{1, 0.5f}, {-130, 155}, {230, 160}});
    Box(s, "Back", more, {{0.5f, 0.5f}, {}, {230, 160}}, kPanel, 0);
    Button(
        s, "OpenRimsButton", more, TextOf{"garage.visual.wheels"}, {{0.5f, 0.5f}, {0, 38}, {200, 60}},
        [this] { ctx.routes.Operate("OpenRims"); }, kButton, 22, 1);
    Button(
        s, "OpenPartsButton", more, TextOf{"garage.parts"}, {{0.5f, 0.5f}, {0, -38}, {200, 60}},
        [this] { ctx.routes.Operate("OpenParts"); }, kButton, 22, 1);
    SceneObject* right = Panel(s, "FinishMenus", visualButtonsPivot, {{1, 0.5f}, {-130, -45}, {230, 230}});
    Box(s, "Back", right, {{0.5f, 0.5f}, {}, {230, 230}}, kPanel, 0);
    Button(
        s, "VinylsButton", right, TextOf{"garage.visual.vinyls"}, {{0.5f, 0.5f}, {0, 66}, {210, 56}},
        [this] { ctx.routes.Operate("OpenVinyls"); }, kButton, 20, 1);
    Button(
        s, "LedsButton", right, TextOf{"garage.visual.leds"}, {{0.5f, 0.5f}, {0, 0}, {210, 56}},
        [this] { ctx.routes.Operate("OpenLeds"); }, kButton, 20, 1);
    Button(
        s, "WindowTintButton", right, TextOf{"garage.visual.tint"}, {{0.5f, 0.5f}, {0, -66}, {210, 56}},
        [this] { ctx.routes.Operate("OpenWindowTint"); }, kButton, 20, 1);

    // The two lists, one button per area.
    auto list = [&](const char* name, TextOf heading, bool metal) {
        SceneObject* pivot = Panel(s, name, root, {{0, 0.5f}, {150, -20}, {260, 470}});
        Box(s, "Back", pivot, {{0.5f, 0.5f}, {}, {260, 470}}, kPanel, 0);
        Text(s, "Heading", pivot, heading, 22, {{0.5f, 0.5f}, {0, 205}, {220, 30}}, kDim, 0, 1);
        // Buttons are 54 high and 64 apart, so i = 0 sits at y 150 and i = 5 at -170, with its
        // lower edge at -197 inside the box's -235. A seventh area would reach -261 and need a
        // taller box.
        for (size_t i = 0; i < kAreas.size(); ++i) {
            // op points at a string literal from the static table, so the button's callback can
            // keep the bare pointer after the loop ends.
            const char* op = metal ? kAreas[i].metalOperation : kAreas[i].paintOperation;
            Button(
                s, std::string(op) + "Button", pivot, TextOf{kAreas[i].title},
                {{0.5f, 0.5f}, {0, 150 - static_cast<float>(i) * 64}, {220, 54}},
                [this, op] { ctx.routes.Operate(op); }, kButton, 22, 1);
        }
        pivot->SetActive(false);
        return pivot;
    };
    paintButtonsPivot = list("PaintButtonsPivot", TextOf{"garage.visual.paint"}, false);
    metalButtonsPivot = list("MetalButtonsPivot", TextOf{"garage.visual.metal"}, true);

    // The editors' own strip: the install button and its price on the right of the colour setter.
    const Strip strip = BuildStrip(s, {"PaintEditor", "PaintedSprite", "InstallButton", "CustomizationCost"},
                                   TextOf{"garage.install.paint"});
    editorParent = strip.strip;
    paintedSprite = strip.fitted;
    // One help button serves both editors; each sets its explanationId on opening.
    helpButton =
        QuestionMarkButton::Make(s, "PaintQuestionMark", editorParent, {{0.5f, 0.5f}, {390, 80}, {30, 30}},
                                 nullptr, ctx.state.questionParent, ctx.state.questionLabel);
    editorParent->SetActive(false);
    root->SetActive(false);
}

std::optional<CameraView> PaintMenu::view() const { return ViewOverCar({5, -140, 0}, {0.6f, 0.2f, -5.2f}); }

// The sub-menu string is shared state that Close doesn't reset: after closing from an editor it
// still reads "Paint" or "Metal". Hence the isOpen test as well.
bool PaintMenu::editing() const {
    return isOpen() &&
           (ctx.state.currentCustomizationMenu == "Paint" || ctx.state.currentCustomizationMenu == "Metal");
}

// Sets all three groups at once, so none is left over from the previous step. All false clears the
// side for an editor.
void PaintMenu::ShowLists(bool visual, bool paint, bool metal) {
    visualButtonsPivot->SetActive(visual);
    paintButtonsPivot->SetActive(paint);
    metalButtonsPivot->SetActive(metal);
    if (paint) FadeIn(paintButtonsPivot);
    if (metal) FadeIn(metalButtonsPivot);
    if (visual) FadeIn(visualButtonsPivot);
}

void PaintMenu::Open() {
    // When the opening is refused, nothing below runs and the sub-menu state stays as it was.
    if (!OpenOverOwnedCar()) return;
    CloseEditor();
    ShowLists(true, false, false);
    ctx.state.currentCustomizationMenu = "Main";
}

void PaintMenu::Close() {
    // This has to come before Menu::Close: editing() needs the root still active, and once it is
    // hidden the test fails and the preview would stay on the car.
    if (editing()) {
        CloseEditor();
        ctx.showroom.ApplyStoredLook();
    }
    Menu::Close();
}

void PaintMenu::OpenPaint() {
    if (!isOpen()) return;
    ctx.state.currentTuningType = "Visual";
    ShowLists(false, true, false);
    ctx.state.currentCustomizationMenu = "PaintMain";
}

void PaintMenu::OpenMetal() {
    if (!isOpen()) return;
    ctx.state.currentTuningType = "Visual";
    ShowLists(false, false, true);
    ctx.state.currentCustomizationMenu = "MetalMain";
}

// Hides the editor and marks no area as open, but leaves the sub-menu string and the previewed
// look alone. Back and Close therefore call ApplyStoredLook themselves.
void PaintMenu::CloseEditor() {
    setter().HideAll();
    editorParent->SetActive(false);
    area = -1;
}

// The install button with its price and the painted marker exclude each other: the button means
// the shown finish can be bought.
void PaintMenu::ShowInstall() {
    installButton->gameObject->SetActive(true);
    paintedSprite->SetActive(false);
    customizationCostLabel->gameObject->SetActive(true);
}

// An index outside the table is ignored. The setter is first cleared with HideAll, then filled for
// this area, and only then shown.
void PaintMenu::OpenPaintEditor(int i) {
    if (!isOpen() || i < 0 || i >= static_cast<int>(kAreas.size())) return;
    const Area& a = kAreas[i];
    const std::string id = ctx.showroom.currentCarID;
    TuningColorSetter& tcs = setter();
    ShowLists(false, false, false);
    MoveCamera(ctx.state, ViewOf(a.paintView));
    tcs.HideAll();
    tcs.paintingType = "singlePart";
    const auto material = MaterialOf(a.key);
    // The picker starts from the colour the material has now, or from white when there is no
    // material.
    tcs.colorToSet = material ? material->GetColor("_Color") : Color::White();
    tcs.ShowSoftness(Prefs::GetFloat(id + "Current" + a.key + "Softness"));
    // The install step reads this value back for the Metallic key, so a paint job starts from 0
    // and not from the stored metal value.
    tcs.metallic = 0;
    tcs.materialToSet = material;
    tcs.colorSetterParent->SetActive(true);
    tcs.SetSoftnessShown(true);
    tcs.SetThumpPositions();
    tcs.onPickerPress = tcs.onSoftnessPress = [this] { ShowInstall(); };
    area = i;
    editorParent->SetActive(true);
    FadeIn(editorParent);
    // Paint is on offer as soon as the editor opens, while the metal editor holds the button back.
    ShowInstall();
    ShowTextOf(installTextLabel, "garage.install.paint");
    ctx.state.currentCustomizationMenu = "Paint";
    ShowPrice(TheManager::paintPrice(a.paintBase));
    currentCustomizationName = a.paintName;
    helpButton->explanationId = TextId("garage.help.paint");
}

void PaintMenu::OpenMetalEditor(int i) {
    if (!isOpen() || i < 0 || i >= static_cast<int>(kAreas.size())) return;
    const Area& a = kAreas[i];
    const std::string id = ctx.showroom.currentCarID;
    TuningColorSetter& tcs = setter();
    ShowLists(false, false, false);
    MoveCamera(ctx.state, ViewOf(a.metalView));
    tcs.HideAll();
    // Relies on the body being row 0 of kAreas; the other rows take the single-part type.
    tcs.paintingType = i == 0 ? "metallicFull" : "metallicSingle";
    tcs.materialToSet = MaterialOf(a.key);
    tcs.ShowSoftness(Prefs::GetFloat(id + "Current" + a.key + "Softness"));
    tcs.metallic = Prefs::GetFloat(id + "Current" + a.key + "Metallic");
    tcs.metalSelectorParent->SetActive(true);
    // Nothing is for sale until a finish is chosen; its price is the editor's base times the swatch's.
    tcs.onMetalSwatch = [this](const MetallicButton& m) {
        ShowInstall();
        // With the body's base of 50, a swatch multiplier of 2 hands 100 to paintPrice. The base
        // is read when the swatch is pressed, so it may be set further down.
        ShowPrice(TheManager::paintPrice(currentMetalPrice * m.priceMultiplier));
    };
    tcs.onSoftnessPress = [this] { ShowInstall(); };
    area = i;
    currentMetalPrice = a.metalBase;
    editorParent->SetActive(true);
    FadeIn(editorParent);
    // The reverse of ShowInstall: the marker shows and the button and price wait for a press that
    // calls it.
    paintedSprite->SetActive(true);
    installButton->gameObject->SetActive(false);
    customizationCostLabel->gameObject->SetActive(false);
    ShowTextOf(installTextLabel, "garage.install.plate");
    ctx.state.currentCustomizationMenu = "Metal";
    currentCustomizationName = a.metalName;
    helpButton->explanationId = TextId("garage.help.metal");
}

// Goes up one level per call: from "Metal" to "MetalMain", then to "Main", then out to the car
// menu. Bought uses the same path to leave an editor.
void PaintMenu::Back() {
    const std::string sub = ctx.state.currentCustomizationMenu;
    paintedSprite->SetActive(false);
    if (sub == "Paint" || sub == "Metal") {
        CloseEditor();
        // The car again as its keys have it: the preview goes.
        ctx.showroom.ApplyStoredLook();
        // Undoes the area's close-up. The step from a list to the menu below needs no move, as the
        // lists keep the menu's view.
        MoveCamera(ctx.state, *view());
        const bool paint = sub == "Paint";
        ShowLists(false, paint, !paint);
        ctx.state.currentCustomizationMenu = paint ? "PaintMain" : "MetalMain";
        return;
    }
    if (sub == "PaintMain" || sub == "MetalMain") {
        ShowLists(true, false, false);
        ctx.state.currentCustomizationMenu = "Main";
        return;
    }
    ctx.routes.BackToCars();
}

void PaintMenu::ConfirmationAskCustomization() {
    // The button's visibility counts as the sale condition, so a metal editor with no finish
    // chosen offers nothing even if this is called some other way.
    if (!editing() || area < 0 || !installButton->gameObject->activeSelf()) return;
    const TuningColorSetter& tcs = setter();
    const std::string id = ctx.showroom.currentCarID;
    // For car id "A" and the hood this gives "ACurrentHood", and the callback appends "Color",
    // "Softness" and "Metallic". The editors read the same softness and metallic keys when they
    // open.
    const std::string key = id + "Current" + kAreas[area].key;
    // Paint stores the picked colour, a metal finish the swatch's colour as it is.
    const bool metal = ctx.state.currentCustomizationMenu == "Metal";
    const Color c = metal ? tcs.colorToSet : tcs.color.ToColor();
    const float softness = tcs.softness, metallic = tcs.metallic;
    // The callback holds copies of the key and values, so what gets stored is what was offered,
    // whatever the setter shows by then.
    OfferFinish("\"" + currentCustomizationName + "\" for car \"" + id + "\"", [key, c, softness, metallic] {
        Prefs::SetColor(key + "Color", c);
        Prefs::SetFloat(key + "Softness", softness);
        Prefs::SetFloat(key + "Metallic", metallic);
    });
}

// Back redraws the car from the stored keys, so they must be written before this runs or the old
// finish would return.
void PaintMenu::Bought() {
    PlayPaintSound();
    // Bought: back to the list, the car in what it now wears.
    if (editing()) Back();
}

}  // namespace nl
