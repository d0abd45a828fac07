// The garage speaks one language at a time: a change of language reaches every label on screen at
// once, English shows no Chinese, and Chinese shows the garage's own texts exactly.
#include <algorithm>
#include <cctype>
#include <map>

#include "engine/ui/ui_widgets.h"
#include "garage/menus/body_parts_menu.h"
#include "garage/menus/led_menu.h"
#include "garage/menus/paint_menu.h"
#include "garage/menus/rims_menu.h"
#include "garage/menus/tint_menu.h"
#include "garage/menus/vinyl_menu.h"
#include "garage_fixture.h"

namespace nl {
namespace {

bool HasCjk(const std::string& s) {
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xF0) != 0xE0) continue;
        const unsigned cp = (c & 0x0Fu) << 12 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6 |
                            (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
        if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF)) return true;
    }
    return false;
}

// An English word left in a label: three letters or more, units aside.
bool HasEnglishWord(const std::string& s) {
    std::string word;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) {
            word += s[i];
            continue;
        }
        if (word.size() >= 3 && word != "KMH" && word != "MPH") return true;
        word.clear();
    }
    return false;
}

std::string PathOf(const UiLabel* l) {
    std::string path;
    for (const Transform* t = &l->gameObject->transform; t; t = t->parent())
        path = t->gameObject->name + (path.empty() ? "" : "/" + path);
    return path;
}

class Language : public test::Garage {
protected:
    // The labels on screen, the names that come with the content (cars, rims, parts) aside.
    std::vector<UiLabel*> Shown() const {
        const std::vector<const UiLabel*> names{
            mg->carsMenu->carTitleLabel,  mg->mainMenu->carNameLabel, mg->carsMenu->purchasedCarLabel,
            mg->carsMenu->drivelineLabel, mg->rimsMenu->rimNameLabel, mg->partsMenu->partNameLabel};
        std::vector<UiLabel*> out;
        for (UiLabel* l : scene->FindComponents<UiLabel>())
            if (l->isActiveAndEnabled() && !l->text.empty() &&
                std::find(names.begin(), names.end(), l) == names.end())
                out.push_back(l);
        return out;
    }

    // One screen in both languages: English has no Chinese, and the switch to Chinese changes every
    // label that shows a text of the game in the same frame.
    void CheckBothWays(const std::string& screen) {
        SCOPED_TRACE(screen);
        Call("SetLanguage", language::kEnglish);
        Seconds(0.6f);  // the title's fade has ended
        std::map<UiLabel*, std::string> english;
        for (UiLabel* l : Shown()) {
            english[l] = l->text;
            // The languages' buttons name each language in its own words.
            if (l->textId != "settings.chinese")
                EXPECT_FALSE(HasCjk(l->text)) << PathOf(l) << ": \"" << l->text << "\"";
        }
        ASSERT_FALSE(english.empty());
        mg->CallOperation("SetLanguage", language::kChinese);  // checked before the next frame
        for (UiLabel* l : Shown()) {
            if (l->textId.empty()) {
                EXPECT_EQ(l->text, english[l]) << PathOf(l) << " has no text of its own to change";
                EXPECT_FALSE(HasEnglishWord(l->text)) << PathOf(l) << ": \"" << l->text << "\" is no text id";
                continue;
            }
            EXPECT_EQ(l->text, Strings::Format(l->textId, l->textValues)) << PathOf(l);
        }
    }
};

