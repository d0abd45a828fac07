// Repair of the older profile-prefixed layout.
#include "profile/update_game.h"

#include <gtest/gtest.h>

#include "engine/store/kv_store.h"
#include "profile/prefs.h"
#include "profile/stored_values.h"
#include "support/temp_profile.h"

namespace nl {
namespace {

// Checks UpdateGame::UpdateCareerCurrentCarBug, which copies car settings from keys such as
// "0102CurrentRimID" to the same keys with a profile name in front. Each test seeds a temporary
// profile through Prefs, runs the repair, then reads single keys back or compares snapshots of the
// whole store. The names come from the "PlayerNames" list, and a profile's cars from two lists
// read side by side, name + "MyCarsID" and name + "MyCarsNo".
void SetList(const std::string& key, const std::vector<std::string>& items) {
    Prefs::SetString(key, *EncodeStringArray(items));
}

// Flattens each stored value to "kind:int:float:text", so a changed kind shows up even where the
// value reads the same. Comparing two snapshots also catches added and removed keys.
std::vector<std::pair<std::string, std::string>> Snapshot() {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& [key, v] : Prefs::Store().All())
        out.emplace_back(key, std::to_string(int(v.kind)) + ":" + std::to_string(v.i) + ":" +
                                  std::to_string(v.f) + ":" + v.text);
    return out;
}

bool AnyKeyStartsWith(const std::string& prefix) {
    for (auto& [key, v] : Prefs::Store().All())
        if (key.rfind(prefix, 0) == 0) return true;
    return false;
}

// A setting worth copying exists, but with no "PlayerNames" list there is no prefix to copy it
// under.
TEST(CareerRepair, WithoutPlayerNamesNothingIsWritten) {
    test::TempProfile profile;
    Prefs::SetInt("0101CurrentEngineLevel", 3);
    auto before = Snapshot();
    UpdateGame::UpdateCareerCurrentCarBug();
    EXPECT_EQ(Snapshot(), before);
}

TEST(CareerRepair, CopiesEveryKindUnderTheProfilePrefixedCarKey) {
    test::TempProfile profile;
    SetList("PlayerNames", {"A"});
    // Entry i of both lists makes one car: ID "010" and number "2" give the car key "0102", so its
    // settings are read from "0102..." and written to "A0102...".
    SetList("AMyCarsID", {"010"});
    SetList("AMyCarsNo", {"2"});
    Prefs::SetString("0102CurrentRimID", "R05");
    Prefs::SetInt("0102CurrentEngineLevel", 4);
    Prefs::SetFloat("0102StockTorque", 310.5f);
    Prefs::SetColor("0102CurrentRimColor", Color(0.1f, 0.2f, 0.3f, 1.0f));
    Prefs::SetString("0102CurrentFrontWindowStickerID", "007");

    UpdateGame::UpdateCareerCurrentCarBug();

    EXPECT_EQ(Prefs::GetString("A0102CurrentRimID"), "R05");
    EXPECT_EQ(Prefs::GetInt("A0102CurrentEngineLevel"), 4);
    EXPECT_EQ(Prefs::GetFloat("A0102StockTorque"), 310.5f);
    EXPECT_EQ(Prefs::GetColor("A0102CurrentRimColor"), Color(0.1f, 0.2f, 0.3f, 1.0f));
    // Sticker IDs are not copied: all three become "000", even the front one, whose source holds
    // "007".
    for (const char* s :
         {"CurrentFrontWindowStickerID", "CurrentRearWindowStickerID", "CurrentSideWindowStickerID"})
        EXPECT_EQ(Prefs::GetString(std::string("A0102") + s), "000") << s;
    // Absent sources are written with the absent value of their kind.
    auto hood = Prefs::Raw("A0102CurrentHoodID");
    // Raw tells a stored empty text from a missing key; GetString gives "" for both.
    ASSERT_TRUE(hood);
    EXPECT_EQ(hood->kind, ValueKind::Text);
    EXPECT_EQ(hood->text, "");
    EXPECT_EQ(Prefs::GetString("A0102CurrentBackBumperColor"), "");  // not a copied suffix
    EXPECT_EQ(Prefs::GetColor("A0102CurrentLedColor"), Color::Clear());
    EXPECT_EQ(Prefs::GetString("0102CurrentRimID"), "R05");  // the source stays
}

TEST(CareerRepair, RunningTwiceGivesTheSameProfileAsOnce) {
    test::TempProfile profile;
    SetList("PlayerNames", {"A", "Bob"});
    SetList("AMyCarsID", {"010", "030"});
    SetList("AMyCarsNo", {"1", "2"});
    SetList("BobMyCarsID", {"010"});
    SetList("BobMyCarsNo", {"7"});
    Prefs::SetInt("0302CurrentTurboLevel", 2);
    Prefs::SetColor("0107CurrentVinylColor", Color::White());
    UpdateGame::UpdateCareerCurrentCarBug();
    auto once = Snapshot();
    EXPECT_EQ(Prefs::GetInt("A0302CurrentTurboLevel"), 2);
    EXPECT_EQ(Prefs::GetColor("Bob0107CurrentVinylColor"), Color::White());
    UpdateGame::UpdateCareerCurrentCarBug();
    // The sources keep their unprefixed keys, so the second run reads the same values and writes
    // them over the same targets.
    EXPECT_EQ(Snapshot(), once);
}

TEST(CareerRepair, CarsWithoutANumberAreSkipped) {
    test::TempProfile profile;
    SetList("PlayerNames", {"A"});
    SetList("AMyCarsID", {"010", "020", "030"});
    SetList("AMyCarsNo", {"1"});
    Prefs::SetInt("0101CurrentEngineLevel", 5);
    // This is the key that ID "020" would lead to if a missing number were taken as an empty one.
    // Only index 0 has a number, so neither "A020" nor "A030" may appear.
    Prefs::SetInt("020CurrentEngineLevel", 9);
    UpdateGame::UpdateCareerCurrentCarBug();
    EXPECT_EQ(Prefs::GetInt("A0101CurrentEngineLevel"), 5);
    EXPECT_FALSE(AnyKeyStartsWith("A020"));
    EXPECT_FALSE(AnyKeyStartsWith("A030"));
}

TEST(CareerRepair, AnEmptyProfileNameLeavesTheStoreAsItWas) {
    test::TempProfile profile;
    SetList("PlayerNames", {"", "B"});
    SetList("MyCarsID", {"010"});
    // Here the number is present but empty, unlike a list that is too short. With an empty name as
    // well, source and target are both "010...", so a copy would land on its own source and turn
    // the text below into an int.
    SetList("MyCarsNo", {""});
    Prefs::SetString("010CurrentEngineLevel", "kept as text");  // not the int the copy reads
    Prefs::SetFloat("010CurrentCamber", -1.5f);
    auto before = Snapshot();
    UpdateGame::UpdateCareerCurrentCarBug();
    EXPECT_EQ(Snapshot(), before);
}

TEST(CareerRepair, ACorruptListCountsAsEmpty) {
    test::TempProfile profile;
    SetList("PlayerNames", {"A"});
    Prefs::SetString("AMyCarsID", "AwM=|01");  // declares three characters, holds two
    auto before = Snapshot();
    UpdateGame::UpdateCareerCurrentCarBug();
    // The snapshot includes the corrupt text itself, so the repair may neither add keys for A nor
    // rewrite the list it could not read.
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace nl
