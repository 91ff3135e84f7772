// Taking a resistor from the menu bar and placing it, in a real terminal with real mouse
// reports: the symbol appears in the picture's colours and the flag shows Place, then Pick. The
// second set of the menu bar, shown by Tab, taken from, and taken away by Esc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_bar.h"
#include "tmux.h"

namespace traxelon {
namespace {

using testing::kMenuBarShown;
using testing::kResistor;
using testing::PaneScreen;
using testing::Tmux;

TEST(ComponentsE2e, ResistorTakenFromTheMenuBarIsPlacedOnTheClickedCell) {
  TMUX_REQUIRED();
  Tmux t;
  ASSERT_TRUE(t.ready());

  t.click(3, 0);  // the R of the horizontal resistor
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(72, 0, 5) == "Place"; }));
  PaneScreen held = t.capture();
  for (int col = 72; col <= 76; ++col) {
    EXPECT_EQ(held.at(col, 0).fg16(), 15) << col;  // bright white on blue
    EXPECT_EQ(held.at(col, 0).bg, 4) << col;
  }
  EXPECT_EQ(held.text(0, 5, 80), std::string(80, ' '));  // nothing placed yet

  t.click(10, 5);
  ASSERT_TRUE(t.wait_until([&] {
    PaneScreen s = t.capture();
    return s.text(11, 5, 13) == kResistor && s.text(72, 0, 5) == "Pick ";
  }));
  PaneScreen placed = t.capture();
  EXPECT_EQ(placed.text(0, 5, 80), std::string(11, ' ') + kResistor + std::string(56, ' '));
  for (int col = 11; col <= 23; ++col) {
    EXPECT_EQ(placed.at(col, 5).fg16(), 11) << col;  // yellow on blue
    EXPECT_EQ(placed.at(col, 5).bg, 4) << col;
  }
  EXPECT_EQ(placed.at(72, 0).fg16(), 0);  // back in the menu bar's black on brown
  EXPECT_EQ(placed.at(72, 0).bg, 3);
  EXPECT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{10, 5}; }));
}

TEST(ComponentsE2e, TheSecondSetIsShownByTabTakenFromAndTakenAwayByEsc) {
  TMUX_REQUIRED();
  Tmux t;
  ASSERT_TRUE(t.ready());

  const std::string second = "   G↓ V↓ I↓ ~↓ D► D▼ S→ W→ N→ P→ T↓";
  t.key("Tab");
  ASSERT_TRUE(t.wait_until([&] { return t.capture().row(0).rfind(second, 0) == 0; }));
  EXPECT_EQ(t.capture().text(72, 0, 8), "Pick  #2");

  t.click(6, 0);  // the V of the DC voltage source
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(72, 0, 8) == "Place #2"; }));
  t.click(20, 5);
  const std::vector<std::string> source = {"+", "|", ".-.", "( + )", "( - )", "'-'", "|", "+"};
  const int left[] = {20, 20, 19, 18, 18, 19, 20, 20};
  ASSERT_TRUE(t.wait_until([&] {
    const PaneScreen s = t.capture();
    for (size_t i = 0; i < source.size(); ++i)
      if (s.text(left[i], 6 + static_cast<int>(i), static_cast<int>(source[i].size())) != source[i])
        return false;
    return s.text(72, 0, 8) == "Pick  #2";
  }));

  t.send("\x1b");  // Esc alone
  EXPECT_TRUE(t.wait_until([&] { return t.capture().row(0) == kMenuBarShown; }));
  t.click(6, 0);  // now the R of the vertical resistor again
  EXPECT_TRUE(t.wait_until([&] { return t.capture().text(72, 0, 5) == "Place"; }));
}

}  // namespace
}  // namespace traxelon
