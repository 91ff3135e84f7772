// The joining rule of the wiring: whether two neighbouring cells of the sheet join. Every trace
// of the wiring (the netlist, the check, the unicode and SVG exports) goes by this one rule.
//
// A cell joins its neighbour only when both run towards each other:
// - a - runs left and right, a | up and down, a + all four ways;
// - a - or | whose run ends against the side of a straight wire of the other direction that goes
//   on past it (a | beside a - run, a - beside a | run) meets that wire: the corners and the T's
//   a drag leaves. A + beside a run is the corner of another wire and meets it only where the run
//   has a + of its own;
// - a symbol's lead end runs out along its lead, and takes a wire that runs into it from there or
//   from either side across the lead (a corner at the lead's end);
// - a cell of a box's outline takes a wire that runs into it from outside;
// - two symbol ends join where one faces the other and the other takes a wire from there.
#pragma once

#include <cstdint>

#include "wiring/sheet.h"

namespace traxelon::wiring {

// What a cell of the sheet is to the wiring.
enum class CellKind : uint8_t {
  kNone,     // a blank, text, or a symbol's cell that is no lead end
  kAcross,   // a wire cell holding -
  kAlong,    // a wire cell holding |
  kPlus,     // a wire cell holding +
  kLeadEnd,  // where a symbol's lead ends
  kOutline,  // a cell of a box's outline
};

struct WireCell {
  CellKind kind = CellKind::kNone;
  // A lead end or outline cell: the sides it takes a wire from, and the sides it faces out of
  // its symbol (its lead's way; outwards, two ways at a box's corner).
  uint8_t open = 0, out = 0;
  // A - or |: it joins a neighbour straight along its own run, so that a run of the other
  // direction may end against its side.
  bool goes_on = false;
};

// The sides a cell runs to: a wire character's own, a symbol end's open sides.
uint8_t runs_of(const WireCell& cell);

// Whether `a` joins `b`, its neighbour on `side`. The same both ways round:
// joins(a, side, b) == joins(b, opposite(side), a).
bool joins(const WireCell& a, Side side, const WireCell& b);

}  // namespace traxelon::wiring
