// The library's symbols drawn as schematic symbols for the SVG export, each lead reaching the
// centre of the cell where the text symbol's lead ends; the wires are drawn on from there, and a
// lead end that no wire joins goes on to the edge of its cell.
#pragma once

#include "export/svg_path.h"

namespace traxelon {

// The size of one cell of the drawing in the SVG, in pixels.
constexpr int kCellWidth = 10, kCellHeight = 20;

// What a symbol adds to the picture: lines drawn with the ink, and small shapes filled with it
// (the emitter arrows).
struct SymbolShapes {
  PathData lines;
  PathData filled;
};

// Draws library record `record` with its reference point in the cell whose centre is at pixel
// (x, y). Records without a symbol drawing add nothing.
void draw_symbol(int record, double x, double y, SymbolShapes& out);

}  // namespace traxelon
