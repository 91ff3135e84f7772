#include "circuit/netlist.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "circuit/ascii.h"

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

std::string netlist(const Circuit& circuit) {
  std::string out;
  out += "* traxelon.txt\n";
  out += "* SPICE netlist for ngspice, written by traxelon " TRAXELON_VERSION "\n";
  out += "* .include it in a deck that adds the sources and the analysis\n";

  const auto& devices = circuit.devices();
  std::vector<size_t> order(devices.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return name_before(devices[a].name, devices[b].name);
  });
  bool default_diode = false, default_transistor = false;
  for (size_t index : order) {
    const Device& d = devices[index];
    if (d.pins.empty()) {  // a box that nothing reaches: no instance SPICE would take
      out += "* " + d.name + " has no pins and is left out\n";
      continue;
    }
    if (is_passive(d.kind) && (d.value.empty() || !d.stray.empty())) {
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
    default_diode |= d.kind == Kind::kDiode && d.value.empty();
    default_transistor |= d.kind == Kind::kTransistor && d.value.empty();
  }
  if (default_diode) out += std::string(".model ") + kDefaultDiode + " D\n";
  if (default_transistor) out += std::string(".model ") + kDefaultTransistor + " NPN\n";
  return out;
}

}  // namespace traxelon::circuit
