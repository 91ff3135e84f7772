#include "export/text_formats.h"

#include <algorithm>

#include "export/text_lines.h"
#include "wiring/connectivity.h"

namespace traxelon {

using namespace wiring;

namespace {

// The box-drawing character for a set of sides; a wire that reaches one way only or straight
// through is a plain line.
char32_t box_glyph(uint8_t sides) {
  switch (sides) {
    case kLeft:
    case kRight:
    case kAcross:
      return U'─';
    case kUp:
    case kDown:
    case kAlong:
      return U'│';
    case kRight | kDown:
      return U'┌';
    case kLeft | kDown:
      return U'┐';
    case kRight | kUp:
      return U'└';
    case kLeft | kUp:
      return U'┘';
    case kAlong | kRight:
      return U'├';
    case kAlong | kLeft:
      return U'┤';
    case kAcross | kDown:
      return U'┬';
    case kAcross | kUp:
      return U'┴';
    default:
      return U'┼';
  }
}

}  // namespace

std::string export_text(const Page& page) {
  return utf8_lines(glyphs_of(page));
}

std::string export_unicode(const Page& page) {
  GlyphSheet sheet = glyphs_of(page);
  const Wiring wiring(page);
  for (int row = kSheetTop; row <= kSheetBottom; ++row)
    for (int col = 0; col < kSheetColumns; ++col)
      if (const uint8_t arms = wiring.arms(col, row); arms != kNoSides)
        sheet[row - kSheetTop][col] = box_glyph(arms);
  return utf8_lines(sheet);
}

std::string export_markdown(const Page& page) {
  const std::string text = export_text(page);
  size_t longest = 0, run = 0;
  for (char ch : text) {
    run = ch == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  const std::string fence(std::max<size_t>(3, longest + 1), '`');
  return fence + "text\n" + text + fence + "\n";
}

}  // namespace traxelon
