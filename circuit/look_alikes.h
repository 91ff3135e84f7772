// Pieces of the picture that look like a library symbol but are none: a resistor's zig-zag, a
// capacitor's plates, a diode's bar and point, an inductor's loops, a transformer's windings, a
// ground's bars, a source's circle, a switch's contacts, a MOSFET's gate, drawn by hand or one
// character off, or an exact copy that no data file registers. Such a piece is no device of the
// netlist, which the check tells.
#pragma once

#include <vector>

#include "circuit/labels.h"
#include "wiring/connectivity.h"

namespace traxelon::circuit {

struct LookAlike {
  int col = 0, row = 0;  // its first cell in reading order
  const char* what;      // the part it looks like: "a resistor"
};

// In reading order, each piece once. `skip` marks cells to leave alone (those of an overdrawn
// registration, told of on their own); cells of registered symbols never count.
std::vector<LookAlike> find_look_alikes(
    const Page& page, const wiring::Wiring& wiring,
    const std::array<std::array<bool, kMapColumns>, kMapRows>& skip);

}  // namespace traxelon::circuit
