/*
 * Fixed tables that turn a symbol's record number into a kind, and a kind or pin role into the
 * letters and words used for it. Other code gets the kind from kind_of once and asks the remaining
 * functions by kind; only symbol_noun goes by record, as it tells orientations apart. Nothing here
 * keeps changing state. A new kind needs a case in the switches below, and a new record a place in
 * the table of kind_of.
 */
#include "circuit/kinds.h"

#include <array>

#include "page/menu_sets.h"

namespace traxelon::circuit {

Kind kind_of(int record) {
  // Indexed by record number, so the order is fixed: records 0 and 1 are the two resistors, 14 and
  // 15 the amplifiers, 26 the transformer. The first sixteen entries run in step with the nouns in
  // symbol_noun.
  static constexpr std::array<Kind, 27> kKinds = {
      Kind::kResistor,   Kind::kResistor,      Kind::kCapacitor,     Kind::kCapacitor,
      Kind::kDiode,      Kind::kDiode,         Kind::kTransistor,    Kind::kTransistor,
      Kind::kTransistor, Kind::kTransistor,    Kind::kBox,           Kind::kBox,
      Kind::kInductor,   Kind::kInductor,      Kind::kOpAmp,         Kind::kOpAmp,
      Kind::kGround,     Kind::kVoltageSource, Kind::kCurrentSource, Kind::kVoltageSource,
      Kind::kDiode,      Kind::kDiode,         Kind::kSwitch,        Kind::kPotentiometer,
      Kind::kNMosfet,    Kind::kPMosfet,       Kind::kTransformer};
  // A number outside the table, negative ones included, counts as a box.
  return record >= 0 && record < static_cast<int>(kKinds.size()) ? kKinds[record] : Kind::kBox;
}

std::span<const std::string_view> name_prefixes(Kind kind) {
  // Static, because the returned span points into these arrays after the call. RV stands before R
  // and SW before S, so that a reader taking the first match does not split RV1 into R and V1.
  static constexpr std::string_view kR[] = {"R"}, kC[] = {"C"}, kL[] = {"L"}, kD[] = {"D"},
                                    kQ[] = {"Q"}, kX[] = {"U", "X"}, kV[] = {"V"}, kI[] = {"I"},
                                    kS[] = {"SW", "S"}, kRV[] = {"RV", "R"}, kM[] = {"M", "Q"},
                                    kT[] = {"T"};
  switch (kind) {
    case Kind::kResistor:
      return kR;
    case Kind::kCapacitor:
      return kC;
    case Kind::kInductor:
      return kL;
    case Kind::kDiode:
      return kD;
    case Kind::kTransistor:
      return kQ;
    case Kind::kOpAmp:
    case Kind::kBox:
      return kX;
    case Kind::kGround:
      // An empty span: callers must not take its front().
      return {};
    case Kind::kVoltageSource:
      return kV;
    case Kind::kCurrentSource:
      return kI;
    case Kind::kSwitch:
      return kS;
    case Kind::kPotentiometer:
      return kRV;
    case Kind::kNMosfet:
    case Kind::kPMosfet:
      return kM;
    case Kind::kTransformer:
      return kT;
  }
  return {};
}

// Has its own cases where the first label prefix is not the name wanted: an amplifier gets XU and
// not U, a box X and not U, a switch S and not SW.
std::string_view default_prefix(Kind kind) {
  switch (kind) {
    case Kind::kOpAmp:
      return "XU";
    case Kind::kBox:
      return "X";
    // Must stay apart from the default, which takes the front of a list that is empty for the
    // ground.
    case Kind::kGround:
      return "";
    case Kind::kSwitch:
      return "S";
    case Kind::kPotentiometer:
      return "RV";
    default:
      return name_prefixes(kind).front();
  }
}

// The result 0 is the null character, not the digit, so it can be tested as false.
char spice_letter(Kind kind) {
  switch (kind) {
    case Kind::kOpAmp:
    case Kind::kBox:
      return 'X';
    case Kind::kNMosfet:
    case Kind::kPMosfet:
      return 'M';
    // These kinds return before the default, which would give a letter for the switch,
    // potentiometer and transformer, and would read the first character of an empty prefix for the
    // ground.
    case Kind::kGround:
    case Kind::kSwitch:
    case Kind::kPotentiometer:
    case Kind::kTransformer:
      return 0;
    default:
      // For the remaining kinds the prefix already begins with SPICE's letter, such as R, C or Q.
      return default_prefix(kind).front();
  }
}

const char* kind_noun(Kind kind) {
  switch (kind) {
    case Kind::kResistor:
      return "a resistor";
    case Kind::kCapacitor:
      return "a capacitor";
    case Kind::kInductor:
      return "an inductor";
    case Kind::kDiode:
      return "a diode";
    case Kind::kTransistor:
      return "a transistor";
    case Kind::kOpAmp:
      return "an operational amplifier";
    case Kind::kBox:
      return "a box";
    case Kind::kGround:
      return "a ground";
    case Kind::kVoltageSource:
      return "a voltage source";
    case Kind::kCurrentSource:
      return "a current source";
    case Kind::kSwitch:
      return "a switch";
    case Kind::kPotentiometer:
      return "a potentiometer";
    case Kind::kNMosfet:
      return "an N-channel MOSFET";
    case Kind::kPMosfet:
      return "a P-channel MOSFET";
    case Kind::kTransformer:
      return "a transformer";
  }
  // Reached only by a value that is none of the enumerators.
  return "a part";
}

const char* symbol_noun(int record) {
  // Records 6 to 9 are four transistor symbols that share one noun, so a message does not tell
  // them apart.
  static const char* const nouns[16] = {
      "horizontal resistor",  "vertical resistor", "horizontal capacitor",
      "vertical capacitor",   "horizontal diode",  "vertical diode",
      "transistor",           "transistor",        "transistor",
      "transistor",           "wide box",          "tall box",
      "horizontal inductor",  "vertical inductor", "operational amplifier",
      "operational amplifier"};
  if (record >= 0 && record < 16) return nouns[record];
  // Records from 16 on take their name from the menu's own table; a number unknown there gives a
  // null pointer and falls through to the general word.
  if (const MenuSymbol* symbol = second_set_symbol(record)) return symbol->name;
  return "symbol";
}

// `number` matters only in the default case; a role with a name of its own ignores it.
std::string pin_name(PinRole role, int number) {
  switch (role) {
    case PinRole::kAnode:
      return "anode";
    case PinRole::kCathode:
      return "cathode";
    case PinRole::kCollector:
      return "collector";
    case PinRole::kBase:
      return "base";
    case PinRole::kEmitter:
      return "emitter";
    case PinRole::kInverting:
      return "inverting input";
    case PinRole::kNonInverting:
      return "non-inverting input";
    case PinRole::kOutput:
      return "output";
    case PinRole::kGround:
      return "lead";
    case PinRole::kPositive:
      return "positive end";
    case PinRole::kNegative:
      return "negative end";
    case PinRole::kCurrentIn:
      return "arrow tail";
    case PinRole::kCurrentOut:
      return "arrow head";
    case PinRole::kWiper:
      return "wiper";
    case PinRole::kDrain:
      return "drain";
    case PinRole::kGate:
      return "gate";
    case PinRole::kSource:
      return "source";
    case PinRole::kPrimary1:
      return "primary top";
    case PinRole::kPrimary2:
      return "primary bottom";
    case PinRole::kSecondary1:
      return "secondary top";
    case PinRole::kSecondary2:
      return "secondary bottom";
    // Takes in the ends of two-terminal parts and the outline pins of a box: a kBorder pin
    // numbered 3 becomes "pin 3", the number pins_of gave it.
    default:
      return "pin " + std::to_string(number);
  }
}

}  // namespace traxelon::circuit
