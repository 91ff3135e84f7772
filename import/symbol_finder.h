// Finding the library's symbols in a picture, so that an imported drawing's components can be
// taken up and moved like placed ones.
#pragma once

#include "import/text_decoder.h"
#include "page/page.h"

namespace traxelon {

// Registers in the anchor table, at its reference point, every place where all the cells of one
// of the library's symbols appear exactly (wiring::symbol_appears), its reference point on
// rows 1..24. Where two symbols share a reference point, the one of the lower record wins,
// unless the other holds all of its cells and more.
// With `box_lines`, a lead end whose character is -, | or + may also be any of them where a
// box-drawing line became it (the unicode export draws lead ends as the wires they join); a
// symbol found so gets its own characters back.
// Returns how many were registered.
int register_symbols(Page& page, const LineCells* box_lines = nullptr);

}  // namespace traxelon
