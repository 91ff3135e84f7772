#include "display/input_decoder.h"

#include <algorithm>
#include <array>

#include "display/cp437.h"

namespace traxelon {

namespace {

// The extended keys a terminal sends as escape sequences.
enum Key : uint8_t {
  kUp,
  kDown,
  kRight,
  kLeft,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kBackTab,
  kKeys,
  kNoKey = 0xFF
};

// Scan codes of each key: alone, with Shift (which changes only the function keys and Tab),
// with Ctrl, with Alt.
enum Held { kPlain, kShift, kCtrl, kAlt };
constexpr uint8_t kScan[kKeys][4] = {
    {72, 72, 141, 152},   {80, 80, 145, 160},   {77, 77, 116, 157}, {75, 75, 115, 155},
    {71, 71, 119, 151},   {79, 79, 117, 159},   {73, 73, 132, 153}, {81, 81, 118, 161},
    {82, 82, 146, 162},   {83, 83, 147, 163},   {59, 84, 94, 104},  {60, 85, 95, 105},
    {61, 86, 96, 106},    {62, 87, 97, 107},    {63, 88, 98, 108},  {64, 89, 99, 109},
    {65, 90, 100, 110},   {66, 91, 101, 111},   {67, 92, 102, 112}, {68, 93, 103, 113},
    {133, 135, 137, 139}, {134, 136, 138, 140}, {15, 15, 148, 165},
};

// ESC [ n ~ (and rxvt's n $, n ^, n @): the key numbered n.
constexpr Key tilde_key(int n) {
  switch (n) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kIns;
    case 3:
      return kDel;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPgUp;
    case 6:
      return kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<Key>(kF1 + n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<Key>(kF6 + n - 17);
    case 23:
      return kF11;
    case 24:
      return kF12;
    default:
      return kNoKey;
  }
}

// ESC [ letter and ESC O letter.
constexpr Key letter_key(char ch) {
  switch (ch) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
      return kF1;
    case 'Q':
      return kF2;
    case 'R':
      return kF3;
    case 'S':
      return kF4;
    case 'Z':
      return kBackTab;
    default:
      return kNoKey;
  }
}

// An xterm modifier parameter (1 + bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta) as a column of kScan.
constexpr Held held_by(int modifier) {
  int bits = modifier > 1 ? modifier - 1 : 0;
  if (bits & 4) return kCtrl;
  if (bits & (2 | 8)) return kAlt;
  if (bits & 1) return kShift;
  return kPlain;
}

// Alt with a printable key (or Backspace, Tab, Enter), by the byte that follows ESC: the
// scan code of that key on the PC keyboard, shifted or not, or 0.
constexpr std::array<uint8_t, 128> make_alt() {
  std::array<uint8_t, 128> alt{};
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
  constexpr uint8_t kLetterScan[] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  for (int i = 0; i < 26; ++i) {
    alt[static_cast<uint8_t>(kLetters[i])] = kLetterScan[i];
    alt[static_cast<uint8_t>(kLetters[i] - 'a' + 'A')] = kLetterScan[i];
  }
  // The top row and the punctuation keys, each with its shifted character.
  constexpr const char* kKeysOf[] = {"1!", "2@",  "3#", "4$",  "5%", "6^", "7&",
                                     "8*", "9(",  "0)", "-_",  "=+", "[{", "]}",
                                     ";:", "'\"", "`~", "\\|", ",<", ".>", "/?"};
  constexpr uint8_t kKeyScan[] = {120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130,
                                  131, 26,  27,  39,  40,  41,  43,  51,  52,  53};
  for (int i = 0; i < 21; ++i) {
    alt[static_cast<uint8_t>(kKeysOf[i][0])] = kKeyScan[i];
    alt[static_cast<uint8_t>(kKeysOf[i][1])] = kKeyScan[i];
  }
  alt[0x7F] = 14;  // Backspace
  alt[0x08] = 14;
  alt['\t'] = 165;
  alt['\r'] = 28;
  return alt;
}
constexpr std::array<uint8_t, 128> kAltScan = make_alt();

// Longest control sequence taken; a longer one is dropped, as it arrives if need be.
constexpr size_t kMaxHeld = 64;
// The C1 controls that introduce something, in their eight-bit form (ESC and the byte 0x40
// lower is the seven-bit form of each), and the one that ends a terminal string.
constexpr unsigned char kCsi = 0x9B, kSs3 = 0x8F, kSt = 0x9C;
constexpr bool starts_string(unsigned char c1) {
  return c1 == 0x9D || c1 == 0x90 || c1 == 0x9F || c1 == 0x9E || c1 == 0x98;  // OSC DCS APC PM SOS
}
// The code a typed character gets when code page 437 has no glyph for it.
constexpr uint8_t kNoGlyph = 0xFE;

void extended(InputSink& sink, uint8_t scan) {
  sink.key_arrived(0);
  sink.scan_code_arrived(scan);
}

bool is_param(unsigned char ch) {
  return ch >= 0x30 && ch <= 0x3F;
}
bool is_intermediate(unsigned char ch) {
  return ch >= 0x20 && ch <= 0x2F;
}
bool is_final(unsigned char ch) {
  return ch >= 0x40 && ch <= 0x7E;
}

// Numeric parameters, as many as there are and the first three of them (no form reads more).
class Numbers {
 public:
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  int operator[](size_t i) const { return first_[i]; }
  void clear() { count_ = 0; }
  void push_back(int value) {
    if (count_ < first_.size()) first_[count_] = value;
    ++count_;
  }

