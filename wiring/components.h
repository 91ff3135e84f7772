// Which cells belong to components: the symbols that the anchor table registers on the drawing
// rows and that still stand whole in the picture. A registration whose symbol has been erased,
// typed over or pushed partly off the sheet names no component here; its remaining characters
// are ordinary picture cells.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "page/component.h"
#include "page/page.h"
#include "wiring/sheet.h"

namespace traxelon::wiring {

// A component on the page: library record `record` with its reference point at (col, row).
struct Placement {
  int record = 0;
  int col = 0, row = 0;
  bool operator==(const Placement&) const = default;
};

// Whether every cell of library record `record`, with its reference point at (col, row), lies
// in the sheet and holds the record's character there. Code 0 cells (record 11's, on its
// reference point) show nothing and are not compared. Empty records never appear.
bool symbol_appears(const Page& page, int record, int col, int row);

// The components of the page, in position order: every anchor on rows 1..24 whose symbol
// appears whole.
std::vector<Placement> components_of(const Page& page);

// For each cell of the page, the component (an index into `placements`) whose character stands
// there, or -1. Where registered symbols overlap, the later one in the list owns the cell.
class ComponentCells {
 public:
  explicit ComponentCells(const std::vector<Placement>& placements);
  int owner(int col, int row) const {
    return col >= 0 && col < kMapColumns && row >= 0 && row < kMapRows ? owner_[row][col] : -1;
  }

 private:
  std::array<std::array<int16_t, kMapColumns>, kMapRows> owner_;
};

// Calls f(col, row, code) for each cell of record `record` placed at (col, row), code 0 cells
// left out.
template <typename F>
void for_each_symbol_cell(int record, int col, int row, F f) {
  const Record& r = component[record];
  for (int i = 1; i + 2 < r[0]; i += 3)
    if (r[i] != 0) f(col + r[i + 1], row + r[i + 2], static_cast<uint8_t>(r[i]));
}

}  // namespace traxelon::wiring
