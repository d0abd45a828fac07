// The shared materials from the saved looks, the rim scale table, the starting car, collectibles and
// the errors that broken car content gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "car/car_fixture.h"
#include "car/car_records.h"
#include "car/starting_car.h"
#include "engine/render/texture.h"
#include "engine/scene_object.h"
#include "profile/prefs.h"

namespace nl::test {
namespace {

namespace fs = std::filesystem;

// Feeds saved preferences or JSON content into TheManager and Resources and checks the materials,
// records or error texts that come out. Tests on Looks change preferences and let SetPartColors
// carry them into the shared materials, which the fixture has loaded beforehand. BrokenContent
// points the process-wide content root at a scratch folder and must put it back, or later tests in
// the same process would look for real content there. The rim scale check is a plain lookup and
// needs no fixture.
TEST(RimSize, TyreSizeSelectsTheRimScale) {
    struct Case {
        const char* id;
        float scale;
    };
    // Scales fall as the ids rise from 010 to 070. The last three rows are ids outside that list,
    // which get 1.0, the same as 040.
    for (auto c : {Case{"010", 1.21f},
                   {"020", 1.17f},
                   {"030", 1.09f},
                   {"040", 1.0f},
                   {"050", 0.9f},
                   {"060", 0.8f},
                   {"070", 0.75f},
                   {"", 1.0f},
                   {"080", 1.0f},
                   {"40", 1.0f}})
        EXPECT_FLOAT_EQ(TheManager::CurrentRimSize(c.id), c.scale) << '"' << c.id << '"';
}

class Looks : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        EnsureStartingCar();
        // This has to come before any SetPartColors call, which writes into the materials loaded
        // here.
        TheManager::GetMaterials();
        TheManager::GetCurrentCarValues(true);
    }
};

TEST_F(Looks, SavedLooksReachTheSharedMaterials) {
    // These are stored after SetUp has read the car's values and are not read again, so
    // SetPartColors itself has to fetch them from the preferences.
    Prefs::SetColor("010CurrentBodyColor", {0.2f, 0.3f, 0.4f, 1});
    Prefs::SetFloat("010CurrentBodySoftness", 0.97f);
    Prefs::SetFloat("010CurrentBodyMetallic", 0.6f);
    Prefs::SetColor("010CurrentRimColor", {0.9f, 0.8f, 0.1f, 1});
    Prefs::SetFloat("010CurrentRimSoftness", 0.55f);
    Prefs::SetFloat("010CurrentRimMetallic", 0.35f);
    Prefs::SetFloat("010CurrentCaliperMetallic", 0.25f);
    TheManager::SetPartColors();
    auto& body = *TheManager::carMainMaterial;
    EXPECT_EQ(body.GetColor("_Color"), Color(0.2f, 0.3f, 0.4f, 1));
    // 0.97 * 0.92 gives 0.8924, so a body saved at full softness still ends below 1.
    EXPECT_FLOAT_EQ(body.GetFloat("_Glossiness"), 0.97f * 0.92f);  // body gloss is scaled ...
    EXPECT_FLOAT_EQ(body.GetFloat("_Metallic"), 0.6f);
    EXPECT_FLOAT_EQ(TheManager::rimMat->GetFloat("_Glossiness"), 0.55f);  // ... rim gloss is not
    EXPECT_FLOAT_EQ(TheManager::rimMat->GetFloat("_Metallic"), 0.35f);
    EXPECT_EQ(TheManager::rimMat->GetColor("_Color"), Color(0.9f, 0.8f, 0.1f, 1));
    EXPECT_FLOAT_EQ(TheManager::caliperMat->GetFloat("_Metallic"), 0.25f);
}

