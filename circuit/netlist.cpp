#include "circuit/netlist.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

#include "circuit/ascii.h"
#include "circuit/models.h"

#ifndef TRAXELON_VERSION
#error "the build defines TRAXELON_VERSION, the version of the program"
#endif

namespace traxelon::circuit {

namespace {

// What a subcircuit's pins are called in its stub.
std::string stub_pin(const DevicePin& pin) {
  switch (pin.role) {
    case PinRole::kInverting:
      return "inverting_input";
    case PinRole::kNonInverting:
      return "non_inverting_input";
    case PinRole::kOutput:
      return "output";
    default:
      return "pin" + std::to_string(pin.number);
  }
}

// A pin in the comment of its net: its number, or its role.
std::string pin_in_comment(const DevicePin& pin) {
  const std::string name = pin.name();
  return name.rfind("pin ", 0) == 0 ? std::to_string(pin.number) : name;
}

}  // namespace

std::string model_of(const Device& d) {
  if (!d.value.empty()) return d.value;
  switch (d.kind) {
    case Kind::kDiode:
      return kDefaultDiode;
    case Kind::kTransistor:
      return kDefaultTransistor;
    case Kind::kOpAmp:
      return kDefaultOpAmp;
    case Kind::kBox:
      return d.name;
    default:
      return "";
  }
}

bool name_before(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (is_digit(a[i]) && is_digit(b[j])) {
      size_t ei = i, ej = j;
      while (ei < a.size() && is_digit(a[ei])) ++ei;
      while (ej < b.size() && is_digit(b[ej])) ++ej;
      // Compare the numbers by value: without leading zeros, the shorter is the smaller.
      size_t si = i, sj = j;
      while (si + 1 < ei && a[si] == '0') ++si;
      while (sj + 1 < ej && b[sj] == '0') ++sj;
      if (ei - si != ej - sj) return ei - si < ej - sj;
      const int c = a.compare(si, ei - si, b, sj, ej - sj);
      if (c != 0) return c < 0;
      i = ei;
      j = ej;
      continue;
    }
    if (lower(a[i]) != lower(b[j])) return lower(a[i]) < lower(b[j]);
    ++i;
    ++j;
  }
  if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
  return a < b;  // the same but for case: still an order
}

bool left_out(const Device& d) {
  return d.pins.empty() || (is_passive(d.kind) && (d.value.empty() || !d.stray.empty()));
}

std::string netlist(const Circuit& circuit, const NetlistOptions& options) {
  std::string out;
  out += "* traxelon.txt\n";
  out += "* SPICE netlist for ngspice, written by traxelon " TRAXELON_VERSION "\n";
  out += "* .include it in a deck that adds the sources and the analysis\n";
  out += "* a net no label names is named after its first pin (R1_2: pin 2 of R1), a name that\n";
  out += "* stays while that pin is on the net\n";

  const auto& devices = circuit.devices();
  std::vector<size_t> order(devices.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return name_before(devices[a].name, devices[b].name);
  });
  // The models and subcircuits the device lines name, each once, by its name as SPICE compares
  // it, with the first spelling the devices use.
  std::map<std::string, std::pair<std::string, const Device*>> used;
  for (size_t index : order) {
    const Device& d = devices[index];
    if (d.pins.empty()) {  // a box that nothing reaches: no instance SPICE would take
      out += "* " + d.name + " has no pins and is left out\n";
      continue;
    }
    if (left_out(d)) {
      // SPICE would read a missing value as a default, and a doubtful one as drawn.
      out += "* " + d.name +
             (d.value.empty() ? " has no value"
                              : std::string(" has text after its value that is no unit of ") +
                                    kind_noun(d.kind)) +
             " and is left out\n";
      continue;
    }
    const std::string model = model_of(d);
    if (d.kind == Kind::kOpAmp || d.kind == Kind::kBox) {
      out += "* .subckt " + model;
      for (const DevicePin& pin : d.pins) out += " " + stub_pin(pin);
      out += "\n";
    }
    std::string line = d.name;
    for (const DevicePin& pin : d.pins) line += " " + circuit.net_of(pin).name;
    if (!model.empty()) line += " " + model;
    out += line + "\n";
    if (d.kind == Kind::kDiode || d.kind == Kind::kTransistor || d.kind == Kind::kOpAmp)
      used.emplace(folded(model), std::pair{model, &d});
  }

  if (options.models) {
    std::vector<std::pair<std::string, const Device*>> definitions;
    for (const auto& [key, use] : used) definitions.push_back(use);
    std::sort(definitions.begin(), definitions.end(),
              [](const auto& a, const auto& b) { return name_before(a.first, b.first); });
    bool first = true;
    for (const auto& [name, d] : definitions) {
      std::string lines;
      if (d->kind == Kind::kOpAmp) {
        if (folded(name) != folded(kDefaultOpAmp)) continue;  // the deck's own
        lines = "* " + name + ": an ideal operational amplifier, gain 10^6\n" + ideal_opamp(name);
      } else if (folded(name) == folded(kDefaultDiode)) {
        lines = "* " + name + ": SPICE's default diode\n.model " + name + " D\n";
      } else if (folded(name) == folded(kDefaultTransistor)) {
        lines = "* " + name + ": SPICE's default NPN transistor\n.model " + name + " NPN\n";
      } else if (const Model* m = find_model(name); m && m->kind == d->kind) {
        lines = "* " + name + ": " + std::string(m->source) + "\n.model " + name + " " +
                std::string(m->card) + "\n";
      } else {
        continue;  // the deck's own
      }
      if (first)
        out +=
            "* models the devices use; a deck's own of the same name placed before the .include "
            "wins\n";
      first = false;
      out += lines;
    }
  }

  // What each net joins, for a deck writer who has not the drawing at hand.
  std::vector<const Net*> nets;
  for (const Net& net : circuit.nets()) nets.push_back(&net);
  std::sort(nets.begin(), nets.end(),
            [](const Net* a, const Net* b) { return name_before(a->name, b->name); });
  for (const Net* net : nets) {
    std::vector<std::pair<const Device*, const DevicePin*>> pins;
    for (const PinRef& p : net->pins) {
      const Device& d = devices[static_cast<size_t>(p.device)];
      if (!left_out(d)) pins.emplace_back(&d, &d.pins[static_cast<size_t>(p.pin)]);
    }
    if (pins.empty()) continue;
    std::sort(pins.begin(), pins.end(), [](const auto& a, const auto& b) {
      if (a.first->name != b.first->name) return name_before(a.first->name, b.first->name);
      return a.second->number < b.second->number;
    });
    std::string line = "* net " + net->name + ":";
    for (size_t i = 0; i < pins.size(); ++i)
      line += (i == 0 ? " " : ", ") + pins[i].first->name + " " + pin_in_comment(*pins[i].second);
    out += line + "\n";
  }
  return out;
}

}  // namespace traxelon::circuit
