// The SPICE netlist (ngspice) of a circuit, to be included in a deck that adds the sources and
// the analysis: a header of comments, one line per device in the order of their names, a stub
// comment naming the pins above each subcircuit instance, and the default models the devices
// use. The same drawing always gives the same bytes.
#pragma once

#include <string>

#include "circuit/circuit.h"

namespace traxelon::circuit {

// The models of a diode and of a transistor whose label names none, and the subcircuit of an
// operational amplifier whose label names none (a box without one is its own name's).
inline constexpr const char* kDefaultDiode = "DDEFAULT";
inline constexpr const char* kDefaultTransistor = "QDEFAULT";
inline constexpr const char* kDefaultOpAmp = "OPAMP";

std::string netlist(const Circuit& circuit);

// What a device's line ends with: its value, model or subcircuit, or the default one; nothing
// for a resistor, capacitor or inductor without a value.
std::string model_of(const Device& device);

// Whether SPICE name `a` comes before `b`: by letters, then by the number that follows.
bool name_before(const std::string& a, const std::string& b);

}  // namespace traxelon::circuit
