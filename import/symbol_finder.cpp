#include "import/symbol_finder.h"

#include "wiring/components.h"

namespace traxelon {

int register_symbols(Page& page) {
  constexpr int kMenuRecords = 16;
  int found = 0;
  for (int record = 0; record < kMenuRecords; ++record) {
    for (int row = wiring::kSheetTop; row <= wiring::kSheetBottom; ++row) {
      for (int col = 0; col < wiring::kAnchorColumns; ++col) {
        int16_t& entry = page.occupied[cell_position(col, row)];
        if (is_record(entry) || !wiring::symbol_appears(page, record, col, row)) continue;
        entry = static_cast<int16_t>(record);
        ++found;
      }
    }
  }
  return found;
}

}  // namespace traxelon
