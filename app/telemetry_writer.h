#pragma once
// Writes one CSV row per frame: frame,time,unscaled_time,scene, the scene controller's columns, then one
// column per watched store key holding the value as the game reads it. A header line starts the file and
// is repeated whenever the columns change (a scene change).
#include <fstream>
#include <string>
#include <vector>

namespace nl {

class TelemetryWriter {
public:
    TelemetryWriter(const std::string& file, std::vector<std::string> watchKeys);
    // False once a write failed (a full disk, a file that takes no writes).
    bool ok() const { return static_cast<bool>(out_); }
    // Writes what is buffered and closes the file; false when that failed.
    bool Close();
    void Row();

private:
    std::ofstream out_;
    std::vector<std::string> watch_;
    std::string header_;
};

// The stored value of key as the game reads it: by the kind it was written with ("" when absent).
std::string WatchedValue(const std::string& key);

}  // namespace nl
