#include "circuit/part_label.h"

#include <vector>

#include "circuit/ascii.h"
#include "circuit/labels.h"

namespace traxelon::circuit {

namespace {

// The first letters of the names a part of each kind may have in a label.
std::string_view name_letters(Kind kind) {
  switch (kind) {
    case Kind::kResistor:
      return "R";
    case Kind::kCapacitor:
      return "C";
    case Kind::kInductor:
      return "L";
    case Kind::kDiode:
      return "D";
    case Kind::kTransistor:
      return "Q";
    default:
      return "UX";
  }
}

// A letter, a digit, then letters, digits and _: the shape of a part's name.
bool is_name_shape(std::string_view word) {
  if (word.size() < 2 || !is_letter(word[0]) || !is_digit(word[1])) return false;
  for (char c : word)
    if (!is_letter(c) && !is_digit(c) && c != '_') return false;
  return true;
}

bool names_kind(std::string_view word, Kind kind) {
  return is_name_shape(word) && name_letters(kind).find(upper(word[0])) != std::string_view::npos;
}

bool names_any_part(std::string_view word) {
  return is_name_shape(word) &&
         std::string_view("RCLDQUX").find(upper(word[0])) != std::string_view::npos;
}

// A model name (of a diode or transistor): letters, digits, _ - and ., starting with a letter or
// digit, with a letter and a digit in it ("1N4148", "BC547"), so that neither a word like "IN"
// nor a value like "10k" is taken for one.
bool is_model(std::string_view word) {
  if (word.empty() || !(is_letter(word[0]) || is_digit(word[0]))) return false;
  bool digit = false, letter = false;
  for (char c : word) {
    if (!is_letter(c) && !is_digit(c) && c != '_' && c != '-' && c != '.') return false;
    digit |= is_digit(c);
    letter |= is_letter(c);
  }
  return letter && digit && !spice_value(word);
}

// A subcircuit name: a letter, then letters, digits and _ ("LM358", "CONTROL").
bool is_subcircuit(std::string_view word) {
  if (word.empty() || !is_letter(word[0])) return false;
  for (char c : word)
    if (!is_letter(c) && !is_digit(c) && c != '_') return false;
  return true;
}

std::optional<std::string> value_for(std::string_view word, Kind kind) {
  switch (kind) {
    case Kind::kResistor:
    case Kind::kCapacitor:
    case Kind::kInductor:
      return spice_value(word);
    case Kind::kDiode:
    case Kind::kTransistor:
      if (is_model(word)) return std::string(word);
      return std::nullopt;
    default:
      if (is_subcircuit(word)) return std::string(word);
      return std::nullopt;
  }
}

// The SPICE suffix of a multiplier letter of a value, or nothing.
std::optional<std::string_view> multiplier(char c) {
  switch (c) {
    case 'T':
    case 't':
      return "T";
    case 'G':
    case 'g':
      return "G";
    case 'M':
      return "Meg";
    case 'k':
    case 'K':
      return "k";
    case 'm':
      return "m";
    case 'u':
    case 'U':
    case kMicro:
      return "u";
    case 'n':
    case 'N':
      return "n";
    case 'p':
    case 'P':
      return "p";
    case 'f':
      return "f";
    default:
      return std::nullopt;
  }
}

// Whether `rest` is nothing but a unit: ohm, F or H (with R for ohm, as in "470R").
bool is_unit(std::string_view rest) {
  return rest.empty() || rest == "F" || rest == "H" || rest == "R" ||
         rest == std::string_view(&kOhm, 1) || rest == "ohm" || rest == "Ohm" || rest == "ohms" ||
         rest == "Ohms";
}

}  // namespace

std::optional<std::string> spice_value(std::string_view word) {
  size_t i = 0;
  auto digits = [&] {
    const size_t from = i;
    while (i < word.size() && is_digit(word[i])) ++i;
    return word.substr(from, i - from);
  };
  const std::string_view whole = digits();
  std::string_view fraction;
  bool point = false;
  if (i < word.size() && word[i] == '.') {
    ++i;
    point = true;
    fraction = digits();
  }
  if (whole.empty() && fraction.empty()) return std::nullopt;
  std::string number(whole.empty() ? "0" : whole);
  if (point) number += "." + std::string(fraction.empty() ? "0" : fraction);
  if (i == word.size()) return number;

  // An exponent: 1e-6, 2.2E3.
  if ((word[i] == 'e' || word[i] == 'E') && i + 1 < word.size()) {
    size_t j = i + 1;
    if (word[j] == '+' || word[j] == '-') ++j;
    const size_t from = j;
    while (j < word.size() && is_digit(word[j])) ++j;
    if (j > from) {
      const std::string exponent(word.substr(i, j - i));
      if (is_unit(word.substr(j))) return number + exponent;
      return std::nullopt;
    }
  }
  // 'R' as the decimal point of a resistance (4R7) or alone as its unit (470R).
  const char letter = word[i];
  std::string_view rest = word.substr(i + 1);
  if (letter == 'R' || letter == 'r') {
    if (rest.empty()) return number;
    if (point) return std::nullopt;
    i += 1;
    const std::string_view decimals = digits();
    if (decimals.empty() || i != word.size()) return std::nullopt;
    return number + "." + std::string(decimals);
  }
  // Meg in any case, or a multiplier letter; then a unit, or the decimals of 4k7 and 2M2.
  std::string suffix;
  if (rest.size() >= 2 && upper(letter) == 'M' && upper(rest[0]) == 'E' && upper(rest[1]) == 'G') {
    suffix = "Meg";
    rest.remove_prefix(2);
  } else if (const auto m = multiplier(letter)) {
    suffix = *m;
  } else {
    return is_unit(word.substr(i)) ? std::optional<std::string>(number) : std::nullopt;
  }
  if (is_unit(rest)) return number + suffix;
  const bool rkm = !point && std::string_view("kKMGTmunp").find(letter) != std::string_view::npos;
  if (rkm) {
    size_t d = 0;
    while (d < rest.size() && is_digit(rest[d])) ++d;
    if (d > 0 && is_unit(rest.substr(d)))
      return number + "." + std::string(rest.substr(0, d)) + suffix;
  }
  return std::nullopt;
}

PartLabel read_part_label(std::string_view text, Kind kind) {
  PartLabel label;
  const std::vector<std::string_view> words = words_of(text);
  size_t next = 0;
  if (!words.empty() && names_any_part(words[0])) {
    if (!names_kind(words[0], kind)) return label;
    label.name = std::string(words[0]);
    if (spice_letter(kind) == 'X' && upper(label.name[0]) != 'X') label.name.insert(0, "X");
    next = 1;
  }
  for (size_t i = next; i < words.size(); ++i) {
    if (names_any_part(words[i])) break;  // the next part's name begins
    if (auto value = value_for(words[i], kind)) {
      label.value = *value;
      break;
    }
  }
  return label;
}

}  // namespace traxelon::circuit
