// The circuit a drawing shows: its devices, and the nets that join their pins. The groups of
// joined cells that the tracer finds become nets; groups whose labels say the same name are one
// net (as in SPICE, whose names are the same in any case), and GND, VSS and 0 name the ground,
// node 0, as does a ground symbol on a net. A net takes the name of its first label in reading
// order; the others are named after a pin on them, R1_2 for pin 2 of R1, so that a net keeps its
// name while that pin stays on it however the rest of the drawing changes (the first pin by device
// name and pin number, of parts their labels name before the others); a net without pins gets N001,
// N002, ... in reading order. No name is given twice.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "circuit/devices.h"
#include "circuit/disjoint_sets.h"
#include "circuit/labels.h"
#include "circuit/tracer.h"
#include "page/page.h"
#include "wiring/connectivity.h"

namespace traxelon::circuit {

struct PinRef {
  int device = 0, pin = 0;  // indices into Circuit::devices() and its pins
};

struct Net {
  std::string name;                // "0" for the ground
  std::vector<PinRef> pins;        // in device order
  std::vector<int> labels;         // the labels that name it (indices into Labels::all()); text
                                   // beside it that gives no name is no connection
  std::vector<std::string> names;  // the names those labels give, in reading order, each once
  bool wired = false;              // a wire cell is part of it
  bool grounded = false;           // a ground symbol is on it: it is node 0 whatever its names
};

class Circuit {
 public:
  // Traces `page`, which must outlive this object and stay as it is.
  explicit Circuit(const Page& page);

  const Page& page() const { return page_; }
  const wiring::Wiring& wiring() const { return wiring_; }
  const Labels& labels() const { return labels_; }
  const Tracer& tracer() const { return tracer_; }
  const std::vector<Device>& devices() const { return devices_; }
  // In reading order of their first cell.
  const std::vector<Net>& nets() const { return nets_; }
  // The net of a tracer's group; null for a group of wire alone.
  const Net* net_of_group(int group) const {
    const int n = group >= 0 && static_cast<size_t>(group) < net_of_group_.size()
                      ? net_of_group_[static_cast<size_t>(group)]
                      : -1;
    return n >= 0 ? &nets_[static_cast<size_t>(n)] : nullptr;
  }
  // The net of a pin: every pin has one.
  const Net& net_of(const DevicePin& pin) const { return *net_of_group(pin.group); }

 private:
  // The steps of tracing, in the order the constructor takes them.
  // The tracer's groups joined where labels give them one name or a ground symbol stands on them.
  DisjointSets join_named_groups() const;
  // nets_ and net_of_group_: one net for each set of `named` with a pin or a label, in reading
  // order, with its pins, whether it is grounded and its labels.
  void gather_nets(const DisjointSets& named);
  // Each net's wired: whether a wire cell is part of it.
  void mark_wired_nets();
  // Each net's labels in order, once each, and its names; returns the keys of all names given.
  std::set<std::string> list_given_names();
  // Each net's name: the ground's, else its first name, else a pin's, else a free N-number.
  void name_nets(std::set<std::string>& taken);
  // The name of the first pin of `net` (see the top) whose name is not taken, which it takes;
  // "" for none.
  std::string take_pin_name(const Net& net, std::set<std::string>& taken) const;

  const Page& page_;
  wiring::Wiring wiring_;
  Labels labels_;
  Tracer tracer_;
  std::vector<Device> devices_;
  std::vector<Net> nets_;
  std::vector<int> net_of_group_;  // -1 for a group that is in no net
};

// Whether a label's word names a net: letters, digits, _ + - and ., with a letter or digit,
// not beginning with a dot.
bool is_net_name(std::string_view word);
// Whether it names the ground: GND, VSS or 0, in any case.
bool is_ground_name(std::string_view word);
// The net a name names, as one key for all that name it: "0" for the ground's.
std::string net_key(std::string_view name);

}  // namespace traxelon::circuit
