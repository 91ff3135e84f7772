/*
 * Reads typed quantities into doubles and writes doubles as text with a chosen number of
 * significant digits. Reading strips the unit and leaves the notation itself to
 * circuit::spice_value and circuit::spice_number. Writing rests on std::to_chars, which takes no
 * notice of the locale; engineering() shifts the point within the digits it printed and hands
 * values that are not finite to plain().
 */
#include "simulation/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "circuit/ascii.h"
#include "circuit/part_label.h"

namespace traxelon::simulation {

namespace {

bool ends_with_folded(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         circuit::folded(text.substr(text.size() - end.size())) == circuit::folded(end);
}

// Whether `text` ends with the unit of a resistance, capacitance or inductance, which
// spice_value passes over but which is no unit of time or frequency.
bool ends_with_other_unit(std::string_view text) {
  if (text.empty()) return false;
  const char last = text.back();
  // F and H count in capitals only, so "10f" still goes on to spice_value.
  return last == 'F' || last == 'H' || last == 'R' || last == 'r' || last == circuit::kOhm ||
         ends_with_folded(text, "ohm") || ends_with_folded(text, "ohms");
}

}  // namespace

std::optional<double> parse_quantity(std::string_view text, std::string_view unit) {
  // The unit goes before the check below: "10ms" with the unit "s" leaves "10m", while "10ohms"
  // leaves "10ohm" and is refused.
  if (!unit.empty() && ends_with_folded(text, unit)) text.remove_suffix(unit.size());
  if (text.empty() || ends_with_other_unit(text)) return std::nullopt;
  const std::optional<std::string> spice = circuit::spice_value(text);
  if (!spice) return std::nullopt;
  return circuit::spice_number(*spice);
}

Engineering engineering(double value, int digits) {
  if (digits < 1) digits = 1;
  if (!std::isfinite(value)) return {plain(value, digits), ""};
  if (value == 0)
    return {digits > 1 ? "0." + std::string(static_cast<size_t>(digits - 1), '0') : "0", ""};
  // The digits and the exponent of the value rounded to `digits` places: "-3.750e-04".
  char buf[64];
  // Rounding comes before the choice of prefix: 999.96 to 4 digits prints as 1.000e+03 and so
  // becomes "1.000" and "k", not "1000".
  const auto [end, error] =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
  if (error != std::errc()) return {plain(value, digits), ""};
  const std::string_view text(buf, static_cast<size_t>(end - buf));
  const size_t e = text.find('e');
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  std::string figures;
  for (char c : text.substr(0, e))
    if (circuit::is_digit(c)) figures += c;

  // Division by 3 rounded down, where C++ rounds toward zero: exponent -4 gives -2, not -1, so
  // -0.000375 gets three digits before the point and the prefix "u".
  const int thousands = exponent >= 0 ? exponent / 3 : -((-exponent + 2) / 3);
  static const char* const kPrefixes[] = {"f", "p", "n", "u", "m", "", "k", "M", "G", "T"};
  const int index = thousands + 5;
  if (index < 0 || index > 9) return {std::string(text), ""};
  // Move the point to stand after the digits of the power of a thousand.
  const size_t whole = static_cast<size_t>(exponent - 3 * thousands + 1);
  // With few digits the whole part is filled up with zeros: 300 to 1 digit has the figure "3" and
  // becomes "300".
  if (figures.size() < whole) figures.append(whole - figures.size(), '0');
  std::string out = value < 0 ? "-" : "";
  out += figures.substr(0, whole);
  if (figures.size() > whole) out += "." + figures.substr(whole);
  return {out, kPrefixes[index]};
}

std::string plain(double value, int digits) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buf[64];
  const auto [end, error] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general,
                                          digits < 1 ? 1 : digits);
  if (error != std::errc()) return "nan";
  return std::string(buf, end);
}

}  // namespace traxelon::simulation
