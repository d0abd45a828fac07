#include "garage/menus/paint_menu.h"

#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "engine/scene.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_ui.h"
#include "garage/main_garage_manager.h"
#include "garage/menus/cars_menu.h"
#include "garage/menus/purchase_flow.h"
#include "garage/menus/question_mark_button.h"
#include "garage/menus/tuning_color_setter.h"
#include "garage/showroom.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "shell/number_text.h"

namespace nl {

using namespace garage_ui;

const std::array<PaintMenu::Area, 6> PaintMenu::kAreas{{
    {"Body",
     "FULL BODY  车身",
     "OpenFullPaint",
     "OpenFullMetal",
     {-140, -4, 0.2f, 1, 5},
     500,
     "FULL BODY PAINT",
     {-140, -4, 0.2f, 0.7f, 5},
     50,
     "FULL BODY METAL"},
    {"Rim",
     "RIMS  轮毂",
     "OpenRimPaint",
     "OpenRimMetal",
     {-120, -4, 0.2f, 1, 5},
     300,
     "RIMS PAINT",
     {-120, -4, 0.2f, 0.6f, 5},
     15,
     "RIMS METAL"},
    {"Caliper",
     "CALIPER  卡钳",
     "OpenCaliperPaint",
     "OpenCaliperMetal",
     {-100, -4.5f, 0.2f, 0.8f, 5},
     50,
     "CALIPER PAINT",
     {-100, -4, 0.2f, 0.7f, 5},
     4,
     "CALIPER METAL"},
    {"Hood",
     "HOOD  引擎盖",
     "OpenHoodPaint",
     "OpenHoodMetal",
     {-155, -4, 0.45f, 0.6f, 5},
     100,
     "HOOD PAINT",
     {-155, -3.7f, 0.45f, 0.6f, 5},
     10,
     "HOOD METAL"},
    {"Roof",
     "ROOF  车顶",
     "OpenRoofPaint",
     "OpenRoofMetal",
     {-140, -2.5f, 1, 0, 5},
     100,
     "ROOF PAINT",
     {-140, -3, 0.9f, 0, 5},
     10,
     "ROOF METAL"},
    {"Spoiler",
     "SPOILER  尾翼",
     "OpenSpoilerPaint",
     "OpenSpoilerMetal",
     {-20, -4.5f, 0.5f, 0, 5},
     100,
     "SPOILER PAINT",
     {-20, -4, 0.5f, 0, 5},
     7,
     "SPOILER METAL"},
}};

std::shared_ptr<Material> PaintMenu::MaterialOf(const std::string& key) {
    if (key == "Body") return TheManager::carMainMaterial;
    if (key == "Hood") return TheManager::hoodMat;
    if (key == "Roof") return TheManager::roofMat;
    if (key == "Spoiler") return TheManager::spoilerMat;
    if (key == "Rim") return TheManager::rimMat;
    return TheManager::caliperMat;
}

CameraView PaintMenu::ViewOf(const CameraMove& m) const {
    // Our rig stands further back than these moves were made for: the camera steps back two metres
    // and keeps less of the sideways shift, and the orbit centre drops under the paint menu's, so the
    // whole area shows in the picture above the editor's strip.
    return CameraView{{m.rotX, m.rotY, 0},
                      view()->centerPosition - Vec3{0, kEditorDrop, 0},
                      Vec3{m.posX * 0.6f, m.posY + 0.3f, m.posZ - 2}};
}

void PaintMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "VisualParent", parent);
    // The menu's own buttons: the finishes on the left, wheels and parts and the others on the right.
    visualButtonsPivot = Panel(s, "VisualButtonsPivot", root);
    SceneObject* left = Panel(s, "VisualButtons", visualButtonsPivot, {{0, 0.5f}, {150, -20}, {260, 230}});
    Box(s, "Back", left, {{0.5f, 0.5f}, {}, {260, 230}}, kPanel, 0);
    Button(
        s, "OpenPaintListButton", left, "PAINT  油漆", {{0.5f, 0.5f}, {0, 66}, {220, 56}},
        [this] { mg.CallOperation("OpenPaint"); }, kButton, 22, 1);
    Button(
        s, "OpenMetalListButton", left, "METAL  金属", {{0.5f, 0.5f}, {0, 0}, {220, 56}},
        [this] { mg.CallOperation("OpenMetal"); }, kButton, 22, 1);
    Button(
        s, "StanceButton", left, "STANCE  姿态", {{0.5f, 0.5f}, {0, -66}, {220, 56}},
        [this] { mg.CallOperation("OpenTuningStance"); }, kButton, 22, 1);
    SceneObject* more = Panel(s, "WheelsAndParts", visualButtonsPivot, {{1, 0.5f}, {-130, 155}, {230, 160}});
    Box(s, "Back", more, {{0.5f, 0.5f}, {}, {230, 160}}, kPanel, 0);
    Button(
        s, "OpenRimsButton", more, "WHEELS  车轮", {{0.5f, 0.5f}, {0, 38}, {200, 60}},
        [this] { mg.CallOperation("OpenRims"); }, kButton, 22, 1);
    Button(
        s, "OpenPartsButton", more, "PARTS  零件", {{0.5f, 0.5f}, {0, -38}, {200, 60}},
        [this] { mg.CallOperation("OpenParts"); }, kButton, 22, 1);
    SceneObject* right = Panel(s, "FinishMenus", visualButtonsPivot, {{1, 0.5f}, {-130, -45}, {230, 230}});
    Box(s, "Back", right, {{0.5f, 0.5f}, {}, {230, 230}}, kPanel, 0);
    Button(
        s, "VinylsButton", right, "VINYLS  车贴", {{0.5f, 0.5f}, {0, 66}, {210, 56}},
        [this] { mg.CallOperation("OpenVinyls"); }, kButton, 20, 1);
    Button(
        s, "LedsButton", right, "LEDS  底盘灯", {{0.5f, 0.5f}, {0, 0}, {210, 56}},
        [this] { mg.CallOperation("OpenLeds"); }, kButton, 20, 1);
    Button(
        s, "WindowTintButton", right, "WINDOW TINT  车窗膜", {{0.5f, 0.5f}, {0, -66}, {210, 56}},
        [this] { mg.CallOperation("OpenWindowTint"); }, kButton, 20, 1);

    // The two lists, one button per area.
    auto list = [&](const char* name, const char* heading, bool metal) {
        SceneObject* pivot = Panel(s, name, root, {{0, 0.5f}, {150, -20}, {260, 470}});
        Box(s, "Back", pivot, {{0.5f, 0.5f}, {}, {260, 470}}, kPanel, 0);
        Text(s, "Heading", pivot, heading, 22, {{0.5f, 0.5f}, {0, 205}, {220, 30}}, kDim, 0, 1);
        for (size_t i = 0; i < kAreas.size(); ++i) {
            const char* op = metal ? kAreas[i].metalOperation : kAreas[i].paintOperation;
            Button(
                s, std::string(op) + "Button", pivot, kAreas[i].title,
                {{0.5f, 0.5f}, {0, 150 - static_cast<float>(i) * 64}, {220, 54}},
                [this, op] { mg.CallOperation(op); }, kButton, 22, 1);
        }
        pivot->SetActive(false);
        return pivot;
    };
    paintButtonsPivot = list("PaintButtonsPivot", "PAINT  油漆", false);
    metalButtonsPivot = list("MetalButtonsPivot", "METAL  金属", true);

    // The editors' own strip: the install button and its price on the right of the colour setter.
    editorParent = Panel(s, "PaintEditor", root, {{0.5f, 0}, {0, 125}, {820, 200}});
    Box(s, "Back", editorParent, {{0.5f, 0.5f}, {}, {820, 200}}, kPanel, 0);
    paintedSprite = Panel(s, "PaintedSprite", editorParent, {{0.5f, 0.5f}, {320, 20}, {150, 70}});
    Box(s, "Back", paintedSprite, {{0.5f, 0.5f}, {}, {150, 70}}, kInactive, 1);
    Text(s, "Label", paintedSprite, "FITTED  已装", 22, {{0.5f, 0.5f}, {}, {150, 70}}, kText, 0, 2);
    installButton = Button(
        s, "InstallButton", editorParent, "上漆", {{0.5f, 0.5f}, {320, 20}, {150, 70}},
        [this] { ConfirmationAskCustomization(); }, kAccent, 30, 1);
    installTextLabel = LabelOf(installButton);
    customizationCostParent =
        Panel(s, "CustomizationCostParent", editorParent, {{0.5f, 0.5f}, {320, -45}, {200, 30}});
    customizationCostLabel = Text(s, "CustomizationCost", customizationCostParent, "", 22,
                                  {{0.5f, 0.5f}, {}, {200, 30}}, kText, 0, 1);
    helpButton = QuestionMarkButton::Make(s, "PaintQuestionMark", editorParent, {{0.5f, 0.5f}, {390, 80}, {30, 30}},
                                          "", mg.questionParent, mg.questionLabel);
    editorParent->SetActive(false);
    root->SetActive(false);
}