 private:
  std::array<int, 3> first_{};
  size_t count_ = 0;
};

// Numeric parameters "n;n;..." (empty fields count as 0); false for anything else.
bool numbers(std::string_view text, Numbers& out) {
  out.clear();
  if (text.empty()) return true;
  int value = 0;
  for (char ch : text) {
    if (ch == ';') {
      out.push_back(value);
      value = 0;
    } else if (ch >= '0' && ch <= '9') {
      value = std::min(value * 10 + (ch - '0'), 0xFFFF);
    } else {
      return false;
    }
  }
  out.push_back(value);
  return true;
}

}  // namespace

InputDecoder::InputDecoder(bool utf8, std::vector<KeyString> keys) : utf8_(utf8) {
  for (KeyString& key : keys)
    if (key.bytes.size() >= 2 && key.bytes[0] == '\x1b') keys_.push_back(std::move(key));
}

void InputDecoder::feed(std::string_view bytes, InputSink& sink) {
  held_.append(bytes);
  decode(sink, false);
}

void InputDecoder::expire(InputSink& sink) {
  decode(sink, true);
  held_.clear();
  skipping_ = Skip::kNone;
}

// Inside a terminal string (OSC, DCS, APC, PM, SOS): everything up to BEL or ST (ESC \, or the
// eight-bit ST) is dropped, however long, as it arrives. An ESC that does not start ST ends the
// string and counts again, so a lost terminator costs no more than the string.
// Returns false when the input ran out inside the string.
bool InputDecoder::skip_string(std::string_view in, size_t& i, bool at_end) {
  while (i < in.size()) {
    unsigned char ch = static_cast<unsigned char>(in[i]);
    if (ch == 0x07 || (!utf8_ && ch == kSt)) {
      ++i;
      skipping_ = Skip::kNone;
      return true;
    }
    if (ch == 0x1B || (utf8_ && ch == 0xC2)) {
      // ST, or (after ESC) something new; U+009C is ST too, any other character is the string's.
      if (i + 1 >= in.size() && !at_end) return false;
      const unsigned char next = i + 1 < in.size() ? static_cast<unsigned char>(in[i + 1]) : 0;
      if (ch == 0xC2) {
        i += next == kSt ? 2 : 1;
        if (next != kSt) continue;
      } else if (next == '\\') {
        i += 2;
      }
      skipping_ = Skip::kNone;
      return true;
    }
    ++i;
  }
  if (at_end) skipping_ = Skip::kNone;  // the Esc delay passed: no terminal sends it so slowly
  return false;
}

// Inside a control sequence too long to hold: dropped up to its final byte; a byte that cannot
// belong to it ends it and counts again.
bool InputDecoder::skip_sequence(std::string_view in, size_t& i) {
  while (i < in.size()) {
    unsigned char ch = static_cast<unsigned char>(in[i]);
    if (is_param(ch) || (skipping_ == Skip::kCsi && is_intermediate(ch))) {
      ++i;
      continue;
    }
    if (is_final(ch)) ++i;
    skipping_ = Skip::kNone;
    return true;
  }
  return false;
}

