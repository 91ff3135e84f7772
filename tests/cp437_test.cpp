#include "display/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>

namespace traxelon {
namespace {

bool is_control(char32_t ch) {
  return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

TEST(Cp437, EveryCodeHasItsOwnPrintableGlyph) {
  EXPECT_EQ(kCp437Unicode[0], U' ');
  std::set<char32_t> seen;
  for (int code = 0; code < 256; ++code) {
    char32_t glyph = kCp437Unicode[code];
    EXPECT_FALSE(is_control(glyph)) << code;
    EXPECT_FALSE(glyph >= 0xD800 && glyph <= 0xDFFF) << code;
    if (code >= 32 && code < 127) {
      EXPECT_EQ(glyph, static_cast<char32_t>(code));
    }
    if (code > 0) {
      EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " repeats a glyph";
    }
  }
  // A few fixed points of the PC character set.
  const std::pair<int, char32_t> known[] = {
      {1, U'☺'},   {3, U'♥'},   {24, U'↑'},  {25, U'↓'},  {26, U'→'},  {27, U'←'},
      {127, U'⌂'}, {128, U'Ç'}, {176, U'░'}, {179, U'│'}, {196, U'─'}, {197, U'┼'},
      {219, U'█'}, {224, U'α'}, {234, U'Ω'}, {248, U'°'}, {254, U'■'}, {255, 0xA0}};
  for (auto [code, glyph] : known) EXPECT_EQ(kCp437Unicode[code], glyph) << code;
}

// A glyph two cells wide (or none) would shift the rest of its row.
TEST(Cp437, EveryGlyphIsOneCellWide) {
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(kCp437Unicode[code])), 1) << code;
  std::setlocale(LC_CTYPE, "C");
}

TEST(Cp437, AsciiStandInsArePrintable) {
  for (int code = 0; code < 256; ++code) {
    char ch = kCp437Ascii[code];
    EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << code;
    if (code >= 32 && code < 127) {
      EXPECT_EQ(ch, static_cast<char>(code));
    }
  }
  EXPECT_EQ(std::string(&kCp437Ascii[24], 4), "^v><");  // the menu bar's arrows
  EXPECT_EQ(kCp437Ascii[0], ' ');
  EXPECT_EQ(kCp437Ascii[196], '-');
  EXPECT_EQ(kCp437Ascii[179], '|');
}

TEST(Cp437, TypedCharactersFindTheirCodeButNeverAControlCode) {
  for (int code = 32; code < 256; ++code)
    EXPECT_EQ(cp437_from_unicode(kCp437Unicode[code]), code) << code;
  for (int code = 1; code < 32; ++code)
    EXPECT_EQ(cp437_from_unicode(kCp437Unicode[code]), std::nullopt) << code;
  EXPECT_EQ(cp437_from_unicode(U'Ω'), 234);  // the ohm sign, U+2126
  EXPECT_EQ(cp437_from_unicode(U'μ'), 230);  // Greek mu for the micro sign
  EXPECT_EQ(cp437_from_unicode(U'€'), std::nullopt);
}

TEST(Cp437, TheGlyphsOfAnExportedTextFindEveryCodeButZero) {
  for (int code = 1; code < 256; ++code)
    EXPECT_EQ(cp437_from_glyph(kCp437Unicode[code]), code) << code;
  EXPECT_EQ(cp437_from_glyph(kCp437Unicode[0]), ' ');
  EXPECT_EQ(cp437_from_glyph(U'Ω'), 234);
  EXPECT_EQ(cp437_from_glyph(U'€'), std::nullopt);
}

TEST(Cp437, PaletteToAnsi) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(ansi_colour(pc), expected[pc]) << pc;
}

TEST(Cp437, AttributesAsTerminalStyles) {
  struct Case {
    uint8_t attr;
    int colours;
    CellStyle style;
  } cases[] = {
      // 16 colours and more: yellow on blue is 93 on 44, bright white on blue 97 on 44,
      // black on brown 30 on 43.
      {0x1E, 256, {11, 4, false, false, false}},
      {0x1F, 16, {15, 4, false, false, false}},
      {0x60, 256, {0, 3, false, false, false}},
      // 8 colours: bold gives the bright half.
      {0x1E, 8, {3, 4, true, false, false}},
      {0x1F, 8, {7, 4, true, false, false}},
      {0x60, 8, {0, 3, false, false, false}},
      // No colours: bold for bright, reverse for the menu bar.
      {0x1E, 0, {-1, -1, true, false, false}},
      {0x60, 0, {-1, -1, false, true, false}},
      // Bit 7 blinks; the background takes bits 4..6 only.
      {0x9E, 256, {11, 4, false, false, true}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cell_style(c.attr, c.colours), c.style)
        << std::hex << int(c.attr) << " with " << std::dec << c.colours << " colours";
}

}  // namespace
}  // namespace traxelon
