// The simulate command: the drawing's circuit checked, simulated by ngspice, and its results
// written as a table, as CSV and as a plot.
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "commandline/command_io.h"
#include "commandline/commands.h"
#include "commandline/messages.h"
#include "files/store.h"
#include "simulation/circuit_simulation.h"
#include "simulation/plot.h"
#include "simulation/report.h"

namespace traxelon {

namespace {

// Why the net a probe names cannot be reported, or nothing.
std::string probe_problem(const circuit::Circuit& circuit, const std::string& probe) {
  // Both names are compared by net_key, and the first net whose key matches decides the answer.
  const std::string key = circuit::net_key(probe);
  for (const circuit::Net& net : circuit.nets()) {
    if (circuit::net_key(net.name) != key) continue;
    if (net.name == "0") return quoted(probe) + " is the ground, at 0 V by definition";
    if (net.pins.empty()) return "the net " + quoted(probe) + " joins no part";
    return "";
  }
  return "the drawing has no net named " + quoted(probe);
}

}  // namespace

// Each step that fails returns before the next begins, so nothing is written until the paths, the
// drawing, the check, the probes and the analysis have all passed.
int run_simulate(const Invocation& inv) {
  // Compares the targets found, not the two strings: were they one file, the plot, written last,
  // would replace the CSV.
  if (!inv.output.empty() && !inv.plot.empty() &&
      same_file(find_target(inv.output), find_target(inv.plot))) {
    complain("cannot write " + quoted(inv.plot) + ": --output names it too");
    return 1;
  }
  const auto page = read_drawing(inv.directory, true);
  if (!page) return 1;
  const circuit::Circuit circuit(*page);
  if (told_check_errors(circuit)) {
    complain("cannot simulate: the check found errors");
    return 1;
  }
  // Probes are judged before the analysis, so a misspelt net is reported without waiting for a
  // simulation.
  for (const std::string& probe : inv.probes)
    if (const std::string problem = probe_problem(circuit, probe); !problem.empty()) {
      complain("cannot simulate: " + problem);
      return 1;
    }

  const simulation::CircuitSimulation result =
      simulation::simulate_circuit(circuit, inv.analysis, inv.time_limit);
  if (!result.error.empty()) {
    complain("cannot simulate: " + result.error);
    return 1;
  }
  // These pointers lead into result, which has to outlive every use of probed.
  std::vector<const simulation::Trace*> probed;
  for (const std::string& probe : inv.probes) probed.push_back(result.voltage(probe));

  if (inv.analysis.kind == simulation::AnalysisKind::kOperatingPoint)
    return write_result(inv.output, inv.directory,
                        simulation::operating_point_table(result, probed, inv.digits), "simulated");
  // The loop variable is a reference because its address is kept; a copy would be gone after its
  // pass.
  if (probed.empty())
    for (const simulation::Trace& t : result.voltages) probed.push_back(&t);
  const auto columns = simulation::probe_columns(result, inv.analysis.kind, probed);
  // The CSV goes first: if it fails, its status is returned and no plot is made. If only the plot
  // fails, the CSV stays written and the plot's status is returned.
  if (const int status = write_result(inv.output, inv.directory,
                                      simulation::csv(columns, inv.digits), "simulated");
      status != 0)
    return status;
  if (inv.plot.empty()) return 0;
  return write_result(inv.plot, inv.directory,
                      simulation::plot_svg(simulation::plot_data(columns, inv.analysis.kind)),
                      "simulated");
}

}  // namespace traxelon
