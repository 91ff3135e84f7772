// What ngspice is given: the circuit's lines, each checked, between a fixed title and ".end",
// and the analysis as a command built from numbers alone. No line that ngspice would obey as a
// command (a control block, an include, a shell escape) can be among them, whatever a drawing's
// labels say.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace traxelon::simulation {

enum class AnalysisKind { kOperatingPoint, kAc, kTransient };

struct Analysis {
  AnalysisKind kind = AnalysisKind::kOperatingPoint;
  // kAc: a sweep from `start` to `stop` hertz with `points` points a decade.
  // kTransient: from 0 to `stop` seconds, a point at least every `step`.
  double start = 0, stop = 0, step = 0;
  int points = 0;
};

// How long an analysis may take before it is stopped.
inline constexpr std::chrono::milliseconds kDefaultTimeLimit{10000};

// The command that runs `analysis`: "op", "ac dec 20 1 1e+05", "tran 1e-05 0.01 0 1e-05".
std::string analysis_command(const Analysis& analysis);

struct CheckedDeck {
  std::vector<std::string> lines;  // the title, the circuit's lines, ".end"
  std::string problem;             // why the netlist cannot be given to ngspice; then no lines
};

// The deck of `netlist` (lines apart by LF): its comments and blank lines left out, every other
// line a device ("R1 IN OUT 10k") or a .model, .subckt or .ends card, in letters, digits, blanks
// and _ + - . = ( ) , only.
// The circuit's own current sources have their currents saved too (a ".save" card of names the
// netlist's checked lines give).
CheckedDeck checked_deck(std::string_view netlist);

// The name of the vector of a current source's current: "@i1[current]" for I1.
std::string current_vector(std::string_view source);

}  // namespace traxelon::simulation
