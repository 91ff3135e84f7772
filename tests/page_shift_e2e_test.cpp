// Page shifts in a real terminal (tmux), where the painter moves the rows and the cells with the
// terminal's own insertion, deletion and scrolling: after every shift the pane shows the picture
// moved by one cell, in the picture's colours, under the menu bar.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "menu_bar.h"
#include "tmux.h"

namespace traxelon::testing {
namespace {

// The picture as the editor keeps it: rows 0..24 (row 0 hidden under the menu bar) and columns
// 0..80 (column 80 never shown), shifted as Ctrl+L, Ctrl+R, Ctrl+U and Ctrl+D shift it.
struct Picture {
  std::vector<std::string> rows = std::vector<std::string>(25, std::string(81, ' '));

  void shift(char key) {
    std::vector<std::string> was = rows;
    for (int row = 0; row < 25; ++row)
      for (int col = 0; col < 80; ++col) {
        if (key == 'L') rows[row][col] = was[row][col + 1];
        if (key == 'R') rows[row][col] = col == 0 ? ' ' : was[row][col - 1];
        if (key == 'U') rows[row][col] = row == 24 ? ' ' : was[row + 1][col];
        if (key == 'D') rows[row][col] = row == 0 ? ' ' : was[row - 1][col];
      }
  }
};

struct Terminal {
  const char* term;
  bool colours;  // the picture's colours can be read back (no colours, or bce, cannot)
  int width = 80, height = 25;
};

void PrintTo(const Terminal& t, std::ostream* os) {
  *os << "TERM=" << t.term << ", " << t.width << " x " << t.height;
}

class PageShiftE2e : public ::testing::TestWithParam<Terminal> {};

TEST_P(PageShiftE2e, EveryShiftShowsThePictureMovedByOneCell) {
  TMUX_REQUIRED();
  const Terminal& terminal = GetParam();
  Tmux t({.env = {std::string("TERM=") + terminal.term},
          .width = terminal.width,
          .height = terminal.height});
  ASSERT_TRUE(t.ready());
  // Something in the first and the last row and column, a resistor and a long wire.
  ASSERT_TRUE(place_resistor(t, 10, 5));
  t.drag(4, 12, 70, 12);
  for (auto [col, row, text] : {std::tuple{0, 1, "top"},
                                {76, 24, "end"},
                                {0, 20, "left"},
                                {77, 9, "rim"},
                                {30, 16, "label"}}) {
    t.click(col, row);
    t.send(text);
  }
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(30, 16, 5) == "label"; }));

  Picture picture;
  const PaneScreen start = t.capture();
  for (int row = 1; row < 25; ++row) picture.rows[row].replace(0, 80, start.text(0, row, 80));
  const std::pair<int, int> cursor = t.cursor();
  for (char key : std::string("RRLDUUDLRU")) {
    SCOPED_TRACE(std::string("Ctrl+") + key);
    picture.shift(key);
    t.key(std::string("C-") + static_cast<char>(key + 'a' - 'A'));
    ASSERT_TRUE(t.wait_until([&] {
      const PaneScreen s = t.capture();
      for (int row = 1; row < 25; ++row)
        if (s.text(0, row, 80) != picture.rows[row].substr(0, 80)) return false;
      return true;
    })) << "row 12 shows \""
        << t.capture().text(0, 12, 80) << "\"";
    const PaneScreen s = t.capture();
    EXPECT_EQ(s.text(0, 0, 80), kMenuBarShown);
    EXPECT_EQ(t.cursor(), cursor);  // a shift moves neither the text position nor the cursor
    if (terminal.colours) {
      for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
          ASSERT_EQ(s.at(col, row).bg, row == 0 ? 3 : 4) << col << "," << row;
          if (s.at(col, row).glyph != " ") {
            ASSERT_EQ(s.at(col, row).fg16(), row == 0 ? 0 : 11) << col << "," << row;
          }
        }
    }
    // Beyond the page the terminal stays blank, in its own colours.
    for (int row = 0; row < s.height; ++row)
      for (int col = row < 25 ? 80 : 0; col < s.width; ++col) {
        ASSERT_EQ(s.at(col, row).glyph, " ") << col << "," << row;
        ASSERT_EQ(s.at(col, row).bg, -1) << col << "," << row;
      }
  }
  t.click(kQuitZone, 0);
  EXPECT_EQ(t.wait_exit(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, PageShiftE2e,
    ::testing::Values(Terminal{"tmux-256color", true},    // inserts, deletes cells and rows
                      Terminal{"screen", true},           // the same with eight colours
                      Terminal{"xterm-256color", false},  // back-colour-erase
                      // rows beyond the page: the rows scroll within a scroll region
                      Terminal{"tmux-256color", true, 100, 30}),
    [](const auto& info) {
      std::string name = info.param.term;
      std::erase(name, '-');
      return name + (info.param.width == 80 ? "" : "Larger");
    });

}  // namespace
}  // namespace traxelon::testing
