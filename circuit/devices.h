// The devices of a drawing: one for each registered symbol that stands whole, with its pins,
// and the SPICE name and value its label gives.
//
// A symbol's label is the nearest label inside its extent widened by two cells that says
// something about it (see part_label.h): nearest first, ties broken left to right, then top to
// bottom; a label goes to one symbol only, and one that names a net goes to none. A symbol that
// no label names gets the next free name of its kind (R1, R2, ..., XU1 for an operational
// amplifier, X1 for a box, RV1 for a potentiometer); a ground symbol, which is no device of the
// netlist and has no label, is called "ground" in messages. A box's pins are the cells of its
// outline that a wire or another lead end joins, numbered clockwise from the top-left corner; a
// blank in a gap of its outline is none, and a box that nothing reaches has no pins.
#pragma once

#include <string>
#include <vector>

#include "circuit/kinds.h"
#include "circuit/labels.h"
#include "circuit/tracer.h"
#include "page/pins.h"
#include "wiring/connectivity.h"

namespace traxelon::circuit {

struct DevicePin {
  int col = 0, row = 0;
  PinRole role = PinRole::kEnd1;
  int number = 1;  // 1.. in the order of the device's SPICE nodes
  int group = -1;  // the tracer's group
  std::string name() const { return pin_name(role, number); }
};

struct Device {
  wiring::Placement placement;
  Kind kind = Kind::kResistor;
  std::string name;             // the SPICE name
  bool named = false;           // its label gives the name; else it is the next free one
  std::string value;            // value, model or subcircuit; empty when the label gives none
  std::string stray;            // what its label has after the value that is no unit, or empty
  std::string setting;          // a potentiometer's position, a transformer's inductance
  int label = -1;               // the label it was given, or -1
  std::vector<DevicePin> pins;  // in the order of its SPICE nodes
};

inline constexpr const char* kGroundName = "ground";

// How far a label reaches: the cells between it and a symbol, across or down, whichever is
// more, at most (1 for a label beside the symbol).
inline constexpr int kLabelReach = 2;

// The cells between a label and the symbol placed at `p`, as kLabelReach counts them.
int label_gap(const Label& label, const wiring::Placement& p);

// One for each of wiring.components(), in its order (position order of the reference points).
std::vector<Device> find_devices(const wiring::Wiring& wiring, const Labels& labels,
                                 const Tracer& tracer);

}  // namespace traxelon::circuit