std::optional<CameraView> PaintMenu::view() const {
    return CameraView{{5, -140, 0},
                      Vec3{mg.startedCameraCenterPos.x, 1, mg.startedCameraCenterPos.z},
                      Vec3{0.6f, 0.2f, -5.2f}};
}

bool PaintMenu::editing() const {
    return isOpen() && (mg.currentCustomizationMenu == "Paint" || mg.currentCustomizationMenu == "Metal");
}

void PaintMenu::ShowLists(bool visual, bool paint, bool metal) {
    visualButtonsPivot->SetActive(visual);
    paintButtonsPivot->SetActive(paint);
    metalButtonsPivot->SetActive(metal);
    if (paint) FadeIn(paintButtonsPivot);
    if (metal) FadeIn(metalButtonsPivot);
    if (visual) FadeIn(visualButtonsPivot);
}

void PaintMenu::Open() {
    if (!mg.showroom->shownOwned()) return;
    // As every menu into a car: the shown (owned) car becomes the selected one.
    Prefs::SetString("CurrentCarID", mg.showroom->currentCarID);
    TheManager::GetCurrentCarValues(true);
    Menu::Open();
    CloseEditor();
    ShowLists(true, false, false);
    mg.currentCustomizationMenu = "Main";
}

void PaintMenu::Close() {
    if (editing()) {
        CloseEditor();
        mg.showroom->ApplyStoredLook();
    }
    Menu::Close();
}

