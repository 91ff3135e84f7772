// The name/value parser: what a label says about a part of each kind, and SPICE's notation for
// the values written the ways schematics write them.
#include "circuit/part_label.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace traxelon::circuit {
namespace {

struct LabelCase {
  const char* text;
  Kind kind;
  const char* name;
  const char* value;
  const char* stray = "";    // text after the value that is no unit of the kind
  const char* setting = "";  // a potentiometer's position, a transformer's primary inductance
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

    // Sources: a DC value, AC with its phase, SIN and PULSE with their numbers, each with or
    // without its unit; what is not read stays behind.
    {"V1 12", Kind::kVoltageSource, "V1", "DC 12"},
    {"V1 12V", Kind::kVoltageSource, "V1", "DC 12"},
    {"V1 12 V", Kind::kVoltageSource, "V1", "DC 12"},
    {"V1 -5", Kind::kVoltageSource, "V1", "DC -5"},
    {"V1 dc 1.5", Kind::kVoltageSource, "V1", "DC 1.5"},
    {"12V", Kind::kVoltageSource, "", "DC 12"},
    {"V2 AC 1", Kind::kVoltageSource, "V2", "AC 1"},
    {"V2 ac 1 90", Kind::kVoltageSource, "V2", "AC 1 90"},
    {"V2 DC 5 AC 1", Kind::kVoltageSource, "V2", "DC 5 AC 1"},
    {"V3 SIN(0 1 1k)", Kind::kVoltageSource, "V3", "SIN(0 1 1k)"},
    {"V3 sin(0, 10V, 1kHz)", Kind::kVoltageSource, "V3", "SIN(0 10 1k)"},
    {"V3 SIN (0 1 50 1ms)", Kind::kVoltageSource, "V3", "SIN(0 1 50 1m)"},
    {"V3 5 SIN(0 1 1k) AC 1", Kind::kVoltageSource, "V3", "DC 5 AC 1 SIN(0 1 1k)"},
    {"V4 PULSE(0 5 0 1n 1n 1m 2m)", Kind::kVoltageSource, "V4", "PULSE(0 5 0 1n 1n 1m 2m)"},
    {"V5 12 x", Kind::kVoltageSource, "V5", "DC 12", "x"},
    {"V5 AC", Kind::kVoltageSource, "V5", "", "AC"},
    {"V5 SIN(0)", Kind::kVoltageSource, "V5", "", "SIN(0)"},
    {"V5 SIN(0 1 1k", Kind::kVoltageSource, "V5", "", "SIN(0 1 1k"},
    {"V5 PWL(0 0 1 1)", Kind::kVoltageSource, "V5", "", "PWL(0 0 1 1)"},
    {"V5 1mA", Kind::kVoltageSource, "V5", "", "1mA"},
    {"V5 12 12", Kind::kVoltageSource, "V5", "DC 12", "12"},
    {"I1 1m", Kind::kCurrentSource, "I1", "DC 1m"},
    {"I1 1 mA", Kind::kCurrentSource, "I1", "DC 1m"},
    {"I2 SIN(0 1mA 50Hz)", Kind::kCurrentSource, "I2", "SIN(0 1m 50)"},
    {"I3 5V", Kind::kCurrentSource, "I3", "", "5V"},
    // The switch is open or closed; the potentiometer has its position, 50% when the label
    // gives none; the transformer its turns ratio and its primary inductance.
    {"S1 open", Kind::kSwitch, "S1", "open"},
    {"SW2 Closed", Kind::kSwitch, "SW2", "closed"},
    {"S3", Kind::kSwitch, "S3", ""},
    {"S4 shut", Kind::kSwitch, "S4", "", "shut"},
    {"S5 open now", Kind::kSwitch, "S5", "open", "now"},
    {"RV1 10k 30%", Kind::kPotentiometer, "RV1", "10k", "", "30"},
    {"RV2 1k", Kind::kPotentiometer, "RV2", "1k"},
    {"R3 4k7 12.5%", Kind::kPotentiometer, "R3", "4.7k", "", "12.5"},
    {"RV5 10 kOhm 0%", Kind::kPotentiometer, "RV5", "10k", "", "0"},
    {"RV4 10k 130%", Kind::kPotentiometer, "RV4", "10k", "130%"},
    {"RV6 10k 30", Kind::kPotentiometer, "RV6", "10k", "30"},
    {"T1 1:10", Kind::kTransformer, "T1", "1:10"},
    {"T2 10:1 10mH", Kind::kTransformer, "T2", "10:1", "", "10m"},
    {"T3 1:2.5 2 H", Kind::kTransformer, "T3", "1:2.5", "", "2"},
    {"T4 10", Kind::kTransformer, "T4", "", "10"},
    {"T5 1:0", Kind::kTransformer, "T5", "", "1:0"},
    {"T6 2:1 1k", Kind::kTransformer, "T6", "2:1", "1k"},
    // MOSFETs: their models; named Q, as schematics often do, their line's name begins with M.
    {"M1 2N7000", Kind::kNMosfet, "M1", "2N7000"},
    {"Q3 BS250", Kind::kPMosfet, "MQ3", "BS250"},
    {"M2", Kind::kNMosfet, "M2", ""},
    // The ground has no label of its own; names of the new kinds say nothing about another.
    {"G1 GND", Kind::kGround, "", ""},
    {"V1 12", Kind::kResistor, "", ""},
    {"S1 open", Kind::kResistor, "", ""},
    {"T1 1:10", Kind::kResistor, "", ""},
    {"RV1 10k", Kind::kResistor, "", ""},
    {"R1 10k", Kind::kPotentiometer, "R1", "10k"},
    {"I2C", Kind::kVoltageSource, "", ""},
};

TEST(PartLabel, NamesAndValuesOfEachKind) {
  for (const LabelCase& c : kLabels) {
    const PartLabel got = read_part_label(c.text, c.kind);
    EXPECT_EQ(got.name, c.name) << '"' << c.text << '"';
    EXPECT_EQ(got.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(got.stray, c.stray) << '"' << c.text << '"';
    EXPECT_EQ(got.setting, c.setting) << '"' << c.text << '"';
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

// A value in SPICE's notation as a number, for the parts whose lines are worked out from their
// labels' values (a potentiometer's two halves, a transformer's secondary).
TEST(PartLabel, SpiceNumbersAsNumbers) {
  const std::pair<const char*, double> numbers[] = {
      {"10k", 10e3},   {"4.7k", 4.7e3}, {"2.2Meg", 2.2e6}, {"1m", 1e-3}, {"100n", 100e-9},
      {"2.2E3", 2200}, {"1e-6", 1e-6},  {"0.1u", 0.1e-6},  {"470", 470}, {"1T", 1e12}};
  for (const auto& [spice, number] : numbers)
    EXPECT_DOUBLE_EQ(spice_number(spice).value_or(-1), number) << spice;
  for (const char* not_one : {"", "k", "10x", "1M", "1e999"})
    EXPECT_FALSE(spice_number(not_one)) << not_one;
}

// The labels of parts: a name of a kind with a value of that kind.
TEST(PartLabel, KindOfAPartsLabel) {
  const std::pair<const char*, std::optional<Kind>> labels[] = {
      {"R5 500", Kind::kResistor},
      {"V1 12", Kind::kVoltageSource},
      {"I1 1m", Kind::kCurrentSource},
      {"S1 open", Kind::kSwitch},
      {"RV1 10k 30%", Kind::kPotentiometer},
      {"M1 2N7000", Kind::kNMosfet},
      {"T1 1:10", Kind::kTransformer},
      {"V1", std::nullopt},
      {"S1", std::nullopt},
      {"VCC", std::nullopt},
      {"IN1", std::nullopt},
      {"T1 transformer", std::nullopt}};
  for (const auto& [text, kind] : labels) EXPECT_EQ(part_label_kind(text), kind) << text;
}

}  // namespace
}  // namespace traxelon::circuit
