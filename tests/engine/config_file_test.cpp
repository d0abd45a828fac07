// Tuning tables in content/config/: errors name the file, the entry and the field.
#include "engine/config_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/resources.h"
#include "support/temp_content.h"

namespace nl {
namespace {

// Each test writes its tables into a temporary content folder that lives from SetUp to TearDown.
// File() asks Resources for the root at the moment of the call, so it builds the path the error
// messages are expected to carry as long as that folder is in place.
class ConfigFiles : public ::testing::Test {
protected:
    void SetUp() override {
        content = std::make_unique<test::TempContent>("config", std::initializer_list<const char*>{"config"},
                                                      "ConfigTest");
    }
    void TearDown() override { content.reset(); }
    std::string File(const std::string& name) const { return Resources::ContentRoot() + "/config/" + name; }
    std::unique_ptr<test::TempContent> content;
};

TEST_F(ConfigFiles, FieldsReadAndEveryErrorNamesTheFileAndTheField) {
    // One table serves every case below: gain is good, and the other fields are each wrong for the
    // way some case reads them.
    content->Write(
        "config/grip.json",
        R"({"gain": 4, "name": 7, "label": "fast", "rows": [{"grip": 1.5}, {"grip": "high"}, 3], "inner": {"a": []},
                       "notRows": {}, "notInner": 2})");
    const ComponentData d = ConfigFile("grip");
    float gain = 0;
    d.Require("gain", gain);
    // A whole number in the JSON is accepted for a float field.
    EXPECT_EQ(gain, 4.0f);
    float grip = 0;
    struct Case {
        const char* what;
        // The lambdas capture d, gain and grip by reference and run later, in the loop body, while
        // all three are still in scope.
        std::function<void()> read;
        std::string message;
    };
    const std::string file = File("grip.json");
    // Messages are compared whole: the file's path, the field, what it must be, and the value
    // found as compact JSON. ConfigEntries refuses the entire rows array because of its last
    // entry, 3; the text under grip is no concern of its own, since fields are checked only when
    // read. A field inside an object puts that object's name after the path, as in "inner".
    for (const Case& c : std::initializer_list<Case>{
             {"a text read as a number", [&] { d.Require("label", grip); },
              file + ": field \"label\" must be a number (got \"fast\")"},
             {"a missing field", [&] { d.Require("loss", gain); }, file + ": field \"loss\" is missing"},
             {"a number read as a text",
              [&] {
                  std::string text;
                  d.Require("name", text);
              },
              file + ": field \"name\" must be a text (got 7)"},
             {"an array with a non-object entry", [&] { ConfigEntries(d, "rows"); },
              file + ": field \"rows\" must be an array of objects (got "
                     "[{\"grip\":1.5},{\"grip\":\"high\"},3])"},
             {"an array that is not one", [&] { ConfigEntries(d, "notRows"); },
              file + ": field \"notRows\" must be an array of objects (got {})"},
             {"an object that is not one", [&] { ConfigObject(d, "notInner"); },
              file + ": field \"notInner\" must be an object of fields (got 2)"},
             {"an inner field", [&] { ConfigObject(d, "inner").Require("a", grip); },
              file + " \"inner\": field \"a\" must be a number (got [])"},
             {"a missing inner object", [&] { ConfigObject(d, "outer"); },
              file + ": field \"outer\" is missing"}}) {
        try {
            c.read();
            // Reached only when the read did not throw; the failure is recorded and the remaining
            // cases still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.what(), c.message) << c.what;
        }
    }
}

TEST_F(ConfigFiles, EntriesAreNamedByTheirPlace) {
    // Both entries are objects, so ConfigEntries accepts the array, and the wrong type in the
    // second comes out only when its field is read.
    content->Write("config/grip.json", R"({"rows": [{"grip": 1.5}, {"grip": "high"}]})");
    const auto rows = ConfigEntries(ConfigFile("grip"), "rows");
    ASSERT_EQ(rows.size(), 2u);
    float grip = 0;
    rows[0].Require("grip", grip);
    EXPECT_EQ(grip, 1.5f);
    try {
        rows[1].Require("grip", grip);
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        // Entries count from 0, so the second one is reported as entry 1.
        EXPECT_EQ(e.what(),
                  File("grip.json") + " \"rows\" entry 1: field \"grip\" must be a number (got \"high\")");
    }
}

TEST_F(ConfigFiles, AMissingBrokenOrShapelessFileIsRefusedByName) {
    // The first file breaks off before its value and can't be parsed. The second is valid JSON
    // with an array at the top, which has no named fields. The name "absent" is never written at
    // all.
    content->Write("config/broken.json", "{\"gain\": ");
    content->Write("config/list.json", "[1, 2]");
    for (auto [name, says] : {std::pair{"absent", ": missing"}, std::pair{"broken", ": not valid JSON"},
                              std::pair{"list", ": must be a JSON object of tuning fields"}}) {
        try {
            ConfigFile(name);
            ADD_FAILURE() << name << ": no error";
        } catch (const ContentError& e) {
            // rfind from position 0 finds the text only at the very start, so this checks a prefix
            // and leaves room for details after it, such as the parser's own words.
            EXPECT_EQ(std::string(e.what()).rfind(File(std::string(name) + ".json") + says, 0), 0u)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace nl
