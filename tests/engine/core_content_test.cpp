// Templates by resource path, their errors, and input scripts' errors.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/component_registry.h"
#include "engine/input/input_script.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_layers.h"
#include "engine/scene_manager.h"
#include "support/temp_content.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

// A component with a field for the kinds of value a template can give: number, whole number,
// number within a range, array and object reference. The tests below write templates for it and
// check what is read or refused.
class Spinner : public Component {
public:
    float speed = 1;
    int count = 0;
    float size = 1;
    std::vector<float> weights;
    SceneObject* pivot = nullptr;
    // A template may leave fields out: the Sign template gives speed and pivot alone and still
    // spawns, and the initial values above stand for what a new Spinner starts with.
    void Configure(const ComponentData& d) override {
        d.Read("speed", speed);
        d.Read("count", count);
        // The last two arguments are the accepted range, so a size of 0 is refused although it is
        // a proper number.
        d.Read("size", size, 0.5f, 10.0f);
        d.Read("weights", weights);
        // The reference is a path of child names below the component's own object, such as
        // "Arm/Tip". A path that finds nothing is an error and does not leave a null pivot. The
        // pointer does not own the object.
        pivot = d.Object("pivot");
    }
};

class Content : public ::testing::Test {
protected:
    void SetUp() override {
        // Templates refer to the component by this registered name, not by the class name, so it
        // must be known before a template that uses it is loaded.
        ComponentRegistry::Register<Spinner>("TestSpinner");
        content = std::make_unique<test::TempContent>("content", std::initializer_list<const char*>{"Props"},
                                                      "ContentTest");
        // The scene belongs to the temporary content, so this pointer is good until TearDown drops
        // it.
        scene = &content->scene();
    }
    void TearDown() override { content.reset(); }
    void Write(const std::string& rel, const std::string& text) { content->Write(rel, text); }
    std::unique_ptr<test::TempContent> content;
    Scene* scene = nullptr;
};

TEST_F(Content, TemplatesSpawnWithTheirComponentsAndReferences) {
    // The pivot names a grandchild that the file lists after the component and that is inactive.
    // The reference must therefore be resolved against the built children, with inactive ones
    // included.
    Write("Props/Sign.json", R"({"name": "Sign", "tag": "prop", "position": [1, 2, 3],
        "components": [{"type": "TestSpinner", "speed": 45, "pivot": "Arm/Tip"}],
        "children": [{"name": "Arm", "children": [{"name": "Tip", "active": false}]}]})");
    Write("Props/A.json",
          R"({"name": "A", "layer": "RaceCar", "children": [{"name": "Last", "layer": 31}]})");
    SceneObject* a = Resources::Instantiate(Resources::Load("Props/A"));
    EXPECT_EQ(a->layer, kRaceCarLayer) << "a layer by name";
    // A layer may be given as a number too, and 31 is the highest one accepted.
    EXPECT_EQ(a->FindChild("Last")->layer, 31);
    scene->Destroy(a);
    SceneObject* o = Resources::Instantiate(Resources::Load("Props/Sign"));
    auto* s = o->GetComponent<Spinner>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->speed, 45);
    EXPECT_EQ(s->pivot, o->FindChild("Arm/Tip"));
    EXPECT_FALSE(s->pivot->activeSelf());
    EXPECT_EQ(o->transform.position(), Vec3(1, 2, 3));
    auto all = Resources::LoadAll("Props");
    // The folder holds the two files written above. Sign was written first but A comes first in
    // the list, so the order is by path and not by time of writing.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->path, "Props/A") << "byte order of paths";
}

