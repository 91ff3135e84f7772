/*
 * Makes one device for each placed symbol, finds its pins and gives it a label and a name. Pins
 * come from the symbol's record and the tracer. Labels are then matched over all symbols at once,
 * by sorting every possible pair of label and symbol by distance and taking the nearest first.
 * Names are generated last, once all names from labels are known.
 */
#include "circuit/devices.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <tuple>

#include "circuit/ascii.h"
#include "circuit/part_label.h"
#include "page/component.h"

namespace traxelon::circuit {

namespace {

struct Extent {
  // Starts inside out, so that the first cell sets all four edges; cell coordinates have to lie
  // between -99 and 99 for this to hold.
  int left = 99, right = -99, top = 99, bottom = -99;
};

Extent extent_of(const wiring::Placement& p) {
  Extent e;
  wiring::for_each_symbol_cell(p.record, p.col, p.row, [&](int c, int r, uint8_t) {
    e.left = std::min(e.left, c);
    e.right = std::max(e.right, c);
    e.top = std::min(e.top, r);
    e.bottom = std::max(e.bottom, r);
  });
  return e;
}

// How far apart a label and a symbol's extent are, in cells across plus cells down.
int distance(const Label& label, const Extent& e) {
  // Zero where the columns overlap. A label in columns 10 to 14 beside an extent that ends at
  // column 8 is 2 away.
  const int across = std::max({0, label.col - e.right, e.left - label.last_col()});
  const int down = std::max({0, label.row - e.bottom, e.top - label.row});
  return across + down;
}

// The cells from a symbol's extent to a label, across or down, whichever is more: 1 for a label
// beside it.
int gap(const Label& label, const Extent& e) {
  const int across = std::max({0, label.col - e.right, e.left - label.last_col()});
  const int down = std::max({0, label.row - e.bottom, e.top - label.row});
  // A label 2 across and 1 down has gap 2 but distance 3: it is within kLabelReach, yet ranks
  // behind one that is 2 straight across.
  return std::max(across, down);
}

// Where a cell of a box's outline comes going clockwise from its top-left corner.
int clockwise(const Extent& e, int col, int row) {
  // With width 4 and height 2 the corners come at 0, 4, 6 and 10, and the cell above the
  // bottom-left one at 11. The top row must be tested first, or the top-left corner would get 12
  // and come last.
  const int width = e.right - e.left, height = e.bottom - e.top;
  if (row == e.top) return col - e.left;
  if (col == e.right) return width + (row - e.top);
  if (row == e.bottom) return width + height + (e.right - col);
  return 2 * width + height + (e.bottom - row);
}

std::vector<DevicePin> pins_of(const wiring::Placement& p, const Tracer& tracer) {
  std::vector<DevicePin> found;
  for (const Pin& pin : pins(p.record)) {
    const int col = p.col + pin.dx, row = p.row + pin.dy;
    // An outline cell counts as a pin only when something joins it, so a box's pin numbers depend
    // on what is connected.
    if (pin.role == PinRole::kBorder && !tracer.linked(col, row)) continue;
    found.push_back({col, row, pin.role, 0, tracer.group_at(col, row)});
  }
  if (is_box(p.record)) {
    const Extent e = extent_of(p);
    std::sort(found.begin(), found.end(), [&](const DevicePin& a, const DevicePin& b) {
      return clockwise(e, a.col, a.row) < clockwise(e, b.col, b.row);
    });
  }
  // Numbered after the sort, so that a box counts clockwise; other symbols keep the order in which
  // pins() lists them.
  for (size_t i = 0; i < found.size(); ++i) found[i].number = static_cast<int>(i) + 1;
  return found;
}

}  // namespace

int label_gap(const Label& label, const wiring::Placement& p) {
  return gap(label, extent_of(p));
}

std::vector<Device> find_devices(const wiring::Wiring& wiring, const Labels& labels,
                                 const Tracer& tracer) {
  std::vector<Device> devices;
  // Runs parallel to `devices`: the same index means the same symbol.
  std::vector<Extent> extents;
  for (const wiring::Placement& p : wiring.components()) {
    Device d;
    d.placement = p;
    d.kind = kind_of(p.record);
    d.pins = pins_of(p, tracer);
    if (d.kind == Kind::kGround) d.name = kGroundName;
    devices.push_back(std::move(d));
    extents.push_back(extent_of(p));
  }

  // Every label within reach of a symbol that says something of it, nearest first.
  struct Candidate {
    int distance, col, row;
    size_t device;
    int label;
    PartLabel says;
  };
  std::vector<Candidate> candidates;
  for (size_t d = 0; d < devices.size(); ++d) {
    for (size_t l = 0; l < labels.all().size(); ++l) {
      const Label& label = labels.all()[l];
      if (tracer.names_net(static_cast<int>(l)) || gap(label, extents[d]) > kLabelReach) continue;
      PartLabel says = read_part_label(label.text, devices[d].kind);
      if (!says.says_something()) continue;
      candidates.push_back({distance(label, extents[d]), label.col, label.row, d,
                            static_cast<int>(l), std::move(says)});
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
    return std::tie(a.distance, a.col, a.row, a.device) <
           std::tie(b.distance, b.col, b.row, b.device);
  });
  std::vector<bool> label_taken(labels.all().size(), false);
  for (Candidate& c : candidates) {
    Device& d = devices[c.device];
    // Each symbol takes one label and each label serves one symbol. If a label is 1 from R1's
    // symbol and 2 from its neighbour, the first takes it and the neighbour waits for its next
    // candidate.
    if (d.label >= 0 || label_taken[static_cast<size_t>(c.label)]) continue;
    d.label = c.label;
    d.name = std::move(c.says.name);
    d.named = !d.name.empty();
    d.value = std::move(c.says.value);
    d.stray = std::move(c.says.stray);
    d.setting = std::move(c.says.setting);
    label_taken[static_cast<size_t>(c.label)] = true;
  }

  // The others get the next free name of their kind.
  std::set<std::string> taken;
  // All names from labels are reserved before any is generated: with one resistor labelled R2, the
  // unlabelled ones become R1 and R3. Two labels with the same name both keep it.
  for (const Device& d : devices)
    if (!d.name.empty()) taken.insert(folded(d.name));
  for (Device& d : devices) {
    if (!d.name.empty()) continue;
    const std::string prefix(default_prefix(d.kind));
    for (int n = 1;; ++n) {
      std::string name = prefix + std::to_string(n);
      if (taken.insert(folded(name)).second) {
        d.name = std::move(name);
        break;
      }
    }
  }
  return devices;
}

}  // namespace traxelon::circuit
