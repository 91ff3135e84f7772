// The name/value parser: what a label says about a part of each kind, and SPICE's notation for
// the values written the ways schematics write them.
#include "circuit/part_label.h"

#include <gtest/gtest.h>

#include <string>

namespace traxelon::circuit {
namespace {

struct LabelCase {
  const char* text;
  Kind kind;
  const char* name;
  const char* value;
  const char* stray = "";  // text after the value that is no unit of the kind
};

const LabelCase kLabels[] = {
    {"R1 10k", Kind::kResistor, "R1", "10k"},
    {"C3 100n", Kind::kCapacitor, "C3", "100n"},
    {"L1 4.7u", Kind::kInductor, "L1", "4.7u"},
    {"D1 1N4148", Kind::kDiode, "D1", "1N4148"},
    {"Q2 BC547", Kind::kTransistor, "Q2", "BC547"},
    {"Q2 2N3904", Kind::kTransistor, "Q2", "2N3904"},
    // The library's models in any case, though 1n4148 reads like a capacitance and LED_RED has
    // no digit.
    {"D1 1n4148", Kind::kDiode, "D1", "1n4148"},
    {"D4 LED_RED", Kind::kDiode, "D4", "LED_RED"},
    // Subcircuits: an instance's name begins with X.
    {"U1 LM358", Kind::kOpAmp, "XU1", "LM358"},
    {"X1 CONTROL", Kind::kBox, "X1", "CONTROL"},
    {"U1: V- = -12V", Kind::kOpAmp, "XU1", ""},  // no word there names a subcircuit
    // A name alone, a value alone, words between, separators.
    {"D1", Kind::kDiode, "D1", ""},
    {"100k", Kind::kResistor, "", "100k"},
    {"R12a=2k2", Kind::kResistor, "R12a", "2.2k"},
    {"r7 load 1M", Kind::kResistor, "r7", "1Meg"},
    // A value, a blank and its unit are one value; text after the value that is no unit of the
    // part's kind is told, and a unit of another kind too.
    {"L1 10 mH", Kind::kInductor, "L1", "10m"},
    {"R3 1.5 kOhm", Kind::kResistor, "R3", "1.5k"},
    {"C1 100 nF", Kind::kCapacitor, "C1", "100n"},
    {"C2 4.7 \xE6"
     "F",
     Kind::kCapacitor, "C2", "4.7u"},
    {"R2 2.2 k\xEA", Kind::kResistor, "R2", "2.2k"},
    {"R4 10 k", Kind::kResistor, "R4", "10k"},
    {"R5 1 M", Kind::kResistor, "R5", "1Meg"},
    {"R6 10k ohms", Kind::kResistor, "R6", "10k"},
    {"C4 100 pf", Kind::kCapacitor, "C4", "100p"},
    {"R1 10k 1%", Kind::kResistor, "R1", "10k", "1%"},
    {"C1 100n ceramic", Kind::kCapacitor, "C1", "100n", "ceramic"},
    {"L1 10 mF", Kind::kInductor, "L1", "10", "mF"},
    {"L2 10mF", Kind::kInductor, "L2", "10m", "F"},
    {"R7 4k7H", Kind::kResistor, "R7", "4.7k", "H"},
    {"R3 1.5 kilo", Kind::kResistor, "R3", "1.5", "kilo"},
    {"R8 10k Ohm Ohm", Kind::kResistor, "R8", "10k", "Ohm"},
    {"R9 10k R10 20k", Kind::kResistor, "R9", "10k"},  // the next part's label is no stray
    // Words that are not values of the kind.
    {"IN", Kind::kDiode, "", ""},
    {"10k", Kind::kTransistor, "", ""},  // a value, not a model
    {"V-", Kind::kOpAmp, "", ""},
    {"R1 BC547", Kind::kResistor, "R1", ""},
    // A label that names a part of another kind says nothing of this one, nor a value after the
    // next part's name.
    {"Q1 BC547", Kind::kDiode, "", ""},
    {"C2 1u", Kind::kResistor, "", ""},
    {"R1 R2 10k", Kind::kResistor, "R1", ""},
    {"", Kind::kResistor, "", ""},
};

TEST(PartLabel, NamesAndValuesOfEachKind) {
  for (const LabelCase& c : kLabels) {
    const PartLabel got = read_part_label(c.text, c.kind);
    EXPECT_EQ(got.name, c.name) << '"' << c.text << '"';
    EXPECT_EQ(got.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(got.stray, c.stray) << '"' << c.text << '"';
    EXPECT_EQ(got.says_something(), *c.name != 0 || *c.value != 0) << c.text;
  }
}

TEST(PartLabel, ValuesInSpiceNotation) {
  const std::pair<const char*, const char*> values[] = {
      {"10k", "10k"},
      {"10K", "10k"},
      {"100n", "100n"},
      {"100nF", "100n"},
      {"4.7u", "4.7u"},
      {"4.7uH", "4.7u"},
      {"\xE6"
       "1",
       ""},
      {"4.7\xE6", "4.7u"},
      {"10k\xEA", "10k"},
      {"4k7", "4.7k"},
      {"2M2", "2.2Meg"},
      {"4R7", "4.7"},
      {"470R", "470"},
      {"470", "470"},
      {"0.1", "0.1"},
      {".1u", "0.1u"},
      {"1M", "1Meg"},
      {"1Meg", "1Meg"},
      {"1MEG", "1Meg"},
      {"1meg", "1Meg"},
      {"1m", "1m"},
      {"1mH", "1m"},
      {"1e-6", "1e-6"},
      {"2.2E3", "2.2E3"},
      {"1F", "1"},
      {"1f", "1f"},
      {"10pF", "10p"},
      {"1G", "1G"},
      {"1T", "1T"},
      {"5ohm", "5"},
      {"1N4148", ""},
      {"12V", ""},
      {"-12V", ""},
      {"1.2.3", ""},
      {"1e", ""},
      {"k", ""},
      {"1k2k", ""},
      {"4.7k7", ""},
      {"10kx", ""},
      {"", ""},
  };
  for (const auto& [word, spice] : values) {
    const auto got = spice_value(word);
    if (*spice == 0)
      EXPECT_FALSE(got) << '"' << word << "\" read as " << got.value_or("");
    else
      EXPECT_EQ(got.value_or("(none)"), spice) << '"' << word << '"';
  }
}

}  // namespace
}  // namespace traxelon::circuit