TEST_F(Looks, AVinylTintReplacesTheBodyColourAndAMissingVinylLeavesNoTexture) {
    Prefs::SetColor("010CurrentBodyColor", {0.2f, 0.3f, 0.4f, 1});
    Prefs::SetColor("010CurrentVinylColor", {1, 0.5f, 0, 1});
    struct Case {
        const char* type;
        const char* name;
        Color color;
        bool textured;
    };
    // The order matters: 999 follows a vinyl that has a picture, so the old texture must be
    // cleared and not just left alone. The last row names a car's record instead of a picture and
    // must also end without a texture, while the tint still applies.
    for (auto c :
         {Case{"Plain", "000", {0.2f, 0.3f, 0.4f, 1}, true}, Case{"Camouflage", "002", {1, 0.5f, 0, 1}, true},
          Case{"Camouflage", "999", {1, 0.5f, 0, 1}, false},
          Case{"../CarPlexas", "010_Car", {1, 0.5f, 0, 1}, false}}) {
        Prefs::SetString("010CurrentVinylType", c.type);
        Prefs::SetString("010CurrentVinylName", c.name);
        TheManager::GetCurrentCarValues(true);
        TheManager::SetPartColors();
        EXPECT_EQ(TheManager::carMainMaterial->GetColor("_Color"), c.color) << c.type << "/" << c.name;
        EXPECT_EQ(TheManager::carMainMaterial->GetTexture("_MainTex") != nullptr, c.textured)
            << c.type << "/" << c.name;
    }
}

TEST_F(Looks, LedColourIsSetOnlyWhenLedsAreFitted) {
    // Kept as a value, so the later comparison is with the colour as it was and not with the
    // material itself.
    Color before = TheManager::carLedMat->GetColor("_Color");
    Prefs::SetColor("010CurrentCarLedColor", {0, 1, 0, 1});
    // Only exactly 1 means fitted; 2 is used here to show that not every nonzero number counts.
    Prefs::SetInt("010CarLedEnabled", 2);
    TheManager::SetPartColors();
    EXPECT_EQ(TheManager::carLedMat->GetColor("_Color"), before);
    Prefs::SetInt("010CarLedEnabled", 1);
    TheManager::SetPartColors();
    EXPECT_EQ(TheManager::carLedMat->GetColor("_Color"), Color(0, 1, 0, 1));
}

TEST_F(Looks, BrakeMaterialIntensityIsTwiceTheStrength) {
    // Strength 0.5 gives an intensity of 1 and strength 1 gives 2, so the result runs past 1.
    for (float s : {0.0f, 0.5f, 1.0f}) {
        TheManager::SetBrakeMaterial(s);
        EXPECT_FLOAT_EQ(TheManager::brakeLightMat->GetFloat("_Intensity"), 2 * s);
    }
}

TEST_F(CarTest, AFreshProfileGetsTheStartingCarWithItsSetUpValuesOnce) {
    // The return value tells whether the set-up was done: true here on the fresh profile, false on
    // the second call below.
    ASSERT_TRUE(EnsureStartingCar());
    const StockCarProperties& scp = LoadStockCarProperties("010");
    EXPECT_EQ(Prefs::GetInt("GameStatus"), 1);
    EXPECT_EQ(Prefs::GetString("CurrentCarID"), "010");
    EXPECT_EQ(Prefs::GetInt("010"), 1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("CarViewDistanceMultiplier"), 1.0f);
    EXPECT_EQ(Prefs::GetColor("010CurrentBodyColor"), scp.stockColor);
    EXPECT_EQ(Prefs::GetColor("010CurrentWindowColor"), scp.stockWindowColor);
    EXPECT_EQ(Prefs::GetString("010CurrentRimID"), scp.stockRimID);
    EXPECT_EQ(Prefs::GetString("010CurrentTireSizeID"), scp.stockTireSizeID);
    EXPECT_EQ(Prefs::GetString("010CurrentVinylName"), "000");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("010CurrentBodySoftness"), 0.97f);
    EXPECT_EQ(Prefs::GetInt("Cash"), 0);
    // GetInt answers 0 for a key that was never stored, so only Raw can show that the set-up left
    // the cash unwritten.
    EXPECT_FALSE(Prefs::Raw("Cash").has_value());
    EXPECT_FALSE(Prefs::Raw("010CurrentEngineLevel").has_value());
    // A profile that has run it is left alone.
    Prefs::SetString("010CurrentRimID", "050");
    // The rim was changed just before, so a second set-up would be seen by its putting the stock
    // rim back.
    EXPECT_FALSE(EnsureStartingCar());
    EXPECT_EQ(Prefs::GetString("010CurrentRimID"), "050");
}

