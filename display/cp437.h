// Code page 437 on a terminal: the glyph of every character code, as Unicode or as an ASCII
// stand-in, the way back from a typed character to its code, and text attributes as terminal
// colours.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace traxelon {

// The Unicode character shown for each code. Code 0 shows as a blank; 1..31 and 127 show as
// the PC's pictures (smileys, arrows, a house), never as control characters.
extern const std::array<char32_t, 256> kCp437Unicode;

// A printable ASCII character (32..126) for each code, for terminals that cannot show Unicode:
// codes 32..126 as themselves, the rest as the nearest look-alike.
extern const std::array<char, 256> kCp437Ascii;

// The code whose glyph is `ch` (plus a few look-alikes such as the ohm and micro signs), or
// nothing. Only codes 32..255 are given: a typed character never becomes a control code.
std::optional<uint8_t> cp437_from_unicode(char32_t ch);

// The same for the characters of a text that shows codes, such as a drawing exported as text:
// the pictures of codes 1..31 give their codes too. A blank is 32, never code 0.
std::optional<uint8_t> cp437_from_glyph(char32_t ch);

// The ANSI colour (0..15) of a PC text-palette colour (0..15): the low three bits swap red
// and blue, bit 3 is the bright half in both.
constexpr int ansi_colour(int pc) {
  constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[pc & 7] + (pc & 8);
}

// How one attribute byte shows on a terminal. Colours are ANSI numbers, -1 for none.
struct CellStyle {
  int fg = -1, bg = -1;
  bool bold = false, reverse = false, blink = false;
  bool operator==(const CellStyle&) const = default;
};

// The style of attribute `attr` (low nibble foreground, bits 4..6 background, bit 7 blink) on a
// terminal with `colours` colours: with 16 or more the colours as they are; with 8 the bright
// foregrounds as bold; with none, bold for a bright foreground and reverse video for a black
// one on a coloured background (the menu bar).
CellStyle cell_style(uint8_t attr, int colours);

}  // namespace traxelon
