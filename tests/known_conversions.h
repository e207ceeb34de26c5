// SPDX-License-Identifier: MIT
// The table of known conversions, tests/data/known_conversions.tsv, for every
// test that runs them: the core's, orvalis-cli's and the window's; and the
// reading of the other tables of tests/data.
#pragma once

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace orvalis::testing_data {

struct KnownConversion {
  std::string name;
  std::string word;  // "v", "q" or "dt"
  std::string first;
  std::string second;
  std::string errorKind;  // empty for a result
  std::string outcome;    // the result text ("," as mark), or the error's message

  bool fails() const { return !errorKind.empty(); }
  friend void PrintTo(const KnownConversion& c, std::ostream* os) { *os << c.name; }
};

// The rows of a table of tests/data, each split at its tabs; lines that are
// empty or begin with "#" are not rows.
inline std::vector<std::vector<std::string>> TableRows(const char* path) {
  std::ifstream file(path);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    for (std::size_t start = 0, tab;; start = tab + 1) {
      tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
      if (tab == std::string::npos) break;
    }
    rows.push_back(fields);
  }
  return rows;
}

// Every row of the table. A row with another number of fields is kept with
// an empty name, so that the tests fail on it.
inline std::vector<KnownConversion> KnownConversions() {
  std::vector<KnownConversion> rows;
  for (std::vector<std::string> fields : TableRows(ORVALIS_KNOWN_CONVERSIONS)) {
    if (fields.size() != 6) fields.assign(6, "");
    rows.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]});
  }
  return rows;
}

}  // namespace orvalis::testing_data
