// Taking a resistor from the menu bar and placing it, in a real terminal with real mouse
// reports: the symbol appears in the picture's colours and the flag shows Place, then Pick.
#include <gtest/gtest.h>

#include <string>

#include "menu_bar.h"
#include "tmux.h"

namespace traxelon {
namespace {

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

}  // namespace
}  // namespace traxelon
