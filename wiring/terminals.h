// The lead ends of the library symbols: the cells where a wire meets a component, and from which
// sides it may come. A box has no leads of its own, so every cell of its outline is one, open to
// the outside.
#pragma once

#include <cstdint>
#include <span>

namespace traxelon::wiring {

struct Terminal {
  int dx = 0, dy = 0;  // the cell, relative to the reference point
  uint8_t sides = 0;   // the sides (wiring::Side bits) a wire may join it from
};

// The lead ends of library record `record`; none for an empty record.
std::span<const Terminal> terminals(int record);

}  // namespace traxelon::wiring
