#pragma once
// The committed table of lines and their glyph clusters (tests/platform/graphics/data/
// cluster_cuts.txt), which the text tests of every system check, found through the source
// folder that ctest passes in TOLVAN_SOURCE_DIR.

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

struct TClusterCutLine {
  std::string Name;
  std::string Text;
  std::vector<size_t> Starts;  // byte offsets of the clusters
};

inline std::vector<TClusterCutLine> ReadClusterCuts() {
  const char* source = std::getenv("TOLVAN_SOURCE_DIR");
  std::ifstream file(std::string(source != nullptr ? source : ".") + "/tests/platform/graphics/data/cluster_cuts.txt",
                     std::ios::binary);
  std::vector<TClusterCutLine> lines;
  std::string row;
  while (std::getline(file, row)) {
    if (!row.empty() && row.back() == '\r') row.pop_back();
    const size_t tab = row.find('\t');
    if (row.empty() || row[0] == '#' || tab == std::string::npos) continue;
    TClusterCutLine line{row.substr(0, tab), {}, {}};
    size_t from = tab + 1;
    for (;;) {
      const size_t bar = row.find('|', from);
      line.Starts.push_back(line.Text.size());
      line.Text += row.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

inline TClusterCutLine ClusterCutLine(const std::string& name) {
  for (TClusterCutLine& line : ReadClusterCuts())
    if (line.Name == name) return line;
  return {};
}
