#pragma once
// A content folder of its own for a test, with an empty scene loaded; the previous content root comes
// back afterwards.
#include <filesystem>
#include <string>

#include "engine/scene.h"

namespace nl::test {

class TempContent {
public:
    // Creates the folder with the given sub-folders and loads an empty scene named sceneName.
    TempContent(const std::string& tag, std::initializer_list<const char*> folders,
                const std::string& sceneName);
    ~TempContent();
    TempContent(const TempContent&) = delete;
    void Write(const std::string& relativePath, const std::string& text) const;
    const std::filesystem::path& dir() const { return dir_; }
    Scene& scene() const { return *scene_; }

private:
    std::string previous_;
    std::filesystem::path dir_;
    Scene* scene_ = nullptr;
};

}  // namespace nl::test