void InputDecoder::decode(InputSink& sink, bool at_end) {
  std::string_view in = held_;
  size_t i = 0;
  for (;;) {
    if (skipping_ == Skip::kString && !skip_string(in, i, at_end)) break;
    if ((skipping_ == Skip::kCsi || skipping_ == Skip::kSs3) && !skip_sequence(in, i)) break;
    if (i >= in.size()) break;
    size_t start = i;
    if (one(in, i, at_end, sink) == Step::kNeedMore) {
      i = start;
      break;
    }
  }
  held_.erase(0, i);
  if (held_.size() > kMaxHeld) {
    // Only a control sequence grows this long (anything else is complete within a few bytes),
    // and one this long is dropped whole wherever the reads split it.
    const auto at = [&](size_t k) { return static_cast<unsigned char>(held_[k]); };
    const auto kind = static_cast<unsigned char>(at(0) == 0x1B   ? at(1) + 0x40
                                                 : at(0) == 0xC2 ? at(1)
                                                                 : at(0));
    skipping_ = kind == kSs3 ? Skip::kSs3 : Skip::kCsi;
    held_.clear();
  }
}

InputDecoder::Step InputDecoder::one(std::string_view in, size_t& i, bool at_end, InputSink& sink) {
  unsigned char ch = static_cast<unsigned char>(in[i]);
  if (ch == 0x1B) return escape(in, i, at_end, sink);
  ++i;
  if (ch == 0x00) {
    extended(sink, 3);  // Ctrl+@ (Ctrl+Space): a code 0 alone would start an extended key
  } else if (ch == 0x03) {
    sink.break_arrived();  // Ctrl+C: the break key, known as such here and nowhere else
  } else if (ch == 0x7F) {
    sink.key_arrived(8);  // Backspace
  } else if (ch < 0x80) {
    sink.key_arrived(ch);
  } else if (utf8_) {
    --i;
    return utf8(in, i, at_end, sink);
  } else if (ch < 0xA0) {
    --i;
    return c1(in, i, 1, ch, at_end, sink);
  } else {
    sink.key_arrived(cp437_from_unicode(ch).value_or(kNoGlyph));
  }
  return Step::kDone;
}

// A C1 control `code`, `length` bytes at `i` (its byte, or its UTF-8 form): an introducer starts
// what its ESC form starts; any other is dropped. None is ever typed.
InputDecoder::Step InputDecoder::c1(std::string_view in, size_t& i, size_t length,
                                    unsigned char code, bool at_end, InputSink& sink) {
  if (code == kCsi || code == kSs3) return control_sequence(in, i, length, at_end, sink);
  i += length;
  if (starts_string(code)) skipping_ = Skip::kString;
  return Step::kDone;
}

InputDecoder::Step InputDecoder::escape(std::string_view in, size_t& i, bool at_end,
                                        InputSink& sink) {
  if (i + 1 >= in.size()) {
    if (!at_end) return Step::kNeedMore;
    sink.key_arrived(27);  // a lone Esc
    ++i;
    return Step::kDone;
  }
  unsigned char next = static_cast<unsigned char>(in[i + 1]);
  if (next == '[' || next == 'O') return control_sequence(in, i, 2, at_end, sink);
  if (starts_string(static_cast<unsigned char>(next + 0x40))) {
    // OSC, DCS, APC, PM, SOS: a string from the terminal (a report, a reply), dropped whole.
    // Only when nothing follows in time is it Alt with that key.
    if (i + 2 >= in.size() && !at_end) return Step::kNeedMore;
    if (i + 2 < in.size()) {
      i += 2;
      skipping_ = Skip::kString;
      return Step::kDone;
    }
  }
  if (next == 0x1B) {
    sink.key_arrived(27);  // the second Esc starts afresh
    ++i;
    return Step::kDone;
  }
  if (int scan = terminal_key(in.substr(i, 2)); scan >= 0) {
    extended(sink, static_cast<uint8_t>(scan));
    i += 2;
  } else if (next < 0x80 && kAltScan[next] != 0) {
    extended(sink, kAltScan[next]);  // Alt+key
    i += 2;
  } else {
    sink.key_arrived(27);  // Esc, then the byte after it as itself
    ++i;
  }
  return Step::kDone;
}

