#include "circuit/kinds.h"

namespace traxelon::circuit {

Kind kind_of(int record) {
  switch (record) {
    case 0:
    case 1:
      return Kind::kResistor;
    case 2:
    case 3:
      return Kind::kCapacitor;
    case 4:
    case 5:
      return Kind::kDiode;
    case 6:
    case 7:
    case 8:
    case 9:
      return Kind::kTransistor;
    case 10:
    case 11:
      return Kind::kBox;
    case 12:
    case 13:
      return Kind::kInductor;
    default:
      return Kind::kOpAmp;
  }
}

char spice_letter(Kind kind) {
  switch (kind) {
    case Kind::kResistor:
      return 'R';
    case Kind::kCapacitor:
      return 'C';
    case Kind::kInductor:
      return 'L';
    case Kind::kDiode:
      return 'D';
    case Kind::kTransistor:
      return 'Q';
    default:
      return 'X';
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
    default:
      return "a box";
  }
}

const char* symbol_noun(int record) {
  static const char* const nouns[16] = {
      "horizontal resistor",  "vertical resistor", "horizontal capacitor",
      "vertical capacitor",   "horizontal diode",  "vertical diode",
      "transistor",           "transistor",        "transistor",
      "transistor",           "wide box",          "tall box",
      "horizontal inductor",  "vertical inductor", "operational amplifier",
      "operational amplifier"};
  return record >= 0 && record < 16 ? nouns[record] : "symbol";
}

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
    default:
      return "pin " + std::to_string(number);
  }
}

}  // namespace traxelon::circuit
