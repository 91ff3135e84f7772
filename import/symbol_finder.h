// Finding the library's symbols in a picture, so that an imported drawing's components can be
// taken up and moved like placed ones.
#pragma once

#include "page/page.h"

namespace traxelon {

// Registers in the anchor table, at its reference point, every place where all the cells of one
// of the library's symbols appear exactly (wiring::symbol_appears), its reference point on
// rows 1..24. Where two symbols share a reference point, the one of the lower record wins.
// Returns how many were registered.
int register_symbols(Page& page);

}  // namespace traxelon