// A control sequence split into its parts: ESC [ or ESC O (or CSI, SS3 as one character),
// parameter bytes, intermediate bytes (not after ESC O), one final byte.
struct InputDecoder::Sequence {
  std::string_view in;  // the input it stands in
  bool at_end = false;  // no more input comes in time
  bool esc = false;     // the seven-bit form, which alone can be an Alt key
  bool ss3 = false;     // ESC O or SS3; otherwise ESC [ or CSI
  size_t start = 0;     // where its introducer begins
  size_t begin = 0;     // where its parameter bytes begin
  size_t end = 0;       // past its final byte; when not whole, where it stops
  // Whole: ended by a final byte; cut off: the input ran out; broken: a byte that can be no part
  // of it came first.
  enum class Read { kWhole, kCutOff, kBroken } read = Read::kWhole;
  std::string_view params;         // the parameter bytes before any intermediate byte
  std::string_view intermediates;  // from the first intermediate byte to the final byte
  bool malformed = false;          // a parameter byte stands among the intermediate bytes
  unsigned char final = 0;
  // The parameters as numbers "n;n;..." (an empty one is 0), after the '<' of a mouse report;
  // `numeric` false when they are something else.
  bool mouse_marker = false;
  bool numeric = false;
  Numbers n;

  bool bare() const { return params.empty() && intermediates.empty(); }
};

// What a form of control sequence makes of a whole one: takes it and the bytes up to `end`
// (whatever it sends on), needs more input first, or leaves it to the next form.
struct InputDecoder::Outcome {
  enum class Kind { kTaken, kNeedMore, kPassed } kind;
  size_t end = 0;

  static Outcome taken(size_t end) { return {Kind::kTaken, end}; }
  static Outcome need_more() { return {Kind::kNeedMore}; }
  static Outcome passed() { return {Kind::kPassed}; }
};

InputDecoder::Sequence InputDecoder::split(std::string_view in, size_t i, size_t intro,
                                           bool at_end) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(in[k]); };
  Sequence s;
  s.in = in;
  s.at_end = at_end;
  s.esc = at(i) == 0x1B;
  s.ss3 = (s.esc ? at(i + 1) + 0x40 : at(i + intro - 1)) == kSs3;
  s.start = i;
  s.begin = i + intro;
  size_t j = s.begin;
  while (j < in.size() && is_param(at(j))) ++j;
  s.params = in.substr(s.begin, j - s.begin);
  // Intermediate bytes, and (malformed: a blank or a minus among the numbers) parameter bytes
  // after them.
  const size_t params_end = j;
  while (!s.ss3 && j < in.size() && (is_intermediate(at(j)) || is_param(at(j)))) {
    s.malformed = s.malformed || is_param(at(j));
    ++j;
  }
  s.intermediates = in.substr(params_end, j - params_end);
  s.mouse_marker = !s.params.empty() && s.params[0] == '<';
  s.numeric = numbers(s.params.substr(s.mouse_marker ? 1 : 0), s.n);
  s.end = j;
  if (j >= in.size()) {
    s.read = Sequence::Read::kCutOff;
  } else if (!is_final(at(j))) {
    s.read = Sequence::Read::kBroken;
  } else {
    s.final = at(j);
    s.end = j + 1;
  }
  return s;
}

// ESC [ ... and ESC O ... (or CSI and SS3 in their eight-bit forms, `intro` bytes long): split
// into its parts, then taken by the first of its forms that fits it.
InputDecoder::Step InputDecoder::control_sequence(std::string_view in, size_t& i, size_t intro,
                                                  bool at_end, InputSink& sink) {
  const Sequence s = split(in, i, intro, at_end);
  if (s.read != Sequence::Read::kWhole) {
    if (s.read == Sequence::Read::kCutOff && !at_end) return Step::kNeedMore;
    // Nothing after ESC [ or ESC O but what cannot follow them: Alt+[ or Alt+O.
    if (s.bare() && s.esc) extended(sink, kAltScan[s.ss3 ? 'O' : '[']);
    i = s.end;  // a cut-off sequence is dropped; the byte that broke one off counts again
    return Step::kDone;
  }
  if (s.malformed || s.end - s.start > kMaxHeld) {
    i = s.end;  // malformed, or longer than any report or key: dropped whole
    return Step::kDone;
  }
  const Outcome outcome = dispatch(s, sink);
  if (outcome.kind == Outcome::Kind::kNeedMore) return Step::kNeedMore;
  i = outcome.end;
  return Step::kDone;
}

