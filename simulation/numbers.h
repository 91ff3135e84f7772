// Numbers in and out of a simulation: the quantities a user types on the command line ("10k",
// "1.5ms", "2.2Meg"), and the results written as text with a chosen number of significant
// digits. Written the same in every locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace traxelon::simulation {

// A number in SPICE's notation, as a schematic's labels write values ("10k", "4k7", "1M" is
// mega, "1m" milli, "100u", "1e-3"), optionally followed by the unit `unit` ("Hz", "s"):
// "1kHz", "10ms". Nothing for anything else, or for a value that is not finite.
std::optional<double> parse_quantity(std::string_view text, std::string_view unit);

// `value` in engineering notation: `digits` significant digits and the SI prefix of its power of
// a thousand ("8.250" and "", "-375.0" and "u", "1.000" and "k"; "0.000" and "" for zero).
// Beyond the prefixes from f to T, the digits carry an exponent and the prefix is empty.
struct Engineering {
  std::string digits;
  std::string prefix;
};
Engineering engineering(double value, int digits);

// `value` with `digits` significant digits, the shortest of fixed and exponent forms ("8.25",
// "-0.000375", "1e-12"), "inf", "-inf" and "nan" as they are.
std::string plain(double value, int digits);

}  // namespace traxelon::simulation
