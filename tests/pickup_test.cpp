// Taking components up from the menu bar and the page and placing them, through the real loop.
#include "page/pickup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/scripted.h"
#include "drawer.h"
#include "harness.h"
#include "menu_bar.h"
#include "page/component.h"

namespace traxelon {
namespace {

using testing::kResistor;
using testing::Session;

const std::string kBlankRow(kMapColumns, ' ');

// A picture row of blanks with `text` from `column` on.
std::string row_with(int column, const std::string& text) {
  std::string row = kBlankRow;
  row.replace(column, text.size(), text);
  return row;
}

// Whether the menu bar flag reads "Place" in bright white on blue.
bool shows_place(const Display& d) {
  const std::string flag = "Place";
  for (int i = 0; i < 5; ++i)
    if (d.at(72 + i, 0) != (0x1F00 | flag[i])) return false;
  return true;
}

std::array<int16_t, kPositions> initial_occupied() {
  Page page;
  init_page(page);
  return page.occupied;
}

TEST(PickUp, TheResistorFromTheMenuBarIsStampedAtTheSecondClick) {
  Session s;
  s.click(3, 0).click(10, 5).run();
  const Page& p = s.page();
  EXPECT_EQ(s.map_row(5), row_with(11, kResistor));
  EXPECT_EQ(p.occupied[410], 0);
  EXPECT_EQ(p.occupied[3], 0);  // the menu bar keeps its anchor
  EXPECT_EQ(p.pick, 0);
  EXPECT_EQ(s.row(5).substr(10, 14), " " + kResistor);
  EXPECT_EQ(s.attr(11, 5), 0x1E);
  EXPECT_EQ(s.cursor(), std::make_pair(11, 6));
  EXPECT_EQ(s.row(0).substr(72, 4), "Pick");
  // The pick-up showed "Place" while the component was held, and nothing was placed yet.
  ASSERT_GE(s.frames().size(), 3u);
  EXPECT_TRUE(shows_place(s.frames()[1]));
  EXPECT_EQ(s.frames()[1].at(11, 5), 0x1E20);
}

TEST(PickUp, AComponentOnThePageMovesToTheNextClickedCell) {
  struct Case {
    int x, y;
  };
  for (Case to : {Case{30, 8}, Case{10, 5}}) {  // the same cell puts it back
    Session s;
    s.click(3, 0).click(10, 5).click(10, 5).click(to.x, to.y).run();
    const Page& p = s.page();
    for (int row = 0; row < kMapRows; ++row)
      EXPECT_EQ(s.map_row(row), row == to.y ? row_with(to.x + 1, kResistor) : kBlankRow)
          << "to (" << to.x << ", " << to.y << ") row " << row;
    std::array<int16_t, kPositions> occupied = initial_occupied();
    occupied[cell_position(to.x, to.y)] = 0;
    EXPECT_EQ(p.occupied, occupied);
    EXPECT_EQ(p.pick, 0);
    EXPECT_TRUE(shows_place(s.frames()[5]));  // after the pick-up from the page
  }
}

TEST(PickUp, PlacingOntoAReferencePointLeavesTheOlderComponentWithoutOne) {
  Session s;
  s.click(3, 0).click(10, 5);  // horizontal resistor at (10, 5)
  s.click(6, 0).click(10, 5);  // vertical resistor onto the same reference point
  s.click(10, 5);              // takes up the vertical one
  s.click(50, 5);
  s.click(10, 5);  // nothing is anchored there any more
  s.run();
  const Page& p = s.page();
  EXPECT_EQ(p.pick, 0);
  EXPECT_EQ(p.occupied[410], kNoAnchor);
  EXPECT_EQ(p.occupied[cell_position(50, 5)], 1);
  EXPECT_EQ(s.map_row(5), row_with(11, kResistor));
  const std::string vertical = "+|\\/\\|+";
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(p.map[10][6 + i], ' ') << "row " << 6 + i;
    EXPECT_EQ(p.map[50][6 + i], vertical[i]) << "row " << 6 + i;
  }
}

TEST(PickUp, TakingUpAnOverdrawnComponentBlanksAllItsCellsAndSparesTheGaps) {
  Session s;
  s.click(33, 0).click(10, 5);  // wide box, rows 5..8, columns 11..27
  s.click(42, 0).click(13, 4);  // vertical inductor through the gaps of column 13
  s.click(6, 0).click(12, 4);   // vertical resistor over the box's cells in column 12
  s.click(10, 5);               // takes up the box
  s.run();
  EXPECT_EQ(s.page().pick, 2);
  const std::vector<std::string> rows = {
      row_with(13, "|"),    // 5: the box's top edge is gone, the resistor's '+' with it
      row_with(12, "|)"),   // 6: the inside of the box kept what was drawn there
      row_with(12, "\\)"),  // 7
      row_with(13, ")"),    // 8: the bottom edge is gone, the resistor's '/' with it
      row_with(12, "\\)"),  // 9
      row_with(12, "||"),   // 10
      row_with(12, "+"),    // 11
  };
  for (int i = 0; i < 7; ++i) EXPECT_EQ(s.map_row(5 + i), rows[i]) << "row " << 5 + i;
}

TEST(PickUp, TheTallBoxWritesCode0OnItsReferencePointAndBlanksItWhenTakenUp) {
  auto placed = [](Session& s) -> Session& {
    return s.click(3, 0)
        .click(9, 5)  // a resistor whose '+' lies on (10, 5)
        .click(36, 0)
        .click(10, 5);  // the tall box anchored on that '+'
  };
  Session a;
  placed(a).run();
  EXPECT_EQ(a.page().map[10][5], 0);
  EXPECT_EQ(a.display().at(10, 5), 0x1E00);
  EXPECT_EQ(a.map_row(5).substr(11, 12), "+------+---+");

  Session b;
  placed(b).click(10, 5).run();  // take it up
  EXPECT_EQ(b.page().map[10][5], ' ');
  EXPECT_EQ(b.map_row(5), row_with(19, "---+"));
  EXPECT_EQ(b.map_row(10), kBlankRow);

  Session c;
  placed(c).click(10, 5).click(10, 5).run();  // and put it back
  EXPECT_EQ(c.page().map[10][5], 0);
  EXPECT_EQ(c.page().occupied[410], 11);
}

TEST(PickUp, ARightButtonPressOnAReferencePointTakesTheComponentUp) {
  Session s;
  s.click(3, 0).click(10, 5).click(10, 5, testing::kRight).run();
  EXPECT_EQ(s.page().pick, 2);
  EXPECT_EQ(s.page().occupied[410], kNoAnchor);
  EXPECT_EQ(s.map_row(5), kBlankRow);
  EXPECT_TRUE(shows_place(s.display()));

  Session then;
  then.click(3, 0).click(10, 5).click(10, 5, testing::kRight).click(20, 7).run();
  EXPECT_EQ(then.map_row(7), row_with(21, kResistor));
  EXPECT_EQ(then.page().occupied[cell_position(20, 7)], 0);
}

TEST(PickUp, AHeldComponentIgnoresClicksOnTheMenuBarRow) {
  // Other letters, an arrow, a blank and the flag: nothing is taken and nothing is placed.
  for (int col : {6, 48, 4, 0, 50, 72, 79}) {
    Session held;
    held.click(3, 0).click(col, 0).run();
    EXPECT_EQ(held.page().pick, 2) << col;
    EXPECT_EQ(held.page().occupied, initial_occupied()) << col;
    EXPECT_EQ(held.map_row(0), kBlankRow) << col;
    Session s;
    s.click(3, 0).click(col, 0).click(10, 5).run();
    EXPECT_EQ(s.map_row(5), row_with(11, kResistor)) << col;
    EXPECT_EQ(s.page().occupied[410], 0) << col;
  }
}

TEST(PickUp, AHeldComponentIsStillHeldAfterLoadAndHelp) {
  for (int col : {56, 59, 66, 69}) {
    Session s;
    s.click(3, 0).click(col, 0).run();
    EXPECT_FALSE(s.ended()) << col;
    EXPECT_EQ(s.page().pick, 2) << col;
    EXPECT_EQ(s.page().object, 0) << col;
    EXPECT_EQ(s.page().total, 40) << col;
  }
}

TEST(PickUp, EveryRecordAtEveryCornerWritesOnlyTheCellsInsideThePicture) {
  struct Corner {
    int x, y;
  };
  for (int record = 0; record < kRecords; ++record) {
    if (component[record][0] == 0) continue;
    for (Corner at : {Corner{0, 1}, Corner{79, 1}, Corner{0, 24}, Corner{79, 24}}) {
      SCOPED_TRACE("record " + std::to_string(record) + " at (" + std::to_string(at.x) + ", " +
                   std::to_string(at.y) + ")");
      // Expected: the record's cells that fall into columns 0..80 and rows 0..24.
      Page expected;
      init_page(expected);
      const Record& r = component[record];
      for (int i = 1; i < r[0]; i += 3) {
        const int col = at.x + r[i + 1], row = at.y + r[i + 2];
        if (col >= 0 && col < kMapColumns && row >= 0 && row < kMapRows)
          expected.map[col][row] = r[i];
      }
      expected.occupied[cell_position(at.x, at.y)] = static_cast<int16_t>(record);

      Session placed;
      testing::take(placed, record).click(at.x, at.y).run();
      EXPECT_EQ(placed.page().map, expected.map);
      EXPECT_EQ(placed.page().occupied, expected.occupied);
      EXPECT_EQ(placed.row(0).substr(0, 5), "   R\x1a");  // the hidden row stays hidden

      Session taken;  // taking it up again leaves a blank page
      testing::take(taken, record).click(at.x, at.y).click(at.x, at.y).run();
      init_page(expected);
      EXPECT_EQ(taken.page().map, expected.map);
      EXPECT_EQ(taken.page().occupied, expected.occupied);
      EXPECT_EQ(taken.page().pick, 2);
    }
  }
}

TEST(PickUp, CellsPastTheEdgeAreSkippedAndTheHiddenRowAndColumnAreWritten) {
  Session s;
  s.click(3, 0).click(79, 24);  // resistor: only its '+' at column 80 is inside
  s.click(24, 0).click(40, 1);  // transistor, base at the bottom: its lead enters row 0
  s.click(48, 0).click(0, 12);  // amplifier to the left of column 0: nothing inside
  s.run();
  EXPECT_EQ(s.map_row(24), row_with(80, "+"));
  EXPECT_EQ(s.map_row(0), row_with(40, "|"));
  EXPECT_EQ(s.row(24), std::string(80, ' '));  // column 80 is not shown
  for (int row = 9; row <= 15; ++row) EXPECT_EQ(s.map_row(row), kBlankRow) << row;
  EXPECT_EQ(s.page().occupied[cell_position(0, 12)], 15);
}

// The empty records 27..30 and entries outside the library can only come from a loaded data
// file; the operations are driven directly on a page set up that way.
struct LoadedAnchors : ::testing::Test {
  LoadedAnchors() {
    init_page(page);
    for (auto& column : page.map) column.fill('x');  // any write to the picture shows
  }
  void click(int x, int y) {
    page.x = static_cast<int16_t>(x);
    page.y = static_cast<int16_t>(y);
    page.position = cell_position(x, y);
    pickup(page, con);
    place(page, con);
    if (page.pick == 1) page.pick = 2;
  }
  ScriptedBackend backend;
  Console con{backend};
  Page page;
};

TEST_F(LoadedAnchors, AnEmptyRecordMovesOnlyItsReferencePoint) {
  for (int16_t record = 27; record < kRecords; ++record) {
    init_page(page);
    for (auto& column : page.map) column.fill('x');
    const auto picture = page.map;
    page.occupied[410] = record;
    click(10, 5);
    EXPECT_EQ(page.pick, 2) << record;
    EXPECT_EQ(page.object, record);
    EXPECT_EQ(page.total, 0);
    EXPECT_EQ(page.occupied[410], kNoAnchor);
    click(79, 24);
    EXPECT_EQ(page.pick, 0);
    EXPECT_EQ(page.occupied[1999], record);
    EXPECT_EQ(page.map, picture);
  }
}

TEST_F(LoadedAnchors, AnEmptyRecordOnTheMenuBarRowKeepsItsAnchor) {
  page.occupied[70] = 27;
  click(70, 0);
  EXPECT_EQ(page.pick, 2);
  EXPECT_EQ(page.occupied[70], 27);
}

TEST_F(LoadedAnchors, AnEntryOutsideTheLibraryIsNoReferencePoint) {
  const auto picture = page.map;
  for (int16_t entry : {31, 32, 254, 256, -1, -32768, 32767}) {
    page.occupied[410] = entry;
    page.occupied[20] = entry;
    click(10, 5);
    click(20, 0);
    EXPECT_EQ(page.pick, 0) << entry;
    EXPECT_EQ(page.total, 0) << entry;
    EXPECT_EQ(page.occupied[410], entry);
    EXPECT_EQ(page.occupied[20], entry);
  }
  EXPECT_EQ(page.map, picture);
}

}  // namespace
}  // namespace traxelon
