// The operating point written on the drawing: the voltage of each net that a pin is on but the
// ground's, as the table writes it with 4 digits ("8.250 V"), beside each label that names the
// net, or, for a net that no label names, beside its longest straight run of wire (beside a lead
// end when it has no wire at all). A value goes only on cells that hold nothing: no character of
// the drawing, no cell of a registered symbol (the blanks inside a source's circle), no cell a
// caller has taken, never the menu bar row, with a free cell or the edge of the sheet on either
// side of it and never beside another value. A value with no room near its place is left out.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "simulation/circuit_simulation.h"

namespace traxelon::simulation {

struct Note {
  int col = 0, row = 0;  // the page cell of its first character
  std::string text;      // "8.250 V"
  int net = -1;          // its net's index in Circuit::nets()
};

struct Notes {
  std::vector<Note> placed;  // in the order of the nets, each net's labels in reading order
  int unplaced = 0;          // the nets that found no room for their value
  // "no room beside 2 nets for their voltages"; empty when every net has its value.
  std::string no_room() const;
};

// Whether a caller has taken the cell (col, row) for something of its own.
using TakenCell = std::function<bool(int col, int row)>;

// The voltages of the operating point `op` of `circuit`, placed on its page within columns
// 0..columns - 1.
Notes voltage_notes(const circuit::Circuit& circuit, const CircuitSimulation& op, int columns,
                    const TakenCell& taken = {});

}  // namespace traxelon::simulation
