#include "export/text_formats.h"

#include <algorithm>
#include <vector>

#include "export/text_lines.h"
#include "page/pins.h"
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

Side side_of(int step_col, int step_row) {
  return step_col < 0 ? kLeft : step_col > 0 ? kRight : step_row < 0 ? kUp : kDown;
}

// Redraws the leads of the component `index` of `wiring` (traced from `page`) as its wires are
// drawn: from each lead end inwards, along the lead's way, every cell that holds the line of that
// way (- across, | upright; the lead end may be a +) as a line. The lead end reaches the wires that
// join it, or straight on out of the symbol when none does. A box's outline and a lead that ends at
// a letter stay as they are.
void redraw_leads(GlyphSheet& sheet, const Page& page, const Wiring& wiring, int index) {
  const Placement& p = wiring.components()[static_cast<size_t>(index)];
  for (const Pin& pin : pins(p.record)) {
    if (pin.role == PinRole::kBorder) continue;
    const bool across = pin.out_dx != 0;
    const uint8_t line = across ? '-' : '|';
    const Side out = side_of(pin.out_dx, pin.out_dy), in = opposite(out);
    int col = p.col + pin.dx, row = p.row + pin.dy;
    uint8_t code = sheet_code(page, col, row);
    if (code != line && code != '+') continue;
    const uint8_t joined = wiring.joins(col, row);
    uint8_t sides = in | (joined != kNoSides ? joined : uint8_t{out});
    while (true) {
      sheet[row - kSheetTop][col] = box_glyph(sides);
      col += step_col(in), row += step_row(in);
      if (wiring.component_at(col, row) != index || sheet_code(page, col, row) != line) break;
      sides = across ? kAcross : kAlong;
    }
  }
}

// The first line of the sheet that holds a symbol's reference point (kSheetLines for none): the
// blank lines above a drawing are left out, but not one that an upright symbol is anchored on,
// so that an import of the text finds the symbol again.
int first_anchor_line(const std::vector<Placement>& components) {
  int first = kSheetLines;
  for (const Placement& p : components) first = std::min(first, p.row - kSheetTop);
  return first;
}

}  // namespace

std::string export_text(const Page& page) {
  return utf8_lines(glyphs_of(page), first_anchor_line(components_of(page)));
}

std::string export_unicode(const Page& page) {
  GlyphSheet sheet = glyphs_of(page);
  const Wiring wiring(page);
  for (int row = kSheetTop; row <= kSheetBottom; ++row)
    for (int col = 0; col < kSheetColumns; ++col)
      if (const uint8_t arms = wiring.arms(col, row); arms != kNoSides)
        sheet[row - kSheetTop][col] = box_glyph(arms);
  for (size_t i = 0; i < wiring.components().size(); ++i)
    redraw_leads(sheet, page, wiring, static_cast<int>(i));
  return utf8_lines(sheet, first_anchor_line(wiring.components()));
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
