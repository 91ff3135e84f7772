#include "simulation/circuit_simulation.h"

#include <algorithm>

#include "circuit/ascii.h"
#include "circuit/netlist.h"

namespace traxelon::simulation {

namespace {

// The vector of a node: ngspice writes a name that begins with a digit as v(NAME).
const Vector* node_vector(const Plot& plot, const std::string& name) {
  if (const Vector* v = plot.find(name)) return v;
  return plot.find("v(" + name + ")");
}

Trace trace_of(const Vector& vector, std::string name, int net) {
  return {std::move(name), net, vector.real, vector.imag};
}

void sort_by_name(std::vector<Trace>& traces) {
  std::stable_sort(traces.begin(), traces.end(), [](const Trace& a, const Trace& b) {
    return circuit::name_before(a.name, b.name);
  });
}

// The net that ngspice's node `node` is, when it is one of the drawing's.
const circuit::Net* net_named(const circuit::Circuit& circuit, const std::string& node) {
  for (const circuit::Net& net : circuit.nets())
    if (circuit::folded(net.name) == circuit::folded(node)) return &net;
  return nullptr;
}

// The part whose line ngspice's branch `node` ("l1#branch", "lt1_p#branch") is the current of,
// in words: "L1", "T1's primary"; empty when it is none of the drawing's.
std::string part_of_branch(const circuit::Circuit& circuit, const std::string& node) {
  const size_t hash = node.find('#');
  if (hash == std::string::npos) return "";
  const std::string line = circuit::folded(node.substr(0, hash));
  for (const circuit::Device& d : circuit.devices()) {
    const auto lines = circuit::device_lines(circuit, d).lines;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (circuit::folded(lines[i].name) != line) continue;
      if (d.kind != circuit::Kind::kTransformer) return d.name;
      return d.name + (i == 0 ? "'s primary" : "'s secondary");
    }
  }
  return "";
}

}  // namespace

const Trace* CircuitSimulation::voltage(std::string_view name) const {
  const std::string key = circuit::net_key(name);
  for (const Trace& t : voltages)
    if (circuit::net_key(t.name) == key) return &t;
  return nullptr;
}

CircuitSimulation simulate_circuit(const circuit::Circuit& circuit, const Analysis& analysis,
                                   std::chrono::milliseconds limit) {
  CircuitSimulation out;
  const auto& nets = circuit.nets();
  if (std::none_of(nets.begin(), nets.end(), [](const circuit::Net& n) { return n.name == "0"; })) {
    out.error =
        "the circuit has no ground: draw the ground symbol (G of the second set, Tab) or label a "
        "net GND, VSS or 0";
    out.brief = "no ground: draw the ground symbol (G of set #2) or label a net GND";
    return out;
  }
  Simulation run = simulate(circuit::netlist(circuit), analysis, limit);
  if (!run.plot) {
    out.error = run.error;
    out.brief = run.brief;
    const std::string ngspice = " (ngspice: singular matrix at node " + run.floating + ")";
    if (const circuit::Net* net = net_named(circuit, run.floating); net && !run.floating.empty()) {
      out.brief = "net " + net->name + " has no DC path to the ground";
      out.error = out.brief + ngspice;
    }
    // A current that no DC solution fixes: a loop of voltage sources and inductors (a source
    // straight across a transformer's winding), which are shorts or fixed voltages at DC.
    if (const std::string part = part_of_branch(circuit, run.floating); !part.empty()) {
      out.brief = part + " is in a loop of voltage sources and inductors: put a resistor in it";
      out.error = part +
                  " is in a loop of voltage sources and inductors, which have no resistance at "
                  "DC: put a resistor in the loop" +
                  ngspice;
    }
    return out;
  }
  const Plot& plot = *run.plot;
  if (analysis.kind != AnalysisKind::kOperatingPoint) {
    const Vector* scale = plot.find(analysis.kind == AnalysisKind::kAc ? "frequency" : "time");
    if (!scale) {
      out.error = out.brief =
          "ngspice gave no " +
          std::string(analysis.kind == AnalysisKind::kAc ? "frequencies" : "times");
      return out;
    }
    out.scale = scale->real;
  }
  for (size_t i = 0; i < nets.size(); ++i) {
    const circuit::Net& net = nets[i];
    if (net.name == "0" || net.pins.empty()) continue;
    const Vector* v = node_vector(plot, circuit::folded(net.name));
    if (!v) {
      out.error = out.brief = "ngspice gave no voltage for net " + net.name;
      return out;
    }
    out.voltages.push_back(trace_of(*v, net.name, static_cast<int>(i)));
  }
  // A voltage source's current is its branch's, "v1#branch"; a current source's is the vector
  // the deck saved for it, "@i1[current]".
  for (const circuit::Device& device : circuit.devices()) {
    if (device.name.empty()) continue;
    const char letter = circuit::upper(device.name[0]);
    const Vector* v = letter == 'V'   ? plot.find(circuit::folded(device.name) + "#branch")
                      : letter == 'I' ? plot.find(current_vector(device.name))
                                      : nullptr;
    if (v) out.currents.push_back(trace_of(*v, device.name, -1));
  }
  sort_by_name(out.voltages);
  sort_by_name(out.currents);
  return out;
}

}  // namespace traxelon::simulation
