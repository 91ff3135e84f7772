// Ctrl+L, Ctrl+R, Ctrl+U and Ctrl+D through the real key path: the picture moves row by row or
// column by column, the reference points move along positions 80..1999.
#include "page/shift.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "display/scripted.h"
#include "harness.h"
#include "menu_bar.h"

namespace traxelon {
namespace {

using testing::kCtrlD;
using testing::kCtrlL;
using testing::kCtrlR;
using testing::kCtrlU;
using testing::kResistor;
using testing::Session;

struct Placed {
  int menu_cell, x, y;
};
struct Text {
  int row, column;
  std::string text;
};
using Anchors = std::vector<std::pair<int, int>>;  // (position, record) in rows 1..24

Anchors anchors(const Page& page) {
  Anchors found;
  for (int p = 80; p < kPositions; ++p)
    if (page.occupied[p] != kNoAnchor) found.emplace_back(p, page.occupied[p]);
  return found;
}

Session& place_all(Session& s, const std::vector<Placed>& placed) {
  for (const Placed& c : placed) s.click(c.menu_cell, 0).click(c.x, c.y);
  return s;
}

struct Case {
  const char* what;
  std::vector<Placed> placed;
  std::vector<int> keys;
  Anchors anchors;
  std::vector<Text> picture;  // everything else blank, columns 0..80 of rows 0..24
};

const Case kCases[] = {
    {"right", {{3, 10, 5}}, {kCtrlR}, {{411, 0}}, {{5, 12, kResistor}}},
    {"up", {{3, 10, 5}}, {kCtrlU}, {{330, 0}}, {{4, 11, kResistor}}},
    {"down", {{3, 10, 5}}, {kCtrlD}, {{490, 0}}, {{6, 11, kResistor}}},
    {"left", {{3, 10, 5}}, {kCtrlL}, {{409, 0}}, {{5, 10, kResistor}}},
    {"up from row 24", {{3, 10, 24}}, {kCtrlU}, {{1850, 0}}, {{23, 11, kResistor}}},
    {"down from row 1", {{3, 10, 1}}, {kCtrlD}, {{170, 0}}, {{2, 11, kResistor}}},
    {"down loses row 24", {{3, 10, 24}}, {kCtrlD}, {}, {}},
    // Row 1 moves into the hidden row 0; its reference points are lost and do not come back.
    {"up from row 1", {{3, 10, 1}}, {kCtrlU}, {}, {{0, 11, kResistor}}},
    {"up from row 1, then down", {{3, 10, 1}}, {kCtrlU, kCtrlD}, {}, {{1, 11, kResistor}}},
    // Along the positions column 0 of row 2 becomes column 79 of row 1; row 1's is dropped.
    {"left with anchors at (0, 1) and (0, 2)",
     {{3, 0, 1}, {3, 0, 2}},
     {kCtrlL},
     {{159, 0}},
     {{1, 0, kResistor}, {2, 0, kResistor}}},
    {"left from (79, 24) moves it to (78, 24)",
     {{3, 79, 24}},
     {kCtrlL},
     {{1998, 0}},
     {{24, 79, "++"}}},
    {"right from (0, 1)", {{3, 0, 1}}, {kCtrlR}, {{81, 0}}, {{1, 2, kResistor}}},
    // The picture does not wrap: the '+' in the hidden column 80 stays there.
    {"right from column 79", {{3, 79, 5}}, {kCtrlR}, {{480, 0}}, {{5, 80, "+"}}},
    {"right drops (79, 24)", {{3, 79, 24}}, {kCtrlR}, {}, {{24, 80, "+"}}},
    // Column 80 keeps its contents, so Ctrl+L shows a copy of it in column 79.
    {"right drops (79, 24), left does not restore it",
     {{3, 79, 24}},
     {kCtrlR, kCtrlL},
     {},
     {{24, 79, "++"}}},
    // The amplifier reaches column 0: Ctrl+R blanks column 0, Ctrl+L loses it.
    {"right clears column 0",
     {{48, 10, 5}},
     {kCtrlR},
     {{411, 15}},
     {{4, 7, "/|"}, {5, 5, "/ -|--"}, {6, 1, "--<    |"}, {7, 5, "\\ +|--"}, {8, 7, "\\|"}}},
    {"left loses column 0",
     {{48, 10, 5}},
     {kCtrlL},
     {{409, 15}},
     {{4, 5, "/|"}, {5, 3, "/ -|--"}, {6, 0, "-<    |"}, {7, 3, "\\ +|--"}, {8, 5, "\\|"}}},
};

TEST(Shift, MovesThePictureAndTheReferencePointsByTheirOwnRules) {
  Page fresh;
  init_page(fresh);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Session s;
    place_all(s, c.placed);
    for (int key : c.keys) s.key(key);
    s.run();
    const Page& p = s.page();
    EXPECT_EQ(anchors(p), c.anchors);
    for (int pos = 0; pos < 80; ++pos) ASSERT_EQ(p.occupied[pos], fresh.occupied[pos]) << pos;

    std::vector<std::string> rows(kMapRows, std::string(kMapColumns, ' '));
    for (const Text& t : c.picture) rows[t.row].replace(t.column, t.text.size(), t.text);
    for (int row = 0; row < kMapRows; ++row) EXPECT_EQ(s.map_row(row), rows[row]) << "row " << row;

    // The repaint shows the new picture under the menu bar; the text position stays.
    for (int row = 1; row < kRows; ++row) EXPECT_EQ(s.row(row), rows[row].substr(0, 80)) << row;
    EXPECT_EQ(s.row(0).substr(0, 5), "   R\x1a");
    EXPECT_EQ(p.x, c.placed.back().x);
    EXPECT_EQ(p.y, c.placed.back().y);
  }
}

TEST(Shift, RightGivesPosition80TheEntryOfMenuBarPosition79) {
  // Only a loaded data file can anchor something at position 79.
  ScriptedBackend backend;
  Console con(backend);
  Page page;
  init_page(page);
  page.occupied[79] = 7;
  page.occupied[80] = 3;
  page.c = kCtrlR;
  shift(page, con);
  EXPECT_EQ(page.occupied[79], 7);
  EXPECT_EQ(page.occupied[80], 7);
  EXPECT_EQ(page.occupied[81], 3);
}

TEST(Shift, TheMovedReferencePointTakesTheComponentUp) {
  struct Move {
    int key, x, y;
  };
  for (Move m : {Move{kCtrlR, 11, 5}, Move{kCtrlU, 10, 4}, Move{kCtrlD, 10, 6}}) {
    Session s;
    s.click(3, 0).click(10, 5).key(m.key).click(m.x, m.y).run();
    EXPECT_EQ(s.page().pick, 2) << m.key;
    EXPECT_EQ(anchors(s.page()), Anchors{}) << m.key;
    for (int row = 0; row < kMapRows; ++row)
      EXPECT_EQ(s.map_row(row), std::string(kMapColumns, ' ')) << m.key << " row " << row;
  }
}

TEST(Shift, TheFlagShowsPickAgainWhileTheComponentIsStillHeld) {
  for (int key : {kCtrlL, kCtrlR, kCtrlU, kCtrlD}) {
    Session s;
    s.click(3, 0).key(key).run();
    EXPECT_EQ(s.page().pick, 2) << key;
    EXPECT_EQ(s.row(0).substr(72, 6), "Pick  ") << key;
    EXPECT_EQ(s.attr(72, 0), 0x60) << key;
    ASSERT_GE(s.frames().size(), 2u);
    EXPECT_EQ(s.frames()[s.frames().size() - 2].at(72, 0), 0x1F00 | 'P') << key;  // "Place"

    Session then;
    then.click(3, 0).key(key).click(10, 5).run();
    EXPECT_EQ(anchors(then.page()), (Anchors{{410, 0}})) << key;
  }
}

TEST(Shift, OtherKeysShiftNothing) {
  const std::vector<int> keys = {1,   3,   11,  13,  17,  20,  22,  27,
                                 'L', 'R', 'U', 'D', 'l', 'r', 'u', 'd'};
  for (int key : keys) {
    Session s;
    s.click(3, 0).click(10, 5).key(key).run();
    EXPECT_EQ(anchors(s.page()), (Anchors{{410, 0}})) << key;
    EXPECT_EQ(s.page().map[11][5], '+') << key;
  }
}

}  // namespace
}  // namespace traxelon
