// What each library symbol is as a part of a circuit: its kind, the SPICE letter of its
// devices, what its pins are called in messages, and what the symbol is called.
#pragma once

#include <string>

#include "page/pins.h"

namespace traxelon::circuit {

enum class Kind : uint8_t {
  kResistor,
  kCapacitor,
  kInductor,
  kDiode,
  kTransistor,  // NPN bipolar
  kOpAmp,       // a subcircuit instance
  kBox,         // a subcircuit instance
};

// The kind of library record `record`, 0..15.
Kind kind_of(int record);

// The letter that starts the SPICE name of a device of this kind: R, C, L, D, Q, X.
char spice_letter(Kind kind);

// A part of this kind in words, with its article: "a resistor", "an inductor".
const char* kind_noun(Kind kind);

// Whether a part of this kind needs a value (a resistance, capacitance or inductance).
constexpr bool is_passive(Kind kind) {
  return kind == Kind::kResistor || kind == Kind::kCapacitor || kind == Kind::kInductor;
}

// The symbol of record `record` in words, "horizontal resistor", for messages.
const char* symbol_noun(int record);

// A pin in messages: "pin 1" and "pin 2" of a two-terminal part or of a box (its number), the
// role otherwise ("anode", "base", "inverting input").
std::string pin_name(PinRole role, int number);

}  // namespace traxelon::circuit
