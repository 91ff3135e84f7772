#include "import/symbol_finder.h"

#include "page/component.h"
#include "wiring/components.h"

namespace traxelon {

int register_symbols(Page& page) {
  using namespace wiring;
  int found = 0;
  for (int record = 0; record < kRecords; ++record) {
    // Only where the record's first cell stands can the record stand.
    const Record& r = component[record];
    if (r[0] == 0) continue;  // an empty slot
    const int16_t first = r[1], dx = r[2], dy = r[3];
    for (int row = kSheetTop; row <= kSheetBottom; ++row) {
      for (int col = 0; col < kSheetColumns; ++col) {
        if (sheet_code(page, col, row) != first) continue;
        const int ref_col = col - dx, ref_row = row - dy;
        if (ref_col < 0 || ref_col >= kAnchorColumns || ref_row < kSheetTop ||
            ref_row > kSheetBottom)
          continue;
        int16_t& entry = page.occupied[cell_position(ref_col, ref_row)];
        if (is_record(entry) || !symbol_appears(page, record, ref_col, ref_row)) continue;
        entry = static_cast<int16_t>(record);
        ++found;
      }
    }
  }
  return found;
}

}  // namespace traxelon
