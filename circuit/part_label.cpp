#include "circuit/part_label.h"

#include <charconv>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "circuit/ascii.h"
#include "circuit/labels.h"
#include "circuit/models.h"

namespace traxelon::circuit {

namespace {

// Whether `word` is a name beginning with `prefix`: the prefix in any case, a digit, then
// letters, digits and _.
bool is_name_with(std::string_view word, std::string_view prefix) {
  if (word.size() <= prefix.size() || !is_digit(word[prefix.size()])) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (upper(word[i]) != prefix[i]) return false;
  for (char c : word)
    if (!is_letter(c) && !is_digit(c) && c != '_') return false;
  return true;
}

bool names_kind(std::string_view word, Kind kind) {
  for (std::string_view prefix : name_prefixes(kind))
    if (is_name_with(word, prefix)) return true;
  return false;
}

// Every kind, in the order a part's label is told by its name.
constexpr Kind kKinds[] = {Kind::kResistor, Kind::kCapacitor,     Kind::kInductor,
                           Kind::kDiode,    Kind::kTransistor,    Kind::kOpAmp,
                           Kind::kBox,      Kind::kVoltageSource, Kind::kCurrentSource,
                           Kind::kSwitch,   Kind::kPotentiometer, Kind::kNMosfet,
                           Kind::kPMosfet,  Kind::kTransformer};

bool names_any_part(std::string_view word) {
  for (Kind kind : kKinds)
    if (names_kind(word, kind)) return true;
  return false;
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
  if (has_model(kind)) {
    if (is_model(word)) return std::string(word);
    return std::nullopt;
  }
  if (is_subcircuit(word)) return std::string(word);
  return std::nullopt;
}

// Blanks off both ends.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A resistance, capacitance or inductance (a unit of kind `unit_kind`) from the words [next,
// end) of `text`: the first word that begins with a number, a unit after a blank, and what
// follows up to the next part's name as the stray.
void read_quantity(std::string_view text, const std::vector<std::string_view>& words, size_t next,
                   size_t end, Kind unit_kind, PartLabel& label) {
  for (size_t i = next; i < end; ++i) {
    const auto number = read_number(words[i]);
    if (!number) continue;
    label.value = number->spice;
    // Where the value with its unit ends in the text, and what it leaves that is no unit.
    const char* after = words[i].data() + words[i].size();
    std::string_view unit = number->rest;
    if (unit.empty() && i + 1 < end) {
      if (const auto suffix = unit_word(words[i + 1], unit_kind);
          suffix && (suffix->empty() || !number->scaled)) {
        label.value += *suffix;
        after = words[i + 1].data() + words[i + 1].size();
      }
    }
    if (is_unit(unit, unit_kind, number->scaled)) unit = {};
    const char* stop = end < words.size() ? words[end].data() : text.data() + text.size();
    const std::string_view trailing = trimmed(std::string_view(after, size_t(stop - after)));
    label.stray = std::string(unit);
    if (!unit.empty() && !trailing.empty()) label.stray += " ";
    label.stray += std::string(trailing);
    return;
  }
}

// The tokens of a value: runs of characters apart by blanks, each comma and parenthesis a token
// of its own. Views into the text, so that what is left after a reading is the text from one.
std::vector<std::string_view> tokens_of(std::string_view text) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    if (std::string_view("(),").find(text[i]) == std::string_view::npos)
      while (j < text.size() && std::string_view(" (),").find(text[j]) == std::string_view::npos)
        ++j;
    tokens.push_back(text.substr(i, j - i));
    i = j;
  }
  return tokens;
}

// Reads values from tokens, each reading taking the tokens it uses, none when it fails.
class TokenReader {
 public:
  explicit TokenReader(std::string_view text) : text_(text), tokens_(tokens_of(text)) {}

  bool done() const { return at_ >= tokens_.size(); }
  size_t at() const { return at_; }
  void back_to(size_t at) { at_ = at; }
  // The next token in lower case, or empty at the end.
  std::string peek() const { return done() ? std::string() : folded(tokens_[at_]); }
  bool take(std::string_view word) {
    if (peek() != word) return false;
    ++at_;
    return true;
  }
  // The text from the next token on: what no reading took.
  std::string_view rest() const {
    if (done()) return {};
    return trimmed(text_.substr(static_cast<size_t>(tokens_[at_].data() - text_.data())));
  }

