// The pointer worked by keys: the reports its keys make, as a mouse would send them, and
// through the real loop everything the mouse does, done from the keyboard: a symbol taken from
// the menu bar and placed, a wire drawn and erased cell by cell, a label typed where a click put
// the text cursor, with or without a mouse.
#include "display/keyboard_pointer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "display/keys.h"
#include "harness.h"
#include "menu_bar.h"

namespace traxelon {
namespace {

using testing::Session;
namespace k = keys;

struct Press {
  int code;      // a key's own code, or 0 for an extended key
  int scan = 0;  // its scan code
};

struct PointerCase {
  const char* name;
  std::vector<Press> keys;
  std::vector<MouseEvent> reports;  // every report the keys make, in order
  bool taken = true;                // whether the pointer took the last key
};

// Named by its name in the test list.
void PrintTo(const PointerCase& c, std::ostream* os) {
  *os << c.name;
}

MouseEvent at(int col, int row, int buttons = 0) {
  return {static_cast<uint16_t>(buttons), static_cast<int16_t>(col), static_cast<int16_t>(row)};
}

const PointerCase kPointerCases[] = {
    {"OffItTakesOnlyCtrlK", {{0, k::kRight}}, {}, false},
    {"ArrowsOneCellEach",
     {{k::kCtrlK}, {0, k::kRight}, {0, k::kDown}, {0, k::kLeft}, {0, k::kUp}},
     {at(41, 12), at(41, 13), at(40, 13), at(40, 12)}},
    {"CtrlOrAltArrowEightCellsOneReportACell",
     {{k::kCtrlK}, {0, k::kCtrlRight}, {0, k::kAltUp}},
     {at(41, 12), at(42, 12), at(43, 12), at(44, 12), at(45, 12), at(46, 12), at(47, 12),
      at(48, 12), at(48, 11), at(48, 10), at(48, 9), at(48, 8), at(48, 7), at(48, 6), at(48, 5),
      at(48, 4)}},
    {"CtrlFThenAnArrowIsEightCells",
     {{k::kCtrlK}, {k::kCtrlF}, {0, k::kLeft}},
     {at(39, 12), at(38, 12), at(37, 12), at(36, 12), at(35, 12), at(34, 12), at(33, 12),
      at(32, 12)}},
    {"CtrlFTwiceTakesItBack", {{k::kCtrlK}, {k::kCtrlF}, {k::kCtrlF}, {0, k::kLeft}}, {at(39, 12)}},
    {"StopsAtTheEdge",
     {{k::kCtrlK}, {0, k::kCtrlUp}, {0, k::kCtrlUp}},
     {at(40, 11), at(40, 10), at(40, 9), at(40, 8), at(40, 7), at(40, 6), at(40, 5), at(40, 4),
      at(40, 3), at(40, 2), at(40, 1), at(40, 0)}},
    {"CtrlTClicks", {{k::kCtrlK}, {k::kCtrlT}}, {at(40, 12, 1), at(40, 12, 0)}},
    {"CtrlWHoldsTheLeftButtonWhileTheArrowsMove",
     {{k::kCtrlK}, {k::kCtrlW}, {0, k::kRight}, {0, k::kRight}, {k::kCtrlW}},
     {at(40, 12, 1), at(41, 12, 1), at(42, 12, 1), at(42, 12, 0)}},
    {"CtrlEHoldsTheRightButton",
     {{k::kCtrlK}, {k::kCtrlE}, {0, k::kDown}},
     {at(40, 12, 2), at(40, 13, 2)}},
    {"SwitchedOffItLetsGo", {{k::kCtrlK}, {k::kCtrlW}, {k::kCtrlK}}, {at(40, 12, 1), at(40, 12)}},
    {"OtherKeysGoOn", {{k::kCtrlK}, {'a'}}, {}, false},
    {"OtherExtendedKeysGoOn", {{k::kCtrlK}, {0, k::kDelete}}, {}, false},
};

class PointerKeys : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerKeys, MakeTheReportsAMouseWould) {
  const PointerCase& c = GetParam();
  KeyboardPointer pointer;
  std::vector<MouseEvent> reports;
  bool taken = false;
  for (const Press& p : c.keys)
    taken = p.code == 0 ? pointer.extended(static_cast<uint8_t>(p.scan), reports)
                        : pointer.key(static_cast<uint8_t>(p.code), reports);
  ASSERT_EQ(reports.size(), c.reports.size());
  for (size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].col, c.reports[i].col) << i;
    EXPECT_EQ(reports[i].row, c.reports[i].row) << i;
    EXPECT_EQ(reports[i].buttons, c.reports[i].buttons) << i;
  }
  EXPECT_EQ(taken, c.taken);
}

