// The exports of a page, in process: what the text keeps and drops, the Markdown fence, and what
// the SVG draws as symbols, lines, dots and text.
#include <gtest/gtest.h>

#include <string>

#include "export/svg.h"
#include "export/text_formats.h"
#include "sheet_fixture.h"

namespace traxelon {
namespace {

using testing::page_of;

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(TextExport, KeepsThePositionsAndDropsOnlyTrailingBlanks) {
  Page page = page_of({"", "  a  ", "", "b", "", ""});
  page.map[3][2] = 0;     // code 0 shows as a blank
  page.map[74][4] = 255;  // a non-breaking space is a character, not a trailing blank
  page.map[78][4] = 'x';  // columns 75..80 are not part of the drawing
  page.map[5][0] = 'y';   // nor is the hidden row
  page.map[0][6] = 1;     // the PC's pictures, never control characters
  page.map[1][6] = 127;
  EXPECT_EQ(export_text(page), "\n  a\n\nb" + std::string(73, ' ') + "\u00A0\n\n\u263A\u2302\n");
  EXPECT_EQ(export_text(page_of({})), "");
  EXPECT_EQ(export_unicode(page_of({})), "");
}

TEST(MarkdownExport, FencesTheTextWithMoreBackticksThanItHolds) {
  EXPECT_EQ(export_markdown(page_of({"R1 -"})), "```text\nR1 -\n```\n");
  EXPECT_EQ(export_markdown(page_of({"a ``` b", "````"})), "`````text\na ``` b\n````\n`````\n");
}

TEST(SvgExport, DrawsWholeSymbolsAsSymbolsAndEverythingElseAsItIs) {
  // A resistor registered and one that is not; a label with characters XML must escape.
  Page page = page_of({"", "", "", "  <R&D>"}, {{0, 0, 1}});
  for (int col = 0; col < 13; ++col) page.map[1 + col][2] = page.map[1 + col][1];
  const std::string svg = export_svg(page, SvgTheme::kPaper);
  EXPECT_NE(svg.find("width=\"140\" height=\"80\" viewBox=\"0 0 140 80\""), std::string::npos);
  EXPECT_EQ(count(svg, ">\\</text>"), 3u);  // only the unregistered zig-zag is text
  EXPECT_NE(svg.find(">&lt;</text>"), std::string::npos);
  EXPECT_NE(svg.find(">&amp;</text>"), std::string::npos);
  EXPECT_NE(svg.find(">&gt;</text>"), std::string::npos);
  EXPECT_EQ(svg.find("<R"), std::string::npos);
  EXPECT_EQ(export_svg(page, SvgTheme::kScreen).find("#ffffff"), std::string::npos);

  // A + junction has its dot; a crossing has none; a lone + is text.
  const std::string junction =
      export_svg(page_of({"  |", "--+--", "  |", "", "+"}), SvgTheme::kPaper);
  EXPECT_EQ(count(junction, "<circle"), 1u);
  EXPECT_EQ(count(junction, ">+</text>"), 1u);
  const std::string crossing = export_svg(page_of({"  |", "-----", "  |"}), SvgTheme::kPaper);
  EXPECT_EQ(count(crossing, "<circle"), 0u);
  // An empty page is one blank cell.
  EXPECT_NE(export_svg(page_of({}), SvgTheme::kPaper).find("width=\"10\" height=\"20\""),
            std::string::npos);
}

}  // namespace
}  // namespace traxelon