  // A number with an optional sign, then nothing or `unit` (in any case) in the same token or,
  // after a number with neither a multiplier nor a unit, in the next one ("12 V", "1 mA");
  // `with_unit` tells whether the unit was there.
  std::optional<std::string> number(std::string_view unit, bool* with_unit = nullptr) {
    if (done()) return std::nullopt;
    std::string_view token = tokens_[at_];
    std::string sign;
    if (token.size() > 1 && (token[0] == '-' || token[0] == '+')) {
      if (token[0] == '-') sign = "-";
      token.remove_prefix(1);
    }
    const auto n = read_number(token);
    if (!n || (!n->rest.empty() && folded(n->rest) != folded(unit))) return std::nullopt;
    ++at_;
    std::string spice = sign + n->spice;
    bool unit_seen = !n->rest.empty();
    if (!n->scaled && n->rest.empty() && !unit.empty() && !done()) {
      const std::string next = folded(tokens_[at_]);
      if (next == folded(unit)) {
        ++at_;
        unit_seen = true;
      } else if (next.size() == unit.size() + 1 && next.ends_with(folded(unit))) {
        if (const auto m = multiplier(tokens_[at_][0])) {
          spice += *m;
          ++at_;
          unit_seen = true;
        }
      }
    }
    if (with_unit != nullptr) *with_unit = unit_seen;
    return spice;
  }

 private:
  std::string_view text_;
  std::vector<std::string_view> tokens_;
  size_t at_ = 0;
};

// SIN(...) or PULSE(...) after its keyword: at least two numbers and at most one of `units` each,
// apart by blanks or commas.
std::optional<std::string> waveform(TokenReader& r, std::string_view keyword,
                                    std::span<const std::string_view> units) {
  if (!r.take("(")) return std::nullopt;
  std::vector<std::string> numbers;
  while (!r.take(")")) {
    if (!numbers.empty()) r.take(",");
    if (numbers.size() == units.size()) return std::nullopt;
    const auto n = r.number(units[numbers.size()]);
    if (!n) return std::nullopt;
    numbers.push_back(*n);
  }
  if (numbers.size() < 2) return std::nullopt;
  std::string out = std::string(keyword) + "(";
  for (size_t i = 0; i < numbers.size(); ++i) out += (i == 0 ? "" : " ") + numbers[i];
  return out + ")";
}

// A source's value from `text` after its name, its numbers in `unit` (V or A), in the order
// SPICE wants its parts: DC, AC, the waveform.
void read_source(std::string_view text, std::string_view unit, PartLabel& label) {
  const std::string_view sin_units[] = {unit, unit, "Hz", "s", "", ""};
  const std::string_view pulse_units[] = {unit, unit, "s", "s", "s", "s", "s"};
  TokenReader r(text);
  std::optional<std::string> dc, ac, wave;
  while (!r.done()) {
    const size_t from = r.at();
    const std::string key = r.peek();
    bool read = false;
    if (key == "dc" && !dc) {
      r.take(key);
      dc = r.number(unit);
      read = dc.has_value();
    } else if (key == "ac" && !ac) {
      r.take(key);
      ac = r.number(unit);
      if (ac)
        if (const auto phase = r.number("")) *ac += " " + *phase;
      read = ac.has_value();
    } else if ((key == "sin" || key == "pulse") && !wave) {
      r.take(key);
      wave = key == "sin" ? waveform(r, "SIN", sin_units) : waveform(r, "PULSE", pulse_units);
      read = wave.has_value();
    } else if (!dc) {
      dc = r.number(unit);
      read = dc.has_value();
    }
    if (!read) {
      r.back_to(from);
      break;
    }
  }
  for (const auto& [part, words] : {std::pair{&dc, "DC "}, std::pair{&ac, "AC "}})
    if (*part) label.value += std::string(label.value.empty() ? "" : " ") + words + **part;
  if (wave) label.value += (label.value.empty() ? "" : " ") + *wave;
  label.stray = std::string(r.rest());
}

// A switch's state, open or closed, in any case.
void read_switch(std::string_view text, PartLabel& label) {
  TokenReader r(text);
  if (r.take("open") || r.take("closed")) label.value = folded(tokens_of(text).front());
  label.stray = std::string(r.rest());
}

// A potentiometer's position after its resistance: a percentage from 0 to 100.
void read_position(PartLabel& label) {
  TokenReader r(label.stray);
  std::string_view token = r.rest().substr(0, r.rest().find(' '));
  if (token.empty()) return;
  std::string_view number = token;
  if (number.back() == '%')
    number.remove_suffix(1);
  else if (r.rest().substr(token.size()).starts_with(" %"))
    token = r.rest().substr(0, token.size() + 2);
  else
    return;
  const auto n = read_number(number);
  if (!n || !n->rest.empty() || n->scaled) return;
  const auto percent = spice_number(n->spice);
  if (!percent || *percent > 100) return;
  label.setting = n->spice;
  label.stray = std::string(trimmed(r.rest().substr(token.size())));
}