// The forms of a whole control sequence, tried in this order: the first that fits it and does
// not pass it on takes it. One that none takes is dropped.
InputDecoder::Outcome InputDecoder::dispatch(const Sequence& s, InputSink& sink) {
  // What a form asks of the parameter and intermediate bytes.
  enum class Shape {
    kBare,     // none at all
    kMouse,    // parameters beginning with '<'
    kAny,      // anything
    kNumbers,  // numbers, no intermediate bytes
  };
  struct Form {
    bool csi, ss3;            // after which introducers
    Shape shape;              // with which parameter and intermediate bytes
    std::string_view finals;  // with which final bytes; empty for any
    Outcome (InputDecoder::*take)(const Sequence&, InputSink&);
  };
  static constexpr Form kForms[] = {
      {true, false, Shape::kBare, "M", &InputDecoder::x10_mouse},
      {true, false, Shape::kBare, "[", &InputDecoder::linux_function_key},
      {true, false, Shape::kMouse, "Mm", &InputDecoder::sgr_mouse},
      {true, true, Shape::kAny, "", &InputDecoder::own_key},
      {true, false, Shape::kNumbers, "~$^@", &InputDecoder::numbered_key},
      {true, true, Shape::kNumbers, "abcd", &InputDecoder::rxvt_arrow},
      {true, true, Shape::kNumbers, "ABCDHFPQRSZ", &InputDecoder::lettered_key},
  };
  const auto fits = [&](const Form& form) {
    if (!(s.ss3 ? form.ss3 : form.csi)) return false;
    if (!form.finals.empty() &&
        form.finals.find(static_cast<char>(s.final)) == std::string_view::npos)
      return false;
    switch (form.shape) {
      case Shape::kBare:
        return s.bare();
      case Shape::kMouse:
        return s.mouse_marker;
      case Shape::kAny:
        return true;
      case Shape::kNumbers:
        return !s.mouse_marker && s.numeric && s.intermediates.empty();
    }
    return false;
  };
  for (const Form& form : kForms) {
    if (!fits(form)) continue;
    const Outcome outcome = (this->*form.take)(s, sink);
    if (outcome.kind != Outcome::Kind::kPassed) return outcome;
  }
  return Outcome::taken(s.end);  // not a key: dropped
}

// X10 mouse: ESC [ M and three bytes, each 32 more than its value.
InputDecoder::Outcome InputDecoder::x10_mouse(const Sequence& s, InputSink& sink) {
  if (s.end + 2 >= s.in.size()) {
    if (!s.at_end) return Outcome::need_more();
    return Outcome::taken(s.in.size());
  }
  const unsigned char b = s.in[s.end], x = s.in[s.end + 1], y = s.in[s.end + 2];
  if (b < 32 || x < 32 || y < 32) return Outcome::taken(s.end);
  mouse(b - 32, x - 32, y - 32, false, false, sink);
  return Outcome::taken(s.end + 3);
}

// The Linux console's F1..F5: ESC [ [ A..E.
InputDecoder::Outcome InputDecoder::linux_function_key(const Sequence& s, InputSink& sink) {
  if (s.end >= s.in.size()) {
    if (!s.at_end) return Outcome::need_more();
    return Outcome::taken(s.in.size());
  }
  const char key = s.in[s.end];
  if (key < 'A' || key > 'E') return Outcome::taken(s.end);
  extended(sink, kScan[kF1 + key - 'A'][kPlain]);
  return Outcome::taken(s.end + 1);
}

// SGR mouse: ESC [ < b ; x ; y M (press, motion) or m (release).
InputDecoder::Outcome InputDecoder::sgr_mouse(const Sequence& s, InputSink& sink) {
  if (s.intermediates.empty() && s.numeric && s.n.size() == 3)
    mouse(s.n[0], s.n[1], s.n[2], s.final == 'm', true, sink);
  return Outcome::taken(s.end);
}

// The terminal's own key strings (each begins with ESC), as their seven-bit forms.
InputDecoder::Outcome InputDecoder::own_key(const Sequence& s, InputSink& sink) {
  const char intro = s.ss3 ? 'O' : '[';
  const std::string_view rest = s.in.substr(s.begin, s.end - s.begin);
  for (const KeyString& key : keys_) {
    if (key.bytes[1] == intro && std::string_view(key.bytes).substr(2) == rest) {
      extended(sink, key.scan);
      return Outcome::taken(s.end);
    }
  }
  return Outcome::passed();
}

