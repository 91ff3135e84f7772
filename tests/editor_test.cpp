// Start-up, the event loop, the click path and its command zones, and quit.
#include "interaction/editor.h"

#include <gtest/gtest.h>

#include "harness.h"

namespace traxelon {
namespace {

using testing::Session;

TEST(Startup, PaintsTheBlankPageAndWaitsWithTheCursorInTheMiddle) {
  Session s;
  s.run();
  EXPECT_FALSE(s.ended());
  const Page& p = s.page();
  for (const auto& column : p.map)
    for (int16_t v : column) ASSERT_EQ(v, 32);
  // Each anchor sits at a multiple of 3 and holds its position / 3 - 1, so position 3 holds 0 and
  // position 48 holds 15, the last of the 16 counted here.
  int anchors = 0;
  for (int pos = 0; pos < kPositions; ++pos) {
    if (p.occupied[pos] == kNoAnchor) continue;
    ++anchors;
    EXPECT_EQ(pos % 3, 0);
    EXPECT_EQ(p.occupied[pos], pos / 3 - 1);
  }
  EXPECT_EQ(anchors, 16);
  EXPECT_EQ(p.x, 40);
  EXPECT_EQ(p.y, 12);
  EXPECT_EQ(p.pick, 0);
  // The cursor counts from 1 and the page from 0, so the text position (40, 12) shows as (41, 13).
  EXPECT_EQ(s.cursor(), std::make_pair(41, 13));
  EXPECT_EQ(s.row(0).substr(51, 25), "Save Load Quit Help  Pick");
  // The high byte of a cell is its colours and the low byte its character: 0x1E20 is a space in
  // yellow on blue. Row 0 is left out because it holds the menu bar.
  for (int row = 1; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col) ASSERT_EQ(s.display().at(col, row), 0x1E20);
  ASSERT_EQ(s.frames().size(), 1u);  // shown once, before the first wait
}

TEST(Startup, WithoutAMouseSaysSoAndEndsWithStatus1) {
  Session s;
  s.no_mouse().run();
  EXPECT_EQ(s.status(), 1);
  EXPECT_EQ(s.out(), "Mouse not present\n");
  EXPECT_EQ(s.err(), "");
  EXPECT_EQ(s.row(0).substr(72, 4), "Pick");  // the painted page stays
}

TEST(ClickPath, AClickMovesTheTextPositionAndTheCursor) {
  Session s;
  s.click(10, 5).run();
  EXPECT_EQ(s.page().x, 10);
  EXPECT_EQ(s.page().y, 5);
  // Positions run along rows of 80 cells: 5 * 80 + 10 = 410.
  EXPECT_EQ(s.page().position, 410);
  EXPECT_EQ(s.cursor(), std::make_pair(11, 6));
  EXPECT_EQ(s.map_row(5), std::string(81, ' '));
}

TEST(ClickPath, APressIsHandledAtOnceWithoutWaitingForMoreInput) {
  Session s;
  s.press(10, 5).run();  // the script ends while the button is still down
  EXPECT_EQ(s.cursor(), std::make_pair(11, 6));
  EXPECT_FALSE(s.ended());
}

TEST(ClickPath, PressAndReleaseInOneReadAreStillAClick) {
  Session s;
  s.at_once({testing::Mouse(1, 20, 7), testing::Mouse(0, 20, 7)}).run();
  EXPECT_EQ(s.cursor(), std::make_pair(21, 8));
}

TEST(ClickPath, EveryButtonClicks) {
  for (int buttons : {testing::kLeft, testing::kRight, testing::kMiddle, 3}) {
    Session s;
    s.click(30, 20, buttons).run();
    EXPECT_EQ(s.cursor(), std::make_pair(31, 21)) << buttons;
  }
}

TEST(ClickPath, QuitZoneClearsInBrightWhiteOnBlueAndEndsWithStatus1) {
  // The labels start at column 51 and Quit is 10 characters in, so it covers 61 to 64.
  for (int col : {61, 62, 63, 64}) {
    Session s;
    s.keys("ab").click(col, 0).keys("never read").run();
    EXPECT_EQ(s.status(), 1) << col;
    EXPECT_TRUE(s.backend().ended);
    for (uint16_t cell : s.display().cells) ASSERT_EQ(cell, 0x1F20);
    EXPECT_EQ(s.cursor(), std::make_pair(1, 1));
    EXPECT_EQ(s.out(), "");
  }
}

TEST(ClickPath, CellsBesideTheZonesDoNothing) {
  // The blanks around the labels: just left of Save, between neighbours, and the two before Pick.
  for (int col : {50, 55, 60, 65, 70, 71}) {
    Session s;
    s.click(col, 0).run();
    EXPECT_FALSE(s.ended()) << col;
    // The click still moves the text position onto the menu bar row, though no command runs.
    EXPECT_EQ(s.page().y, 0);
    EXPECT_EQ(s.cursor(), std::make_pair(col + 1, 1));
  }
}

TEST(ClickPath, AClickOnARowBelowTheMenuBarIsNoZone) {
  Session s;
  s.click(62, 1).run();
  EXPECT_FALSE(s.ended());
}

TEST(Loop, TypingContinuesWhereADragEnded) {
  Session s;
  s.press(10, 5).drag_to(14, 5).release().keys("a").run();
  // The drag marks the cells it leaves, 10 to 13, and ends with the text position on 14, where the
  // letter goes.
  EXPECT_EQ(s.map_row(5).substr(9, 7), " ----a ");
  EXPECT_EQ(s.cursor(), std::make_pair(16, 6));
}

TEST(KeyPath, AKeyWaitingWhenAButtonGoesDownRunsFirstAndThePressGetsNoClick) {
  Session s;
  // One pass of the wait: its poll finds the button down, kbhit the key.
  s.click(5, 5).together({testing::Mouse(1, 30, 9), testing::Key('q')}).release().run();
  EXPECT_EQ(s.page().map[5][5], 'q');
  EXPECT_EQ(s.page().position, cell_position(5, 5));  // no click path for the press at (30, 9)
  // A step from (6, 5), where the key left the cursor, to (30, 9) would put a dash at (29, 9) and
  // a bar at (30, 8).
  EXPECT_EQ(s.map_row(9).substr(29, 2), "  ");        // and no drag step: it did not move
  EXPECT_EQ(s.page().map[30][8], ' ');
}

}  // namespace
}  // namespace traxelon
