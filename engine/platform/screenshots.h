#pragma once
// Screenshots go into one folder only: $XDG_PICTURES_DIR/Nightline, else the data folder
// ($XDG_DATA_HOME or ~/.local/share)/nightline/screenshots. File names are "screenshot" + count +
// ".png"; nothing taken from input can name a file elsewhere.
#include <filesystem>
#include <functional>
#include <string>

namespace nl {

class Screenshots {
public:
    static std::filesystem::path Folder();
    // Replaces the folder (tests; a setting); empty goes back to the default.
    static void SetFolder(const std::filesystem::path& folder);
    static std::string FileName(int count);  // "screenshot" + count + ".png"
    // The file for count in the folder.
    static std::filesystem::path PathFor(int count);
    // Raises count until no file of that number exists, and returns the number.
    static int NextFreeCount(int& count);
    // Captures the screen into the file for count (creating the folder); false with a log line when
    // there is no picture to capture (headless) or it cannot be written.
    static bool Capture(int count);
    // Writes the last rendered frame as PNG to an absolute path; set by the window backend.
    static std::function<bool(const std::string& file)> capture;
};

}  // namespace nl
