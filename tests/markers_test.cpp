// The markers of the reference points (Ctrl+P): on the screen only, on every registered
// reference point of the drawing area, following it through shifts, pick-ups and placements,
// never over the help pages; Ctrl+P again takes them away.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "display/keys.h"
#include "harness.h"
#include "interaction/overlay.h"
#include "menu_bar.h"

namespace traxelon {
namespace {

using testing::kCtrlR;
using testing::kHelpZone;
using testing::Session;

// The cells the screen shows as markers.
std::vector<std::pair<int, int>> marked(const Display& shown) {
  return testing::cells_in(shown, kMarkerAttribute);
}

TEST(Markers, MarkEveryReferencePointOnTheScreenOnlyAndFollowIt) {
  using Cells = std::vector<std::pair<int, int>>;
  Session s;
  s.click(3, 0).click(10, 5);  // a resistor, its reference point at (10, 5)
  s.click(3, 0).press(20, 8).drag_to(23, 8).release();  // another at (20, 8), a wire from there
  s.key(keys::kShowReferencePoints);
  const size_t on = s.scripted();
  s.click(10, 5);  // taken up: its reference point is gone
  const size_t taken = s.scripted();
  s.click(30, 12);  // placed again there
  const size_t placed = s.scripted();
  s.key(kCtrlR);
  const size_t shifted = s.scripted();
  s.key(keys::kShowReferencePoints);
  const size_t off = s.scripted();
  s.click(kHelpZone, 0).key(' ');
  const size_t help = s.scripted();
  s.key(' ').key(' ').run();

  EXPECT_EQ(marked(s.frames()[on]), (Cells{{10, 5}, {20, 8}}));
  // A blank reference point shows a *, one under a wire keeps its character.
  EXPECT_EQ(s.frames()[on].at(10, 5) & 0xFF, kMarkerGlyph);
  EXPECT_EQ(s.frames()[on].at(20, 8) & 0xFF, '-');
  EXPECT_EQ(marked(s.frames()[taken]), (Cells{{20, 8}}));
  EXPECT_EQ(marked(s.frames()[placed]), (Cells{{20, 8}, {30, 12}}));
  EXPECT_EQ(marked(s.frames()[shifted]), (Cells{{21, 8}, {31, 12}}));
  EXPECT_TRUE(marked(s.frames()[off]).empty());
  EXPECT_TRUE(marked(s.frames()[help]).empty());
  // Neither the page nor the display buffer ever holds them.
  EXPECT_EQ(s.map_row(12).substr(31, 1), " ");
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col) EXPECT_NE(s.attr(col, row), kMarkerAttribute);
}

TEST(Markers, StayOnOverTheHelpPagesAndWorkFromTheMenuBarRow) {
  Session s;
  s.click(3, 0).click(10, 5).key(keys::kShowReferencePoints);
  s.click(kHelpZone, 0);
  const size_t first_page = s.scripted();
  s.key(' ').key(' ').key(' ');
  const size_t back = s.scripted();
  s.click(40, 0).key(keys::kShowReferencePoints).run();  // text cursor on the menu bar row
  EXPECT_TRUE(marked(s.frames()[first_page]).empty());
  EXPECT_EQ(marked(s.frames()[back]), (std::vector<std::pair<int, int>>{{10, 5}}));
  EXPECT_TRUE(marked(s.shown()).empty());
}

}  // namespace
}  // namespace traxelon
