#pragma once
// A fresh profile for one test: a temporary folder with profile.db opened in Prefs, the hub reset.
// Everything is closed and removed when it goes out of scope.
#include <string>

namespace nl::test {

class TempProfile {
public:
    TempProfile();
    ~TempProfile();
    TempProfile(const TempProfile&) = delete;
    TempProfile& operator=(const TempProfile&) = delete;

    const std::string& dir() const { return dir_; }
    const std::string& path() const { return path_; }  // dir()/profile.db
    // Closes and opens the file again, as a restart of the game would.
    void Reopen();

private:
    std::string dir_;
    std::string path_;
};

}  // namespace nl::test
