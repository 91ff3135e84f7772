/*
 * Turns the page's characters into layers of wire cells and joined sides, in passes that each read
 * what the earlier ones stored. Lead ends come first, because telling a wire from a label's
 * character depends on them; then each cell gets its kind, and neighbours are joined in two
 * rounds. The queries at the end combine the finished layers with the characters still on the
 * page.
 */
#include "wiring/connectivity.h"

#include <utf8proc.h>

#include <bit>

#include "display/cp437.h"
#include "page/pins.h"
#include "wiring/terminals.h"

namespace traxelon::wiring {

namespace {

// Any code but - and | comes out as a plus, so call it only for cells already accepted as wire.
CellKind wire_kind(uint8_t code) {
  return code == '-' ? CellKind::kAcross : code == '|' ? CellKind::kAlong : CellKind::kPlus;
}

// The sides a wire character runs to.
uint8_t code_runs(uint8_t code) {
  switch (code) {
    case '-':
      return kAcross;
    case '|':
      return kAlong;
    case '+':
      return kAllSides;
    default:
      return kNoSides;
  }
}

// Letters and digits of code page 437, by the Unicode category of their glyphs.
bool is_word_code(uint8_t code) {
  // Built once, on the first call.
  static const std::array<bool, 256> table = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) {
      switch (utf8proc_category(static_cast<utf8proc_int32_t>(kCp437Unicode[c]))) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO:
        case UTF8PROC_CATEGORY_ND:
        case UTF8PROC_CATEGORY_NL:
        case UTF8PROC_CATEGORY_NO:
          t[c] = true;
          break;
        default:
          break;
      }
    }
    return t;
  }();
  return table[code];
}

}  // namespace

// components_ must stay declared before cells_, which is built from it.
Wiring::Wiring(const Page& page)
    : page_(page), components_(components_of(page)), cells_(components_) {
  open_lead_ends();
  find_wires(wire_candidates());
  // The joins of every pair of neighbours: first the straight ones, then those of a run that
  // ends against a straight wire going on past it.
  classify_cells();
  join_neighbours();
  mark_going_on();
  join_neighbours();
}

void Wiring::open_lead_ends() {
  for (const Placement& p : components_)
    for (const Terminal& t : terminals(p.record))
      if (in_sheet(p.col + t.dx, p.row + t.dy)) ends_[p.row + t.dy][p.col + t.dx] |= t.sides;
}

Wiring::Layer Wiring::wire_candidates() const {
  Layer candidate{};
  for (int row = kSheetTop; row <= kSheetBottom; ++row)
    for (int col = 0; col < kSheetColumns; ++col)
      if (component_at(col, row) < 0) candidate[row][col] = code_runs(sheet_code(page_, col, row));
  return candidate;
}

// Neighbours are looked up among the candidates, not in wire_, so the outcome does not hang on the
// scan order. In "IN--OUT" both dashes touch a letter, but each goes on into the other, so both
// are wire.
void Wiring::find_wires(const Layer& candidate) {
  // Whether a wire goes on from a cell to `side`: into a wire character or a lead end open to it.
  auto goes_on = [&](int col, int row, Side side) {
    const int c = col + step_col(side), r = row + step_row(side);
    return ((get(candidate, c, r) | get(ends_, c, r)) & opposite(side)) != 0;
  };
  for (int row = kSheetTop; row <= kSheetBottom; ++row) {
    for (int col = 0; col < kSheetColumns; ++col) {
      const uint8_t code = sheet_code(page_, col, row);
      if (candidate[row][col] == 0) continue;
      // A letter of a component (a transistor's E) makes no label.
      auto word_at = [&](int c) {
        return component_at(c, row) < 0 && is_word_code(sheet_code(page_, c, row));
      };
      const bool beside_word = word_at(col - 1) || word_at(col + 1);
      // With "+5V" above a |, the + therefore stays text: only left and right are asked, and
      // neither holds a wire.
      const uint8_t own = code == '|' ? kAlong : kAcross;  // a + labels only across ("+5V")
      bool continues = false;
      for (Side side : kSides)
        if ((own & side) && goes_on(col, row, side)) continues = true;
      if (beside_word && !continues) continue;
      wire_[row][col] = 1;
      runs_[row][col] = candidate[row][col];
    }
  }
}

void Wiring::classify_cells() {
  for (const Placement& p : components_) {
    for (const Terminal& t : terminals(p.record)) {
      const int col = p.col + t.dx, row = p.row + t.dy;
      if (!in_sheet(col, row)) continue;
      WireCell& cell = kinds_[row][col];
      // An outline wins over a lead end on a shared cell, whichever component comes first, while
      // the sides of both are merged.
      if (cell.kind != CellKind::kOutline)
        cell.kind = is_box(p.record) ? CellKind::kOutline : CellKind::kLeadEnd;
      cell.open |= t.sides;
      cell.out |= t.out;
    }
  }
  for (int row = kSheetTop; row <= kSheetBottom; ++row)
    for (int col = 0; col < kSheetColumns; ++col)
      if (is_wire(col, row)) kinds_[row][col].kind = wire_kind(sheet_code(page_, col, row));
}

void Wiring::join_neighbours() {
  for (int row = kSheetTop; row <= kSheetBottom; ++row) {
    for (int col = 0; col < kSheetColumns; ++col) {
      // Looking only right and down visits each pair once, so the join is written into both cells
      // here. Bits are only ever added, which lets the second round build on the first.
      for (Side side : {kRight, kDown}) {
        const int c = col + step_col(side), r = row + step_row(side);
        if (!in_sheet(c, r) || !wiring::joins(kinds_[row][col], side, kinds_[r][c])) continue;
        joins_[row][col] |= side;
        joins_[r][c] |= opposite(side);
      }
    }
  }
}

// Must run between the two rounds, not during one. A lone - that ends against a | gains a join
// along its own run in the second round; counting that as going on would make later joins depend
// on the scan order.
void Wiring::mark_going_on() {
  for (int row = kSheetTop; row <= kSheetBottom; ++row) {
    for (int col = 0; col < kSheetColumns; ++col) {
      WireCell& cell = kinds_[row][col];
      cell.goes_on = (cell.kind == CellKind::kAcross && (joins_[row][col] & kAcross)) ||
                     (cell.kind == CellKind::kAlong && (joins_[row][col] & kAlong));
    }
  }
}

bool Wiring::is_crossing(int col, int row) const {
  return is_wire(col, row) && sheet_code(page_, col, row) != '+' && joins(col, row) == kAllSides;
}

bool Wiring::is_junction(int col, int row) const {
  return is_wire(col, row) && sheet_code(page_, col, row) == '+' &&
         std::popcount(joins(col, row)) >= 3;
}

uint8_t Wiring::arms(int col, int row) const {
  if (!is_wire(col, row)) return kNoSides;
  const uint8_t joined = joins(col, row), runs = get(runs_, col, row);
  if (joined == kNoSides) return sheet_code(page_, col, row) == '+' ? kNoSides : runs;
  // A single bit is one Side, so it has an opposite. The last - of a run, joined only on its left,
  // reaches right as well and is drawn full width.
  if (std::popcount(joined) == 1) {
    const Side far = opposite(static_cast<Side>(joined));
    if (runs & far) return joined | far;
  }
  // With more joins, only these are drawn: a | joined left and down is a corner, although its
  // character also runs up.
  return joined;
}

}  // namespace traxelon::wiring