INSTANTIATE_TEST_SUITE_P(Table, PointerKeys, ::testing::ValuesIn(kPointerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PointerKeys, ARealMouseTakesOverAndLetsGoOfWhatTheKeysHeld) {
  KeyboardPointer pointer;
  std::vector<MouseEvent> reports;
  pointer.set_on(true, reports);
  pointer.key(k::kPointerLeft, reports);
  pointer.mouse(at(5, 6));
  reports.clear();
  pointer.extended(k::kRight, reports);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].col, 6);
  EXPECT_EQ(reports[0].buttons, 0);
}

// Moves the keyboard pointer from where it is to (col, row): eight cells a press with Ctrl while
// that far, then one a press.
void go(Session& s, int& col, int& row, int to_col, int to_row) {
  while (std::abs(to_col - col) >= 8) {
    s.ext(to_col > col ? k::kCtrlRight : k::kCtrlLeft);
    col += to_col > col ? 8 : -8;
  }
  while (col != to_col) {
    s.ext(to_col > col ? k::kRight : k::kLeft);
    col += to_col > col ? 1 : -1;
  }
  while (std::abs(to_row - row) >= 8) {
    s.ext(to_row > row ? k::kCtrlDown : k::kCtrlUp);
    row += to_row > row ? 8 : -8;
  }
  while (row != to_row) {
    s.ext(to_row > row ? k::kDown : k::kUp);
    row += to_row > row ? 1 : -1;
  }
}

TEST(KeyboardPointer, DrawsASymbolAWireAndALabelWithoutAMouse) {
  Session s;
  s.no_mouse().keyboard_pointer();
  int col = 40, row = 12;
  go(s, col, row, 3, 0);
  s.key(k::kPointerClick);  // R on the menu bar
  go(s, col, row, 10, 5);
  s.key(k::kPointerClick);  // placed there
  go(s, col, row, 24, 5);
  s.key(k::kPointerLeft);  // the wire, a cell a step as a drag draws it
  go(s, col, row, 30, 5);
  s.key(k::kPointerLeft);
  go(s, col, row, 12, 7);
  s.key(k::kPointerClick).keys("R1");
  go(s, col, row, 26, 5);
  s.key(k::kPointerRight);  // and two cells of it erased
  go(s, col, row, 28, 5);
  s.key(k::kPointerRight).run();

  EXPECT_FALSE(s.ended()) << s.out();
  EXPECT_EQ(s.map_row(5).substr(10, 21), " " + testing::kResistor + "--  -- ");
  EXPECT_EQ(s.map_row(7).substr(12, 2), "R1");
  EXPECT_EQ(s.page().occupied[cell_position(10, 5)], 0);
  // The pointer shows in reverse video where it stands; the text cursor where typing goes.
  EXPECT_EQ(s.shown().at(28, 5) >> 8, 0x70);
  EXPECT_EQ(s.display().at(28, 5) >> 8, s.display().at(29, 5) >> 8);
}

TEST(KeyboardPointer, SwitchedOffTheArrowsMoveTheTextCursorAgain) {
  Session s;
  s.keyboard_pointer().click(10, 5).ext(k::kRight).key(k::kKeyboardPointer).ext(k::kRight).run();
  EXPECT_EQ(s.cursor(), std::make_pair(12, 6));  // only the second arrow moved it
  EXPECT_NE(s.shown().at(11, 5) >> 8, 0x70);
}

TEST(KeyboardPointer, WithoutTheOptionNoMouseStillEndsTheEditor) {
  Session s;
  s.no_mouse().run();
  EXPECT_EQ(s.status(), 1);
  EXPECT_EQ(s.out(), "Mouse not present\n");
}

// On the last help page an extended key turns it with its 0 and leaves its scan code for the
// key path: Alt+T leaves 20, Ctrl+T's code, which is no click there.
TEST(KeyboardPointer, AScanCodeLeftOverIsNoPointerKey) {
  Session s;
  s.keyboard_pointer().click(testing::kHelpZone, 0).key(' ').key(' ');
  s.at_once({testing::Key(k::kExtended), testing::Scan(k::kPointerClick)}).run();
  EXPECT_EQ(s.page().pick, 0);
  EXPECT_EQ(s.page().x, testing::kHelpZone);
  EXPECT_EQ(s.row(0), testing::kMenuBarCodes);
}

}  // namespace
}  // namespace traxelon
