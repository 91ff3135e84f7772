// What each library symbol is as a part of a circuit: its kind, the names a label may give it and
// the one it gets without, what its pins are called in messages, and what the symbol is called.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "page/pins.h"

namespace traxelon::circuit {

enum class Kind : uint8_t {
  kResistor,
  kCapacitor,
  kInductor,
  kDiode,
  kTransistor,  // NPN or PNP bipolar, as its model says
  kOpAmp,       // a subcircuit instance
  kBox,         // a subcircuit instance
  kGround,      // node 0; no device line of its own
  kVoltageSource,
  kCurrentSource,
  kSwitch,         // a resistor, open or closed
  kPotentiometer,  // two resistors that share the wiper
  kNMosfet,
  kPMosfet,
  kTransformer,  // two inductors and their coupling
};

// The kind of library record `record`, one of the 27 the menu bar offers.
Kind kind_of(int record);

// The letters a label's name for a part of this kind may begin with, longest first ("RV" and
// "R" for a potentiometer, "U" and "X" for an amplifier); none for the ground.
std::span<const std::string_view> name_prefixes(Kind kind);

// The letters of the name a part of this kind gets when no label names it: R, C, ..., XU for an
// amplifier, RV for a potentiometer.
std::string_view default_prefix(Kind kind);

// The letter SPICE's name of the part's line begins with, put in front of a name that lacks it
// (U1 is XU1, a MOSFET named Q1 is MQ1); 0 for the kinds written as lines of other devices (the
// switch, the potentiometer, the transformer) and for the ground.
char spice_letter(Kind kind);

// A part of this kind in words, with its article: "a resistor", "an N-channel MOSFET".
const char* kind_noun(Kind kind);

// Whether a part of this kind is read as a resistance, capacitance or inductance with its unit.
constexpr bool is_passive(Kind kind) {
  return kind == Kind::kResistor || kind == Kind::kCapacitor || kind == Kind::kInductor;
}

// Whether a label gives the part a model (a diode, a bipolar transistor, a MOSFET).
constexpr bool has_model(Kind kind) {
  return kind == Kind::kDiode || kind == Kind::kTransistor || kind == Kind::kNMosfet ||
         kind == Kind::kPMosfet;
}

// Whether a part of this kind means nothing without its value, so that SPICE would run it as a
// default or not at all: the passive parts, the sources, the potentiometer and the transformer.
constexpr bool needs_value(Kind kind) {
  return is_passive(kind) || kind == Kind::kVoltageSource || kind == Kind::kCurrentSource ||
         kind == Kind::kPotentiometer || kind == Kind::kTransformer;
}

// The symbol of record `record` in words, "horizontal resistor", for messages.
const char* symbol_noun(int record);

// A pin in messages: "pin 1" and "pin 2" of a two-terminal part or of a box (its number), the
// role otherwise ("anode", "base", "inverting input", "positive end", "wiper").
std::string pin_name(PinRole role, int number);

}  // namespace traxelon::circuit
