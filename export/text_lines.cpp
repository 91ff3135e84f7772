/*
 * Turns a page into a fixed grid of Unicode characters, and such a grid into trimmed UTF-8 lines.
 * The bounds of the non-blank cells choose which lines are written, and each line is then cut
 * after its own last non-blank.
 */
#include "export/text_lines.h"

#include <algorithm>

#include "display/cp437.h"
#include "display/utf8.h"

namespace traxelon {

using wiring::kSheetColumns;
using wiring::kSheetTop;

GlyphSheet glyphs_of(const Page& page) {
  GlyphSheet sheet;
  for (size_t line = 0; line < sheet.size(); ++line)
    for (int col = 0; col < kSheetColumns; ++col)
      sheet[line][col] = kCp437Unicode[wiring::sheet_code(page, col, kSheetTop + int(line))];
  return sheet;
}

namespace {

// The length of a line without its trailing blanks.
int used_length(const std::array<char32_t, kSheetColumns>& line) {
  int length = kSheetColumns;
  while (length > 0 && line[length - 1] == U' ') --length;
  return length;
}

}  // namespace

Extent extent_of(const GlyphSheet& sheet) {
  Extent extent;
  bool any = false;
  for (size_t line = 0; line < sheet.size(); ++line) {
    const int length = used_length(sheet[line]);
    if (length == 0) continue;
    int first = 0;
    while (sheet[line][first] == U' ') ++first;
    // The first line in use sets top and left, because their initial 0 would win every later
    // minimum.
    if (!any) extent.top = int(line), extent.left = first;
    any = true;
    extent.bottom = int(line) + 1;
    extent.left = std::min(extent.left, first);
    extent.right = std::max(extent.right, length);
  }
  return extent;
}

std::string utf8_lines(const GlyphSheet& sheet, int keep_from) {
  std::string out;
  const Extent extent = extent_of(sheet);
  for (int line = std::min(extent.top, keep_from); line < extent.bottom; ++line) {
    const int length = used_length(sheet[line]);
    for (int col = 0; col < length; ++col) append_utf8(out, sheet[line][col]);
    out += '\n';
  }
  return out;
}

}  // namespace traxelon
