// What a label says about a part: a SPICE name ("R1", "C3", "Q2", "U1" for an operational
// amplifier) and a value ("10k", "100n", "4.7u"), a model or subcircuit ("1N4148", "BC547",
// "LM358"), a source's value ("DC 12", "AC 1", "SIN(0 1 1k)"), a switch's state ("open",
// "closed") or a transformer's turns ratio ("1:10"). The words of the label are read in order:
// the first may name the part, what follows it is its value. A label whose first word names a
// part of another kind says nothing about this one.
//
// A resistance, capacitance or inductance is the first word that begins with a number; a blank
// and a unit after it belong to it ("10 mH", "1.5 kOhm", "4.7 µF"). Whatever else stands after
// the value, up to the next part's name, is no unit of the part's kind and is kept as `stray`
// ("1%", "X7R", the F of "10mF" for an inductor), for the check to tell; so is what follows the
// name of a source, switch or transformer that is none of its values. A potentiometer's value
// is a resistance and its position ("10k 30%"), a transformer's its ratio and optionally its
// primary inductance ("10:1 10mH"), a source's its DC, AC and SIN(...) or PULSE(...) parts in
// any order, each at most once, the numbers with or without their units (V or A, Hz, s).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "circuit/kinds.h"

namespace traxelon::circuit {

struct PartLabel {
  std::string name;   // the SPICE name (an X in front for a subcircuit: "XU1"), or empty
  std::string value;  // in SPICE's notation, or empty
  std::string stray;  // text after a value that is no unit of the kind (code page 437), or empty
  // A potentiometer's position in percent ("30"), a transformer's primary inductance ("10m");
  // empty when the label gives none.
  std::string setting;
  bool says_something() const { return !name.empty() || !value.empty(); }
};

PartLabel read_part_label(std::string_view text, Kind kind);

// The kind of part a label is the label of: its first word names a part of that kind ("R5",
// "U1") and a value, model or subcircuit follows ("R5 500", "D1 1N4148"). Such a label belongs
// to a symbol and never names a net.
std::optional<Kind> part_label_kind(std::string_view text);

// A resistance, capacitance or inductance in SPICE's notation: "10k", "100nF" -> "100n",
// "4k7" -> "4.7k", "2M2" -> "2.2Meg", "470R" -> "470", "1M" -> "1Meg" (as a schematic means
// it; SPICE reads M as milli), "1m" -> "1m", "4.7µ" -> "4.7u"; nothing when `word` is not one.
std::optional<std::string> spice_value(std::string_view word);

// The number that a value in SPICE's notation, as spice_value writes it, stands for ("4.7k" is
// 4700); nothing for anything else or for a number that is not finite.
std::optional<double> spice_number(std::string_view spice);

// A number in SPICE's notation with at most 9 significant digits, its shortest form: 3000,
// 0.0001, 1e+12.
std::string spice_text(double number);

}  // namespace traxelon::circuit
