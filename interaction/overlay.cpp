/*
 * Recolours cells of the display it is handed and only reads the page. Selected cells come first
 * and markers second, so a reference point inside the selection ends up in the marker's colours.
 */
#include "interaction/overlay.h"

namespace traxelon {

namespace {

uint16_t with_attribute(uint16_t cell, uint8_t attribute) {
  return static_cast<uint16_t>(attribute << 8 | (cell & 0xFF));
}

// Codes that show as nothing: a blank, code 0 and the no-break space.
bool shows_blank(uint16_t cell) {
  const uint8_t code = cell & 0xFF;
  return code == ' ' || code == 0 || code == 255;
}

}  // namespace

void paint_overlay(const Page& page, bool markers, const region::CellSet& selected,
                   Display& shown) {
  selected.for_each([&](int col, int row) {
    if (col < kColumns && row >= 1)
      shown.at(col, row) = with_attribute(shown.at(col, row), kSelectedAttribute);
  });
  if (!markers) return;
  for (int p = kColumns; p < kPositions; ++p) {
    if (!is_record(page.occupied[p])) continue;
    uint16_t& cell = shown.at(p % kColumns, p / kColumns);
    // The glyph goes in before the recolouring, which keeps only the low byte: a blank 0x1A20
    // becomes 0x002A, then 0x402A.
    if (shows_blank(cell)) cell = kMarkerGlyph;
    cell = with_attribute(cell, kMarkerAttribute);
  }
}

}  // namespace traxelon
