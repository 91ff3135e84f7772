#include "circuit/tracer.h"

#include <bit>

#include "circuit/part_label.h"
#include "page/pins.h"
#include "wiring/sheet.h"
#include "wiring/terminals.h"

namespace traxelon::circuit {

using namespace wiring;

Tracer::Tracer(const Page& page, const Wiring& wiring, const Labels& labels)
    : wiring_(wiring),
      sets_(static_cast<size_t>(kMapColumns * kMapRows * 2)),
      group_of_root_(static_cast<size_t>(kMapColumns * kMapRows * 2), -1),
      net_label_(labels.all().size(), false),
      part_label_(labels.all().size(), false) {
  for (size_t l = 0; l < labels.all().size(); ++l)
    part_label_[l] = part_label_kind(labels.all()[l].text).has_value();
  std::array<std::array<uint8_t, kMapColumns>, kMapRows> lead_out{};  // the sides leads point to
  for (const Placement& p : wiring.components()) {
    if (is_box(p.record)) continue;
    for (const Terminal& t : terminals(p.record))
      lead_out[p.row + t.dy][p.col + t.dx] |= t.out;  // a pin is a cell of the symbol
  }

  for (int row = kSheetTop; row <= kSheetBottom; ++row)
    for (int col = 0; col < kSheetColumns; ++col)
      if (!wiring.is_crossing(col, row)) sets_.join(node(col, row, 0), node(col, row, 1));

  // Every join of the wiring: between wire cells, from a wire cell to a lead end, and between
  // lead ends that face each other.
  for (int row = kSheetTop; row <= kSheetBottom; ++row) {
    for (int col = 0; col < kSheetColumns; ++col) {
      const bool lead = wiring.lead_sides(col, row) != 0;
      if (!wiring.is_wire(col, row) && !lead) continue;
      const uint8_t joined = wiring.joins(col, row);
      if (lead && joined != kNoSides) linked_[row][col] = true;
      for (Side side : {kRight, kDown}) {
        if (!(joined & side)) continue;
        const int c = col + step_col(side), r = row + step_row(side);
        const int layer = (side & kAcross) ? 0 : 1;
        sets_.join(node(col, row, layer), node(c, r, layer));
      }
    }
  }

  // A label at a wire end or a lead end: it names the net of what it touches.
  auto touch = [&](int col, int row, Side side) {
    const int c = col + step_col(side), r = row + step_row(side);
    const int index = labels.at(c, r);
    if (index < 0) return -1;
    const Label& label = labels.all()[static_cast<size_t>(index)];
    const auto at = static_cast<size_t>(c - label.col);
    if (at >= label.text.size()) return -1;
    if (part_label_[static_cast<size_t>(index)]) return index;  // a part's, naming no net
    touches_.push_back({index, std::string(word_at(label.text, at)),
                        sets_.find(node(col, row, (side & kAcross) ? 0 : 1))});
    net_label_[static_cast<size_t>(index)] = true;
    return index;
  };
  // Where wires stop: a one-cell wire has two ends, each going on its own way and touching what
  // lies that way; the end of a longer wire touches what is beside it on any side it does not
  // join.
  auto wire_end = [&](int col, int row, uint8_t free, uint8_t beside) {
    WireEnd end{col, row, free, -1};
    for (Side side : kSides) {
      if (!(beside & side)) continue;
      const int label = touch(col, row, side);
      if (end.label < 0) end.label = label;
    }
    ends_.push_back(end);
  };
  for (int row = kSheetTop; row <= kSheetBottom; ++row) {
    for (int col = 0; col < kSheetColumns; ++col) {
      for (Side side : kSides)
        if ((lead_out[row][col] & side) && touch(col, row, side) >= 0) touched_[row][col] = true;
      if (!wiring.is_wire(col, row)) continue;
      const uint8_t joined = wiring.joins(col, row);
      const uint8_t code = sheet_code(page, col, row), runs = wiring.runs(col, row);
      if (joined == kNoSides && code != '+') {
        for (Side side : kSides)
          if (runs & side) wire_end(col, row, side, side);
      } else if (std::popcount(joined) == 1) {
        uint8_t free = opposite(static_cast<Side>(joined)) & runs;
        if (free == kNoSides) free = runs & ~joined;
        wire_end(col, row, free, kAllSides & ~joined);
      }
    }
  }

  // Groups in reading order of their first cell.
  for (int row = kSheetTop; row <= kSheetBottom; ++row) {
    for (int col = 0; col < kSheetColumns; ++col) {
      if (!wiring.is_wire(col, row) && wiring.lead_sides(col, row) == 0) continue;
      for (int layer : {0, 1}) {
        const int root = sets_.find(node(col, row, layer));
        if (group_of_root_[static_cast<size_t>(root)] < 0)
          group_of_root_[static_cast<size_t>(root)] = groups_++;
      }
    }
  }
  for (Touch& t : touches_) t.group = group_of_root_[static_cast<size_t>(sets_.find(t.group))];
}

int Tracer::group_at(int col, int row, Side side) const {
  if (!wiring_.is_wire(col, row) && wiring_.lead_sides(col, row) == 0) return -1;
  return group_of_root_[static_cast<size_t>(sets_.find(node(col, row, (side & kAcross) ? 0 : 1)))];
}

bool Tracer::connected(int col, int row) const {
  return in_map(col, row) && (linked_[row][col] || touched_[row][col]);
}

bool Tracer::names_net(int label) const {
  return label >= 0 && static_cast<size_t>(label) < net_label_.size() &&
         net_label_[static_cast<size_t>(label)];
}

}  // namespace traxelon::circuit
