// The help pages in a real terminal: a click on Help shows the three pages in turn, each turned
// by a key, and then the drawing comes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "menu_bar.h"
#include "tmux.h"

namespace traxelon {
namespace {

using testing::kHelpZone;
using testing::kMenuBarShown;
using testing::kQuitZone;
using testing::PaneScreen;
using testing::ScratchDir;
using testing::Tmux;
using testing::TmuxOptions;

TEST(HelpE2e, ThreePagesTurnedByKeysThenTheDrawingAgain) {
  TMUX_REQUIRED();
  Tmux t;
  ASSERT_TRUE(t.ready());
  // Something in the drawing, to see it come back.
  t.click(5, 3);
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{5, 3}; }));
  t.send("abc");
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(5, 3, 3) == "abc"; }));

  t.click(kHelpZone, 0);
  // Each title on the third row of the screen, at its indent, with the menu bar gone.
  const struct {
    int col;
    std::string title;
  } kPages[] = {{12, "TRAXELON Version 1.0"},
                {30, "Moving components:"},
                {18, "File operations and exiting the program:"}};
  for (const auto& page : kPages) {
    SCOPED_TRACE(page.title);
    ASSERT_TRUE(t.wait_for_text(2, page.title));
    PaneScreen s = t.capture();
    EXPECT_EQ(s.row(2).find(page.title), static_cast<size_t>(page.col));
    EXPECT_EQ(s.row(0).find("Save"), std::string::npos);
    t.send(" ");
  }

  ASSERT_TRUE(t.wait_for_text(0, "Save Load Quit Help"));
  ASSERT_TRUE(t.wait_until([&] {
    PaneScreen s = t.capture();
    return s.row(0) == kMenuBarShown && s.text(0, 3, 80) == "     abc" + std::string(72, ' ');
  }));
  PaneScreen back = t.capture();
  for (int row = 1; row <= 24; ++row) {
    if (row == 3) continue;
    EXPECT_EQ(back.text(0, row, 80), std::string(80, ' ')) << row;
  }
  EXPECT_EQ(back.at(5, 3).fg16(), 11);  // repainted in the picture's yellow on blue
  EXPECT_EQ(back.at(5, 3).bg, 4);
  EXPECT_FALSE(t.dead());
}

// Alt+R arrives as 0 and the scan code 19, which is also Ctrl+S's code. Pressed on the last
// page, its second code is left for the editor, where it is an ordinary key code: nothing is
// saved.
TEST(HelpE2e, AltROnTheLastPageWritesNothing) {
  TMUX_REQUIRED();
  ScratchDir scratch;
  Tmux t(TmuxOptions{.cwd = scratch.path()});
  ASSERT_TRUE(t.ready());
  t.click(5, 3);
  t.send("abc");
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(5, 3, 3) == "abc"; }));
  t.click(kHelpZone, 0);
  ASSERT_TRUE(t.wait_for_text(2, "TRAXELON Version 1.0"));
  t.send(" ");
  ASSERT_TRUE(t.wait_for_text(2, "Moving components:"));
  t.send(" ");
  ASSERT_TRUE(t.wait_for_text(2, "File operations and exiting the program:"));
  t.send("\x1br");  // Alt+R
  ASSERT_TRUE(t.wait_for_text(0, "Save Load Quit Help"));
  // A key after it shows once everything before it has been handled.
  t.click(20, 10);
  t.send("z");
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(20, 10, 1) == "z"; }));
  EXPECT_EQ(t.capture().text(51, 0, 4), "Save");
  EXPECT_FALSE(std::filesystem::exists(scratch.path() + "/traxelon.txt"));
  t.click(kQuitZone, 0);
  EXPECT_EQ(t.wait_exit(), 1);
  EXPECT_FALSE(std::filesystem::exists(scratch.path() + "/traxelon.txt"));
}

}  // namespace
}  // namespace traxelon
