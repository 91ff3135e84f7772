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

TEST(TextExport, KeepsThePositionsAndDropsBlankLinesAroundTheDrawingAndTrailingBlanks) {
  Page page = page_of({"", "", "  a  ", "", "b", "", ""});
  page.map[3][3] = 0;     // code 0 shows as a blank
  page.map[74][5] = 255;  // a non-breaking space is a character, not a trailing blank
  page.map[78][5] = 'x';  // columns 75..80 are not part of the drawing
  page.map[5][0] = 'y';   // nor is the hidden row
  page.map[0][7] = 1;     // the PC's pictures, never control characters
  page.map[1][7] = 127;
  const std::string text = "  a\n\nb" + std::string(73, ' ') + "\u00A0\n\n\u263A\u2302\n";
  EXPECT_EQ(export_text(page), text);
  EXPECT_EQ(export_markdown(page), "```text\n" + text + "```\n");
  EXPECT_EQ(export_text(page_of({})), "");
  EXPECT_EQ(export_unicode(page_of({})), "");
  EXPECT_EQ(export_unicode(page_of({"", "", "", "  -"})), "  ─\n");
  // A blank line that an upright symbol is anchored on stays, so that an import finds it again.
  const Page upright = page_of({}, {{13, 3, 2}});
  EXPECT_EQ(export_text(upright), "\n   |\n   )\n   )\n   )\n   )\n   |\n");
  EXPECT_EQ(export_unicode(upright).substr(0, 8), "\n   │\n");
}

TEST(UnicodeExport, DrawsTheLeadsOfSymbolsAsTheirWires) {
  // A resistor across, a wire into its left end and one down into its right end; an upright
  // one, a wire from the side into its top end and none at its bottom; a transistor, whose
  // collector and emitter leads end at their letters; and a ground under a wire's corner.
  Page page = page_of({"               |", " --", "", "", "", "", "", "", "", "", "      --+"},
                      {{0, 2, 2}, {1, 30, 1}, {6, 50, 4}, {16, 8, 11}});
  page.map[29][2] = '-';
  EXPECT_EQ(export_unicode(page),
            "               │\n"
            " ──────\\/\\/\\───┘             ─┐                         C\n"
            "                              │                      |/\n"
            "                              \\                    ─B|\n"
            "                              /                      |\\\n"
            "                              \\                         E\n"
            "                              │\n"
            "                              │\n"
            "\n"
            "\n"
            "      ──┐\n"
            "        │\n"
            "        │\n"
            "      -----\n"
            "       ---\n"
            "        -\n");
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
  // Columns 1..13 and rows 1..4, and a cell more all round.
  EXPECT_NE(svg.find("width=\"150\" height=\"120\" viewBox=\"0 0 150 120\""), std::string::npos);
  EXPECT_EQ(count(svg, "<text"), 2u);  // only the unregistered zig-zag, and the label
  EXPECT_NE(svg.find("<text x=\"50\" y=\"55\" textLength=\"50\">\\/\\/\\</text>"),
            std::string::npos);
  EXPECT_NE(svg.find("<text x=\"20\" y=\"95\" textLength=\"50\">&lt;R&amp;D&gt;</text>"),
            std::string::npos);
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

TEST(SvgExport, PutsEachRunOfTextInOneElementFromItsFirstCell) {
  // Words one blank apart are one run; two blanks, a wire or a symbol end it. The drawing
  // starts in column 30 of row 10, which is one cell in from the picture's corner.
  Page page = testing::page_of({});
  const std::string lines[] = {"R1 10k  OUT-----IN", "a b c"};
  for (int i = 0; i < 2; ++i)
    for (size_t c = 0; c < lines[i].size(); ++c)
      page.map[30 + c][10 + i] = static_cast<uint8_t>(lines[i][c]);
  const std::string svg = export_svg(page, SvgTheme::kPaper);
  EXPECT_NE(svg.find("width=\"200\" height=\"80\""), std::string::npos);
  EXPECT_EQ(count(svg, "<text"), 4u);
  for (const char* run : {"<text x=\"10\" y=\"35\" textLength=\"60\">R1 10k</text>",
                          "<text x=\"90\" y=\"35\" textLength=\"30\">OUT</text>",
                          "<text x=\"170\" y=\"35\" textLength=\"20\">IN</text>",
                          "<text x=\"10\" y=\"55\" textLength=\"50\">a b c</text>"})
    EXPECT_NE(svg.find(run), std::string::npos) << run;
}

}  // namespace
}  // namespace traxelon