TEST_F(CarTest, EveryCarRecordIsCompleteAndTheCarsDiffer) {
    // Sets drop duplicates, so a size of six at the end proves that no two cars share a level or a
    // torque.
    std::set<int> levels;
    std::set<float> torques;
    bool diamonds = false, cash = false;
    for (const char* id : {"010", "020", "030", "040", "050", "060"}) {
        const StockCarProperties& p = LoadStockCarProperties(id);
        EXPECT_EQ(p.carID, id);
        levels.insert(p.requiredLevel);
        torques.insert(p.stockTorque);
        (p.diamondPrice ? diamonds : cash) = true;
        // The ids in a record are only text, so each is looked up to show that the content it
        // names exists.
        EXPECT_TRUE(Resources::TryLoad("Wheels/Rims/" + p.stockRimID)) << id;
        EXPECT_TRUE(Resources::TryLoad("Wheels/Tires/Standard/" + p.stockTireSizeID)) << id;
        EXPECT_TRUE(Resources::TryLoad("CarPartsSimple/" + std::string(id) + "_PartsSimple")) << id;
        EXPECT_TRUE(Material::TryLoad("BrakeLightMaterials/" + std::string(id))) << id;
    }
    EXPECT_EQ(levels.size(), 6u);
    EXPECT_EQ(torques.size(), 6u);
    // At least one car must have a diamond price and at least one must have none, so both kinds of
    // price stay covered.
    EXPECT_TRUE(diamonds && cash);
}

TEST_F(CarTest, ACollectedItemRemovesItselfOnCreationOnlyWhenItsKeyIsOneAndAMapPieceNever) {
    struct Case {
        const char* type;
        int stored;
        bool gone;
    };
    // Of the tires only the one stored as exactly 1 goes; 2 and 0 stay. The map piece stays even
    // at 1.
    for (auto c : {Case{"CollectibleTire", 1, true},
                   {"CollectibleTire", 2, false},
                   {"CollectibleTire", 0, false},
                   {"CollectibleMap", 1, false},
                   {"CollectibleMap", 0, false}}) {
        // The key is the type followed by the item's id, for example CollectibleTire7, and must be
        // stored before the item is built.
        Prefs::SetInt(std::string(c.type) + "7", c.stored);
        nlohmann::json item = {
            {"name", "Item"},
            {"components", {{{"type", "ItemProperties"}, {"itemType", c.type}, {"itemID", "7"}}}}};
        SceneObject* o = Resources::Build(item, "test item", *scene, nullptr);
        Frames(1);
        // Compare pointers only: a removed object is freed at the end of the frame.
        auto live = scene->Objects();
        // If the item has removed itself, o points to freed memory, so it may be compared here but
        // not followed.
        bool present = std::find(live.begin(), live.end(), o) != live.end();
        EXPECT_EQ(!present, c.gone) << c.type << " " << c.stored;
        if (!c.gone) scene->Destroy(o);
        Frames(1);
    }
}

// Broken content in a scratch content folder: the error names the file and what is wrong.
class BrokenContent : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        // Read before the root is replaced, since TearDown has no other way to know the real one.
        previous = Resources::ContentRoot();
        dir = fs::temp_directory_path() / ("nightline-cars-" + std::to_string(::getpid()));
        fs::create_directories(dir / "CarPlexas");
        Resources::SetContentRoot(dir.string());
    }
    void TearDown() override {
        // The root goes back before the scratch folder is deleted, so it does not name a missing
        // folder while the base fixture cleans up.
        Resources::SetContentRoot(previous);
        fs::remove_all(dir);
        CarTest::TearDown();
    }
    void Write(const std::string& path, const std::string& text) {
        // Opening a file does not create its folders, so they are made first; folders that already
        // exist are no error.
        fs::create_directories((dir / path).parent_path());
        std::ofstream(dir / path) << text;
    }
    // Only ContentError is turned into text. An exception of another type passes through and fails
    // the test.
    std::string ErrorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const ContentError& e) {
            return e.what();
        }
        // None of the expected messages occurs in this text, so a call that wrongly succeeds fails
        // the search and shows up plainly in the output.
        return "(no error)";
    }
    std::string previous;
    fs::path dir;
};

