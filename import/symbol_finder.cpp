#include "import/symbol_finder.h"

#include <array>

#include "page/component.h"
#include "page/pins.h"
#include "wiring/components.h"

namespace traxelon {

namespace {

using namespace wiring;

// Whether a cell's character is one of the lines the editor draws.
bool is_line(uint8_t code) {
  return code == '-' || code == '|' || code == '+';
}

// Whether cell i of record `record`, with its reference point at (col, row), stands in the
// picture: the record's character, or at a lead end drawn with a line character, any line that
// a box-drawing character became (the unicode export draws a lead end as the wire it joins, a
// corner where the wire comes from the side).
bool cell_stands(const Page& page, const LineCells* box_lines, int record, int i, int col,
                 int row) {
  const Record& r = component[record];
  const int c = col + r[i + 1], w = row + r[i + 2];
  if (r[i] == 0) return true;  // code 0 shows nothing and is not compared
  if (!in_sheet(c, w)) return false;
  const uint8_t code = sheet_code(page, c, w);
  if (code == r[i]) return true;
  if (!is_line(static_cast<uint8_t>(r[i])) || !is_line(code) || box_lines == nullptr ||
      !(*box_lines)[w - kSheetTop][c])
    return false;
  for (const Pin& pin : pins(record))
    if (pin.role != PinRole::kBorder && pin.dx == r[i + 1] && pin.dy == r[i + 2]) return true;
  return false;
}

bool stands(const Page& page, const LineCells* box_lines, int record, int col, int row) {
  for (int i = 1; i + 2 < component[record][0]; i += 3)
    if (!cell_stands(page, box_lines, record, i, col, row)) return false;
  return true;
}

// Whether every cell of record `inner` lies on a cell of record `outer`, both about one
// reference point.
bool covers(int outer, int inner) {
  bool all = true;
  for_each_symbol_cell(inner, 0, 0, [&](int c, int w, uint8_t) {
    bool found = false;
    for_each_symbol_cell(outer, 0, 0,
                         [&](int oc, int ow, uint8_t) { found |= oc == c && ow == w; });
    all &= found;
  });
  return all;
}

}  // namespace

int register_symbols(Page& page, const LineCells* box_lines) {
  // Symbols are looked for in the picture as it came; the characters that those found put back
  // are noted, so that no later one changes a cell an earlier one needs.
  const Page picture = page;
  std::array<std::array<uint8_t, kSheetColumns>, kMapRows> put_back{};
  int found = 0;
  for (int row = kSheetTop; row <= kSheetBottom; ++row) {
    for (int col = 0; col < kAnchorColumns; ++col) {
      int16_t& entry = page.occupied[cell_position(col, row)];
      if (is_record(entry)) continue;
      // Of the symbols that stand here the lowest record, unless a later one holds all of its
      // cells and more: a lead end drawn as a line can make a transformer's winding look like
      // an inductor.
      int chosen = -1;
      for (int record = 0; record < kRecords; ++record) {
        if (component[record][0] == 0) continue;  // an empty slot
        // Only where the record's first cell stands can the record stand.
        if (!cell_stands(picture, box_lines, record, 1, col, row) ||
            !stands(picture, box_lines, record, col, row))
          continue;
        if (chosen < 0 || covers(record, chosen)) chosen = record;
      }
      if (chosen < 0) continue;
      // A lead end that two symbols take for theirs, each with its own character: the one found
      // first keeps it.
      bool clash = false;
      for_each_symbol_cell(chosen, col, row, [&](int c, int w, uint8_t code) {
        clash |= put_back[w][c] != 0 && put_back[w][c] != code;
      });
      if (clash) continue;
      // The lead ends drawn as other lines get their own characters back.
      for_each_symbol_cell(chosen, col, row, [&](int c, int w, uint8_t code) {
        page.map[c][w] = code;
        put_back[w][c] = code;
      });
      entry = static_cast<int16_t>(chosen);
      ++found;
    }
  }
  return found;
}

}  // namespace traxelon
