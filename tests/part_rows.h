// Small circuits for the tests of simulate and F5: two-terminal parts one under another, each
// with its label on the row above and a net label at each end, and a DC source beside them.
#pragma once

#include <string>
#include <vector>

#include "sheet_fixture.h"

namespace traxelon::testing {

constexpr int kRowResistor = 0, kRowCapacitor = 2, kRowDiode = 4, kRowInductor = 12,
              kRowDcSource = 17, kRowDcCurrentSource = 18;

// {record, label, left net, right net}.
struct Part {
  int record;
  const char* label;
  const char* left;
  const char* right;
};

// The parts from row 2 on, three rows each, then the lines `below`.
inline Page drawing_of(const std::vector<Part>& parts, const std::vector<std::string>& below = {}) {
  std::vector<std::string> lines;
  std::vector<wiring::Placement> placed;
  for (const Part& p : parts) {
    const int row = static_cast<int>(lines.size()) + 2;  // the part's row on the page
    lines.push_back(line({{4, p.label}}));
    std::string ends = std::string(p.left) + "-";
    const int ref = static_cast<int>(ends.size()) - 1;
    ends += std::string(13, ' ') + "-" + p.right;
    lines.push_back(ends);
    lines.push_back("");
    placed.push_back({p.record, ref, row});
  }
  lines.insert(lines.end(), below.begin(), below.end());
  return page_of(lines, placed);
}

// `page` with a DC voltage source at the right, labelled `label`, its + end on net `plus` and
// its other end on `minus`.
inline Page with_source(Page page, const char* label, const char* plus, const char* minus) {
  place_labelled(page, kRowDcSource, 60, 2, label, 4, 4, {plus, minus});
  return page;
}

}  // namespace traxelon::testing
