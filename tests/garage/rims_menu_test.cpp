// The rim editor: the size table, opening on the fitted rim, the selector and size buttons at their
// ends, buying with too little and exactly enough cash, cancelling, and the wheels back on closing.
#include "garage/menus/rims_menu.h"

#include "car/car_looks.h"
#include "car/car_meshes.h"
#include "car/car_records.h"
#include "engine/log.h"
#include "engine/physics/wheel_collider.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"
#include "garage/menus/item_selector.h"
#include "garage/menus/paint_menu.h"
#include "garage_fixture.h"

namespace nl::test {
namespace {

// The part ID of the fitted piece `name` ("Rim", "Tire") on a wheel mount, "" when there is none.
std::string FittedOn(SceneObject* mount, const char* name) {
    // The count is kept beside the ID so that two pieces on one wheel cannot pass for one.
    int found = 0;
    std::string id;
    for (Transform* t : mount->transform.children()) {
        SceneObject* o = t->gameObject;
        // A hidden piece does not count as fitted: the editor hides the car's own rim while a
        // preview is on, and the result is then the same as for an empty mount.
        if (o->name != name || !o->activeSelf()) continue;
        ++found;
        if (auto* p = o->GetComponent<PartProperties>()) id = p->partNo;
    }
    // The ID is returned for exactly one match. Two active rims give "(2 fitted)", which equals no
    // part ID and shows the count in the failure text. A single piece without PartProperties gives
    // an empty ID.
    return found == 1 ? id : found == 0 ? "" : "(" + std::to_string(found) + " fitted)";
}

// Active preview copies left anywhere on the car's wheel mounts.
int PreviewsShown(PartKeeperSimple* keeper) {
    // Each child adds 0 or 1. The rfind from position 0 is a test for the prefix, so both
    // PreviewRim and PreviewTire are counted, and a hidden one is not.
    int n = 0;
    for (SceneObject* mount : keeper->wheelPositions)
        for (Transform* t : mount->transform.children())
            n += t->gameObject->activeSelf() && t->gameObject->name.rfind("Preview", 0) == 0;
    return n;
}

// Fixture for the rim editor. The tests read the editor's own state through `rims` and the pieces
// on the car through Mount, so that the two can be compared.
class Rims : public Garage {
protected:
    // Reaches the editor by way of the cars and visual menus with the prefs as they are. `rims` is
    // set last, so it stays null when the editor did not open.
    void OpenEditor() {
        Open();
        Call("DisableCareerCreatedParent");
        Call("OpenCars");
        Call("OpenVisual");
        Call("OpenRims");
        ASSERT_TRUE(mg->rimsMenu->isOpen());
        rims = mg->rimsMenu.get();
    }
    // Looks the mount up through the showroom's current car at each call, so it follows a change
    // of car. The index is 0 to 3, and odd ones are the right-hand wheels.
    SceneObject* Mount(int i) const { return mg->showroom->currentPartKeeper->wheelPositions[i]; }
    // Not owned: the garage manager holds the menu. Tests that skip OpenEditor must set it
    // themselves after Open.
    RimsMenu* rims = nullptr;
};

// IDs fall as the level rises, by ten a level: (7 - level) * 10, so level 0 is 070, level 3 is 040
// and level 6 is 010. Levels outside 0 to 6 give the stock size 040.
TEST(RimSizes, TyreSizeIDsByLevelAndBack) {
    struct Case {
        int level;
        const char* id;
    };
    for (auto c :
         {Case{0, "070"}, Case{1, "060"}, Case{3, "040"}, Case{6, "010"}, Case{-1, "040"}, Case{7, "040"}}) {
        EXPECT_EQ(RimsMenu::getTireSizeID(c.level), c.id) << c.level;
        // The out-of-range levels do not come back as they were: -1 gives 040, which reads as
        // level 3.
        if (c.level >= 0 && c.level <= 6) {
            EXPECT_EQ(RimsMenu::getRimSizeLevel(c.id), c.level) << c.id;
        }
    }
    // An ID that is not in the table reads as the stock level, 3.
    EXPECT_EQ(RimsMenu::getRimSizeLevel("999"), 3);
    EXPECT_EQ(RimsMenu::getRimSizeLevel(""), 3);
}

TEST_F(Rims, OpensOnTheFittedRimAtTheStockSizeWithItsPriceAndPreviewsFitTheWheel) {
    Open();
    Prefs::SetString("010CurrentRimID", "050");  // the fifth rim
    // Differs from the stock 040 on purpose, so the check below can tell that the editor does not
    // start from the stored size.
    Prefs::SetString("010CurrentTireSizeID", "020");
    Call("DisableCareerCreatedParent");
    Call("OpenCars");
    Call("OpenRims");
    rims = mg->rimsMenu.get();
    ASSERT_TRUE(rims->isOpen());
    EXPECT_TRUE(rims->rimEditing);
    EXPECT_EQ(mg->currentCustomizationMenu, "Rims");
    ASSERT_EQ(rims->showingRims.size(), 10u);
    // The rims run 010, 020 and on to 100, so 050 is at index 4 counted from 0.
    EXPECT_EQ(rims->currentArrayNumber(), 4);
    ASSERT_TRUE(rims->shownRim());
    EXPECT_EQ(rims->shownRim()->partNo, "050");
    EXPECT_EQ(rims->currentCustomizationPrice, 3000);
    EXPECT_EQ(rims->customizationCostLabel->text, "$ 3,000");
    EXPECT_EQ(rims->selectedTireSizeID, "040") << "the editor starts from the stock tyre size";
    EXPECT_EQ(rims->currentRimSizeLevel, 3);
    // One rim and one tyre on each wheel, the car's own wheels hidden, the rim scaled to the wheel.
    const float s = TheManager::CurrentRimSize("040");
    for (int w = 0; w < 4; ++w) {
        SCOPED_TRACE(w);
        EXPECT_EQ(FittedOn(Mount(w), "Rim"), "") << "the fitted rim makes way";
        EXPECT_EQ(FittedOn(Mount(w), "PreviewRim"), "050");
        EXPECT_EQ(FittedOn(Mount(w), "PreviewTire"), "040");
        // The scale that fits a wheel mesh to this mount. The check after it matters: with a scale
        // near 0, vanishingly small rims would satisfy the comparison that follows.
        const float k = WheelMeshScale(Mount(w));
        EXPECT_GT(k, 0.5f);
        // Covers each rim of the mount, not just the one on show, so stepping to another rim finds
        // it already scaled.
        for (SceneObject* r : rims->showingRimsAt[w]) EXPECT_NEAR(r->transform.localScale().y, s * k, 1e-5f);
        const Quat turn = rims->showingRimsAt[w][4]->transform.localRotation();
        // A half turn about the vertical axis has a quaternion y of sin(90 degrees) = 1, and no
        // turn has 0. The absolute value is taken because a quaternion and its negative are the
        // same rotation.
        EXPECT_NEAR(std::abs(turn.y), w % 2 == 1 ? 1.0f : 0.0f, 1e-4f) << "right-hand rims face out";
    }
}

// Compares radii in world units, mesh radius times lossyScale, because rim, tyre and wheel each
// sit under scales of their own. The rim must match the tyre's seat, and the tyre's outside must
// match the wheel collider whatever the rim size.
TEST_F(Rims, AtEverySizeTheRimFillsTheTyreAndTheTyreFillsTheWheel) {
    OpenEditor();
    Call("NextRim");
    // Three presses lead from the stock level 3 to 0; the rest find the end and change nothing, so
    // the loop below can start at 0.
    for (int i = 0; i < 6; ++i) Call("SmallerRimButton");
    for (int level = 0; level < RimsMenu::kRimSizeLevels; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(rims->currentRimSizeLevel, level);
        for (int w = 0; w < 4; ++w) {
            SCOPED_TRACE(w);
            SceneObject* rim = rims->showingRimsAt[w][rims->currentArrayNumber()];
            SceneObject* tire = nullptr;
            // Takes the tyre that is switched on. Entries may be null, so the pointer is tested
            // first.
            for (SceneObject* t : rims->tiresAt[w])
                if (t && t->activeSelf()) tire = t;
            ASSERT_TRUE(rim && tire);
            auto* rimMesh = rim->GetComponent<WheelMesh>();
            auto* tireMesh = tire->GetComponent<WheelMesh>();
            auto* follower = Mount(w)->GetComponent<WheelFollower>();
            ASSERT_TRUE(rimMesh && tireMesh && follower && follower->wheel);
            const float rimR = rimMesh->radius * rim->transform.lossyScale().y;
            const float seatR = tireMesh->rimRadius * tire->transform.lossyScale().y;
            const float tireR = tireMesh->radius * tire->transform.lossyScale().y;
            const float wheelR = follower->wheel->radius * Mount(w)->transform.lossyScale().y;
            EXPECT_NEAR(rimR, seatR, 0.01f) << "the rim sits in the tyre";
            EXPECT_NEAR(tireR, wheelR, 0.005f) << "the tyre is the car's own wheel size";
        }
        // Moves to the level that the next pass asserts. After the last level the press has no
        // effect.
        Call("LargerRimButton");
    }
}

// Both lists end instead of wrapping round: presses past an end are ignored and the arrow or
// button on that side is disabled. Price, preview and size ID are checked at the ends as well, so
// that they stay in step with the index.
TEST_F(Rims, SelectorAndSizeButtonsStopAtTheEnds) {
    OpenEditor();
    ItemSelector& sel = *rims->selector;
    ASSERT_EQ(rims->shownRim()->partNo, "010") << "the stock rim is fitted";
    EXPECT_FALSE(sel.selectorUpArrow->isEnabled);
    // Nine steps reach the last of the ten rims; the three further presses must not wrap to the
    // first.
    for (int i = 0; i < 12; ++i) Call("NextRim");
    EXPECT_EQ(rims->currentArrayNumber(), 9);
    EXPECT_FALSE(sel.selectorDownArrow->isEnabled);
    EXPECT_TRUE(sel.selectorUpArrow->isEnabled);
    EXPECT_EQ(rims->shownRim()->partNo, "100");
    EXPECT_EQ(FittedOn(Mount(2), "PreviewRim"), "100") << "exactly the shown rim is on the car";
    EXPECT_EQ(rims->currentCustomizationPrice, rims->shownRim()->price);
    // The keyboard steps too: up and left back, down and right on.
    for (const char* key : {"up", "left"}) {
        Input::SetKey(key, true);
        Frames(1);
        // The key is released for a frame before the next one goes down, so each key counts as one
        // press: from 9 to 8 and then to 7.
        Input::SetKey(key, false);
        Frames(1);
    }
    EXPECT_EQ(rims->currentArrayNumber(), 7);
    for (int i = 0; i < 12; ++i) Call("PreviousRim");
    EXPECT_EQ(rims->currentArrayNumber(), 0);
    EXPECT_FALSE(sel.selectorUpArrow->isEnabled);
    EXPECT_TRUE(sel.selectorDownArrow->isEnabled);

    for (int i = 0; i < 5; ++i) Call("SmallerRimButton");
    EXPECT_EQ(rims->currentRimSizeLevel, 0);
    EXPECT_EQ(rims->selectedTireSizeID, "070");
    EXPECT_FALSE(rims->smallerRimButton->isEnabled);
    // Six presses from level 0 land exactly on the top level, 6. The press after the checks below
    // tries to go past it.
    for (int i = 0; i < 6; ++i) Call("LargerRimButton");
    EXPECT_EQ(rims->selectedTireSizeID, "010");
    EXPECT_FALSE(rims->largerRimButton->isEnabled);
    EXPECT_TRUE(rims->smallerRimButton->isEnabled);
    // The bar moves 0.166666 a level, so the top is 0.999996. Compared with 1 this would fail, as
    // EXPECT_FLOAT_EQ allows just a few rounding steps.
    EXPECT_FLOAT_EQ(rims->rimSizeBar->value, 6 * 0.166666f);
    EXPECT_EQ(FittedOn(Mount(0), "PreviewTire"), "010");
    Call("LargerRimButton");
    EXPECT_EQ(rims->currentRimSizeLevel, 6);
    // The size does not change the price; back to the stock size.
    Call("UpdateTireSizeButton");
    EXPECT_EQ(rims->selectedTireSizeID, "040");
    EXPECT_EQ(rims->currentCustomizationPrice, rims->shownRim()->price);
}

// Goes through a refused and a completed purchase of the same preview: with one dollar too little
// the editor, the cash and the stored rim stay as they were, and with the exact price they all
// change together.
TEST_F(Rims, TooLittleCashBuysNothingAndExactlyEnoughFitsTheRimAndClosesTheEditor) {
    OpenEditor();
    for (int i = 0; i < 4; ++i) Call("NextRim");
    // From level 3 to 4, which is size 030. The price stays that of the rim, 3000.
    Call("LargerRimButton");
    const int price = rims->currentCustomizationPrice;
    ASSERT_EQ(price, 3000);
    Prefs::SetInt("Cash", price - 1);
    Call("ConfirmationAskCustomization");
    EXPECT_FALSE(mg->purchase->open());
    EXPECT_TRUE(mg->messages->open()) << "says what is missing";
    Call("CloseMessage");
    EXPECT_EQ(Prefs::GetInt("Cash"), price - 1);
    EXPECT_EQ(Prefs::GetString("010CurrentRimID"), "010");
    EXPECT_TRUE(rims->isOpen()) << "the preview stays";
    EXPECT_EQ(FittedOn(Mount(0), "PreviewRim"), "050");

    Prefs::SetInt("Cash", price);
    Call("ConfirmationAskCustomization");
    ASSERT_TRUE(mg->purchase->open());
    Call("ConfirmYes");
    // The wheels are examined two frames after the purchase, not in the same frame.
    Frames(2);
    EXPECT_EQ(Prefs::GetInt("Cash"), 0);
    EXPECT_EQ(Prefs::GetString("010CurrentRimID"), "050");
    EXPECT_EQ(Prefs::GetString("010CurrentTireSizeID"), "030");
    EXPECT_FALSE(rims->isOpen());
    EXPECT_TRUE(mg->paintMenu->isOpen()) << "bought: back to the visual menu";
    EXPECT_EQ(mg->currentCustomizationMenu, "Main");
    // The car wears the bought rim at the bought size, and the previews are gone.
    const float s = TheManager::CurrentRimSize("030");
    for (int w = 0; w < 4; ++w) {
        SCOPED_TRACE(w);
        EXPECT_EQ(FittedOn(Mount(w), "Rim"), "050");
        EXPECT_EQ(FittedOn(Mount(w), "Tire"), "030");
        EXPECT_NEAR(Mount(w)->FindChild("Rim")->transform.localScale().y, s * WheelMeshScale(Mount(w)),
                    1e-5f);
    }
    EXPECT_EQ(PreviewsShown(mg->showroom->currentPartKeeper), 0);
    // The hub keeps its own pointer to the rim, which must lead to the newly fitted one and not to
    // the one it replaced.
    EXPECT_EQ(TheManager::scp->rimsFirst[0], Mount(0)->FindChild("Rim"));
    // Reopened, the bought rim is shown and marked, and not sold again at the size it has.
    Call("OpenRims");
    EXPECT_EQ(rims->shownRim()->partNo, "050");
    // The editor reopens at the stock size 040, so one step up is needed to reach the bought 030.
    // The rim then counts as installed, because rim and size both match what is stored.
    Call("LargerRimButton");
    EXPECT_TRUE(rims->installedSprite->activeSelf());
    EXPECT_FALSE(rims->installButton->gameObject->activeSelf());
}

// Checks the ways out that do not buy: answering no, stepping back, and opening another menu. In
// the end the stored rim and size must be on the car and no preview may be left.
TEST_F(Rims, CancelAndBackChargeNothingAndPutTheStoredWheelsBack) {
    Open();
    Prefs::SetString("010CurrentRimID", "030");
    Prefs::SetString("010CurrentTireSizeID", "020");
    Prefs::SetInt("Cash", 100000);
    // The prefs were written after Open, so the look is applied again to put rim 030 on the car
    // before the editor takes it over.
    mg->showroom->ApplyStoredLook();
    Call("DisableCareerCreatedParent");
    Call("OpenCars");
    EXPECT_EQ(FittedOn(Mount(1), "Rim"), "030");
    Call("OpenRims");
    rims = mg->rimsMenu.get();
    // Rim and size are both moved away from the stored pair, so each has something to restore.
    Call("NextRim");
    Call("SmallerRimButton");
    Call("ConfirmationAskCustomization");
    ASSERT_TRUE(mg->purchase->open());
    // Answering no closes the question but not the editor, which is why the back step comes
    // separately.
    Call("BuyNo");
    EXPECT_TRUE(rims->isOpen());
    Call("BackButton");
    Frames(2);
    EXPECT_TRUE(mg->paintMenu->isOpen());
    EXPECT_EQ(Prefs::GetInt("Cash"), 100000);
    EXPECT_EQ(Prefs::GetString("010CurrentRimID"), "030");
    EXPECT_EQ(Prefs::GetString("010CurrentTireSizeID"), "020");
    // The editor works from the stock size 040, so on leaving, the shared value must be set to the
    // stored one again; the stored pref alone would not show that.
    EXPECT_EQ(TheManager::currentTireSizeID, "020") << "the hub has the stored size again, not the stock one";
    for (int w = 0; w < 4; ++w) {
        SCOPED_TRACE(w);
        EXPECT_EQ(FittedOn(Mount(w), "Rim"), "030");
        EXPECT_EQ(FittedOn(Mount(w), "Tire"), "020");
    }
    EXPECT_EQ(PreviewsShown(mg->showroom->currentPartKeeper), 0);
    // Leaving for another menu straight from the editor does the same.
    Call("OpenRims");
    Call("NextRim");
    // No back step here: opening the visual menu has to close the editor and do the same
    // restoring.
    Call("OpenVisual");
    Frames(2);
    EXPECT_FALSE(rims->isOpen());
    EXPECT_EQ(FittedOn(Mount(0), "Rim"), "030");
    EXPECT_EQ(PreviewsShown(mg->showroom->currentPartKeeper), 0);
}

// An ID that matches no rim must not stop the editor or the car: the stock rim is fitted, the log
// names the key, and the stored text is left as it was.
TEST_F(Rims, AStoredRimThatNamesNothingGivesTheStockRimAndKeepsTheKey) {
    for (const char* bad : {"999", "../Rims/050", ""}) {
        SCOPED_TRACE(bad);
        Open();
        Prefs::SetString("010CurrentRimID", bad);
        // Created after the bad value is stored and before the menus open, and anew in each pass,
        // so a line logged for an earlier value cannot satisfy the check.
        LogCapture log;
        Call("DisableCareerCreatedParent");
        Call("OpenCars");
        Call("OpenRims");
        rims = mg->rimsMenu.get();
        ASSERT_TRUE(rims->isOpen());
        // Any valid index will do here; the point is that the selector has a rim to show.
        EXPECT_GE(rims->currentArrayNumber(), 0);
        Call("BackButton");
        Frames(2);
        EXPECT_EQ(FittedOn(Mount(0), "Rim"), "010") << "the stock rim";
        EXPECT_TRUE(log.Contains("\"010CurrentRimID\"")) << "a line names the key";
        EXPECT_EQ(Prefs::GetString("010CurrentRimID"), bad) << "nothing stored is lost";
    }
}

}  // namespace
}  // namespace nl::test
