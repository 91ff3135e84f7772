/*
 * Finds the registered symbols that still stand whole in the picture, by comparing each record's
 * cells with the sheet, and then paints their list indices into a grid so that a cell's owner is a
 * plain lookup.
 */
#include "wiring/components.h"

#include <cstddef>

namespace traxelon::wiring {

bool symbol_appears(const Page& page, int record, int col, int row) {
  if (record < 0 || record >= kRecords || component[record][0] == 0) return false;
  const Record& r = component[record];
  // Cells are triples of code, column offset and row offset from index 1, with r[0] as the end:
  // r[0] = 7 gives two cells, at i = 1 and 4.
  for (int i = 1; i + 2 < r[0]; i += 3) {
    if (r[i] == 0) continue;
    const int c = col + r[i + 1], w = row + r[i + 2];
    if (!in_sheet(c, w) || sheet_code(page, c, w) != r[i]) return false;
  }
  return true;
}

std::vector<Placement> components_of(const Page& page) {
  std::vector<Placement> found;
  for (int row = kSheetTop; row <= kSheetBottom; ++row) {
    for (int col = 0; col < kAnchorColumns; ++col) {
      const int16_t entry = page.occupied[cell_position(col, row)];
      if (is_record(entry) && symbol_appears(page, entry, col, row))
        found.push_back({entry, col, row});
    }
  }
  return found;
}

ComponentCells::ComponentCells(const std::vector<Placement>& placements) {
  for (auto& line : owner_) line.fill(-1);
  for (std::size_t i = 0; i < placements.size(); ++i) {
    const Placement& p = placements[i];
    for_each_symbol_cell(p.record, p.col, p.row, [&](int c, int r, uint8_t) {
      owner_[r][c] = static_cast<int16_t>(i);  // inside the sheet: the symbol appears whole
    });
  }
}

}  // namespace traxelon::wiring
