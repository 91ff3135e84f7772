#include "display/cp437.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace traxelon {

namespace {

constexpr std::array<char32_t, 256> make_unicode() {
  constexpr char32_t kLow[32] = {
      0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00..07
      0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08..0F
      0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10..17
      0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18..1F
  };
  constexpr char32_t kHigh[128] = {
      0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80..87
      0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88..8F
      0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90..97
      0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98..9F
      0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0..A7
      0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8..AF
      0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0..B7
      0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8..BF
      0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0..C7
      0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8..CF
      0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0..D7
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8..DF
      0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0..E7
      0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8..EF
      0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0..F7
      0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8..FF
  };
  std::array<char32_t, 256> table{};
  for (int i = 0; i < 32; ++i) table[i] = kLow[i];
  for (int i = 32; i < 127; ++i) table[i] = static_cast<char32_t>(i);
  // Neither loop reaches 127: the one above stops at 126 and the one below starts at 128.
  table[127] = 0x2302;
  for (int i = 0; i < 128; ++i) table[128 + i] = kHigh[i];
  return table;
}

constexpr std::array<char, 256> make_ascii() {
  constexpr char kLow[] = " oo****.#o#mfdd*><|!PS_|^v><L-^v";
  constexpr char kHigh[] =
      "CueaaaaceeeiiiAA"   // 80..8F
      "EaAooouuyOUcLYPf"   // 90..9F
      "aiounNao?--%%!<>"   // A0..AF
      "###|++++++|+++++"   // B0..BF
      "++++-+++++++++=+"   // C0..CF
      "+++++++++++#####"   // D0..DF
      "aBGpSsutFTOd8fen"   // E0..EF
      "=+><||/~o..vn2# ";  // F0..FF
  static_assert(sizeof kLow == 33 && sizeof kHigh == 129);
  std::array<char, 256> table{};
  for (int i = 0; i < 32; ++i) table[i] = kLow[i];
  for (int i = 32; i < 127; ++i) table[i] = static_cast<char>(i);
  table[127] = '^';
  for (int i = 0; i < 128; ++i) table[128 + i] = kHigh[i];
  return table;
}

// Characters a user may type for a code whose own glyph is a different character.
constexpr std::pair<char32_t, uint8_t> kLookAlikes[] = {
    {0x03B2, 0xE1},  // beta for sharp s
    {0x03BC, 0xE6},  // mu for the micro sign
    {0x2126, 0xEA},  // ohm sign for omega
    {0x2211, 0xE4},  // n-ary sum for sigma
    {0x2205, 0xED},  // empty set for phi
    {0x03D5, 0xED},  // phi symbol
    {0x2208, 0xEE},  // element of for epsilon
    {0x2300, 0xED},  // diameter sign
    {0x2218, 0xF8},  // ring operator for the degree sign
};

}  // namespace

// The initialiser is a constant expression, so both tables are filled before any dynamic
// initialisation runs and other static objects may read them.
const std::array<char32_t, 256> kCp437Unicode = make_unicode();
const std::array<char, 256> kCp437Ascii = make_ascii();

std::optional<uint8_t> cp437_from_unicode(char32_t ch) {
  // Built and sorted once, on the first call; later calls only search it.
  static const std::vector<std::pair<char32_t, uint8_t>> sorted = [] {
    std::vector<std::pair<char32_t, uint8_t>> all;
    // Starting at 32 also keeps code 0 out: its glyph is a blank too, and {0x20, 0} would sort
    // ahead of {0x20, 32} and be found for a space.
    for (int code = 32; code < 256; ++code)
      all.emplace_back(kCp437Unicode[code], static_cast<uint8_t>(code));
    // These work one way only: 0x03B2 gives 0xE1, but code 0xE1 still shows as 0x00DF.
    for (const auto& alike : kLookAlikes) all.push_back(alike);
    std::sort(all.begin(), all.end());
    return all;
  }();
  // Pairs order by character, then code, so code 0 lands on the first entry for `ch`, or on the
  // next larger character if there is none, which the test below rejects.
  auto it = std::lower_bound(sorted.begin(), sorted.end(), std::pair<char32_t, uint8_t>{ch, 0});
  if (it == sorted.end() || it->first != ch) return std::nullopt;
  return it->second;
}

std::optional<uint8_t> cp437_from_glyph(char32_t ch) {
  if (auto code = cp437_from_unicode(ch)) return code;
  // 0x263A, for example, is not in the sorted list and is found here as code 1.
  for (int code = 1; code < 32; ++code)
    if (kCp437Unicode[code] == ch) return static_cast<uint8_t>(code);
  return std::nullopt;
}

CellStyle cell_style(uint8_t attr, int colours) {
  // Masking with 0x07 keeps the blink bit out of the background. Attribute 0x1E gives fg 14 and bg
  // 1: ANSI 11 on 4 with 16 colours, bold 3 on 4 with 8.
  int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  CellStyle style;
  style.blink = (attr & 0x80) != 0;
  if (colours >= 16) {
    style.fg = ansi_colour(fg);
    style.bg = ansi_colour(bg);
  } else if (colours >= 8) {
    style.fg = ansi_colour(fg & 7);
    style.bg = ansi_colour(bg);
    style.bold = (fg & 8) != 0;
  } else {
    style.bold = (fg & 8) != 0;
    // Both colours stay -1 here. 0x70 (fg 0, bg 7) is reversed; 0x78 has fg 8, so it is bold and
    // not reversed.
    style.reverse = fg == 0 && bg != 0;
  }
  return style;
}

}  // namespace traxelon