TEST_F(BrokenContent, ErrorsNameTheFileAndWhatIsWrong) {
    // A complete record without its braces. A case adds a field a second time after it and relies
    // on the parser keeping the later value, so exactly one field is wrong in each such case.
    const std::string good =
        R"("carID": "090", "requiredLevel": 1, "price": 1, "stockColor": [1,1,1,1], "stockRimColor": [1,1,1,1],
           "stockTireSizeID": "040", "stockRimID": "010", "stockTorque": 300, "stockTopSpeed": 150,
           "stockHandling": 0.5, "stockGearDelay": 0.4, "stockCarViewDistance": 6, "stockOffroadAbility": 1,
           "weight": 1000)";
    struct Case {
        const char* id;
        std::string file;  // "" leaves the template missing
        const char* says;
    };
    const std::string car = R"({"name": "Car", "components": [{"type": "StockCarProperties", )";
    // The large numbers stop at different stages: 1e39 fits a double but not a float and is
    // refused as a field, while 1e400 does not even fit a double and is refused as the file is
    // parsed.
    for (const auto& c : {
             Case{"091", "", "091_Car.json: missing"},
             Case{"092", "{\"name\": \"Car\", \"components\": [", "092_Car.json: not valid JSON"},
             Case{"093", R"({"name": "Car", "components": []})",
                  "093_Car.json: the root has no StockCarProperties"},
             Case{"094", car + R"("carID": "094"}]})", "field \"requiredLevel\" is missing"},
             Case{"095", car + good + R"(, "stockTorque": "fast"}]})",
                  "field \"stockTorque\" must be a number"},
             Case{"096", car + R"("carID": "ten"}]})", "field \"carID\" must be a three-digit text"},
             // Divisors of the drive and the off-road drag: zero would turn the physics into NaN.
             Case{"097", car + good + R"(, "stockTopSpeed": 0}]})",
                  "field \"stockTopSpeed\" must be a speed above 0 km/h"},
             Case{"098", car + good + R"(, "stockOffroadAbility": -1}]})",
                  "field \"stockOffroadAbility\" must be a number above 0"},
             // Numbers an int cannot hold are refused, not truncated or converted undefined.
             Case{"081", car + good + R"(, "price": 99999999999}]})",
                  "component StockCarProperties: field \"price\" must be a whole number from 0 to 1000000000 "
                  "(got 99999999999)"},
             Case{"082", car + good + R"(, "requiredLevel": 1e30}]})",
                  "field \"requiredLevel\" must be a whole number from 0 to 1000 (got 1e+30)"},
             Case{"083", car + good + R"(, "requiredLevel": -3}]})",
                  "field \"requiredLevel\" must be a whole number from 0 to 1000 (got -3)"},
             Case{"084", car + good + R"(, "stockTorque": 1e39}]})", "field \"stockTorque\" must be a number"},
             Case{"085", car + good + R"(, "price": 1e400}]})", "085_Car.json: a number is out of range"},
         }) {
        // An empty text means that no file is written at all, which is the missing-template case
        // and not an empty file.
        if (!c.file.empty()) Write(std::string("CarPlexas/") + c.id + "_Car.json", c.file);
        // The call below takes no id; the current car decides which file it opens.
        TheManager::currentCarID = c.id;
        std::string err = ErrorOf([] { TheManager::GetStockPerformanceValues(); });
        EXPECT_NE(err.find(c.says), std::string::npos) << c.id << ": " << err;
        // The id is part of the file's name, so finding it shows that the message leads to the
        // right file.
        EXPECT_NE(err.find(c.id), std::string::npos) << c.id << ": " << err;
    }
}

TEST_F(BrokenContent, AMissingSharedMaterialStopsTheAssemblyNamingIt) {
    // The scratch root holds nothing but an empty CarPlexas folder, so the first shared material
    // asked for is already missing.
    Prefs::SetString("CurrentCarID", "010");
    std::string err = ErrorOf([] { TheManager::GetMaterials(); });
    EXPECT_NE(err.find("CarMaterials/carpaint_main.json: missing"), std::string::npos) << err;
}

}  // namespace
}  // namespace nl::test
