#pragma once
// CSV as spreadsheets and csv readers take it: a cell holding a comma, a quote or a line break is
// quoted, with its quotes doubled; every other cell is written as it is.
#include <string>
#include <vector>

namespace nl {

// The cell as it goes into a line.
std::string CsvCell(const std::string& text);
// The cells joined into one line (without its line break).
std::string CsvLine(const std::vector<std::string>& cells);
// The records of a CSV text, each a list of its cells; a quoted cell may hold line breaks.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text);

}  // namespace nl
