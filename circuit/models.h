// The SPICE models the netlist brings along for the parts people draw most, so that a deck runs
// with only the netlist included: diodes, bipolar transistors and MOSFETs, each with the
// parameters its maker publishes, and an ideal operational amplifier for an amplifier that names no
// subcircuit. The netlist defines only the ones its devices use; a deck's own definition of the
// same name, placed before the .include, wins (ngspice keeps the first definition of a name).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "circuit/kinds.h"

namespace traxelon::circuit {

struct Model {
  std::string_view name;    // as labels name it ("1N4148"), compared in any case
  Kind kind;                // the parts it is for: kDiode, kTransistor, kNMosfet or kPMosfet
  std::string_view card;    // what follows `.model NAME ` in the netlist: "D(IS=...)"
  std::string_view source;  // where its parameters come from, for the netlist's comment
};

std::span<const Model> model_library();

// The library's model of that name, in any case; null when it has none.
const Model* find_model(std::string_view name);

// The definition, as netlist lines, of an ideal operational amplifier subcircuit named `name`,
// with the nodes of the amplifier symbol: inverting input, non-inverting input, output.
std::string ideal_opamp(std::string_view name);

}  // namespace traxelon::circuit
