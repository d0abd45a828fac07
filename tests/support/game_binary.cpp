#include "support/game_binary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace nl::test {

std::string GameBinaryCommand() {
    const char* bin = std::getenv("NIGHTLINE_BIN");
    if (!bin || !*bin) {
        ADD_FAILURE() << "NIGHTLINE_BIN is set by ctest";
        return {};
    }
    // A cross-built binary cannot be started by the shell directly (exit code 126).
    const char* emulator = std::getenv("NIGHTLINE_EMULATOR");
    std::string cmd = emulator && *emulator ? std::string(emulator) + " " : std::string();
    return cmd + bin;
}

std::string ReadRunFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace nl::test
