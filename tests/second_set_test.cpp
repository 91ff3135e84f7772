// The symbols of the menu bar's second set through the real loop: Tab shows their letters over
// the first set's and Tab or Esc takes them away; a click on a letter takes that symbol up, and a
// placed one is taken up, moved, shifted and undone like the first 16. The anchors of row 0 stay
// those of the first set, in the page and in the data file.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "drawer.h"
#include "files/schematic.h"
#include "files_util.h"
#include "harness.h"
#include "menu_bar.h"
#include "page/component.h"
#include "page/shift.h"
#include "scratch_dir.h"
#include "sheet_fixture.h"
#include "wiring/components.h"

namespace traxelon {
namespace {

using testing::kCtrlD;
using testing::kCtrlL;
using testing::kCtrlR;
using testing::kCtrlU;
using testing::kCtrlZ;
using testing::kEsc;
using testing::kLoadZone;
using testing::kMenuBarCodes;
using testing::kSaveZone;
using testing::kTab;
using testing::Session;

// The menu bar with the second set shown, as its character codes.
const std::string kSecondBar =
    "   G\x19 V\x19 I\x19 ~\x19 D\x10 D\x1f S\x1a W\x1a N\x1a P\x1a T\x19" + std::string(16, ' ') +
    "Save Load Quit Help  Pick  #2";

// The letter of each symbol of the second set, and its record.
constexpr std::pair<int, int> kLetters[] = {{3, 16},  {6, 17},  {9, 18},  {12, 19},
                                            {15, 20}, {18, 21}, {21, 22}, {24, 23},
                                            {27, 24}, {30, 25}, {33, 26}};

std::array<int16_t, 80> menu_anchors(const Page& page) {
  std::array<int16_t, 80> row{};
  for (int p = 0; p < 80; ++p) row[p] = page.occupied[p];
  return row;
}

std::array<int16_t, 80> first_set_anchors() {
  Page page;
  init_page(page);
  return menu_anchors(page);
}

TEST(SecondSet, TabShowsItAndTabAgainOrEscBringsTheFirstSetBack) {
  Session shown;
  shown.key(kTab).run();
  ASSERT_EQ(kSecondBar.size(), 80u);
  EXPECT_EQ(shown.row(0), kSecondBar);
  for (int col = 0; col < 80; ++col) EXPECT_EQ(shown.attr(col, 0), 0x60) << col;
  EXPECT_EQ(menu_anchors(shown.page()), first_set_anchors());
  EXPECT_EQ(shown.cursor(), std::make_pair(41, 13));  // the key moved nothing

  for (const std::vector<int>& keys :
       {std::vector<int>{kTab, kTab}, std::vector<int>{kTab, kEsc}, std::vector<int>{kEsc},
        std::vector<int>{kTab, kEsc, kEsc}}) {
    Session s;
    for (int key : keys) s.key(key);
    s.run();
    EXPECT_EQ(s.row(0), kMenuBarCodes) << keys.size();
    EXPECT_EQ(s.page().menu, 0);
  }

  // On the menu bar row too, where the cursor stays where it was.
  Session on_row0;
  on_row0.click(70, 0).key(kTab).run();
  EXPECT_EQ(on_row0.row(0), kSecondBar);
  EXPECT_EQ(on_row0.cursor(), std::make_pair(71, 1));
}

// An extended key on the last help page ends the help with its scan code still waiting, which the
// key path then reads as an ordinary code. A scan code of 9 or 27 is no Tab and no Esc the
// terminal sent: it leaves the set that is shown as it is.
TEST(SecondSet, AScanCodeLeftOverFromTheHelpSwitchesNoSet) {
  for (bool second : {false, true}) {
    for (int scan : {kTab, kEsc}) {  // 9 and 27
      SCOPED_TRACE(std::string(second ? "second" : "first") + " set, scan code " +
                   std::to_string(scan));
      Session s;
      if (second) s.key(kTab);
      s.click(testing::kHelpZone, 0).keys("  ").ext(scan).run();
      EXPECT_EQ(s.page().c, scan);  // read by the key path
      EXPECT_EQ(s.page().menu, second ? 1 : 0);
      EXPECT_EQ(s.row(0), second ? kSecondBar : kMenuBarCodes);
    }
  }
}

TEST(SecondSet, EachLetterTakesItsSymbolUpAndTheClickedCellGetsIt) {
  for (auto [cell, record] : kLetters) {
    SCOPED_TRACE("record " + std::to_string(record));
    Session held;
    held.key(kTab).click(cell, 0).run();
    EXPECT_EQ(held.page().pick, 2);
    EXPECT_EQ(held.page().object, record);
    EXPECT_EQ(held.page().total, component[record][0]);
    EXPECT_EQ(held.row(0).substr(72, 8), "Place #2");
    EXPECT_EQ(menu_anchors(held.page()), first_set_anchors());

    Session placed;
    placed.key(kTab).click(cell, 0).click(30, 12).run();
    EXPECT_EQ(placed.page().pick, 0);
    EXPECT_EQ(placed.page().occupied[cell_position(30, 12)], record);
    EXPECT_TRUE(wiring::symbol_appears(placed.page(), record, 30, 12));
    EXPECT_EQ(placed.row(0), kSecondBar);  // the set stays shown
    EXPECT_EQ(menu_anchors(placed.page()), first_set_anchors());
  }
}

TEST(SecondSet, OnlyItsLettersTakeAnything) {
  // The glyphs after the letters, the empty places after the last one, and the cells where the
  // first set's letters stand hidden.
  for (int cell : {4, 34, 36, 39, 42, 45, 48, 49}) {
    Session s;
    s.key(kTab).click(cell, 0).run();
    EXPECT_EQ(s.page().pick, 0) << cell;
    EXPECT_EQ(s.row(0), kSecondBar) << cell;
  }
  // With the first set back, its letters take its symbols again.
  Session back;
  back.key(kTab).key(kEsc).click(3, 0).run();
  EXPECT_EQ(back.page().object, 0);
  EXPECT_EQ(back.page().pick, 2);
}

TEST(SecondSet, StaysShownThroughShiftsHelpAndLoadUntilTabOrEsc) {
  Session s;
  s.key(kTab).click(3, 0).click(20, 5).key(kCtrlR).key(kCtrlD);
  s.click(testing::kHelpZone, 0).keys("   ").click(kLoadZone, 0);
  s.run();
  EXPECT_EQ(s.row(0), kSecondBar);
  EXPECT_EQ(s.page().occupied[cell_position(21, 6)], 16);
}

TEST(SecondSet, SaveWritesTheAnchorsOfTheFirstSetOnTheMenuBarRow) {
  testing::ScratchDir scratch;
  scratch.enter();
  Session s;
  s.key(kTab).click(33, 0).click(10, 3).click(kSaveZone, 0).run();
  ASSERT_EQ(s.status(), 1);
  const std::string data = testing::read_bytes(kDataName);
  ASSERT_EQ(data.size(), 4000u);
  Page expected;
  init_page(expected);
  expected.occupied[cell_position(10, 3)] = 26;
  EXPECT_EQ(data, anchor_bytes(expected));
}

TEST(SecondSet, UndoTakesBackEachPickUpAndPlacementAndNotTheKey) {
  for (auto [cell, record] : kLetters) {
    SCOPED_TRACE("record " + std::to_string(record));
    // Taken from the menu, placed, taken up from the page, put down elsewhere.
    auto step = [cell = cell](Session& s, int steps) -> Session& {
      s.key(kTab).click(cell, 0).key(kEsc);
      if (steps > 1) s.click(30, 12);
      if (steps > 2) s.click(30, 12);
      if (steps > 3) s.click(40, 10);
      return s;
    };
    std::vector<Page> states;
    for (int steps = 0; steps <= 4; ++steps) {
      Session s;
      if (steps > 0) step(s, steps);
      s.run();
      states.push_back(s.page());
    }
    for (int undos = 1; undos <= 4; ++undos) {
      Session s;
      step(s, 4).key(kTab);  // a Tab is no step to undo, and undo leaves the set shown
      for (int i = 0; i < undos; ++i) s.key(kCtrlZ);
      s.run();
      const Page& expected = states[4 - undos];
      EXPECT_EQ(s.page().map, expected.map) << undos;
      EXPECT_EQ(s.page().occupied, expected.occupied) << undos;
      EXPECT_EQ(s.page().pick, expected.pick) << undos;
      EXPECT_EQ(s.row(0).substr(0, 5), std::string("   G\x19")) << undos;
    }
  }
}

TEST(SecondSet, ItsSymbolsShiftWithTheirReferencePointsAtTheEdgesToo) {
  struct At {
    int x, y;
  };
  for (auto [cell, record] : kLetters) {
    for (At at : {At{30, 12}, At{0, 1}, At{79, 1}, At{0, 24}, At{79, 24}, At{72, 20}}) {
      for (int key : {kCtrlL, kCtrlR, kCtrlU, kCtrlD}) {
        SCOPED_TRACE("record " + std::to_string(record) + " at (" + std::to_string(at.x) + ", " +
                     std::to_string(at.y) + "), key " + std::to_string(key));
        // The symbol stamped on a fresh page, its cells inside the picture, then that page moved.
        Page expected;
        init_page(expected);
        testing::stamp(expected, record, at.x, at.y);
        shift_page(expected, key);

        Session s;
        testing::take(s, record).click(at.x, at.y).key(key).run();
        EXPECT_EQ(s.page().map, expected.map);
        EXPECT_EQ(s.page().occupied, expected.occupied);
      }
    }
    // In the middle of the page it is taken up where its reference point went, and nothing of it
    // stays behind.
    Session moved;
    testing::take(moved, record).click(30, 12).key(kCtrlR).key(kCtrlD).click(31, 13).run();
    Page blank;
    init_page(blank);
    EXPECT_EQ(moved.page().map, blank.map) << record;
    EXPECT_EQ(moved.page().occupied, blank.occupied) << record;
    EXPECT_EQ(moved.page().pick, 2);
  }
}

TEST(SecondSet, ADataFileNamingItsRecordsIsLoadedAndItsSymbolsMoved) {
  testing::ScratchDir scratch;
  scratch.enter();
  // Every symbol of the second set on one page, as another editor saved it.
  const std::vector<wiring::Placement> placed = {
      {16, 4, 2},  {17, 12, 2}, {18, 20, 2},  {19, 28, 2},  {20, 34, 2},  {21, 52, 2},
      {22, 56, 6}, {23, 2, 14}, {24, 20, 14}, {25, 30, 14}, {26, 40, 14},
  };
  const Page saved = testing::page_of({}, placed);
  testing::write_bytes(kTextName, picture_bytes(saved));
  testing::write_bytes(kDataName, anchor_bytes(saved));

  for (const wiring::Placement& p : placed) {
    SCOPED_TRACE("record " + std::to_string(p.record));
    Session s;
    s.click(kLoadZone, 0);
    ASSERT_TRUE(wiring::symbol_appears(saved, p.record, p.col, p.row));
    s.click(p.col, p.row).click(p.col + 1, p.row + 2).run();
    EXPECT_FALSE(wiring::symbol_appears(s.page(), p.record, p.col, p.row));
    EXPECT_TRUE(wiring::symbol_appears(s.page(), p.record, p.col + 1, p.row + 2));
    EXPECT_EQ(s.page().occupied[cell_position(p.col, p.row)], kNoAnchor);
    EXPECT_EQ(s.page().occupied[cell_position(p.col + 1, p.row + 2)], p.record);
    // The other symbols stay as they were.
    for (const wiring::Placement& other : placed) {
      if (other.record != p.record) {
        EXPECT_TRUE(wiring::symbol_appears(s.page(), other.record, other.col, other.row))
            << other.record;
      }
    }
  }
}

}  // namespace
}  // namespace traxelon
