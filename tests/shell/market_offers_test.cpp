// The market's offers as the garage and the world read them: counts of diamonds and cash are whole
// numbers an int holds, or the file is refused naming the entry and the field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/resources.h"
#include "shell/shop_manager.h"

namespace nl {
namespace {

// Feeds short JSON texts to ShopManager::ReadOffers and checks what it returns and how it refuses.
// Accepted offers keep their order, one with a zero count is dropped, and 3.0 is taken as the
// whole number 3. A refusal is a ContentError whose text begins with the file name passed in.
TEST(MarketOffers, OffersAreReadAndThoseThatAskOrGiveNothingLeftOut) {
    const auto offers = ShopManager::ReadOffers(
        nlohmann::json::parse(R"({"offers": [{"requiredDiamond": 5, "cashToBuy": 2500},
            {"requiredDiamond": 0, "cashToBuy": 100}, {"requiredDiamond": 3.0, "cashToBuy": 2147483647}]})"),
        "MarketOffers.json");
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0].cashToBuy, 2500);
    EXPECT_EQ(offers[1].requiredDiamond, 3);
    EXPECT_EQ(offers[1].cashToBuy, 2147483647);
}

TEST(MarketOffers, ACountThatIsNoWholeIntIsRefusedNamingTheEntryAndTheField) {
    struct Case {
        const char* text;
        const char* says;
    };
    // 1e30 is whole but far out of range, and 2147483648 is one more than the largest int, so
    // wholeness alone is not enough.
    for (
        auto c :
        {Case{R"({"offers": [{"requiredDiamond": 2.5, "cashToBuy": 100}]})",
              "\"offers\" entry 0: field \"requiredDiamond\" must be a whole number"},
         {R"({"offers": [{"requiredDiamond": 5, "cashToBuy": 1}, {"requiredDiamond": 5, "cashToBuy": 1e30}]})",
          "\"offers\" entry 1: field \"cashToBuy\" must be a whole number from -2147483648 to 2147483647"},
         {R"({"offers": [{"requiredDiamond": 2147483648, "cashToBuy": 1}]})", "field \"requiredDiamond\""},
         {R"({"offers": [{"cashToBuy": 1}]})", "field \"requiredDiamond\" is missing"},
         {R"({"offers": [7]})", "field \"offers\" must be an array of objects"},
         {R"([1, 2])", "must be a JSON object"}}) {
        try {
            // The result is not wanted: returning at all is the failure recorded on the next line.
            ShopManager::ReadOffers(nlohmann::json::parse(c.text), "content/Freeroam/MarketOffers.json");
            ADD_FAILURE() << c.text << ": read";
        } catch (const ContentError& e) {
            // Searching backwards from position 0 can match only at the very start, so this tests
            // the prefix.
            EXPECT_EQ(std::string(e.what()).rfind("content/Freeroam/MarketOffers.json", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.text << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace nl
