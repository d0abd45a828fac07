// The string tables: one language at a time, ids that fall back, placeholders, labels that follow.
#include "engine/strings.h"

#include <gtest/gtest.h>

#include "engine/game_loop.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_widgets.h"

namespace nl {
namespace {

// Checks the texts shown to the player through Strings, whose language and version are shared by
// the whole process. Use switches the language, Get and Format read from the current one, and
// labels that carry an id are rewritten by the switch. Because that state outlives a test,
// TearDown goes back to English and unloads the scene.
class StringTables : public ::testing::Test {
protected:
    void TearDown() override {
        Strings::Use(language::kEnglish);
        SceneManager::Unload();
    }
};

TEST_F(StringTables, EachLanguageShowsItsOwnTextAndUnknownOnesAreRefused) {
    ASSERT_TRUE(Strings::Use(language::kChinese));
    EXPECT_EQ(Strings::Get("common.garage"), "车库");
    // Taken before the switch, since the number has to grow with it.
    const int version = Strings::version();
    ASSERT_TRUE(Strings::Use(language::kEnglish));
    EXPECT_EQ(Strings::Get("common.garage"), "Garage");
    EXPECT_GT(Strings::version(), version);
    LogCapture log;
    EXPECT_FALSE(Strings::Use("fr"));
    EXPECT_EQ(Strings::current(), language::kEnglish);
    EXPECT_TRUE(log.Contains("no texts in \"fr\""));
}

TEST_F(StringTables, PlaceholdersAreFilledAndAMissingIdShowsItselfOnce) {
    Strings::Use(language::kChinese);
    EXPECT_EQ(Strings::Format("race.prize", {{"cash", "1,500"}}), "奖金  +1,500");
    LogCapture log;
    // An unknown id comes back as its own text. The second call gives the same but must not log
    // again.
    EXPECT_EQ(Strings::Get("no.such.text"), "no.such.text");
    EXPECT_EQ(Strings::Get("no.such.text"), "no.such.text");
    int reports = 0;
    for (const auto& l : log.lines) reports += l.find("no.such.text") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(StringTables, BothLanguagesHoldTheSameIds) {
    EXPECT_EQ(Strings::Ids(language::kEnglish), Strings::Ids(language::kChinese));
    // Two empty tables would also compare equal.
    EXPECT_FALSE(Strings::Ids(language::kEnglish).empty());
}

TEST_F(StringTables, LabelsNamingAnIdFollowTheLanguageAtOnce) {
    GameLoop loop;
    SceneManager::RegisterBuilder("StringsTest", [](Scene&) {});
    Scene& scene = SceneManager::LoadSceneNow("StringsTest");
    auto* byId = scene.CreateObject("Quit")->AddComponent<UiLabel>();
    byId->textId = "common.quit";
    byId->text = "Quit";
    auto* plain = scene.CreateObject("Score")->AddComponent<UiLabel>();
    plain->text = "1,234";
    auto* prize = scene.CreateObject("Prize")->AddComponent<UiLabel>();
    ShowTextOf(prize, "race.prize", {{"cash", "2,500"}});
    auto* renamed = scene.CreateObject("Renamed")->AddComponent<UiLabel>();
    ShowTextOf(renamed, "common.quit");
    // Has to drop the id set just above, or the switch below would write over 010.
    ShowPlainText(renamed, "010");
    // No frame runs between the switch and the checks, so the labels must change within Use
    // itself.
    Strings::Use(language::kChinese);
    EXPECT_EQ(byId->text, "退出");
    EXPECT_EQ(plain->text, "1,234") << "a label without an id keeps its text";
    EXPECT_EQ(prize->text, "奖金  +2,500") << "the values stay in the new language's text";
    EXPECT_EQ(renamed->text, "010") << "a plain text replaces the id for good";
    Strings::Use(language::kEnglish);
    EXPECT_EQ(byId->text, "Quit");
    // Compared with Format, so the English wording can change without breaking this check.
    EXPECT_EQ(prize->text, Strings::Format("race.prize", {{"cash", "2,500"}}));
}

}  // namespace
}  // namespace nl
