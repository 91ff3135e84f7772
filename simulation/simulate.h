// One analysis of a netlist in ngspice, with its failures told in one line each: the library
// missing, a netlist that ngspice rejects (with ngspice's own reason), a node that no DC path
// holds, an analysis stopped at the time limit.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "simulation/deck.h"
#include "simulation/ngspice.h"

namespace traxelon::simulation {

struct Simulation {
  std::optional<Plot> plot;  // the results
  std::string error;         // without results: why, in one line
  std::string brief;         // the same in a few words, for one row of the screen
  std::string floating;      // for a node that no DC path holds: its name as ngspice gives it
};

Simulation simulate(std::string_view netlist, const Analysis& analysis,
                    std::chrono::milliseconds limit = kDefaultTimeLimit);

// The reason in what ngspice printed for a circuit it could not take or solve, in one line
// ("unknown subckt: x1 a 0 filter"); empty when it printed no error.
std::string ngspice_error(const std::vector<PrintedLine>& printed);

}  // namespace traxelon::simulation