void PaintMenu::OpenPaint() {
    if (!isOpen()) return;
    mg.currentTuningType = "Visual";
    ShowLists(false, true, false);
    mg.currentCustomizationMenu = "PaintMain";
}

void PaintMenu::OpenMetal() {
    if (!isOpen()) return;
    mg.currentTuningType = "Visual";
    ShowLists(false, false, true);
    mg.currentCustomizationMenu = "MetalMain";
}

void PaintMenu::CloseEditor() {
    mg.tuningColorSetter->HideAll();
    editorParent->SetActive(false);
    area = -1;
}

void PaintMenu::ShowInstall() {
    installButton->gameObject->SetActive(true);
    paintedSprite->SetActive(false);
    customizationCostParent->SetActive(true);
}

void PaintMenu::OpenPaintEditor(int i) {
    if (!isOpen() || i < 0 || i >= static_cast<int>(kAreas.size())) return;
    const Area& a = kAreas[i];
    const std::string id = mg.showroom->currentCarID;
    TuningColorSetter& tcs = *mg.tuningColorSetter;
    ShowLists(false, false, false);
    MoveCamera(mg, ViewOf(a.paintView));
    tcs.HideAll();
    tcs.paintingType = "singlePart";
    const auto material = MaterialOf(a.key);
    tcs.colorToSet = material ? material->GetColor("_Color") : Color::White();
    tcs.ShowSoftness(Prefs::GetFloat(id + "Current" + a.key + "Softness"));
    tcs.metallic = 0;
    tcs.materialToSet = material;
    tcs.colorSetterParent->SetActive(true);
    tcs.SetSoftnessShown(true);
    tcs.SetThumpPositions();
    tcs.onPickerPress = tcs.onSoftnessPress = [this] { ShowInstall(); };
    area = i;
    editorParent->SetActive(true);
    FadeIn(editorParent);
    ShowInstall();
    installTextLabel->text = "上漆";
    mg.currentCustomizationMenu = "Paint";
    currentCustomizationPrice = TheManager::paintPrice(a.paintBase);
    customizationCostLabel->text = "$ " + WholeNumberText(currentCustomizationPrice);
    currentCustomizationName = a.paintName;
    helpButton->explanation =
        "Pick the hue on the strip, then the saturation and brightness in the square.\n"
        "GLOSS sets the shine. The car shows the colour at once; 上漆 buys it.";
}

