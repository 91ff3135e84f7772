// The SPICE netlist (ngspice) of a circuit, to be included in a deck that adds the sources and
// the analysis: a header of comments, one line per device in the order of their names (a stub
// comment naming the pins above each subcircuit instance, a comment for a device left out), the
// models and subcircuits the devices use that traxelon has (circuit/models.h) or makes up (the
// defaults), and a comment for each net with the pins on it. Every name and value in it comes
// from a checked character class, never raw from a label. The same drawing always gives the
// same bytes.
#pragma once

#include <string>

#include "circuit/circuit.h"

namespace traxelon::circuit {

// The models of a diode and of a transistor whose label names none, and the subcircuit of an
// operational amplifier whose label names none (a box without one is its own name's).
inline constexpr const char* kDefaultDiode = "DDEFAULT";
inline constexpr const char* kDefaultTransistor = "QDEFAULT";
inline constexpr const char* kDefaultOpAmp = "OPAMP";

struct NetlistOptions {
  // Define the models and subcircuits the devices use (the library's, the defaults); without,
  // the deck defines every one.
  bool models = true;
};

std::string netlist(const Circuit& circuit, const NetlistOptions& options = {});

// Whether the netlist leaves the device out, and why in a comment: a box with no pins, a
// resistor, capacitor or inductor whose value is missing or has text after it.
bool left_out(const Device& device);

// What a device's line ends with: its value, model or subcircuit, or the default one; nothing
// for a resistor, capacitor or inductor without a value.
std::string model_of(const Device& device);

// Whether SPICE name `a` comes before `b`: by letters, then by the number that follows.
bool name_before(const std::string& a, const std::string& b);

}  // namespace traxelon::circuit
