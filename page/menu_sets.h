// The two sets of symbols the menu bar's letters offer. The first is the anchor table's row 0:
// records 0..15 at cells 3, 6, ..., 48 (init_page). The second offers the records after them at
// the same cells while Page::menu is 1; it is a view, so row 0 of the anchor table, and the data
// file's copy of it, stay as they are.
#pragma once

#include <array>
#include <cstdint>

#include "display/menu_bar.h"
#include "page/page.h"

namespace traxelon {

// A symbol of the second set: its record, the letter on the menu bar (the cell to click) and the
// glyph after it, a code page 437 arrow showing which way the symbol lies from its reference
// point (for the diodes, a triangle pointing the way the diode conducts), and what the symbol is
// called in messages.
struct MenuSymbol {
  int16_t record;
  char letter;
  uint8_t glyph;
  const char* name;
};

inline constexpr std::array<MenuSymbol, 11> kSecondSet = {{
    {16, 'G', 25, "ground"},
    {17, 'V', 25, "DC voltage source"},
    {18, 'I', 25, "DC current source"},
    {19, '~', 25, "sine voltage source"},
    {20, 'D', 16, "horizontal diode, cathode on the right"},
    {21, 'D', 31, "vertical diode, cathode at the bottom"},
    {22, 'S', 26, "switch"},
    {23, 'W', 26, "potentiometer"},
    {24, 'N', 26, "N-channel MOSFET"},
    {25, 'P', 26, "P-channel MOSFET"},
    {26, 'T', 25, "transformer"},
}};

// The second set's entry for library record `record`, or null for a record outside it.
constexpr const MenuSymbol* second_set_symbol(int record) {
  for (const MenuSymbol& symbol : kSecondSet)
    if (symbol.record == record) return &symbol;
  return nullptr;
}

// The cells of row 0 that hold the letters and glyphs of either set.
constexpr int kMenuLetterFirst = menu_bar::kSymbolCells.first,
              kMenuLetterLast = menu_bar::kSymbolCells.last;

// The cell of row 0 that holds the letter of the second set's symbol number `i`: the letter of
// the first set's symbol `i`.
constexpr int second_set_cell(int i) {
  return menu_bar::symbol_cell(i);
}
static_assert(static_cast<int>(kSecondSet.size()) <= menu_bar::kSymbols);

// The entry a click at `position` finds: on row 0, while the second set is shown, the record
// whose letter stands there (kNoAnchor on any other cell of the letters); everywhere else the
// anchor table's entry.
int16_t offered_at(const Page& page, int position);

}  // namespace traxelon
