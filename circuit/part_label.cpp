#include "circuit/part_label.h"

#include <vector>

#include "circuit/ascii.h"
#include "circuit/labels.h"
#include "circuit/models.h"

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

// A model name (of a diode or transistor): one of the library's in any case ("1n4148",
// "LED_RED"), or letters, digits, _ - and ., starting with a letter or digit, with a letter and a
// digit in it ("BC547", "2N5089"), so that neither a word like "IN" nor a value like "10k" is
// taken for one.
bool is_model(std::string_view word) {
  if (find_model(word)) return true;  // "1n4148" too, which reads like 1.4148n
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

bool is_ohm(std::string_view unit) {
  return unit == std::string_view(&kOhm, 1) || unit == "R" || folded(unit) == "ohm" ||
         folded(unit) == "ohms";
}

// Whether `unit` is one of a part of kind `kind`'s (of any kind's without one): ohm, F or H;
// after a multiplier a lower-case f or h too ("100nf", "10mh"), which alone are femto and
// nothing.
bool is_unit(std::string_view unit, std::optional<Kind> kind, bool after_multiplier) {
  if (unit.empty()) return true;
  const bool farad = unit == "F" || (after_multiplier && unit == "f");
  const bool henry = unit == "H" || (after_multiplier && unit == "h");
  if (!kind) return farad || henry || is_ohm(unit);
  switch (*kind) {
    case Kind::kResistor:
      return is_ohm(unit);
    case Kind::kCapacitor:
      return farad;
    case Kind::kInductor:
      return henry;
    default:
      return false;
  }
}

// A number as SPICE reads it, from the start of a word: digits with a point, an exponent, a
// multiplier (Meg in any case; M is mega, as schematics mean it), the decimals of 4k7 and 2M2,
// R as the point of 4R7; then whatever follows, its unit if it is one.
struct Number {
  std::string spice;      // in SPICE's notation, multiplier included
  bool scaled = false;    // it has a multiplier
  std::string_view rest;  // the text after it
};

std::optional<Number> read_number(std::string_view word) {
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
  Number n;
  n.spice = whole.empty() ? "0" : std::string(whole);
  if (point) n.spice += "." + std::string(fraction.empty() ? "0" : fraction);
  n.rest = word.substr(i);
  if (i == word.size()) return n;

  // An exponent: 1e-6, 2.2E3.
  if ((word[i] == 'e' || word[i] == 'E') && i + 1 < word.size()) {
    size_t j = i + 1;
    if (word[j] == '+' || word[j] == '-') ++j;
    const size_t from = j;
    while (j < word.size() && is_digit(word[j])) ++j;
    if (j > from) {
      n.spice += std::string(word.substr(i, j - i));
      n.rest = word.substr(j);
      return n;
    }
  }
  // 'R' as the decimal point of a resistance (4R7).
  if ((word[i] == 'R' || word[i] == 'r') && !point && i + 1 < word.size() &&
      is_digit(word[i + 1])) {
    ++i;
    n.spice += "." + std::string(digits());
    n.rest = word.substr(i);
    return n;
  }
  // Meg in any case, or a multiplier letter; then the decimals of 4k7 and 2M2.
  const char letter = word[i];
  std::string_view after = word.substr(i + 1);
  std::string suffix;
  if (after.size() >= 2 && upper(letter) == 'M' && upper(after[0]) == 'E' &&
      upper(after[1]) == 'G') {
    suffix = "Meg";
    after.remove_prefix(2);
  } else if (const auto m = multiplier(letter)) {
    suffix = *m;
  } else {
    return n;
  }
  n.scaled = true;
  const bool rkm = !point && std::string_view("kKMGTmunp").find(letter) != std::string_view::npos;
  size_t d = 0;
  while (rkm && d < after.size() && is_digit(after[d])) ++d;
  if (d > 0) n.spice += "." + std::string(after.substr(0, d));
  n.spice += suffix;
  n.rest = after.substr(d);
  return n;
}

// A word that is nothing but a multiplier and a unit of the kind, or one of the two, as it
// stands after a value and a blank ("mH", "kOhm", "µF", "k", "Ω"): the multiplier's SPICE
// suffix, empty for a unit alone.
std::optional<std::string> unit_word(std::string_view word, Kind kind) {
  if (word.empty()) return std::nullopt;
  if (is_unit(word, kind, false)) return std::string();
  std::string suffix;
  std::string_view unit;
  if (word.size() >= 3 && upper(word[0]) == 'M' && upper(word[1]) == 'E' && upper(word[2]) == 'G') {
    suffix = "Meg";
    unit = word.substr(3);
  } else if (const auto m = multiplier(word[0])) {
    suffix = *m;
    unit = word.substr(1);
  } else {
    return std::nullopt;
  }
  if (!is_unit(unit, kind, true)) return std::nullopt;
  return suffix;
}

// The model or subcircuit a word names for a part of kind `kind`, which is none of the passive
// ones.
std::optional<std::string> model_for(std::string_view word, Kind kind) {
  switch (kind) {
    case Kind::kDiode:
    case Kind::kTransistor:
      if (is_model(word)) return std::string(word);
      return std::nullopt;
    default:
      if (is_subcircuit(word)) return std::string(word);
      return std::nullopt;
  }
}

// Blanks off both ends.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::string> spice_value(std::string_view word) {
  const auto n = read_number(word);
  if (!n || !is_unit(n->rest, std::nullopt, n->scaled)) return std::nullopt;
  return n->spice;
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
  size_t end = words.size();  // where the next part's name begins
  for (size_t i = next; i < words.size(); ++i)
    if (names_any_part(words[i])) {
      end = i;
      break;
    }
  for (size_t i = next; i < end; ++i) {
    if (!is_passive(kind)) {
      if (auto model = model_for(words[i], kind)) {
        label.value = *model;
        break;
      }
      continue;
    }
    const auto number = read_number(words[i]);
    if (!number) continue;
    label.value = number->spice;
    // Where the value with its unit ends in the text, and what it leaves that is no unit.
    const char* after = words[i].data() + words[i].size();
    std::string_view unit = number->rest;
    if (unit.empty() && i + 1 < end) {
      if (const auto suffix = unit_word(words[i + 1], kind);
          suffix && (suffix->empty() || !number->scaled)) {
        label.value += *suffix;
        after = words[i + 1].data() + words[i + 1].size();
      }
    }
    if (is_unit(unit, kind, number->scaled)) unit = {};
    const char* stop = end < words.size() ? words[end].data() : text.data() + text.size();
    const std::string_view trailing = trimmed(std::string_view(after, size_t(stop - after)));
    label.stray = std::string(unit);
    if (!unit.empty() && !trailing.empty()) label.stray += " ";
    label.stray += std::string(trailing);
    break;
  }
  return label;
}

std::optional<Kind> part_label_kind(std::string_view text) {
  static constexpr std::pair<char, Kind> kLetters[] = {
      {'R', Kind::kResistor}, {'C', Kind::kCapacitor},  {'L', Kind::kInductor},
      {'D', Kind::kDiode},    {'Q', Kind::kTransistor}, {'U', Kind::kOpAmp},
      {'X', Kind::kBox}};
  const std::vector<std::string_view> words = words_of(text);
  if (words.empty() || !names_any_part(words[0])) return std::nullopt;
  for (const auto& [letter, kind] : kLetters)
    if (upper(words[0][0]) == letter && !read_part_label(text, kind).value.empty()) return kind;
  return std::nullopt;
}

}  // namespace traxelon::circuit
