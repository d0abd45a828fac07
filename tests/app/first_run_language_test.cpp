// A first run, on a fresh profile, speaks the system's preferred language: Chinese for a Chinese
// locale, English for any other.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/game_binary.h"

namespace {

namespace fs = std::filesystem;

TEST(FirstRun, StartsInTheLanguageOfTheSystemsLocale) {
    const std::string exe = nl::test::GameBinaryCommand();
    ASSERT_FALSE(exe.empty());
    const fs::path dir = fs::temp_directory_path() / ("nl-first-run-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* locale;
        const char* shown;
    };
    for (const Case c : {Case{"zh_CN.UTF-8", "zh-Hans"}, Case{"en_US.UTF-8", "en"}}) {
        SCOPED_TRACE(c.locale);
        fs::remove(dir / "p.db");
        // LANGUAGE and LC_ALL would come before LANG for the locale libraries; the run sets them alike.
        const std::string cmd = std::string("LANG=") + c.locale + " LANGUAGE= LC_ALL=" + c.locale +
                                " LC_MESSAGES=" + c.locale + " " + exe +
                                " --headless --seconds 1 --profile " + (dir / "p.db").string() + " >" +
                                (dir / "out.txt").string() + " 2>&1";
        ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0) << nl::test::ReadRunFile(dir / "out.txt");
        const std::string out = nl::test::ReadRunFile(dir / "out.txt");
        EXPECT_NE(out.find(std::string("showing the system's \"") + c.shown + "\""), std::string::npos)
            << out;
    }
    fs::remove_all(dir);
}

}  // namespace
