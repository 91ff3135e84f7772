// The results of a simulation as text: the operating point as a table for people, and the
// probed nets of an AC or transient analysis as columns, written as CSV or plotted.
#pragma once

#include <string>
#include <vector>

#include "simulation/circuit_simulation.h"

namespace traxelon::simulation {

// One line per net, "V(OUT)", then one per voltage source, "I(V1)", each sorted by name: the
// names left-aligned, the values right-aligned in engineering notation with `digits` significant
// digits, then the unit with its SI prefix ("V(OUT)   8.250 V", "I(V1)   -375.0 uA"). Of the
// nets only those in `nets` when it is not empty.
std::string operating_point_table(const CircuitSimulation& simulation,
                                  const std::vector<const Trace*>& nets, int digits);

struct Column {
  std::string quantity;  // "time", "V(OUT)"
  std::string unit;      // "s", "Hz", "V", "dB", "deg"
  std::vector<double> values;
};

// The scale (the times, or the frequencies) and each net of `nets`: its voltage for a transient
// analysis, its gain in decibels and its phase in degrees for an AC one.
std::vector<Column> probe_columns(const CircuitSimulation& simulation, AnalysisKind kind,
                                  const std::vector<const Trace*>& nets);

// The columns as CSV: a heading "quantity/unit" a column ("time/s,V(OUT)/V"), then a line per
// point, the scale with 9 significant digits and the values with `digits`.
std::string csv(const std::vector<Column>& columns, int digits);

}  // namespace traxelon::simulation
