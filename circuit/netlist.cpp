/*
 * Turns a circuit into SPICE text: the device lines, then the models they use, then comments on
 * the nets. netlist() sorts the devices with name_before, asks left_out whether one can be written
 * at all, and gets its lines from device_lines, which takes the net names from the circuit and the
 * model from model_of. Models are gathered while the devices are written, so only those in use get
 * a definition. Devices that are left out are missing from the net comments as well.
 */
#include "circuit/netlist.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

#include "circuit/ascii.h"
#include "circuit/models.h"
#include "circuit/part_label.h"

#ifndef TRAXELON_VERSION
#error "the build defines TRAXELON_VERSION, the version of the program"
#endif

namespace traxelon::circuit {

namespace {

// What a subcircuit's pins are called in its stub.
std::string stub_pin(const DevicePin& pin) {
  // A pin without one of these roles goes by its number, as in pin3. The names hold no blanks,
  // since a blank would split one into two nodes on a .subckt line.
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
  // A name such as "pin 2" shrinks to "2", so the net comment reads "R1 2"; any other name is kept
  // whole.
  const std::string name = pin.name();
  return name.rfind("pin ", 0) == 0 ? std::to_string(pin.number) : name;
}

}  // namespace

// The value written on the drawing goes before any default. A box without one uses its own name as
// the subcircuit's, and a kind with no default gives an empty string, which SpiceLine::text() then
// omits.
std::string model_of(const Device& d) {
  if (!d.value.empty()) return d.value;
  switch (d.kind) {
    case Kind::kDiode:
      return kDefaultDiode;
    case Kind::kTransistor:
      return kDefaultTransistor;
    case Kind::kNMosfet:
      return kDefaultNMosfet;
    case Kind::kPMosfet:
      return kDefaultPMosfet;
    case Kind::kOpAmp:
      return kDefaultOpAmp;
    case Kind::kBox:
      return d.name;
    default:
      return "";
  }
}

// Joins name, nodes and value in the order SPICE reads them. Empty parts add no blank, so a
// coupling line, which has no nodes, still comes out well formed.
std::string SpiceLine::text() const {
  std::string line = name;
  for (const std::string& node : nodes) line += " " + node;
  if (!value.empty()) line += " " + value;
  return line;
}

DeviceLines device_lines(const Circuit& circuit, const Device& d) {
  DeviceLines out;
  // The cases below index nets and parse values without checking them again, so a device lacking
  // pins or a needed value has to stop here.
  if (d.kind == Kind::kGround || left_out(d)) return out;
  std::vector<std::string> nets;
  // Net names in pin order; the cases pick from them by position.
  for (const DevicePin& pin : d.pins) nets.push_back(circuit.net_of(pin).name);
  const std::string model = model_of(d);
  switch (d.kind) {
    case Kind::kSwitch: {
      // Any value but "closed" is treated as open, an empty one included; only the comment tells
      // "as drawn" apart.
      const bool closed = d.value == "closed";
      const std::string resistor = "R" + d.name;
      out.comment = d.name +
                    (closed            ? " closed"
                     : d.value.empty() ? " open, as drawn"
                                       : " open") +
                    ": " + resistor + ", a resistor of " + (closed ? kClosedOhms : kOpenOhms) +
                    " ohm (" + (closed ? kOpenOhms : kClosedOhms) + " ohm " +
                    (closed ? "open" : "closed") + "), so that it needs no control source";
      out.lines.push_back({resistor, nets, closed ? kClosedOhms : kOpenOhms});
      break;
    }
    case Kind::kPotentiometer: {
      // Pins: the two ends, then the wiper.
      const std::string& position = d.setting.empty() ? kDefaultPosition : d.setting;
      const double total = spice_number(d.value).value_or(0);
      const double part = spice_number(position).value_or(50) / 100;
      // Dereferenced without a check, so kClosedOhms must stay a text that spice_number can read.
      const double least = *spice_number(kClosedOhms);
      const std::string a = d.name + "_A", b = d.name + "_B";
      out.comment = d.name + " " + d.value + ", its wiper at " + position + "% from pin 1" +
                    (d.setting.empty() ? " (the default)" : "") + ": " + a +
                    " from pin 1 to the wiper, " + b + " from the wiper to pin 2";
      // At either end of the travel one part would be 0 ohm, so each is held to at least the
      // resistance of a closed switch. For 10k at 25% the parts are 2500 and 7500 ohm; at 0% the
      // first becomes that least value and the second stays 10000.
      out.lines.push_back({a, {nets[0], nets[2]}, spice_text(std::max(total * part, least))});
      out.lines.push_back({b, {nets[2], nets[1]}, spice_text(std::max(total * (1 - part), least))});
      break;
    }
    case Kind::kTransformer: {
      // Pins: the primary's two ends, then the secondary's; the value is the turns ratio.
      const size_t colon = d.value.find(':');
      // Secondary turns over primary turns: "1:10" gives 10. Without a colon, find returns npos,
      // npos + 1 wraps to 0 and both halves are the whole text, so "2" gives 2 / 2 = 1.
      const double turns = spice_number(d.value.substr(colon + 1)).value_or(1) /
                           spice_number(d.value.substr(0, colon)).value_or(1);
      const std::string& primary = d.setting.empty() ? kDefaultPrimary : d.setting;
      // Inductance grows with the square of the turns: a primary of 1 H at "1:10" makes a
      // secondary of 1 * 10 * 10 = 100 H.
      const std::string secondary = spice_text(spice_number(primary).value_or(1) * turns * turns);
      const std::string lp = "L" + d.name + "_P", ls = "L" + d.name + "_S", k = "K" + d.name;
      out.comment = d.name + " " + d.value + ": " + lp + " the primary, " + primary + " H" +
                    (d.setting.empty() ? " (the default)" : "") + ", " + ls + " the secondary, " +
                    secondary + " H, coupled by " + k + " with k = " + kCoupling;
      out.lines.push_back({lp, {nets[0], nets[1]}, primary});
      out.lines.push_back({ls, {nets[2], nets[3]}, secondary});
      // A coupling names two inductors, not nodes, so they go into the value and the node list
      // stays empty.
      out.lines.push_back({k, {}, lp + " " + ls + " " + kCoupling});
      break;
    }
    case Kind::kNMosfet:
    case Kind::kPMosfet:
      // Drain, gate, source, and the bulk tied to the source as in a discrete MOSFET.
      out.lines.push_back({d.name, {nets[0], nets[1], nets[2], nets[2]}, model});
      break;
    case Kind::kOpAmp:
    case Kind::kBox: {
      // SPICE matches subcircuit nodes by position, so the stub lists the pins in the same order
      // as nets does on the instance line.
      out.comment = ".subckt " + model;
      for (const DevicePin& pin : d.pins) out.comment += " " + stub_pin(pin);
      out.lines.push_back({d.name, nets, model});
      break;
    }
    default:
      out.lines.push_back({d.name, nets, model});
  }
  return out;
}

// Orders names as people count: R2 comes before R10, since runs of digits compare as numbers and
// other characters without regard to case. It serves as a sort comparison, so equal names must
// give false both ways.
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
      // The digits are never converted to an integer, so a long run cannot overflow. With equal
      // lengths, comparing them as text gives the numeric order.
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
  // At least one name is used up here, so the one with nothing left goes first: R1 before R1A.
  if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
  return a < b;  // the same but for case: still an order
}

