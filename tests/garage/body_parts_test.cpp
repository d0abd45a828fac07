// The parts menu: hoods and spoilers previewed, fitted for their price, marked when fitted; a
// cancelled or unbought preview leaves the stored parts on the car.
#include "car/car_records.h"
#include "engine/log.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_widgets.h"
#include "garage/menus/body_parts_menu.h"
#include "garage/menus/item_selector.h"
#include "garage/menus/paint_menu.h"
#include "garage_fixture.h"

namespace nl::test {
namespace {

// Part IDs of the active pieces named `name` on the shown car's parts mount, in child order.
std::vector<std::string> On(MainGarageManager* mg, const std::string& name) {
    std::vector<std::string> ids;
    for (Transform* t : mg->showroom->partsPivot->transform.children()) {
        // An inactive piece is skipped just like a missing one, so an empty result means nothing
        // of that name shows on the car. The name must match exactly, which keeps a fitted "Hood"
        // apart from a "PreviewHood".
        SceneObject* o = t->gameObject;
        if (o->name != name || !o->activeSelf()) continue;
        auto* p = o->GetComponent<PartProperties>();
        // A piece without PartProperties still counts, as "?", so a comparison with expected IDs
        // fails instead of passing over it.
        ids.push_back(p ? p->partNo : "?");
    }
    return ids;
}
using Ids = std::vector<std::string>;

class Parts : public Garage {
protected:
    // ASSERT_TRUE needs a function returning void, so the menu is handed to the test through the
    // parts field. The test must have called Open first.
    void OpenParts() {
        Call("DisableCareerCreatedParent");
        Call("OpenCars");
        Call("OpenVisual");
        Call("OpenParts");
        ASSERT_TRUE(mg->partsMenu->isOpen());
        parts = mg->partsMenu.get();
    }
    // Borrowed from the manager's partsMenu and null until OpenParts has succeeded.
    BodyPartsMenu* parts = nullptr;
};

TEST_F(Parts, HoodsPreviewAndFitForTheirPriceWithExactlyEnoughCash) {
    Open();
    OpenParts();
    EXPECT_EQ(mg->currentMenu, "Parts");
    Seconds(0.3f);
    EXPECT_EQ(mg->mainTitleLabel->text, "零件");
    // No hood is stock: the list starts there, marked as fitted.
    ASSERT_EQ(parts->items.size(), 4u);
    EXPECT_EQ(parts->shown()->id, "000");
    EXPECT_TRUE(parts->installedSprite->activeSelf());
    EXPECT_FALSE(parts->installButton->gameObject->activeSelf());
    EXPECT_FALSE(parts->selector->selectorUpArrow->isEnabled);
    EXPECT_EQ(On(mg, "PreviewHood"), Ids{});
    Call("NextPart");
    EXPECT_EQ(On(mg, "PreviewHood"), Ids{"020"});
    EXPECT_EQ(parts->currentCustomizationPrice, 1500);
    EXPECT_TRUE(parts->installButton->gameObject->activeSelf());
    // The four-item list stands at index 1 here. Five more presses would reach index 6, but it
    // stops at index 3, "040", and does not wrap round. Two steps back then give index 1, "020",
    // again.
    for (int i = 0; i < 5; ++i) Call("NextPart");
    EXPECT_EQ(On(mg, "PreviewHood"), Ids{"040"}) << "one preview at a time, the last one";
    EXPECT_FALSE(parts->selector->selectorDownArrow->isEnabled);
    Call("PreviousPart");
    Call("PreviousPart");
    ASSERT_EQ(parts->shown()->id, "020");

    // One short of the price of 1500: no purchase dialog may open, and the message shown instead
    // is closed before the second try.
    Prefs::SetInt("Cash", 1499);
    Call("ConfirmationAskCustomization");
    EXPECT_FALSE(mg->purchase->open());
    Call("CloseMessage");
    EXPECT_EQ(Prefs::GetString("010CurrentHoodID"), "");
    Prefs::SetInt("Cash", 1500);
    Call("ConfirmationAskCustomization");
    ASSERT_TRUE(mg->purchase->open());
    Call("ConfirmYes");
    Frames(2);
    EXPECT_EQ(Prefs::GetInt("Cash"), 0);
    EXPECT_EQ(Prefs::GetString("010CurrentHoodID"), "020");
    EXPECT_TRUE(parts->isOpen()) << "the menu stays for the spoiler";
    EXPECT_TRUE(parts->installedSprite->activeSelf());
    EXPECT_EQ(parts->shown()->id, "020");
    Call("BackButton");
    Frames(2);
    EXPECT_TRUE(mg->paintMenu->isOpen()) << "back up to the visual menu the parts were opened from";
    EXPECT_EQ(On(mg, "Hood"), Ids{"020"}) << "the bought hood is on the car";
    EXPECT_EQ(On(mg, "PreviewHood"), Ids{});
}

TEST_F(Parts, ACancelledSpoilerChargesNothingAndLeavingPutsTheStoredPartsBack) {
    Open();
    Prefs::SetString("010CurrentHoodID", "030");
    Prefs::SetString("010CurrentSpoilerID", "020");
    Prefs::SetInt("Cash", 50000);
    // Writing the keys does not change the car already on show; this call fits the parts they
    // name.
    mg->showroom->ApplyStoredLook();
    OpenParts();
    EXPECT_EQ(parts->shown()->id, "030") << "starts on the fitted hood";
    EXPECT_EQ(On(mg, "Hood"), Ids{}) << "the fitted hood makes way for the previews";
    // Each list clears only its own kind of part: the stored hood returns as the stored spoiler
    // makes way.
    Call("OpenSpoilers");
    EXPECT_EQ(On(mg, "Hood"), Ids{"030"}) << "the hoods' preview is over";
    EXPECT_EQ(parts->shown()->id, "020");
    EXPECT_EQ(On(mg, "Spoiler"), Ids{});
    Call("NextPart");
    EXPECT_EQ(On(mg, "PreviewSpoiler"), Ids{"030"});
    Call("ConfirmationAskCustomization");
    ASSERT_TRUE(mg->purchase->open());
    // Refusing the purchase leaves the parts menu open, so BackButton is still needed to end the
    // preview and refit spoiler "020".
    Call("BuyNo");
    Call("BackButton");
    Frames(2);
    EXPECT_EQ(Prefs::GetInt("Cash"), 50000);
    EXPECT_EQ(Prefs::GetString("010CurrentSpoilerID"), "020");
    EXPECT_EQ(On(mg, "Spoiler"), Ids{"020"});
    EXPECT_EQ(On(mg, "Hood"), Ids{"030"});
    EXPECT_EQ(On(mg, "PreviewSpoiler"), Ids{});
    // Back to no hood: the stock choice is free and fits none.
    Call("OpenParts");
    // From "030" two presses reach "000"; the third checks that the list stops at its start.
    for (int i = 0; i < 3; ++i) Call("PreviousPart");
    ASSERT_EQ(parts->shown()->id, "000");
    EXPECT_EQ(parts->currentCustomizationPrice, 0);
    // The free choice goes through the same confirmation, and it stores "000" instead of removing
    // the key.
    Call("ConfirmationAskCustomization");
    Call("ConfirmYes");
    Call("BackButton");
    Frames(2);
    EXPECT_EQ(Prefs::GetString("010CurrentHoodID"), "000");
    EXPECT_EQ(On(mg, "Hood"), Ids{});
    EXPECT_EQ(Prefs::GetInt("Cash"), 50000);
}

TEST_F(Parts, AStoredPartThatNamesNothingGivesTheStockPartAndKeepsTheKey) {
    Open();
    Prefs::SetString("010CurrentSpoilerID", "999");
    // The value ends in the ID of a real hood, so an empty hood list below shows that it is not
    // followed as a path to that part.
    Prefs::SetString("010CurrentHoodID", "../../010/Hoods/020");
    // The capture has to exist before the stored look is applied, as the log must name both keys.
    LogCapture log;
    mg->showroom->ApplyStoredLook();
    EXPECT_EQ(On(mg, "Spoiler"), Ids{"010"});
    EXPECT_EQ(On(mg, "Hood"), Ids{});
    EXPECT_TRUE(log.Contains("\"010CurrentSpoilerID\""));
    EXPECT_TRUE(log.Contains("\"010CurrentHoodID\""));
    OpenParts();
    Call("OpenSpoilers");
    EXPECT_EQ(parts->shown()->id, "010") << "the list starts at the stock spoiler";
    EXPECT_FALSE(parts->installedSprite->activeSelf()) << "what is stored is not what is shown";
    // Leaving without a confirmation must not write the stock fallback over the stored values.
    Call("BackButton");
    EXPECT_EQ(Prefs::GetString("010CurrentSpoilerID"), "999");
    EXPECT_EQ(Prefs::GetString("010CurrentHoodID"), "../../010/Hoods/020");
}

}  // namespace
}  // namespace nl::test
