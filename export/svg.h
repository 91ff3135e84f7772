// The drawing as a self-contained SVG 1.1 picture: the components drawn as schematic symbols,
// the wires as lines through the cell centres with a dot where three or more meet at a +, every
// other character as text in a monospaced font at its cell. The picture covers the rows and
// columns the text export has, at kCellWidth x kCellHeight pixels a cell, so the same pair always
// gives the same bytes.
#pragma once

#include <string>
#include <vector>

#include "export/svg_symbols.h"
#include "page/page.h"

namespace traxelon {

enum class SvgTheme {
  kPaper,   // black on white, for documents
  kScreen,  // yellow on blue, as the editor shows the drawing
};

// A short text written over the drawing in a colour of its own and smaller than the drawing's
// (a net's voltage): its first character at the sheet cell (col, row), ASCII only.
struct SvgNote {
  int col = 0, row = 0;
  std::string text;
};

// The drawing, and `notes` on it; the picture grows to take in every note.
std::string export_svg(const Page& page, SvgTheme theme, const std::vector<SvgNote>& notes = {});

}  // namespace traxelon