TEST_F(Language, EverySwitchReachesEveryLabelOfEveryGarageScreenAtOnce) {
    Prefs::SetInt("Cash", 20000000);
    Prefs::SetInt("Diamond", 1000);
    Open();
    CheckBothWays("welcome");
    Call("DisableCareerCreatedParent");
    CheckBothWays("main menu");
    struct Step {
        const char* op;
        const char* arg;
    };
    const std::vector<std::pair<const char*, std::vector<Step>>> screens{
        {"cars", {{"OpenCars", ""}}},
        {"a car for sale", {{"NextCar", ""}}},
        {"purchase dialog", {{"BuyCar", ""}}},
        {"upgrades", {{"BuyNo", ""}, {"PreviousCar", ""}, {"OpenUpgrade", ""}}},
        {"visual menu", {{"OpenVisual", ""}}},
        {"paint list", {{"OpenPaint", ""}}},
        {"paint editor", {{"OpenFullPaint", ""}}},
        {"metal editor", {{"BackButton", ""}, {"OpenFullMetal", ""}}},
        {"vinyls", {{"OpenVinyls", ""}}},
        {"leds", {{"OpenLeds", ""}}},
        {"window tint", {{"OpenWindowTint", ""}}},
        {"rims", {{"OpenRims", ""}}},
        {"stance", {{"OpenTuningStance", ""}}},
        {"parts", {{"OpenParts", ""}}},
        {"drive", {{"DriveButton", ""}}},
        {"maps", {{"OpenMaps", ""}}},
        {"settings", {{"OpenSettings", ""}}},
        {"market", {{"BackButton", ""}, {"OpenMarket", ""}}},
        {"market confirmation", {{"AskConfirmation", "0"}}},
        {"leave dialog", {{"CloseConfirmation", ""}, {"CloseMarket", ""}, {"ExitGameButton", ""}}},
    };
    for (const auto& [screen, steps] : screens) {
        for (const Step& s : steps) Call(s.op, s.arg);
        CheckBothWays(screen);
    }
}

TEST_F(Language, TheGaragesOwnTitlesAndInstallTextsStandExactlyInChinese) {
    Open();
    Call("DisableCareerCreatedParent");
    EXPECT_EQ(mg->mainTitleLabel->text, "车库");
    struct Case {
        const char* op;
        const char* title;
        const UiLabel* install;  // the install label the screen sets, if any
        const char* installText;
    };
    const Case cases[] = {
        {"OpenUpgrade", "升级", nullptr, nullptr},
        {"OpenParts", "零件", nullptr, nullptr},
        {"OpenFullPaint", "定制", mg->paintMenu->installTextLabel, "上漆"},
        {"OpenFullMetal", "定制", mg->paintMenu->installTextLabel, "镀层"},
        {"OpenLeds", "定制", mg->ledMenu->installTextLabel, "安装"},
        {"OpenWindowTint", "定制", mg->tintMenu->installTextLabel, "应用"},
        {"OpenVinyls", "定制", mg->vinylMenu->installTextLabel, "上漆"},
        {"OpenCars", "车库", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Call(c.op);
        Seconds(0.6f);
        EXPECT_EQ(mg->mainTitleLabel->text, c.title) << c.op;
        if (c.install) {
            EXPECT_EQ(c.install->text, c.installText) << c.op;
        }
    }
    // Leaving for a map says the main screen.
    Call("OpenMaps");
    Call("SelectMap");
    Frames(16);  // the title has changed (0.25 s), the garage not yet closed (0.3 s)
    ASSERT_EQ(SceneManager::current(), scene);
    EXPECT_EQ(mg->mainTitleLabel->text, "主界面");
}

TEST_F(Language, AChineseMessageBreaksIntoLinesThatFitItsBox) {
    Open();
    Call("DisableCareerCreatedParent");
    mg->OpenMessage(Strings::Get("garage.prompt.welcomeMessage"));
    const std::string text = mg->messages->messageLabel->text;
    ASSERT_TRUE(HasCjk(text));
    size_t lines = 0;
    for (size_t start = 0; start <= text.size(); ++lines) {
        const size_t end = std::min(text.find('\n', start), text.size());
        // 44 columns: 22 Chinese characters of three bytes each (and the text's two leading spaces).
        EXPECT_LE(end - start, 22u * 3 + 2) << "line " << lines << ": " << text.substr(start, end - start);
        start = end + 1;
    }
    EXPECT_GT(lines, 1u) << text;
}

}  // namespace
}  // namespace nl
