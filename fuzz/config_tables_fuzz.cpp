// The readers of the tuning tables (content/config/) on any text: every field read as each kind a table
// reads (numbers with and without a range, texts, vectors, nested objects and lists of entries). A wrong
// value is a ContentError naming the file and the field; a raw parser exception, a crash or undefined
// behaviour (a float that overflows an int) is a fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/config_file.h"
#include "engine/json_types.h"
#include "engine/resources.h"

namespace {

using nl::ComponentData;

template <class T>
void Try(const ComponentData& d, const char* field) {
    try {
        T v{};
        d.Read(field, v);
    } catch (const nl::ContentError&) {
    }
}

template <class T>
void TryRange(const ComponentData& d, const char* field, T lo, T hi) {
    try {
        T v{};
        d.Read(field, v, lo, hi);
        if (d.Has(field) && !(v >= lo && v <= hi)) std::abort();
    } catch (const nl::ContentError&) {
    }
}

void ReadAll(const ComponentData& d, int depth) {
    if (!d.json().is_object() || depth > 4) return;
    for (const auto& [key, value] : d.json().items()) {
        const char* f = key.c_str();
        Try<float>(d, f);
        Try<int>(d, f);
        Try<bool>(d, f);
        Try<std::string>(d, f);
        Try<std::vector<float>>(d, f);
        Try<std::vector<int>>(d, f);
        Try<nl::Vec3>(d, f);
        Try<nl::Color>(d, f);
        TryRange<float>(d, f, 0.0f, 1.0f);
        TryRange<int>(d, f, 0, 10);
        try {
            ReadAll(nl::ConfigObject(d, f), depth + 1);
        } catch (const nl::ContentError&) {
        }
        try {
            for (const ComponentData& e : nl::ConfigEntries(d, f)) ReadAll(e, depth + 1);
        } catch (const nl::ContentError&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const nlohmann::json j =
            nl::ParseContent(std::string(reinterpret_cast<const char*>(data), size), "config/fuzz.json");
        ReadAll(ComponentData(j, "config/fuzz.json", nullptr), 0);
    } catch (const nl::ContentError&) {
    } catch (const nlohmann::json::exception& e) {
        std::fprintf(stderr, "config: a raw parser exception got out: %s\n", e.what());
        std::abort();
    }
    return 0;
}
