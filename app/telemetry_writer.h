#pragma once
// Writes one CSV row per frame: frame,time,unscaled_time,scene, the scene controllers' columns, then one
// column per watched store key holding the value as the game reads it. One header line starts the file
// and names every column of the run, so a csv reader takes the file in one go: a scene that brings
// columns the file has not had yet (a scene change) adds them after the ones before and the rows so far
// are written again with those cells empty; a row leaves empty the columns its scene does not report.
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace nl {

class Telemetry;

class TelemetryWriter {
public:
    TelemetryWriter(const std::string& file, std::vector<std::string> watchKeys);
    // False once a write failed (a full disk, a file that takes no writes).
    bool ok() const { return static_cast<bool>(out_); }
    // Writes what is buffered and closes the file; false when that failed.
    bool Close();
    void Row();

private:
    // Where each of the row's columns goes among columns_, adding the ones the run has not had.
    const std::vector<std::size_t>& Places(const Telemetry& row);
    std::vector<std::string> Header() const;
    // Writes the file again under the header of columns_, when the rows so far had the first `had`.
    void Widen(std::size_t had);

    std::string file_;
    std::ofstream out_;
    std::vector<std::string> watch_;
    std::vector<std::string> columns_;  // the run's columns before the watched keys, first seen first
    // A column by its name and, for a name a row gives more than once, by which of them it is.
    std::map<std::pair<std::string, int>, std::size_t> place_;
    // The last row's columns and their places, kept while the scene's columns stay the same.
    std::vector<std::string> lastNames_;
    std::vector<std::size_t> lastPlaces_;
    bool started_ = false;
};

// The stored value of key as the game reads it: by the kind it was written with ("" when absent).
std::string WatchedValue(const std::string& key);

}  // namespace nl
