// The net tracer: which wire cells and lead ends are joined, traced through the wiring of the
// page (wiring/connectivity.h) and through lead ends that touch each other directly. The two
// wires of a crossing stay apart. A label beside a wire end (on a side the wire does not join),
// or one that goes on from a lead end along its lead, touches it, and its word there names the
// net. A label beside a lead end but across the lead is the part's own, and one touching a box
// names nothing: the box's pins are the wires and leads that reach its outline. A part's label
// ("R5 500", see part_label_kind) names no net wherever it stands.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "circuit/disjoint_sets.h"
#include "circuit/labels.h"
#include "page/page.h"
#include "wiring/connectivity.h"

namespace traxelon::circuit {

// A place where a label touches a wire end or a lead end.
struct Touch {
  int label = 0;     // index into Labels::all()
  std::string word;  // its word at the cell that touches
  int group = 0;     // the group of what it touches
};

// A place where a wire stops: a wire cell joined on one side, or either end of one joined on
// none.
struct WireEnd {
  int col = 0, row = 0;
  uint8_t free = 0;  // the sides the wire would go on to (wiring::Side bits)
  int label = -1;    // a label beside it, or -1
};

class Tracer {
 public:
  Tracer(const Page& page, const wiring::Wiring& wiring, const Labels& labels);

  // Groups are numbered 0..groups()-1 in reading order of their first cell.
  int groups() const { return groups_; }
  // The group of a wire cell or lead end, met from `side` (which matters only at a crossing);
  // -1 for any other cell.
  int group_at(int col, int row, wiring::Side side = wiring::kLeft) const;
  // Whether a lead end joins something: a wire, another lead end or a label.
  bool connected(int col, int row) const;
  // Whether a lead end is joined by a wire or by another lead end.
  bool linked(int col, int row) const { return in_map(col, row) && linked_[row][col]; }

  const std::vector<Touch>& touches() const { return touches_; }
  const std::vector<WireEnd>& wire_ends() const { return ends_; }
  // Whether a label touches a wire end or a lead end: it names a net, not a part.
  bool names_net(int label) const;

 private:
  static bool in_map(int col, int row) {
    return col >= 0 && col < kMapColumns && row >= 0 && row < kMapRows;
  }
  // A cell's two nodes: layer 0 for the wire across, 1 for the wire up and down; they are in one
  // set except at a crossing.
  int node(int col, int row, int layer) const { return (row * kMapColumns + col) * 2 + layer; }
  // The layer of a cell that its neighbour on `side` meets.
  static int layer_of(wiring::Side side) { return (side & wiring::kAcross) ? 0 : 1; }
  // The group of a node's set.
  int group_of_node(int node) const {
    return group_of_root_[static_cast<size_t>(sets_.find(node))];
  }

  // The steps of tracing, in the order the constructor takes them.
  // part_label_: which labels are a part's.
  void mark_part_labels(const Labels& labels);
  // Joins a cell's two layers wherever it is no crossing.
  void join_layers();
  // Joins every pair of neighbours the wiring joins; linked_: the lead ends joined so.
  void join_neighbours();
  // group_of_root_ and groups_: numbers the sets of wire cells and lead ends in reading order.
  void number_groups();
  // touches_, ends_, touched_ and net_label_: where labels touch lead ends and wire ends.
  void touch_labels(const Page& page, const Labels& labels);
  // Adds a wire end at a cell going on to `free`, touched by the labels beside it on `beside`.
  void add_wire_end(const Labels& labels, int col, int row, uint8_t free, uint8_t beside);
  // The label next to a cell on `side` (-1: none); adds its touch when it names a net.
  int touch(const Labels& labels, int col, int row, wiring::Side side);

  const wiring::Wiring& wiring_;
  DisjointSets sets_;               // of node()s, each set known by its smallest node
  std::vector<int> group_of_root_;  // by a set's smallest node: its group number, -1 for none
  int groups_ = 0;
  std::array<std::array<bool, kMapColumns>, kMapRows> linked_{};
  std::array<std::array<bool, kMapColumns>, kMapRows> touched_{};  // a lead end a label touches
  std::vector<Touch> touches_;
  std::vector<WireEnd> ends_;
  std::vector<bool> net_label_;
  std::vector<bool> part_label_;  // a part's label ("R5 500"), which names no net
};

}  // namespace traxelon::circuit
