#pragma once
// Runtime permissions. Android asks the player; desktop has no such permissions and always grants.
// The answer arrives on the main thread at the end of a later frame, as the Android callback would.
#include <functional>
#include <string>

namespace nl {

class Permissions {
public:
    static constexpr const char* kStorageRead = "android.permission.READ_EXTERNAL_STORAGE";

    static bool HasStorageRead();
    static bool Has(const std::string& permission);
    static void Request(const std::string& permission, std::function<void()> granted,
                        std::function<void()> denied);
    // The storage-read permission.
    static void Request(std::function<void()> granted, std::function<void()> denied);

    // What this platform answers for a permission; unset grants everything (desktop). Tests set it to
    // play the Android player who refuses.
    static std::function<bool(const std::string& permission)> platformAnswer;
};

}  // namespace nl