TEST_F(Content, BadContentNamesFileAndField) {
    Write("Props/Broken.json", "{ not json");
    Write("Props/WrongType.json",
          R"({"name": "W", "components": [{"type": "TestSpinner", "speed": "fast"}]})");
    Write("Props/Unknown.json", R"({"name": "U", "components": [{"type": "NoSuchThing"}]})");
    Write("Props/BadRef.json", R"({"name": "R", "components": [{"type": "TestSpinner", "pivot": "Nope"}]})");
    // These two templates contain each other, so spawning either would go on without end if the
    // loop were not noticed.
    Write("Props/Loop.json", R"({"name": "L", "children": [{"template": "Props/Loop2"}]})");
    Write("Props/Loop2.json", R"({"name": "L2", "children": [{"template": "Props/Loop"}]})");
    Write("Props/NumberName.json", R"({"name": "N", "children": [{"name": 7}]})");
    // The first child is good and the second is not, so the error comes when part of the tree has
    // already been read. It must name the child, not the root.
    Write(
        "Props/BadChild.json",
        R"({"name": "P", "children": [{"name": "ok"}, {"name": "bad", "components": [{"type": "Nope"}]}]})");
    // The four layer files cover an unknown name, a number above the range, one below it and a
    // fraction. None of them is rounded or clamped to a valid layer.
    Write("Props/BadLayer.json", R"({"name": "Y", "layer": "top"})");
    Write("Props/HighLayer.json", R"({"name": "H", "children": [{"name": "h", "layer": 40}]})");
    Write("Props/NegativeLayer.json", R"({"name": "M", "layer": -1})");
    Write("Props/HalfLayer.json", R"({"name": "F", "layer": 8.5})");
    // The expected text is a piece of the message, found by substring, so the wording around it
    // may change.
    struct Case {
        const char* path;
        const char* expected;
    };
    for (auto c :
         {Case{"Props/Missing", "Props/Missing.json: missing"}, Case{"Props/Broken", "not valid JSON"},
          Case{"Props/WrongType", "field \"speed\" must be a number (got \"fast\")"},
          Case{"Props/Unknown", "unknown component type \"NoSuchThing\""},
          Case{"Props/BadRef", "names \"Nope\""}, Case{"../etc/passwd", "not a path inside content/"},
          Case{"Props/Loop", "contains itself"}, Case{"Props/NumberName", "\"name\" must be a text (got 7)"},
          Case{"Props/BadChild", "object \"bad\": unknown component type \"Nope\""},
          Case{"Props/BadLayer",
               "object \"Y\": \"layer\" names no layer (got \"top\"; the layers are Default, RaceCar, "
               "CarParts)"},
          Case{"Props/HighLayer",
               "object \"h\": \"layer\" must be a layer name or a number from 0 to 31 (got 40)"},
          Case{"Props/NegativeLayer",
               "object \"M\": \"layer\" must be a layer name or a number from 0 to 31 (got -1)"},
          Case{"Props/HalfLayer",
               "object \"F\": \"layer\" must be a layer name or a number from 0 to 31 (got 8.5)"}}) {
        try {
            // Loading and spawning share one try block, because an error may come from reading the
            // file or from building its objects.
            Resources::Instantiate(Resources::Load(c.path));
            ADD_FAILURE() << c.path << ": expected an error";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // TryLoad answers a missing file with null, where Load throws.
    EXPECT_EQ(Resources::TryLoad("Props/Missing"), nullptr);
    // Nothing in this test spawns with success, so a single object here would be the remains of a
    // failed spawn.
    EXPECT_TRUE(scene->Objects().empty()) << "a failed spawn leaves nothing, also when it failed mid-tree";
}

// Content written to break the loader: numbers beyond their type, files nested to exhaust the stack,
// values out of range. Each is refused naming the file (and the object and field where there is one).
TEST_F(Content, HostileContentIsRefusedNamingFileObjectAndField) {
    // The prefix stops where a field is expected. The cases add one field and close the braces, so
    // the rest of the template is valid and the field alone can be at fault.
    const std::string spinner = R"({"name": "S", "components": [{"type": "TestSpinner", )";
    // 1e400 is too large even for a double, so the parser itself refuses it and the message can
    // name the file but no field. Compare 1e39 below.
    Write("Props/Overflow.json", spinner + R"("speed": 1e400}]})");
    // A parser that calls itself for each level could run out of stack here, so the depth must be
    // limited before or while parsing.
    Write("Props/DeepArrays.json", std::string(100000, '[') + std::string(100000, ']'));
    // A child adds two levels, its object and its children array, so 5000 children make about
    // 10000 levels.
    Write("Props/DeepChildren.json", [] {
        std::string t;
        for (int k = 0; k < 5000; ++k) t += R"({"name": "c", "children": [)";
        t += "{}";
        for (int k = 0; k < 5000; ++k) t += "]}";
        return t;
    }());
    // Each file is shallow, so the limit on nesting within one file does not catch this. The 61
    // templates nest through their references without a loop, which leaves the limit of 48 object
    // levels to stop them.
    for (int k = 0; k < 60; ++k)
        Write("Props/Chain" + std::to_string(k) + ".json",
              R"({"name": "C", "children": [{"template": "Props/Chain)" + std::to_string(k + 1) + R"("}]})");
    Write("Props/Chain60.json", R"({"name": "End"})");
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38. The file parses,
    // and the error comes when the component reads the field, so it can name object, component and
    // field.
    Write("Props/FloatOverflow.json", spinner + R"("speed": 1e39}]})");
    Write("Props/IntOverflow.json", spinner + R"("count": 99999999999}]})");
    // A fraction is refused, not cut down to 2.
    Write("Props/IntFraction.json", spinner + R"("count": 2.5}]})");
    // Converting a number this large to an int is undefined in C++, so the range has to be checked
    // before the conversion.
    Write("Props/IntHuge.json", spinner + R"("count": 1e30}]})");
    Write("Props/SizeZero.json", spinner + R"("size": 0}]})");
    // One number out of range refuses the whole array; the good ones before it are not kept.
    Write("Props/ArrayOverflow.json", spinner + R"("weights": [1, 2, 1e39]}]})");
    // The 60 arrays sit inside three outer levels, 63 together, which the parser accepts. The
    // field then refuses the value, and the message shows it with its middle cut out.
    Write("Props/NestedValue.json", spinner + R"("speed": )" + std::string(60, '[') + std::string(60, ']') + "}]}");
    Write("Props/FarAway.json", R"({"name": "F", "position": [1e39, 0, 0]})");
    // The folder's name is just what the loader looks for, so a check that the path exists is not
    // enough.
    fs::create_directories(content->dir() / "Props" / "Folder.json");
    struct Case {
        const char* path;
        const char* says;
    };
    for (auto c : {
             Case{"Props/Overflow", "Props/Overflow.json: a number is out of range"},
             Case{"Props/DeepArrays", "Props/DeepArrays.json: arrays and objects nest deeper than 100 levels"},
             Case{"Props/DeepChildren", "Props/DeepChildren.json: arrays and objects nest deeper than 100 levels"},
             Case{"Props/Chain", "objects nest deeper than 48 levels (nested templates included)"},
             Case{"Props/FloatOverflow", "object \"S\" component TestSpinner: field \"speed\" must be a number (got 1e+39)"},
             Case{"Props/IntOverflow",
                  "field \"count\" must be a whole number from -2147483648 to 2147483647 (got 99999999999)"},
             Case{"Props/IntFraction", "field \"count\" must be a whole number from -2147483648 to 2147483647 (got 2.5)"},
             Case{"Props/IntHuge", "field \"count\" must be a whole number"},
             Case{"Props/SizeZero", "field \"size\" must be a number from 0.5 to 10 (got 0)"},
             Case{"Props/ArrayOverflow", "field \"weights\" must be an array of numbers"},
             Case{"Props/NestedValue", "field \"speed\" must be a number (got [[[[[[[[[...]]]]]]]]])"},
             Case{"Props/FarAway", "object \"F\": position, rotation and scale must be [x, y, z] arrays of numbers"},
             Case{"Props/Folder", "Props/Folder.json: is a folder, not a content file"},
         }) {
        try {
            // The chain case starts at Chain0, while its path stays the bare prefix because the
            // message may name a file further along. The std::string makes this compare text; two
            // char pointers would compare addresses.
            Resources::Instantiate(Resources::Load(c.path == std::string("Props/Chain") ? "Props/Chain0" : c.path));
            ADD_FAILURE() << c.path << ": expected an error";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // Besides the expected text, the message has to say which file is meant, so that an
            // author can find it.
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(scene->Objects().empty()) << "a failed spawn leaves nothing";
}

// The nesting limit counts arrays and objects only: brackets inside texts, escaped quotes included, are
// characters. The limit is the same one the loader has always had: 101 levels read, 102 refused.
TEST(ContentParsing, NestingIsCountedOutsideTextsUpToTheLimit) {
    // Builds the given number of arrays inside one another, with an optional value in the
    // innermost one.
    auto nested = [](int levels, const std::string& inside = "") {
        return std::string(levels, '[') + inside + std::string(levels, ']');
    };
    struct Case {
        std::string text;
        bool read;
    };
    // The 500 brackets stand inside a text, so with three arrays around them the depth is 3.
    const std::string deepText = "\"" + std::string(500, '[') + "\"";
    // The text begins with an escaped quote. A scan that took it for the end of the text would
    // count the 500 braces after it and refuse the content.
    const std::string escapedQuote = "\"\\\"" + std::string(500, '{') + "\"";
    // An object around the arrays counts as a level, so it takes one array less to reach the
    // limit. The last case has no closing brackets and an open quote, yet must be refused for its
    // depth, so the count comes before any complaint about the syntax.
    for (const auto& c : {Case{nested(kMaxContentNesting + 1), true}, Case{nested(kMaxContentNesting + 2), false},
                          Case{nested(3, deepText), true}, Case{nested(3, escapedQuote), true},
                          Case{"{\"a\": " + nested(kMaxContentNesting) + "}", true},
                          Case{"{\"a\": " + nested(kMaxContentNesting + 1) + "}", false},
                          Case{std::string(200, '[') + "\"", false}}) {
        try {
            ParseContent(c.text, "x.json");
            // Reached when no error was thrown, so this fails for content that was meant to be
            // refused; the catch below covers the opposite.
            EXPECT_TRUE(c.read) << c.text.substr(0, 40) << " (" << c.text.size() << " bytes) was read";
        } catch (const ContentError& e) {
            EXPECT_FALSE(c.read) << c.text.substr(0, 40) << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("x.json: arrays and objects nest deeper than 100 levels"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(InputScripts, MalformedLinesNameTheirLineNumber) {
    struct Case {
        const char* text;
        const char* expected;
    };
    for (auto c : {Case{"0 axis Vertical", "s:1: expected: axis NAME VALUE"},
                   Case{"# comment\n\n1.0 key space sideways", "s:3: expected: key NAME down|up"},
                   Case{"soon quit", "s:1: a line must start with a time"},
                   Case{"2 quit\n1 quit", "s:2: times must not go backwards"},
                   Case{"0 jump", "s:1: unknown command \"jump\""},
                   Case{"0 touch 10 ten down", "s:1: expected: touch X Y down|move|up [FINGER 0-9]"},
                   Case{"0 touch 10 20 down 12", "s:1: expected: touch X Y down|move|up [FINGER 0-9]"},
                   // Numbers that would reach the car as NaN or end the run in a conversion.
                   Case{"1 axis Horizontal nan", "s:1: expected: axis NAME VALUE, with a number from -1 to 1"},
                   Case{"0 axis Vertical inf", "s:1: expected: axis NAME VALUE"},
                   Case{"0 axis Vertical 1e39", "(got \"1e39\")"},
                   Case{"0 axis Vertical 1e-40", "(got \"1e-40\")"},
                   Case{"0 axis Vertical 2", "(got \"2\")"},
                   Case{"0 axis Vertical 0x1", "(got \"0x1\")"},
                   Case{"0 touch 1e9 5 down", "s:1: expected: touch X Y down|move|up [FINGER 0-9], with a number"},
                   Case{"nan quit", "s:1: a line must start with a time"},
                   Case{"1 quit\n-inf quit", "s:2: a line must start with a time"},
                   Case{"1e308 quit", "s:1: a line must start with a time"}}) {
        try {
            InputScript::Parse(c.text, "s");
            ADD_FAILURE() << c.text;
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // A NUL byte ends a C string early: "0 axis Vertical 1\0junk" must not pass as "1".
    for (std::string text : {std::string("0 axis Vertical 1\0junk", 23), std::string("0 axis Vert\0ical 1", 19),
                             std::string("0 axis Vertical \0", 17)}) {
        // The texts are built with an explicit length, because a std::string made from a plain
        // literal would stop at the NUL and the test would miss its point.
        try {
            InputScript::Parse(text, "s");
            ADD_FAILURE() << "a NUL byte was taken";
        } catch (const ScriptError& e) {
            // The whole message is compared here, so the NUL is reported as such and not as a bad
            // number or name.
            EXPECT_EQ(std::string(e.what()), "s:1: a NUL byte is not text");
        }
    }
    auto s = InputScript::Parse(
        "0.00 axis Vertical 1 # full gas\n1 touch 5 6 down 2\n2.5 call StartEvent 3\n9 quit\n", "ok");
    ASSERT_EQ(s.commands().size(), 4u);
    // The remark after the # is not part of the command: one number is left.
    EXPECT_EQ(s.commands()[0].numbers, std::vector<float>{1.0f});
    EXPECT_EQ(s.commands()[1].args.back(), "2") << "a second finger";
    // Due takes in commands whose time is exactly reached, so 0, 1 and 2.5 come out here. It also
    // hands them out once: the next call begins with quit, so these two checks depend on their
    // order.
    EXPECT_EQ(s.Due(2.5).size(), 3u);
    EXPECT_EQ(s.Due(100)[0].verb, "quit");
}

TEST(InputScripts, AFolderOrAMissingFileIsNoScript) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("nl-script-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Linux lets a folder be opened for reading, so a failed open would not catch it and it needs
    // a message of its own.
    for (auto [file, expected] : {std::pair{dir.string(), ": is a folder, not an input script"},
                                  std::pair{(dir / "none.txt").string(), ": cannot be read"}}) {
        try {
            InputScript::Load(file);
            ADD_FAILURE() << file << " was loaded";
        } catch (const ScriptError& e) {
            // These errors concern the file as a whole, so the message is the path and the reason,
            // without a line number.
            EXPECT_EQ(std::string(e.what()), file + expected);
        }
    }
    // The checks above record failures without leaving the function, so the folder is removed
    // after a failed check too.
    fs::remove_all(dir);
}

}  // namespace
}  // namespace nl
