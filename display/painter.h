// The painter: from what the terminal shows and what the console's display holds, the bytes that
// make the terminal show the display, as few as it can. It keeps the terminal's colours from one
// update to the next, sends one combined SGR sequence for a change of colours, moves the cursor
// only where the terminal's own advance does not already put it, writes over a short gap of
// unchanged cells when that is cheaper than a move, and erases with el, ech or clear where the
// blanks look the same after (back-colour-erase, or blanks in the default colours). Rows that
// moved by a row (a page shifted up or down) are scrolled into place, by inserting or deleting
// rows or within a scroll region, and a row whose cells moved by a column (a shift left or
// right) by inserting or deleting a cell, wherever that costs fewer bytes than writing them.
// Every sequence comes from the terminal's capabilities. Nothing here reads or writes a device.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "display/console.h"
#include "display/cp437.h"
#include "display/terminal_info.h"

namespace traxelon {

// How one cell shows: its glyph and its attributes.
struct Look {
  char32_t glyph = U' ';
  CellStyle style;
  bool operator==(const Look&) const = default;
};

// What the terminal shows, as far as the painter knows: its size, its character set, the cells
// of the page's area, the cursor and the current attributes (the pen).
struct Shown {
  int rows = kRows, columns = kColumns;  // the terminal's own size, at least 80 x 25 to paint
  bool utf8 = true;                      // glyphs as UTF-8, else as their ASCII stand-ins
  bool cells_known = false;  // false: anything may be on it, so the next paint clears first
  std::array<std::array<Look, kColumns>, kRows> cells{};  // [row][col]
  int row = -1, col = -1;                                 // the cursor, 0-based; -1 when not known
  bool pen_known = false;  // false: the first colour change starts with a reset
  CellStyle pen;
  // The display cells last painted: a row of the display that still holds them shows already.
  std::array<uint16_t, kColumns * kRows> painted{};

  // Forgets everything (after a resize, a stop, or bytes of unknown effect).
  void forget() {
    cells_known = false;
    row = col = -1;
    pen_known = false;
  }
};

// How a display cell (CP437 code and attribute) shows on a terminal with `caps`.
Look look_of(uint16_t cell, const Capabilities& caps, bool utf8);

// Whether two cells look the same: equal, or blanks that differ only where a blank shows
// nothing (its foreground, and its boldness and blinking unless reversed).
bool looks_same(const Look& a, const Look& b);

// The shortest SGR sequence from the pen `from` (nothing: not known) to `to`, as one sequence
// where the capabilities are all of the form ESC [ ... m; empty when nothing changes.
std::string pen_change(const Capabilities& caps, const CellStyle* from, const CellStyle& to);

// The bytes that bring the terminal from `shown` to `model` (its cells and its cursor), and
// `shown` updated to match. The terminal must be at least 80 x 25.
std::string paint(const Capabilities& caps, Shown& shown, const Display& model);

// Lines of text in the default colours at the top left of a cleared screen, the cursor after
// the last one; `shown` then knows nothing of the page's cells.
std::string paint_lines(const Capabilities& caps, Shown& shown,
                        const std::vector<std::string>& lines);

}  // namespace traxelon
