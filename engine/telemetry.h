#pragma once
// One telemetry row: named columns in the order they are added.
#include <string>
#include <vector>

namespace nl {

class Telemetry {
public:
    void Add(const std::string& column, const std::string& value);
    void Add(const std::string& column, double value, int decimals = 4);
    void Add(const std::string& column, int value);
    const std::vector<std::string>& columns() const { return columns_; }
    const std::vector<std::string>& values() const { return values_; }
    void Clear() {
        columns_.clear();
        values_.clear();
    }

private:
    std::vector<std::string> columns_, values_;
};

}  // namespace nl