void PaintMenu::OpenMetalEditor(int i) {
    if (!isOpen() || i < 0 || i >= static_cast<int>(kAreas.size())) return;
    const Area& a = kAreas[i];
    const std::string id = mg.showroom->currentCarID;
    TuningColorSetter& tcs = *mg.tuningColorSetter;
    ShowLists(false, false, false);
    MoveCamera(mg, ViewOf(a.metalView));
    tcs.HideAll();
    tcs.paintingType = i == 0 ? "metallicFull" : "metallicSingle";
    tcs.materialToSet = MaterialOf(a.key);
    tcs.ShowSoftness(Prefs::GetFloat(id + "Current" + a.key + "Softness"));
    tcs.metallic = Prefs::GetFloat(id + "Current" + a.key + "Metallic");
    tcs.metalSelectorParent->SetActive(true);
    // Nothing is for sale until a finish is chosen; its price is the editor's base times the swatch's.
    tcs.onMetalSwatch = [this](const MetallicButton& m) {
        ShowInstall();
        currentCustomizationPrice = TheManager::paintPrice(currentMetalPrice * m.priceMultiplier);
        customizationCostLabel->text = "$ " + WholeNumberText(currentCustomizationPrice);
    };
    tcs.onSoftnessPress = [this] { ShowInstall(); };
    area = i;
    currentMetalPrice = a.metalBase;
    editorParent->SetActive(true);
    FadeIn(editorParent);
    paintedSprite->SetActive(true);
    installButton->gameObject->SetActive(false);
    customizationCostParent->SetActive(false);
    installTextLabel->text = "镀层";
    mg.currentCustomizationMenu = "Metal";
    currentCustomizationName = a.metalName;
    helpButton->explanation =
        "Choose a finish: each costs this area's base price times its own factor,\n"
        "from satin (x1) to chrome (x5). GLOSS sets the shine; 镀层 buys it.";
}

void PaintMenu::Back() {
    const std::string sub = mg.currentCustomizationMenu;
    paintedSprite->SetActive(false);
    if (sub == "Paint" || sub == "Metal") {
        CloseEditor();
        // The car again as its keys have it: the preview goes.
        mg.showroom->ApplyStoredLook();
        MoveCamera(mg, *view());
        const bool paint = sub == "Paint";
        ShowLists(false, paint, !paint);
        mg.currentCustomizationMenu = paint ? "PaintMain" : "MetalMain";
        return;
    }
    if (sub == "PaintMain" || sub == "MetalMain") {
        ShowLists(true, false, false);
        mg.currentCustomizationMenu = "Main";
        return;
    }
    mg.SwitchTo(*mg.carsMenu);
}

void PaintMenu::ConfirmationAskCustomization() {
    if (!editing() || area < 0 || !installButton->gameObject->activeSelf()) return;
    const TuningColorSetter& tcs = *mg.tuningColorSetter;
    const std::string id = mg.showroom->currentCarID;
    const std::string key = id + "Current" + kAreas[area].key;
    // Paint stores the picked colour, a metal finish the swatch's colour as it is.
    const bool metal = mg.currentCustomizationMenu == "Metal";
    const Color c = metal ? tcs.colorToSet : tcs.color.ToColor();
    const float softness = tcs.softness, metallic = tcs.metallic;
    Purchase p;
    p.what = "\"" + currentCustomizationName + "\" for car \"" + id + "\"";
    p.price = currentCustomizationPrice;
    p.store = [key, c, softness, metallic] {
        Prefs::SetColor(key + "Color", c);
        Prefs::SetFloat(key + "Softness", softness);
        Prefs::SetFloat(key + "Metallic", metallic);
    };
    p.done = [this] {
        if (mg.effectAudioSource && mg.paintClip) mg.effectAudioSource->PlayOneShot(mg.paintClip);
        // Bought: back to the list, the car in what it now wears.
        if (editing()) Back();
    };
    // Too little cash: nothing is charged and the preview stays on the car.
    mg.purchase->Offer(std::move(p));
}

}  // namespace nl
