// One language on the world's screens at a time: in English no visible text holds a Chinese character,
// and a switch in the pause settings turns every visible word of the HUD, the pause screens, the market
// and a challenge's offer, stake, run and result into the other language at once, and back.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "engine/scene_object.h"
#include "engine/strings.h"
#include "engine/ui/ui_widgets.h"
#include "freeroam_fixture.h"
#include "profile/prefs.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/event_properties.h"
#include "world/challenges/world_challenges.h"
#include "world/stunts/stunt_scoring.h"
#include "world/world_hub.h"

namespace nl::test {
namespace {

// A character of the CJK blocks or of the full-width forms, in UTF-8.
bool HasChinese(const std::string& text) {
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xF0) != 0xE0) continue;
        const unsigned cp = (b & 0x0Fu) << 12 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6 |
                            (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
        if ((cp >= 0x3000 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF)) return true;
    }
    return false;
}

// Words a translation keeps: the units, the car's systems and each language's own name.
bool HasWordsToTranslate(const std::string& text) {
    static const std::set<std::string> kept = {"ABS", "ESP", "KPH", "MPH", "KM", "MI", "NOS", "English", "x"};
    static const std::regex word("[A-Za-z]{2,}");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it)
        if (!kept.count(it->str())) return true;
    return false;
}

class WorldLanguage : public FreeroamFixture {
protected:
    // The texts shown now, by label.
    std::map<UiLabel*, std::string> Shown() {
        std::map<UiLabel*, std::string> out;
        for (UiLabel* l : scene->FindComponents<UiLabel>())
            if (l->visible() && !l->text.empty()) out[l] = l->text;
        return out;
    }
    void Switch(const char* language) {
        mc->CallOperation("SetLanguage", language);
        Frames(1);
    }
    // On the screen as it stands: English throughout, every word in Chinese after the switch, and the
    // same English again after switching back.
    void ExpectOneLanguageAtATime(const std::string& screen) {
        const auto english = Shown();
        ASSERT_FALSE(english.empty()) << screen;
        for (const auto& [label, text] : english) {
            if (text == "中文") continue;  // the language button names its language in that language
            EXPECT_FALSE(HasChinese(text))
                << screen << ": " << label->gameObject->name << " \"" << text << "\"";
        }
        Switch(language::kChinese);
        EXPECT_EQ(Prefs::GetString("Language"), language::kChinese);
        int words = 0;
        for (const auto& [label, text] : english) {
            if (!HasWordsToTranslate(text)) continue;
            ++words;
            EXPECT_TRUE(HasChinese(label->text))
                << screen << ": " << label->gameObject->name << " still \"" << label->text << "\"";
        }
        EXPECT_GT(words, 0) << screen << " shows no words at all";
        Switch(language::kEnglish);
        for (const auto& [label, text] : english) {
            if (!HasWordsToTranslate(text)) continue;
            EXPECT_EQ(label->text, text) << screen << ": " << label->gameObject->name;
        }
    }
    EventProperties* Starter(const std::string& type) {
        for (auto* e : WorldHub::currentEventParent->GetComponentsInChildren<EventProperties>())
            if (e->eventType == type) return e;
        return nullptr;
    }
};

TEST_F(WorldLanguage, EveryWorldScreenShowsOneLanguageAndSwitchesAtOnce) {
    OpenWorld(20);
    Prefs::SetInt("Cash", 5000);
    Prefs::SetInt("Diamond", 50);
    ExpectOneLanguageAtATime("the driving HUD");
    mc->CallOperation("PauseGame");
    Frames(2);
    ExpectOneLanguageAtATime("the pause screen");
    mc->CallOperation("OpenPauseSettings");
    Frames(2);
    ExpectOneLanguageAtATime("the pause settings");
    // Each language button names its language in that language, whichever is shown.
    EXPECT_EQ(mc->widgets.Find("EnglishButton")->FindChild("Label")->GetComponent<UiLabel>()->text,
              "English");
    EXPECT_EQ(mc->widgets.Find("ChineseButton")->FindChild("Label")->GetComponent<UiLabel>()->text, "中文");
    mc->CallOperation("OpenPauseGeneral");
    mc->CallOperation("OpenMarket");
    Frames(2);
    ExpectOneLanguageAtATime("the market");
    mc->CallOperation("MarketOffer", "0");
    Frames(30);
    ExpectOneLanguageAtATime("the market's confirmation");
    mc->CallOperation("MarketCloseConfirmation");
    mc->CallOperation("CloseMarket");
    mc->CallOperation("PlayGame");
    Frames(2);

    auto* challenges = scene->FindComponent<WorldChallenges>();
    ASSERT_NE(challenges, nullptr);
    ChallengeRunner& runner = *challenges->runner;
    EventProperties* trial = Starter("TimeTrial");
    ASSERT_NE(trial, nullptr);
    runner.ActivateEventTriggerParent(trial);
    Frames(30);
    ExpectOneLanguageAtATime("a time trial's offer");
    runner.ActivateAcceptBetParent();
    Frames(30);
    ExpectOneLanguageAtATime("its stake");
    runner.StartEvent();
    Frames(250);
    ASSERT_EQ(runner.state(), ChallengeRunner::State::Running);
    ExpectOneLanguageAtATime("its run");
    runner.FailedEvent();
    Frames(150);
    ExpectOneLanguageAtATime("its result");
}

TEST_F(WorldLanguage, InChineseTheWorldsOwnTextsReadAsWritten) {
    OpenWorld(20);
    Prefs::SetInt("Cash", 5000);
    mc->CallOperation("SetLanguage", language::kChinese);
    auto* challenges = scene->FindComponent<WorldChallenges>();
    ChallengeRunner& runner = *challenges->runner;
    runner.ActivateEventTriggerParent(Starter("TimeTrial"));
    Frames(5);
    EXPECT_EQ(challenges->host.hud.Text("eventTitleLabel"), "计时赛");
    runner.ActivateAcceptBetParent();
    runner.StartEvent();
    Frames(250);
    EXPECT_EQ(challenges->host.hud.Text("extraTimeTimeLabel"), "+5 秒");
    // The grades read as the tables of the jump and the drift have them.
    std::string grade;
    Color c;
    StuntScoring::JumpGrade(10.5f, grade, c);
    EXPECT_EQ(Strings::Get(grade), "好飞跃！");
    bool hide = false;
    StuntScoring::DriftGrade(25, grade, c, hide);
    EXPECT_EQ(Strings::Get(grade), "好主意!");
}

}  // namespace
}  // namespace nl::test
