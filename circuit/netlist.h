// The SPICE netlist (ngspice) of a circuit, to be included in a deck that adds the analysis and
// any source the drawing lacks: a header of comments, the lines of each device in the order of
// their names (a stub comment naming the pins above each subcircuit instance, a comment saying
// how a switch, a potentiometer or a transformer is written, a comment for a device left out),
// the models and subcircuits the devices use that traxelon has (circuit/models.h) or makes up
// (the defaults), and a comment for each net with the pins on it. A ground symbol has no line:
// its net is node 0. Every name and value in it comes from a checked character class, never raw
// from a label. The same drawing always gives the same bytes.
#pragma once

#include <string>
#include <vector>

#include "circuit/circuit.h"

namespace traxelon::circuit {

// The models of a diode and of a transistor whose label names none, and the subcircuit of an
// operational amplifier whose label names none (a box without one is its own name's).
inline constexpr const char* kDefaultDiode = "DDEFAULT";
inline constexpr const char* kDefaultTransistor = "QDEFAULT";
inline constexpr const char* kDefaultOpAmp = "OPAMP";
inline constexpr const char* kDefaultNMosfet = "NMOSDEFAULT";
inline constexpr const char* kDefaultPMosfet = "PMOSDEFAULT";

// How the parts that SPICE has no device for are written: a switch as a resistor, of kOpenOhms
// or kClosedOhms; a potentiometer as two resistors, none less than kClosedOhms, its wiper
// kDefaultPosition percent from pin 1 when its label gives no position; a transformer as two
// inductors, the primary of kDefaultPrimary henries unless its label says, coupled with
// kCoupling.
inline constexpr const char* kOpenOhms = "1e12";
inline constexpr const char* kClosedOhms = "1e-3";
inline constexpr const char* kDefaultPosition = "50";
inline constexpr const char* kDefaultPrimary = "1";
inline constexpr const char* kCoupling = "1";

// A line of the netlist: a device, or one of the devices a part is written as.
struct SpiceLine {
  std::string name;
  std::vector<std::string> nodes;  // its nets in SPICE's order; none for a coupling (K)
  std::string value;               // what follows the nodes, or empty
  std::string text() const;        // the line, without its line end
};

// The lines of a device that the netlist does not leave out (none for a ground symbol), and the
// comment above them: how a part that SPICE has no device for is written, the stub of a
// subcircuit; empty for none.
struct DeviceLines {
  std::string comment;
  std::vector<SpiceLine> lines;
};
DeviceLines device_lines(const Circuit& circuit, const Device& device);

struct NetlistOptions {
  // Define the models and subcircuits the devices use (the library's, the defaults); without,
  // the deck defines every one.
  bool models = true;
};

std::string netlist(const Circuit& circuit, const NetlistOptions& options = {});

// Whether the netlist leaves the device out, and why in a comment: a box with no pins, a part
// whose value is missing (needs_value) or has text after it that is not read.
bool left_out(const Device& device);

// What a device's line ends with: its value, model or subcircuit, or the default one; nothing
// for a part that needs a value and has none.
std::string model_of(const Device& device);

// Whether SPICE name `a` comes before `b`: by letters, then by the number that follows.
bool name_before(const std::string& a, const std::string& b);

}  // namespace traxelon::circuit