// The one test for whether a device appears in the netlist; device_lines and the net comments use
// it too, so that they agree on which devices exist.
bool left_out(const Device& d) {
  return d.pins.empty() || !d.stray.empty() || (needs_value(d.kind) && d.value.empty());
}

std::string netlist(const Circuit& circuit, const NetlistOptions& options) {
  std::string out;
  out += "* traxelon.txt\n";
  out += "* SPICE netlist for ngspice, written by traxelon " TRAXELON_VERSION "\n";
  out += "* .include it in a deck that adds the analysis and any source the drawing lacks\n";
  out += "* a net no label names is named after its first pin (R1_2: pin 2 of R1), a name that\n";
  out += "* stays while that pin is on the net\n";

  const auto& devices = circuit.devices();
  // Indices are sorted rather than the devices, because each PinRef refers to a device by its
  // position in that vector.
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
      out += "* " + d.name;
      // The device has pins here, so with no stray text the missing value is the only cause left.
      // In the other two branches there is stray text, and the kind decides the wording.
      if (d.value.empty() && d.stray.empty())
        out += " has no value";
      else if (is_passive(d.kind))
        out += std::string(" has text after its value that is no unit of ") + kind_noun(d.kind);
      else
        out += std::string(" has a value that is not one of ") + kind_noun(d.kind);
      out += " and is left out\n";
      continue;
    }
    const DeviceLines lines = device_lines(circuit, d);
    if (!lines.comment.empty()) out += "* " + lines.comment + "\n";
    for (const SpiceLine& line : lines.lines) out += line.text() + "\n";
    if (has_model(d.kind) || d.kind == Kind::kOpAmp) {
      const std::string model = model_of(d);
      // emplace leaves an existing entry alone, so the first device in sorted order sets the
      // spelling and the kind used to choose the definition.
      used.emplace(folded(model), std::pair{model, &d});
    }
  }

  // With models off the device lines still name their models, and the deck has to define them.
  if (options.models) {
    std::vector<std::pair<std::string, const Device*>> definitions;
    for (const auto& [key, use] : used) definitions.push_back(use);
    // The map runs in plain text order of the folded names; sorting again puts the definitions in
    // the same order as the devices.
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
      } else if (folded(name) == folded(kDefaultNMosfet)) {
        lines = "* " + name + ": SPICE's default N-channel MOSFET\n.model " + name + " NMOS\n";
      } else if (folded(name) == folded(kDefaultPMosfet)) {
        lines = "* " + name + ": SPICE's default P-channel MOSFET\n.model " + name + " PMOS\n";
      } else if (const Model* m = find_model(name); m && m->kind == d->kind) {
        // The kinds must agree as well as the names: a diode labelled 2N3904 gets no transistor
        // card and is left to the deck.
        lines = "* " + name + ": " + std::string(m->source) + "\n.model " + name + " " +
                std::string(m->card) + "\n";
      } else {
        continue;  // the deck's own
      }
      // Written only once a definition is certain to follow, so a netlist whose models all come
      // from the deck has no empty heading.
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
  // Pointers are sorted, so the circuit's own order of nets is untouched.
  for (const Net& net : circuit.nets()) nets.push_back(&net);
  std::sort(nets.begin(), nets.end(),
            [](const Net* a, const Net* b) { return name_before(a->name, b->name); });
  for (const Net* net : nets) {
    std::vector<std::pair<const Device*, const DevicePin*>> pins;
    for (const PinRef& p : net->pins) {
      const Device& d = devices[static_cast<size_t>(p.device)];
      if (!left_out(d) && d.kind != Kind::kGround)
        pins.emplace_back(&d, &d.pins[static_cast<size_t>(p.pin)]);
    }
    // A net that joins only ground symbols or left-out devices gets no comment, as no device line
    // uses it.
    if (pins.empty()) continue;
    std::sort(pins.begin(), pins.end(), [](const auto& a, const auto& b) {
      // Pins of one device stay together, in order of their numbers; name_before decides only
      // between different names.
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
