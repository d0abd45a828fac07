#include "app/telemetry_writer.h"

#include <cstdio>

#include "engine/scene_manager.h"
#include "engine/telemetry.h"
#include "engine/time.h"
#include "profile/prefs.h"

namespace nl {

TelemetryWriter::TelemetryWriter(const std::string& file, std::vector<std::string> watchKeys)
    : out_(file), watch_(std::move(watchKeys)) {}

void TelemetryWriter::Row() {
    Telemetry row;
    Scene* scene = SceneManager::current();
    row.Add("frame", Time::frameCount);
    row.Add("time", Time::time);
    row.Add("unscaled_time", Time::unscaledTime);
    row.Add("scene", scene ? scene->name : std::string());
    if (scene && scene->controller) scene->controller->ReportTelemetry(row);
    for (const auto& key : watch_) row.Add(key, WatchedValue(key));
    std::string header;
    for (std::size_t i = 0; i < row.columns().size(); ++i) header += (i ? "," : "") + row.columns()[i];
    if (header != header_) {
        out_ << header << "\n";
        header_ = header;
    }
    std::string line;
    for (std::size_t i = 0; i < row.values().size(); ++i) line += (i ? "," : "") + row.values()[i];
    out_ << line << "\n";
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
            std::snprintf(buf, sizeof buf, "%.9g", v->f);
            return buf;
        }
        case ValueKind::Text:
            return v->text;
    }
    return "";
}

}  // namespace nl
