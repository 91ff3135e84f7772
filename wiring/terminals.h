// The lead ends of the library symbols as the wiring sees them: the cells where a wire meets a
// component (the pins of page/pins.h), and from which sides it may come.
#pragma once

#include <cstdint>
#include <span>

namespace traxelon::wiring {

struct Terminal {
  int dx = 0, dy = 0;  // the cell, relative to the reference point
  uint8_t sides = 0;   // the sides (wiring::Side bits) a wire may join it from
  uint8_t out = 0;     // the sides it faces out of the symbol: its lead's way, or for a cell of a
                       // box's outline outwards (two ways at a corner)
};

// The lead ends of library record `record`, in the order of its pins; none for an empty record.
std::span<const Terminal> terminals(int record);

}  // namespace traxelon::wiring