// ESC [ n ~ (and rxvt's n $ with Shift, n ^ and n @ with Ctrl), a modifier after the number.
InputDecoder::Outcome InputDecoder::numbered_key(const Sequence& s, InputSink& sink) {
  const Numbers& n = s.n;
  if (n.empty()) return Outcome::taken(s.end);
  const Key key = tilde_key(n[0]);
  Held held = s.final == '$' ? kShift : s.final == '~' ? kPlain : kCtrl;
  if (n.size() >= 2) held = held_by(n[1]);
  if (key != kNoKey) extended(sink, kScan[key][held]);
  return Outcome::taken(s.end);
}

// rxvt: ESC [ a..d Shift+arrow, ESC O a..d Ctrl+arrow.
InputDecoder::Outcome InputDecoder::rxvt_arrow(const Sequence& s, InputSink& sink) {
  const Key key = letter_key(static_cast<char>(s.final - 'a' + 'A'));
  extended(sink, kScan[key][s.ss3 ? kCtrl : kShift]);
  return Outcome::taken(s.end);
}

// ESC [ letter and ESC O letter: a modifier as the second number (ESC [ 1 ; 5 A), or after
// ESC O as the only one (ESC O 5 A). Shift+Tab is Shift+Tab however it comes.
InputDecoder::Outcome InputDecoder::lettered_key(const Sequence& s, InputSink& sink) {
  const Numbers& n = s.n;
  const Key key = letter_key(static_cast<char>(s.final));
  Held held = kPlain;
  if (n.size() >= 2)
    held = held_by(n[1]);
  else if (s.ss3 && n.size() == 1)
    held = held_by(n[0]);
  if (key == kBackTab && held == kPlain) held = kShift;
  extended(sink, kScan[key][held]);
  return Outcome::taken(s.end);
}

InputDecoder::Step InputDecoder::utf8(std::string_view in, size_t& i, bool at_end,
                                      InputSink& sink) {
  unsigned char lead = static_cast<unsigned char>(in[i]);
  if (lead >= 0x80 && lead < 0xA0) return c1(in, i, 1, lead, at_end, sink);  // sent as a byte
  if (lead < 0xC2 || lead > 0xF4) {
    ++i;  // a stray continuation byte or no lead byte at all
    return Step::kDone;
  }
  size_t len = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  char32_t cp = lead & (lead < 0xE0 ? 0x1F : lead < 0xF0 ? 0x0F : 0x07);
  for (size_t k = 1; k < len; ++k) {
    if (i + k >= in.size()) {
      if (!at_end) return Step::kNeedMore;
      i = in.size();
      return Step::kDone;
    }
    unsigned char ch = static_cast<unsigned char>(in[i + k]);
    bool ok = (ch & 0xC0) == 0x80;
    if (k == 1) {
      // No overlong forms, no surrogates, nothing above U+10FFFF.
      if (lead == 0xE0) ok = ok && ch >= 0xA0;
      if (lead == 0xED) ok = ok && ch <= 0x9F;
      if (lead == 0xF0) ok = ok && ch >= 0x90;
      if (lead == 0xF4) ok = ok && ch <= 0x8F;
    }
    if (!ok) {
      i += k;  // the byte that broke it counts again
      return Step::kDone;
    }
    cp = cp << 6 | (ch & 0x3F);
  }
  if (cp < 0xA0) return c1(in, i, len, static_cast<unsigned char>(cp), at_end, sink);
  i += len;
  sink.key_arrived(cp437_from_unicode(cp).value_or(kNoGlyph));
  return Step::kDone;
}

void InputDecoder::mouse(int code, int x, int y, bool release, bool sgr, InputSink& sink) {
  if (code & (64 | 128)) return;           // the wheel and the extra buttons
  constexpr uint16_t kBit[3] = {1, 4, 2};  // left, middle, right
  int button = code & 3;
  if (button == 3)
    buttons_ = 0;  // X10's release, which names no button, or motion with none held
  else if (release && sgr)
    buttons_ = static_cast<uint16_t>(buttons_ & ~kBit[button]);
  else
    buttons_ = static_cast<uint16_t>(buttons_ | kBit[button]);
  MouseEvent ev;
  ev.buttons = buttons_;
  ev.col = static_cast<int16_t>(std::clamp(x - 1, 0, kColumns - 1));
  ev.row = static_cast<int16_t>(std::clamp(y - 1, 0, kRows - 1));
  sink.mouse_arrived(ev);
}

int InputDecoder::terminal_key(std::string_view sequence) const {
  for (const KeyString& key : keys_)
    if (key.bytes == sequence) return key.scan;
  return -1;
}

}  // namespace traxelon
