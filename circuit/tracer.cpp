/*
 * Groups the cells of a page that conduct to each other into nets and finds the labels that touch
 * them. Each map cell has two nodes in a disjoint set, one per layer, which are joined wherever
 * wires do not cross. The constructor does all the work: neighbours are joined, the resulting sets
 * get group numbers, and then labels are looked up beside lead ends and wire ends. That order
 * matters, because a touch stores a group number and depends on which labels were marked as a
 * part's. The const queries afterwards only read these results.
 */
#include "circuit/tracer.h"

#include <bit>

#include "circuit/part_label.h"
#include "page/pins.h"
#include "wiring/sheet.h"
#include "wiring/terminals.h"

namespace traxelon::circuit {

using namespace wiring;

namespace {

// The sides the leads of the page's symbols point out to, at their ends (a box has no leads).
std::array<std::array<uint8_t, kMapColumns>, kMapRows> lead_outs(const Wiring& wiring) {
  std::array<std::array<uint8_t, kMapColumns>, kMapRows> out{};
  for (const Placement& p : wiring.components()) {
    if (is_box(p.record)) continue;
    // Sides are OR-ed in, so terminals that share a cell all keep theirs.
    for (const Terminal& t : terminals(p.record))
      out[p.row + t.dy][p.col + t.dx] |= t.out;  // a pin is a cell of the symbol
  }
  return out;
}

}  // namespace

// A root holds -1 until number_groups reaches it.
Tracer::Tracer(const Page& page, const Wiring& wiring, const Labels& labels)
    : wiring_(wiring),
      sets_(static_cast<size_t>(kMapColumns * kMapRows * 2)),
      group_of_root_(static_cast<size_t>(kMapColumns * kMapRows * 2), -1),
      net_label_(labels.all().size(), false),
      part_label_(labels.all().size(), false) {
  mark_part_labels(labels);
  join_layers();
  join_neighbours();
  number_groups();
  touch_labels(page, labels);
}

// "R5 500" is marked, while "R5" alone has no value and can still name a net.
void Tracer::mark_part_labels(const Labels& labels) {
  for (size_t l = 0; l < labels.all().size(); ++l)
    part_label_[l] = part_label_kind(labels.all()[l].text).has_value();
}

// At a crossing the two layers stay apart, otherwise the two wires passing there would become one
// net.
void Tracer::join_layers() {
  for (int row = kSheetTop; row <= kSheetBottom; ++row)
    for (int col = 0; col < kSheetColumns; ++col)
      if (!wiring_.is_crossing(col, row)) sets_.join(node(col, row, 0), node(col, row, 1));
}

void Tracer::join_neighbours() {
  for (int row = kSheetTop; row <= kSheetBottom; ++row) {
    for (int col = 0; col < kSheetColumns; ++col) {
      const bool lead = wiring_.lead_sides(col, row) != 0;
      if (!wiring_.is_wire(col, row) && !lead) continue;
      const uint8_t joined = wiring_.joins(col, row);
      if (lead && joined != kNoSides) linked_[row][col] = true;
      for (Side side : {kRight, kDown}) {
        if (!(joined & side)) continue;
        // Looking right and down is enough, since a join to the left or up is met from the
        // neighbour. Both cells use the layer of the same side, so a wire keeps its layer through
        // a crossing.
        const int c = col + step_col(side), r = row + step_row(side);
        sets_.join(node(col, row, layer_of(side)), node(c, r, layer_of(side)));
      }
    }
  }
}

// Runs after the last join, since a later one could change the roots. Where the layers are joined,
// the second finds its root already numbered.
void Tracer::number_groups() {
  for (int row = kSheetTop; row <= kSheetBottom; ++row) {
    for (int col = 0; col < kSheetColumns; ++col) {
      if (!wiring_.is_wire(col, row) && wiring_.lead_sides(col, row) == 0) continue;
      for (int layer : {0, 1}) {
        const int root = sets_.find(node(col, row, layer));
        if (group_of_root_[static_cast<size_t>(root)] < 0)
          group_of_root_[static_cast<size_t>(root)] = groups_++;
      }
    }
  }
}

void Tracer::touch_labels(const Page& page, const Labels& labels) {
  const auto lead_out = lead_outs(wiring_);
  for (int row = kSheetTop; row <= kSheetBottom; ++row) {
    for (int col = 0; col < kSheetColumns; ++col) {
      for (Side side : kSides)
        if ((lead_out[row][col] & side) && touch(labels, col, row, side) >= 0)
          touched_[row][col] = true;
      if (!wiring_.is_wire(col, row)) continue;
      // Where wires stop: a one-cell wire has two ends, each going on its own way and touching
      // what lies that way; the end of a longer wire touches what is beside it on any side it
      // does not join.
      const uint8_t joined = wiring_.joins(col, row);
      const uint8_t code = sheet_code(page, col, row), runs = wiring_.runs(col, row);
      if (joined == kNoSides && code != '+') {
        for (Side side : kSides)
          if (runs & side) add_wire_end(labels, col, row, side, side);
      } else if (std::popcount(joined) == 1) {
        // The free end goes straight on from the joined side if the wire runs there. For a corner
        // that runs left and down and is joined on the left, right is not in runs, so down is
        // left.
        uint8_t free = opposite(static_cast<Side>(joined)) & runs;
        if (free == kNoSides) free = runs & ~joined;
        add_wire_end(labels, col, row, free, kAllSides & ~joined);
      }
    }
  }
}

// Every side in `beside` is tried, so all labels there are recorded, but the end keeps only the
// first one found.
void Tracer::add_wire_end(const Labels& labels, int col, int row, uint8_t free, uint8_t beside) {
  WireEnd end{col, row, free, -1};
  for (Side side : kSides) {
    if (!(beside & side)) continue;
    const int label = touch(labels, col, row, side);
    if (end.label < 0) end.label = label;
  }
  ends_.push_back(end);
}

int Tracer::touch(const Labels& labels, int col, int row, Side side) {
  const int c = col + step_col(side), r = row + step_row(side);
  const int index = labels.at(c, r);
  if (index < 0) return -1;
  const Label& label = labels.all()[static_cast<size_t>(index)];
  const auto at = static_cast<size_t>(c - label.col);
  // A column before the label's start wraps to a huge value and is rejected here too.
  if (at >= label.text.size()) return -1;
  if (part_label_[static_cast<size_t>(index)]) return index;  // a part's, naming no net
  touches_.push_back(
      {index, std::string(word_at(label.text, at)), group_of_node(node(col, row, layer_of(side)))});
  net_label_[static_cast<size_t>(index)] = true;
  return index;
}

// The side matters only at a crossing, where each layer has its own group.
int Tracer::group_at(int col, int row, Side side) const {
  if (!wiring_.is_wire(col, row) && wiring_.lead_sides(col, row) == 0) return -1;
  return group_of_node(node(col, row, layer_of(side)));
}

bool Tracer::connected(int col, int row) const {
  return in_map(col, row) && (linked_[row][col] || touched_[row][col]);
}

bool Tracer::names_net(int label) const {
  return label >= 0 && static_cast<size_t>(label) < net_label_.size() &&
         net_label_[static_cast<size_t>(label)];
}

}  // namespace traxelon::circuit
