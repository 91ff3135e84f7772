// The bytes a terminal sends, as the console's keys and mouse reports.
//
// Keys come out as PC key codes: a character as its code, Ctrl+letter as its control code,
// Backspace 8, Enter 13, Tab 9, Esc 27, and an extended key as 0 followed by its scan code
// (arrows 72 75 77 80, Home 71, PgUp 73, End 79, PgDn 81, Ins 82, Del 83, F1..F10 59..68,
// Alt+letter the letter's scan code; with Shift, Ctrl or Alt held the PC's codes for those).
// Mouse reports in the SGR (ESC [ < b ; x ; y M/m) and X10 (ESC [ M b x y) encodings come out
// as MouseEvents with the buttons held after the report; wheel reports are dropped.
//
// The decoder is pure: bytes in, events out. A sequence cut off at the end of one batch waits
// for the next; when none comes within kEscDelay the caller calls expire(), and a lone Esc is
// the Esc key. Unknown and malformed control sequences are dropped whole, broken ones up to the
// byte that breaks them, and terminal strings (OSC, DCS, APC, PM, SOS: reports and replies)
// up to their BEL or ST however long, without keeping them. The eight-bit forms of CSI, SS3 and
// those introducers (as bytes, or as the characters U+0080..U+009F in UTF-8) start the same;
// no C1 control is typed. Ctrl+C comes out as the break key. However the bytes are split into
// reads, the same events come out in the same order.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/console.h"

namespace traxelon {

// A key string of the terminal (from terminfo), recognised as the extended key `scan`.
struct KeyString {
  std::string bytes;
  uint8_t scan = 0;
};

class InputDecoder {
 public:
  static constexpr std::chrono::milliseconds kEscDelay{25};

  // `utf8`: bytes from 0x80 up are UTF-8; otherwise each is one ISO 8859-1 character.
  // `keys`: the terminal's own key strings, tried before the common xterm and VT forms.
  explicit InputDecoder(bool utf8 = true, std::vector<KeyString> keys = {});

  // Decodes `bytes`, handing every complete key and mouse report to `sink` in order.
  void feed(std::string_view bytes, InputSink& sink);
  // Whether a started sequence waits for more bytes.
  bool pending() const { return !held_.empty() || skipping_ != Skip::kNone; }
  // The buttons held, as the reports decoded so far leave them.
  uint16_t buttons() const { return buttons_; }
  // No more bytes came in time: the started sequence ends here.
  void expire(InputSink& sink);

 private:
  enum class Step { kDone, kNeedMore };
  // What is being dropped across reads: a control sequence too long to hold (after ESC [ or
  // ESC O), or a terminal string.
  enum class Skip { kNone, kCsi, kSs3, kString };

  void decode(InputSink& sink, bool at_end);
  bool skip_string(std::string_view in, size_t& i, bool at_end);
  bool skip_sequence(std::string_view in, size_t& i);
  Step one(std::string_view in, size_t& i, bool at_end, InputSink& sink);
  Step escape(std::string_view in, size_t& i, bool at_end, InputSink& sink);
  Step c1(std::string_view in, size_t& i, size_t length, unsigned char code, bool at_end,
          InputSink& sink);
  struct Sequence;  // a control sequence split into its parts
  struct Outcome;   // what one of its forms makes of it
  static Sequence split(std::string_view in, size_t i, size_t intro, bool at_end);
  Step control_sequence(std::string_view in, size_t& i, size_t intro, bool at_end, InputSink& sink);
  Outcome dispatch(const Sequence& s, InputSink& sink);
  // The forms a whole control sequence can take (the table in dispatch).
  Outcome x10_mouse(const Sequence& s, InputSink& sink);
  Outcome linux_function_key(const Sequence& s, InputSink& sink);
  Outcome sgr_mouse(const Sequence& s, InputSink& sink);
  Outcome own_key(const Sequence& s, InputSink& sink);
  Outcome numbered_key(const Sequence& s, InputSink& sink);
  Outcome rxvt_arrow(const Sequence& s, InputSink& sink);
  Outcome lettered_key(const Sequence& s, InputSink& sink);
  Step utf8(std::string_view in, size_t& i, bool at_end, InputSink& sink);
  void mouse(int code, int x, int y, bool release, bool sgr, InputSink& sink);
  int terminal_key(std::string_view sequence) const;

  bool utf8_;
  std::vector<KeyString> keys_;
  std::string held_;  // bytes of a sequence not yet complete
  Skip skipping_ = Skip::kNone;
  uint16_t buttons_ = 0;  // the buttons held, as the last reports left them
};

}  // namespace traxelon
