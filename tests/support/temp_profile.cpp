/*
 * Gives a test its own database file in a uniquely named folder, and closes Prefs before that
 * folder is deleted.
 */
#include "support/temp_profile.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "hub/the_manager.h"
#include "profile/prefs.h"

namespace nl::test {

TempProfile::TempProfile() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/nightline-test-XXXXXX";
    // mkdtemp fills in the X's in place, so pattern holds the real folder name from here on.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder at " + pattern);
    dir_ = pattern;
    path_ = dir_ + "/profile.db";
    Prefs::Open(path_);
    TheManager::Reset();
}

TempProfile::~TempProfile() {
    Prefs::Close();
    TheManager::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void TempProfile::Reopen() {
    Prefs::Close();
    Prefs::Open(path_);
}

}  // namespace nl::test
