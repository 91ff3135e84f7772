// The pins of the library symbols: for each record, the cells where its leads end, relative to
// the reference point, with what each lead is and which way it points out of the symbol. A box
// has no leads of its own: every cell of its outline can be a pin.
#pragma once

#include <cstdint>
#include <span>

namespace traxelon {

enum class PinRole : uint8_t {
  kEnd1,  // a two-terminal part: the end on the reference point's side (left or top)
  kEnd2,  // and the other one
  kAnode,
  kCathode,
  kCollector,
  kBase,
  kEmitter,
  kInverting,     // an operational amplifier's input beside its -
  kNonInverting,  // and beside its +
  kOutput,
  kBorder,  // a cell of a box's outline
  kGround,
  kPositive,    // a voltage source's end marked +
  kNegative,    // and its other end
  kCurrentIn,   // a current source's end at its arrow's tail: the current enters the source there
  kCurrentOut,  // and the end its arrow points to, where the current leaves it
  kWiper,       // a potentiometer's third lead
  kDrain,
  kGate,
  kSource,
  kPrimary1,  // a transformer's windings: the upper end of each (the two in phase)
  kPrimary2,  // and the lower one
  kSecondary1,
  kSecondary2,
};

struct Pin {
  int8_t dx = 0, dy = 0;  // the cell, relative to the reference point
  PinRole role = PinRole::kEnd1;
  // The step from the pin out of the symbol, each -1, 0 or 1: along its lead for a lead end
  // (one of the two is 0); for a box's outline cell, outwards (a corner faces two ways).
  int8_t out_dx = 0, out_dy = 0;
};

// The pins of library record `record`: its leads in the order of PinRole, which is the order of
// a SPICE device's nodes, or a box's outline; none for an empty record or an index outside the
// library.
std::span<const Pin> pins(int record);

// Whether the record is a box, whose pins are the cells of its outline that something joins.
bool is_box(int record);

}  // namespace traxelon
