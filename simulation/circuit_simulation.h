// A drawing's circuit simulated: the voltage of each of its nets and the current of each of its
// voltage sources over one analysis, under the names the drawing gives them. The circuit must be
// checked first; what is still wrong with it for ngspice (no ground, a node that floats, a part
// ngspice does not know) is the error.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "circuit/circuit.h"
#include "simulation/deck.h"
#include "simulation/simulate.h"

namespace traxelon::simulation {

struct Trace {
  std::string name;  // the net's name as the drawing gives it ("OUT", "N001"), or the source's
  int net = -1;      // a net's index in Circuit::nets(); -1 for a source
  std::vector<double> real;
  std::vector<double> imag;  // for an AC analysis; empty otherwise
};

struct CircuitSimulation {
  std::string error;            // one line; empty when the analysis gave its results
  std::string brief;            // the error in a few words, for one row of the screen
  std::vector<double> scale;    // the frequencies or the times; empty for an operating point
  std::vector<Trace> voltages;  // every net but the ground that a pin is on, sorted by name
  std::vector<Trace> currents;  // into the + end of every voltage source, sorted by name
  // The voltage of the net `name` names, in any case; null when there is none.
  const Trace* voltage(std::string_view name) const;
};

CircuitSimulation simulate_circuit(const circuit::Circuit& circuit, const Analysis& analysis,
                                   std::chrono::milliseconds limit = kDefaultTimeLimit);

}  // namespace traxelon::simulation
