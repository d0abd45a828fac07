#pragma once
// The shell command that starts the game binary under test: NIGHTLINE_BIN, behind the emulator in
// NIGHTLINE_EMULATOR when the build is for another processor (both set by ctest).
#include <filesystem>
#include <string>

namespace nl::test {

// Empty, with a test failure recorded, when ctest did not set NIGHTLINE_BIN.
std::string GameBinaryCommand();

// The whole of a file a run wrote (its output, telemetry, a recording); empty when there is none.
std::string ReadRunFile(const std::filesystem::path& path);

}  // namespace nl::test