// A transformer's turns ratio, primary to secondary ("1:10"), and after it optionally its
// primary inductance in henries.
void read_transformer(std::string_view text, PartLabel& label) {
  TokenReader r(text);
  const std::string_view first = r.rest().substr(0, r.rest().find(' '));
  const size_t colon = first.find(':');
  if (colon != std::string_view::npos) {
    std::optional<std::string> sides[2];
    for (int i = 0; i < 2; ++i) {
      TokenReader side(i == 0 ? first.substr(0, colon) : first.substr(colon + 1));
      sides[i] = side.number("");
      if (!side.done() || !sides[i] || sides[i]->front() == '-' ||
          spice_number(*sides[i]).value_or(0) <= 0)
        sides[i].reset();
    }
    if (sides[0] && sides[1]) {
      label.value = *sides[0] + ":" + *sides[1];
      r.take(folded(first));
      const size_t from = r.at();
      bool henry = false;
      if (const auto henries = r.number("H", &henry);
          henries && henry && henries->front() != '-' && spice_number(*henries).value_or(0) > 0)
        label.setting = *henries;
      else
        r.back_to(from);
    }
  }
  label.stray = std::string(r.rest());
}

}  // namespace

std::optional<std::string> spice_value(std::string_view word) {
  const auto n = read_number(word);
  if (!n || !is_unit(n->rest, std::nullopt, n->scaled)) return std::nullopt;
  return n->spice;
}

std::optional<double> spice_number(std::string_view spice) {
  static const struct {
    std::string_view suffix;
    double factor;
  } kFactors[] = {{"", 1},     {"T", 1e12}, {"G", 1e9},  {"Meg", 1e6}, {"k", 1e3},
                  {"m", 1e-3}, {"u", 1e-6}, {"n", 1e-9}, {"p", 1e-12}, {"f", 1e-15}};
  double number = 0;
  const char* end = spice.data() + spice.size();
  const auto [rest, error] = std::from_chars(spice.data(), end, number);
  if (error != std::errc() || !std::isfinite(number)) return std::nullopt;
  const std::string_view suffix(rest, static_cast<size_t>(end - rest));
  for (const auto& f : kFactors)
    if (f.suffix == suffix && std::isfinite(number * f.factor)) return number * f.factor;
  return std::nullopt;
}

std::string spice_text(double number) {
  char buf[32];
  const auto [end, error] =
      std::to_chars(buf, buf + sizeof buf, number, std::chars_format::general, 9);
  return error == std::errc() ? std::string(buf, end) : "0";
}

PartLabel read_part_label(std::string_view text, Kind kind) {
  PartLabel label;
  if (kind == Kind::kGround) return label;
  const std::vector<std::string_view> words = words_of(text);
  size_t next = 0;
  const char* from = text.data();  // where the value may begin
  if (!words.empty() && names_any_part(words[0])) {
    if (!names_kind(words[0], kind)) return label;
    label.name = std::string(words[0]);
    if (const char letter = spice_letter(kind); letter != 0 && upper(label.name[0]) != letter)
      label.name.insert(0, 1, letter);
    next = 1;
    from = words[0].data() + words[0].size();
  }
  size_t end = words.size();  // where the next part's name begins
  for (size_t i = next; i < words.size(); ++i)
    if (names_any_part(words[i])) {
      end = i;
      break;
    }
  const char* stop = end < words.size() ? words[end].data() : text.data() + text.size();
  const std::string_view value(from, static_cast<size_t>(stop - from));
  switch (kind) {
    case Kind::kVoltageSource:
    case Kind::kCurrentSource:
      read_source(value, kind == Kind::kVoltageSource ? "V" : "A", label);
      return label;
    case Kind::kSwitch:
      read_switch(value, label);
      return label;
    case Kind::kTransformer:
      read_transformer(value, label);
      return label;
    case Kind::kPotentiometer:
      read_quantity(text, words, next, end, Kind::kResistor, label);
      read_position(label);
      return label;
    default:
      break;
  }
  if (is_passive(kind)) {
    read_quantity(text, words, next, end, kind, label);
    return label;
  }
  for (size_t i = next; i < end; ++i)
    if (auto model = model_for(words[i], kind)) {
      label.value = *model;
      break;
    }
  return label;
}

std::optional<Kind> part_label_kind(std::string_view text) {
  const std::vector<std::string_view> words = words_of(text);
  if (words.empty()) return std::nullopt;
  for (Kind kind : kKinds)
    if (names_kind(words[0], kind) && !read_part_label(text, kind).value.empty()) return kind;
  return std::nullopt;
}

}  // namespace traxelon::circuit
