/*
 * Makes a scratch folder named by tag and process id, points Resources at it and loads an empty
 * scene; the destructor unloads that scene before the old root returns and the folder goes.
 */
#include "support/temp_content.h"

#include <unistd.h>

#include <fstream>

#include "engine/resources.h"
#include "engine/scene_manager.h"

namespace nl::test {

TempContent::TempContent(const std::string& tag, std::initializer_list<const char*> folders,
                         const std::string& sceneName)
    : previous_(Resources::ContentRoot()),
      dir_(std::filesystem::temp_directory_path() / ("nl-" + tag + "-" + std::to_string(::getpid()))) {
    for (const char* f : folders) std::filesystem::create_directories(dir_ / f);
    Resources::SetContentRoot(dir_.string());
    SceneManager::RegisterBuilder(sceneName, [](Scene&) {});
    scene_ = &SceneManager::LoadSceneNow(sceneName);
}

TempContent::~TempContent() {
    SceneManager::Unload();
    Resources::SetContentRoot(previous_);
    std::filesystem::remove_all(dir_);
}

void TempContent::Write(const std::string& relativePath, const std::string& text) const {
    // Makes no folders: a sub-folder in relativePath has to be among those given to the
    // constructor.
    std::ofstream(dir_ / relativePath) << text;
}

}  // namespace nl::test
