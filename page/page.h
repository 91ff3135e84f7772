// The one page the editor works on: the picture, the anchor table of the components placed on
// it, the text position, the mouse cells and the hand that holds a component.
#pragma once

#include <array>
#include <cstdint>

namespace traxelon {

constexpr int kMapColumns = 81;  // columns 0..80; column 80 is never shown
constexpr int kMapRows = 25;     // rows 0..24; row 0 lies under the menu bar
constexpr int kPositions = 2000;
constexpr int16_t kNoAnchor = 255;
constexpr int kRecords = 31;
constexpr int kRecordLength = 85;

struct Page {
  // The picture, map[column][row]: a character code 0..255 per cell.
  std::array<std::array<int16_t, kMapRows>, kMapColumns> map;
  // Per position (row * 80 + column): the library record anchored there, or 255 for none.
  std::array<int16_t, kPositions> occupied;
  int16_t x = 40, y = 12;            // text position: where the next typed character goes
  int16_t xmouse = 40, ymouse = 12;  // mouse cell of the latest poll
  int16_t xstart = 40, ystart = 12;  // mouse cell of the poll before
  int16_t position = 10;             // cell number of the last click
  int16_t pick = 0;    // 0 hand empty, 1 taken up during this click, 2 held for placing
  int16_t object = 0;  // library index of the component taken up
  int16_t total = 0;   // entry 0 of that record
  std::array<int16_t, kRecordLength> swap{};  // the held component, indexed like its record
  int16_t character = 32;                     // character of the current drag step
  int16_t c = 0;                              // last key code read
  int16_t k = 0;                              // non-zero when the last wait found a key
  // Which symbols the menu bar's letters offer: 0 the first set (the anchors of row 0), 1 the
  // second set (page/menu_sets.h). A view only: it changes no anchor, and undo leaves it alone.
  int16_t menu = 0;
};

// Cell number of (column, row).
constexpr int16_t cell_position(int column, int row) {
  return static_cast<int16_t>(row * 80 + column);
}

// Whether an anchor table entry names a library record.
constexpr bool is_record(int16_t entry) {
  return entry >= 0 && entry < kRecords;
}

// Sets the page up as at start: a blank picture, no anchors but the 16 of the menu bar, and the
// scalars at their starting values.
void init_page(Page& page);

}  // namespace traxelon
