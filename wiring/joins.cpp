/*
 * Decides whether two neighbouring cells join from their kinds, sides and goes_on flags alone,
 * without looking at the page. The joins function settles symbol ends and cells that run towards
 * each other, and leaves corners and T's to ends_against.
 */
#include "wiring/joins.h"

namespace traxelon::wiring {

namespace {

bool is_symbol_end(const WireCell& c) {
  return c.kind == CellKind::kLeadEnd || c.kind == CellKind::kOutline;
}
bool is_straight(const WireCell& c) {
  return c.kind == CellKind::kAcross || c.kind == CellKind::kAlong;
}
uint8_t axis_of(Side side) {
  return (side & kAcross) ? kAcross : kAlong;
}

// `stem`, a - or | running along `side`'s axis, ends against the side of `run`, a straight wire
// of the other direction that goes on past it.
bool ends_against(const WireCell& stem, Side side, const WireCell& run) {
  // For a - with a | on its right, the | must already be joined up or down; a lone | is refused by
  // goes_on.
  return is_straight(stem) && (runs_of(stem) & side) && is_straight(run) &&
         !(runs_of(run) & axis_of(side)) && run.goes_on;
}

}  // namespace

uint8_t runs_of(const WireCell& cell) {
  switch (cell.kind) {
    case CellKind::kAcross:
      return kAcross;
    case CellKind::kAlong:
      return kAlong;
    case CellKind::kPlus:
      return kAllSides;
    case CellKind::kLeadEnd:
    case CellKind::kOutline:
      return cell.open;
    default:
      return kNoSides;
  }
}

bool joins(const WireCell& a, Side side, const WireCell& b) {
  const Side back = opposite(side);
  if (a.kind == CellKind::kNone || b.kind == CellKind::kNone) return false;
  // Open sides alone are not enough here: two upright leads side by side are open to each other,
  // yet neither faces the other, so they stay apart.
  if (is_symbol_end(a) && is_symbol_end(b))
    return ((a.out & side) && (b.open & back)) || ((b.out & back) && (a.open & side));
  if ((runs_of(a) & side) && (runs_of(b) & back)) return true;
  if (is_symbol_end(a) || is_symbol_end(b)) return false;
  return ends_against(a, side, b) || ends_against(b, back, a);
}

}  // namespace traxelon::wiring
