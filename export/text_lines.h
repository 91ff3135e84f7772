// The drawing as lines of Unicode text: one line per row of the sheet, each cell one character,
// trailing blanks and trailing empty lines left out, every line ended by LF, encoded as UTF-8.
#pragma once

#include <array>
#include <string>

#include "wiring/sheet.h"

namespace traxelon {

// The characters of the sheet, [row - kSheetTop][column].
using GlyphSheet = std::array<std::array<char32_t, wiring::kSheetColumns>,
                              wiring::kSheetBottom - wiring::kSheetTop + 1>;

// Each cell's code page 437 glyph (code 0 as a blank).
GlyphSheet glyphs_of(const Page& page);

// The lines of `sheet` as UTF-8, trimmed.
std::string utf8_lines(const GlyphSheet& sheet);

// How many rows and columns the trimmed lines of `sheet` take.
struct Extent {
  int rows = 0, columns = 0;
};
Extent extent_of(const GlyphSheet& sheet);

// Appends `ch` to `out` as UTF-8.
void append_utf8(std::string& out, char32_t ch);

}  // namespace traxelon
