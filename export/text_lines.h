// The drawing as lines of Unicode text: one line per row of the sheet, each cell one character,
// trailing blanks and the empty lines before and after the drawing left out, every line ended by
// LF, encoded as UTF-8.
#pragma once

#include <array>
#include <string>

#include "wiring/sheet.h"

namespace traxelon {

// The characters of the sheet, [row - kSheetTop][column].
constexpr int kSheetLines = wiring::kSheetBottom - wiring::kSheetTop + 1;
using GlyphSheet = std::array<std::array<char32_t, wiring::kSheetColumns>, kSheetLines>;

// Each cell's code page 437 glyph (code 0 as a blank).
GlyphSheet glyphs_of(const Page& page);

// The lines of `sheet` as UTF-8, trimmed; the blank lines at the top are left out up to the
// drawing's first line or line `keep_from` (0 for the sheet's first), whichever comes first.
std::string utf8_lines(const GlyphSheet& sheet, int keep_from = kSheetLines);

// The lines and columns of `sheet` that the drawing takes: lines top..bottom - 1 are the first
// and the last that are not empty, columns left..right - 1 the first and the last that hold a
// character other than a blank on any line. All 0 for an empty sheet.
struct Extent {
  int top = 0, bottom = 0;
  int left = 0, right = 0;
};
Extent extent_of(const GlyphSheet& sheet);

}  // namespace traxelon
