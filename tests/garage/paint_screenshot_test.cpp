// The paint editor in the real window (Xvfb, Mesa's software GL) at the size the run asks for
// (NIGHTLINE_SCREEN): the colour pickers with a pick on the car and the gloss slider, and the row of
// metal swatches with a finish on, and the market over the frozen showroom. The pictures are kept as
// artefacts.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/material.h"
#include "engine/render/render_components.h"
#include "engine/scene_manager.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_color_picker.h"
#include "engine/ui/ui_widgets.h"
#include "garage/main_garage_manager.h"
#include "garage/menus/paint_menu.h"
#include "garage/menus/tuning_color_setter.h"
#include "garage_window.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "support/screenshot_window.h"

namespace nl {
namespace {

// The picture's colour at the middle of a widget's rectangle moved by (fx, fy) of its size.
Color At(const test::Picture& img, const UiRect& r, float fx, float fy) {
    const UiRectArea a = r.screenRect();
    const int x = static_cast<int>(a.min.x + a.size().x * fx),
              y = static_cast<int>(a.min.y + a.size().y * fy);
    const unsigned char* p = img.Px(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
}

void ExpectClose(const Color& a, const Color& b, const char* what) {
    EXPECT_LT(std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b), 0.15f)
        << what << ": (" << a.r << ", " << a.g << ", " << a.b << ") vs (" << b.r << ", " << b.g << ", " << b.b
        << ")";
}

TEST(GarageScreenshot, ThePaintEditorShowsItsPickersGlossAndMetalRow) {
    test::GarageWindow win;
    if (!win.Open("Nightline paint editor test")) return;
    MainGarageManager* mg = win.mg;
    const std::string size = win.Size();
    mg->CallOperation("DisableCareerCreatedParent");
    mg->CallOperation("OpenCars");
    win.Frames(30);
    mg->CallOperation("OpenFullPaint");
    mg->CallOperation("SetHue", "0.6");
    mg->CallOperation("SetSaturationBrightness", "0.8,0.75");
    mg->CallOperation("SetSoftness", "0.4");
    win.Frames(80);
    const test::Picture paint = test::ShootWindow(*win.backend, "garage_paint_editor_" + size);
    ASSERT_EQ(paint.w, win.w);
    const TuningColorSetter& tcs = *mg->tuningColorSetter;
    // The square runs from black (bottom) to white and the pure blue of hue 0.6 (top corners), the
    // strip through the hues.
    ExpectClose(At(paint, *tcs.saturationBrightnessSquare, 0.03f, 0.97f), {1, 1, 1, 1}, "square, top left");
    ExpectClose(At(paint, *tcs.saturationBrightnessSquare, 0.97f, 0.97f), Hsb{0.6f, 1, 1, 1}.ToColor(),
                "square, top right");
    ExpectClose(At(paint, *tcs.saturationBrightnessSquare, 0.5f, 0.03f), {0, 0, 0, 1}, "square, bottom");
    ExpectClose(At(paint, *tcs.hueStrip, 1 / 3.0f, 0.5f), {0, 1, 0, 1}, "strip, a third along");
    EXPECT_TRUE(mg->paintMenu->installButton->gameObject->activeInHierarchy());
    EXPECT_EQ(tcs.softnessPercentage->text, "% 40");

    mg->CallOperation("BackButton");
    mg->CallOperation("BackButton");
    mg->CallOperation("OpenMetal");
    mg->CallOperation("OpenFullMetal");
    mg->CallOperation("MetalSwatch", "4");
    win.Frames(80);
    test::ShootWindow(*win.backend, "garage_metal_editor_" + size);
    EXPECT_EQ(TheManager::carMainMaterial->GetColor("_Color"),
              TuningColorSetter::kMetallicButtons[4].metallicColor);
    SceneManager::Unload();
}

TEST(GarageScreenshot, TheMarketShowsItsOffersOverTheStill) {
    test::GarageWindow win;
    if (!win.Open("Nightline garage market test")) return;
    MainGarageManager* mg = win.mg;
    mg->CallOperation("DisableCareerCreatedParent");
    win.Frames(20);
    Prefs::SetInt("Diamond", 12);
    mg->CallOperation("OpenMarket");
    win.Frames(40);
    const test::Picture still = test::ShootWindow(*win.backend, "garage_market_" + win.Size());
    ASSERT_EQ(still.w, win.w);
    EXPECT_FALSE(mg->mainCamera->isActiveAndEnabled()) << "the showroom behind is a still";
    mg->CallOperation("AskConfirmation", "1");
    win.Frames(20);
    test::ShootWindow(*win.backend, "garage_market_confirmation_" + win.Size());
    mg->CallOperation("Confirm");
    mg->CallOperation("ContinueButton");
    mg->CallOperation("CloseMarket");
    win.Frames(10);
    EXPECT_TRUE(mg->mainCamera->isActiveAndEnabled());
    SceneManager::Unload();
}

}  // namespace
}  // namespace nl
