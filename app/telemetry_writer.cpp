#include "app/telemetry_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "app/csv.h"
#include "engine/scene_manager.h"
#include "engine/telemetry.h"
#include "engine/time.h"
#include "profile/prefs.h"

namespace nl {

TelemetryWriter::TelemetryWriter(const std::string& file, std::vector<std::string> watchKeys)
    : file_(file), out_(file), watch_(std::move(watchKeys)) {}

const std::vector<std::size_t>& TelemetryWriter::Places(const Telemetry& row) {
    if (row.columns() == lastNames_) return lastPlaces_;
    lastNames_ = row.columns();
    lastPlaces_.clear();
    std::map<std::string, int> seen;
    for (const auto& name : lastNames_) {
        auto [it, added] = place_.try_emplace({name, seen[name]++}, columns_.size());
        if (added) columns_.push_back(name);
        lastPlaces_.push_back(it->second);
    }
    return lastPlaces_;
}

std::vector<std::string> TelemetryWriter::Header() const {
    std::vector<std::string> header = columns_;
    header.insert(header.end(), watch_.begin(), watch_.end());
    return header;
}

void TelemetryWriter::Row() {
    Telemetry row;
    Scene* scene = SceneManager::current();
    row.Add("frame", Time::frameCount);
    row.Add("time", Time::time);
    row.Add("unscaled_time", Time::unscaledTime);
    row.Add("scene", scene ? scene->name : std::string());
    if (scene && scene->controller) scene->controller->ReportTelemetry(row);
    const std::size_t had = columns_.size();
    const auto& places = Places(row);
    if (!started_)
        out_ << CsvLine(Header()) << "\n";
    else if (columns_.size() != had)
        Widen(had);
    started_ = true;
    std::vector<std::string> cells(columns_.size() + watch_.size());
    for (std::size_t i = 0; i < places.size(); ++i) cells[places[i]] = row.values()[i];
    for (std::size_t i = 0; i < watch_.size(); ++i) cells[columns_.size() + i] = WatchedValue(watch_[i]);
    out_ << CsvLine(cells) << "\n";
}

void TelemetryWriter::Widen(std::size_t had) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target = fs::canonical(file_, ec);
    if (ec || !fs::is_regular_file(target)) {
        // A pipe or a terminal cannot be written again: the new header follows the rows instead.
        out_ << CsvLine(Header()) << "\n";
        return;
    }
    out_.close();
    std::string text;
    {
        std::ifstream in(target, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    // The new columns go between the ones the rows had and the watched keys.
    auto records = ParseCsv(text);
    const fs::path widened = target.string() + ".widening";
    {
        std::ofstream out(widened, std::ios::binary | std::ios::trunc);
        out << CsvLine(Header()) << "\n";
        for (std::size_t r = 1; r < records.size(); ++r) {
            auto& cells = records[r];
            cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(std::min(had, cells.size())),
                         columns_.size() - had, std::string());
            out << CsvLine(cells) << "\n";
        }
        out.flush();
        if (!out)
            throw std::runtime_error(widened.string() +
                                     ": cannot be written (the telemetry with its new columns)");
    }
    fs::rename(widened, target, ec);
    if (ec)
        throw std::runtime_error(file_ +
                                 ": cannot be replaced by its copy with the new columns: " + ec.message());
    out_.open(target, std::ios::binary | std::ios::app);
    if (!out_) throw std::runtime_error(file_ + ": cannot be written");
}

bool TelemetryWriter::Close() {
    out_.close();
    return static_cast<bool>(out_);
}

std::string WatchedValue(const std::string& key) {
    auto v = Prefs::Raw(key);
    if (!v) return "";
    switch (v->kind) {
        case ValueKind::Int:
            return std::to_string(v->i);
        case ValueKind::Float: {
            char buf[32];
            // Nine significant digits tell any two 32-bit floats apart: 0.1f becomes 0.100000001.
            std::snprintf(buf, sizeof buf, "%.9g", v->f);
            return buf;
        }
        case ValueKind::Text:
            return v->text;
    }
    return "";
}

}  // namespace nl
