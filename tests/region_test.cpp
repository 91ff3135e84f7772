// The region mode through the real loop: a rectangle spanned with the keys or a drag, shown in
// reverse video with every symbol it reaches into; then moved (with the arrows or a drag from
// inside it) with its reference points, its wires stretched or shortened so that they still
// reach what they reached; copied and pasted at the pointer; erased. Each a step that undo and
// redo take back and bring again, and the wiring check finds nothing new in what a move leaves.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "circuit/check.h"
#include "display/keys.h"
#include "files/schematic.h"
#include "harness.h"
#include "interaction/overlay.h"
#include "menu_bar.h"
#include "page_differences.h"
#include "scratch_dir.h"
#include "sheet_fixture.h"

namespace traxelon {
namespace {

using testing::kCtrlY;
using testing::kCtrlZ;
using testing::line;
using testing::Session;
namespace k = keys;

std::string findings(const Page& page) {
  std::string lines;
  for (const circuit::Finding& f : circuit::check(circuit::Circuit(page)))
    lines += circuit::format_finding(f, false);
  return lines;
}

// Two resistors, each with its label and a wire to a net label on either side: R1 across on
// row 9 (reference point (20, 9)), R2 down column 41 (reference point (41, 14)). The wiring
// check finds nothing in it.
Page two_resistors() {
  return testing::page_of({"",
                           "",
                           "",
                           "",
                           "",
                           "",
                           "",
                           line({{24, "R1 1k"}}),
                           line({{8, "IN-----------"}, {34, "----------OUT"}}),
                           "",
                           "",
                           line({{40, "VCC"}}),
                           line({{41, "|"}}),
                           line({{41, "|"}}),
                           "",
                           "",
                           "",
                           line({{43, "R2 1k"}}),
                           "",
                           "",
                           line({{41, "|"}}),
                           line({{41, "|"}}),
                           line({{40, "GND"}})},
                          {{0, 20, 9}, {1, 41, 14}});
}

// The rows of the picture (1..24) that show something, without their trailing blanks.
std::map<int, std::string> drawn(const Page& page) {
  std::map<int, std::string> rows;
  for (int row = 1; row < kMapRows; ++row) {
    std::string text;
    for (int col = 0; col < kMapColumns; ++col) text += static_cast<char>(page.map[col][row]);
    text.erase(text.find_last_not_of(' ') + 1);
    if (!text.empty()) rows[row] = text;
  }
  return rows;
}

// Whether the screen shows the picture of `page` on the drawing area, as a repaint paints it.
::testing::AssertionResult shows_page(const Display& screen, const Page& page) {
  for (int row = 1; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col)
      if ((screen.at(col, row) & 0xFF) != page.map[col][row])
        return ::testing::AssertionFailure()
               << "cell (" << col << ", " << row << ") shows "
               << static_cast<char>(screen.at(col, row) & 0xFF) << ", the page holds "
               << static_cast<char>(page.map[col][row]);
  return ::testing::AssertionSuccess();
}

// The reference points of the drawing area, by cell.
std::map<std::pair<int, int>, int> anchors(const Page& page) {
  std::map<std::pair<int, int>, int> found;
  for (int p = 80; p < kPositions; ++p)
    if (is_record(page.occupied[p])) found[{p % 80, p / 80}] = page.occupied[p];
  return found;
}

// The cells the screen shows in the selection's reverse video.
std::vector<std::pair<int, int>> selected_cells(const Display& shown) {
  return testing::cells_in(shown, kSelectedAttribute);
}

std::vector<std::pair<int, int>> rect_cells(int left, int top, int right, int bottom) {
  std::vector<std::pair<int, int>> cells;
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col) cells.push_back({col, row});
  return cells;
}

// A session that starts on `page`: its pair in a scratch directory, which the editor opens.
class RegionTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_.enter(); }
  Session& start(const Page& page = two_resistors()) {
    save_pair(page, ".");
    return s_;
  }
  // Ctrl+G with the text cursor on (left, top), the arrows to (right, bottom), Enter.
  static Session& select(Session& s, int left, int top, int right, int bottom) {
    s.click(left, top).key(k::kGrabRegion);
    for (int col = left; col < right; ++col) s.ext(k::kRight);
    for (int row = top; row < bottom; ++row) s.ext(k::kDown);
    return s.key(k::kEnter);
  }

  testing::ScratchDir dir_;
  Session s_;
};

TEST_F(RegionTest, SpannedByKeysOrADragShownInReverseVideoWithTheSymbolsItReaches) {
  // By the keys: the text cursor follows the corner; the page is not changed.
  Session& keyed = start();
  keyed.click(21, 8).key(k::kGrabRegion);
  for (int i = 0; i < 12; ++i) keyed.ext(k::kRight);
  keyed.ext(k::kDown).run();
  EXPECT_EQ(selected_cells(keyed.shown()), rect_cells(21, 8, 33, 9));
  EXPECT_EQ(keyed.cursor(), std::make_pair(34, 10));
  EXPECT_EQ(drawn(keyed.page()), drawn(two_resistors()));
  EXPECT_EQ(anchors(keyed.page()), anchors(two_resistors()));
  // The display buffer itself holds no selection: it is painted over it when shown.
  for (int col = 0; col < kColumns; ++col) EXPECT_NE(keyed.attr(col, 9), kSelectedAttribute);

  // By a drag, and a rectangle that cuts R1 takes it in whole.
  testing::ScratchDir other;
  other.enter();
  Session dragged;
  save_pair(two_resistors(), ".");
  dragged.key(k::kGrabRegion).press(28, 9).drag_to(30, 10).release().run();
  std::vector<std::pair<int, int>> want = rect_cells(21, 9, 33, 9);
  for (auto cell : rect_cells(28, 10, 30, 10)) want.push_back(cell);
  EXPECT_EQ(selected_cells(dragged.shown()), want);
  EXPECT_EQ(drawn(dragged.page()), drawn(two_resistors()));  // nothing drawn by the drag

  // Esc leaves the mode (nothing selected); the next Esc is the menu bar's again, and with the
  // mode left a drag draws as usual.
  Session left;
  left.key(k::kGrabRegion).press(28, 9).drag_to(30, 10).release().key(testing::kTab).key(k::kEsc);
  const size_t after_esc = left.scripted();
  left.key(k::kEsc).press(10, 3).drag_to(14, 3).release().run();
  EXPECT_TRUE(selected_cells(left.frames()[after_esc]).empty());
  EXPECT_EQ(left.frames()[after_esc].at(78, 0) & 0xFF, '#');  // still the second set
  EXPECT_EQ(left.row(0), testing::kMenuBarCodes);
  EXPECT_EQ(left.map_row(3).substr(10, 5), "---- ");
}

struct Span {
  int left, top, right, bottom;
};

struct MoveCase {
  const char* name;
  Span span;                                   // the rectangle spanned
  std::vector<int> arrows;                     // scan codes pressed after it
  int steps;                                   // undo steps they make
  std::map<int, std::string> rows;             // the rows that change
  std::map<std::pair<int, int>, int> anchors;  // every reference point afterwards
};

// Named by its name in the test list.
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name;
}

const MoveCase kMoves[] = {
    {"R1Right",
     {21, 8, 33, 9},
     {k::kRight, k::kRight, k::kRight},
     3,
     {{8, "                           R1 1k"},
      {9, "        IN--------------+---\\/\\/\\---+-------OUT"}},
     {{{23, 9}, 0}, {{41, 14}, 1}}},
    {"R1Left",
     {21, 8, 33, 9},
     {k::kLeft, k::kLeft, k::kLeft},
     3,
     {{8, "                     R1 1k"}, {9, "        IN--------+---\\/\\/\\---+-------------OUT"}},
     {{{17, 9}, 0}, {{41, 14}, 1}}},
    {"R1Up",
     {21, 8, 33, 9},
     {k::kUp},
     1,
     {{7, "                        R1 1k"},
      {8, "                    ++---\\/\\/\\---++"},
      {9, "        IN----------+             +---------OUT"}},
     {{{20, 8}, 0}, {{41, 14}, 1}}},
    {"R1Down",
     {21, 8, 33, 9},
     {k::kDown, k::kDown, k::kDown},
     3,
     {{8, ""},
      {9, "        IN----------+             +---------OUT"},
      {10, "                    |             |"},
      {11, "                    |   R1 1k     |"},
      {12, "                    ++---\\/\\/\\---++     VCC"}},
     {{{20, 12}, 0}, {{41, 14}, 1}}},
    // The wires across the top and the bottom edge, bent at both ends.
    {"R2Right",
     {41, 15, 47, 21},
     {k::kRight, k::kRight, k::kRight},
     3,
     {{14, "                                         +--+"},
      {15, "                                            +"},
      {16, "                                            |"},
      {17, "                                            \\"},
      {18, "                                            / R2 1k"},
      {19, "                                            \\"},
      {20, "                                            |"},
      {21, "                                            +"},
      {22, "                                         ---+"}},
     {{{20, 9}, 0}, {{44, 14}, 1}}},
    {"R2Left",
     {41, 15, 47, 21},
     {k::kLeft, k::kLeft, k::kLeft},
     3,
     {{14, "                                      +--+"},
      {15, "                                      +"},
      {16, "                                      |"},
      {17, "                                      \\"},
      {18, "                                      / R2 1k"},
      {19, "                                      \\"},
      {20, "                                      |"},
      {21, "                                      +"},
      {22, "                                      +---"}},
     {{{20, 9}, 0}, {{38, 14}, 1}}},
    // Up: the wire above shortened, the one below stretched.
    {"R2Up",
     {41, 15, 47, 21},
     {k::kUp},
     1,
     {{14, "                                         +"},
      {15, "                                         |"},
      {16, "                                         \\"},
      {17, "                                         / R2 1k"},
      {18, "                                         \\"},
      {19, "                                         |"},
      {20, "                                         +"},
      {21, "                                         |"}},
     {{{20, 9}, 0}, {{41, 13}, 1}}},
    // A rectangle over half of R1 moves all of it, and its reference point; its label, outside
    // the rectangle, stays.
    {"SymbolCutByTheEdgeMovesWhole",
     {28, 9, 33, 9},
     {k::kDown},
     1,
     {{9, "        IN----------+             +---------OUT"},
      {10, "                    ++---\\/\\/\\---++"}},
     {{{20, 10}, 0}, {{41, 14}, 1}}},
    // A net label moved away takes the wire end with it; at the page's edge the move stops.
    {"LabelToTheLeftEdge",
     {8, 9, 9, 9},
     std::vector<int>(10, k::kLeft),
     8,
     {{9, "IN-------------------+---\\/\\/\\---+----------OUT"}},
     {{{20, 9}, 0}, {{41, 14}, 1}}},
    // With Ctrl (or Alt), 8 cells a press, as far as the edge lets it.
    {"FarToTheEdge",
     {8, 8, 46, 9},
     {k::kCtrlLeft, k::kAltLeft, k::kCtrlUp, k::kAltUp},
     2,
     {{1, "                R1 1k"},
      {2, "IN-----------+---\\/\\/\\---+----------OUT"},
      {8, ""},
      {9, ""}},
     {{{12, 2}, 0}, {{41, 14}, 1}}},
    // Nothing moves past the edge: no change, and no step to undo.
    {"AllOfItAgainstTheEdge",
     {0, 1, 79, 24},
     {k::kCtrlRight, k::kDown, k::kUp},
     0,
     {},
     {{{20, 9}, 0}, {{41, 14}, 1}}},
};

class RegionMove : public RegionTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(RegionMove, KeepsItsWiresAttachedAndUndoesStepByStep) {
  const MoveCase& c = GetParam();
  const Page before = two_resistors();
  ASSERT_EQ(findings(before), "");
  std::map<int, std::string> want = drawn(before);
  for (const auto& [row, text] : c.rows) {
    if (text.empty())
      want.erase(row);
    else
      want[row] = text;
  }
  save_pair(before, ".");
  // The moves; then as many Ctrl+Z as they made steps, and one more, which finds none (the
  // clicks and keys of the selection changed nothing); then as many Ctrl+Y.
  auto moves = [&](int undos, int redos) {
    Session s;
    select(s, c.span.left, c.span.top, c.span.right, c.span.bottom);
    for (int scan : c.arrows) s.ext(scan);
    for (int i = 0; i < undos; ++i) s.key(kCtrlZ);
    for (int i = 0; i < redos; ++i) s.key(kCtrlY);
    s.run();
    EXPECT_TRUE(shows_page(s.display(), s.page())) << undos << " undos, " << redos << " redos";
    return s.page();
  };
  const Page moved = moves(0, 0);
  EXPECT_EQ(drawn(moved), want);
  EXPECT_EQ(anchors(moved), c.anchors);
  EXPECT_EQ(findings(moved), "");

  const Page undone = moves(c.steps + 1, 0);
  EXPECT_EQ(drawn(undone), drawn(before));
  EXPECT_EQ(anchors(undone), anchors(before));
  if (c.steps > 0) {
    const Page one_undone = moves(1, 0);
    EXPECT_NE(drawn(one_undone), drawn(moved));
  }
  const Page redone = moves(c.steps + 1, c.steps);
  EXPECT_EQ(drawn(redone), drawn(moved));
  EXPECT_EQ(anchors(redone), anchors(moved));
}

INSTANTIATE_TEST_SUITE_P(Table, RegionMove, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegionTest, ADragFromInsideShowsWhereItGoesAndMovesItOnRelease) {
  Session& s = select(start(), 21, 8, 33, 9);
  s.press(25, 9).drag_to(25, 12);
  const size_t before_release = s.scripted();
  s.release().run();
  // While the button is down only the selection moves on the screen.
  const Display& dragging = s.frames()[before_release];
  EXPECT_EQ(selected_cells(dragging), rect_cells(21, 11, 33, 12));
  // Released, the page is as three presses of the down arrow leave it, in one step.
  Session by_keys;
  {
    testing::ScratchDir other;
    other.enter();
    save_pair(two_resistors(), ".");
    select(by_keys, 21, 8, 33, 9).ext(k::kDown).ext(k::kDown).ext(k::kDown).run();
  }
  EXPECT_EQ(drawn(s.page()), drawn(by_keys.page()));
  EXPECT_TRUE(shows_page(s.display(), s.page()));
  EXPECT_EQ(anchors(s.page()), anchors(by_keys.page()));
  EXPECT_EQ(selected_cells(s.shown()), rect_cells(21, 11, 33, 12));
  s.key(kCtrlZ).run();
  EXPECT_EQ(drawn(s.page()), drawn(two_resistors()));
}

// With the keyboard pointer, Ctrl+W and the arrows span and move a selection as a drag does.
TEST_F(RegionTest, TheKeyboardPointerSpansAndMovesItAsADragDoes) {
  save_pair(two_resistors(), ".");
  auto pointer_to = [](Session& s, int from_col, int from_row, int col, int row) {
    for (; from_col != col; from_col += col > from_col ? 1 : -1)
      s.ext(col > from_col ? k::kRight : k::kLeft);
    for (; from_row != row; from_row += row > from_row ? 1 : -1)
      s.ext(row > from_row ? k::kDown : k::kUp);
  };
  Session s;
  s.keyboard_pointer().key(k::kGrabRegion);
  pointer_to(s, 40, 12, 21, 8);
  s.key(k::kPointerLeft);
  pointer_to(s, 21, 8, 33, 9);
  s.key(k::kPointerLeft);
  pointer_to(s, 33, 9, 25, 9);
  s.key(k::kPointerLeft);
  pointer_to(s, 25, 9, 25, 12);
  s.key(k::kPointerLeft).run();
  Session by_keys;
  {
    testing::ScratchDir other;
    other.enter();
    save_pair(two_resistors(), ".");
    select(by_keys, 21, 8, 33, 9).ext(k::kDown).ext(k::kDown).ext(k::kDown).run();
  }
  EXPECT_EQ(drawn(s.page()), drawn(by_keys.page()));
  EXPECT_EQ(anchors(s.page()), anchors(by_keys.page()));
}

TEST_F(RegionTest, MovesStartFromThePageItWasSelectedOnSoWhatItPassesComesBack) {
  // R1 and its label down over R2's label and on: the label shows again once R1 has passed it,
  // and the wires bend once, as one move of the whole way makes them.
  Session& s = select(start(), 21, 8, 33, 9);
  for (int i = 0; i < 9; ++i) s.ext(k::kRight);
  s.ext(k::kCtrlRight).ext(k::kCtrlRight).run();
  Session once;
  {
    testing::ScratchDir other;
    other.enter();
    save_pair(two_resistors(), ".");
    select(once, 21, 8, 33, 9);
    for (int i = 0; i < 25; ++i) once.ext(k::kRight);
    once.run();
  }
  EXPECT_EQ(drawn(s.page()), drawn(once.page()));
  EXPECT_EQ(findings(s.page()), "");
}

TEST_F(RegionTest, AMoveThatWouldBreakAWireIsNotMadeAndTheMenuBarSaysSo) {
  // R2 down: its lead end would stand on the one cell of wire to GND.
  Session& s = select(start(), 41, 15, 47, 21).ext(k::kDown);
  const size_t after_it = s.scripted();
  s.key(kCtrlZ).run();
  std::string said;
  for (int col = 51; col < 80; ++col) said += static_cast<char>(s.frames()[after_it].at(col, 0));
  EXPECT_EQ(said, "Not moved: a wire would break");
  // Nothing to undo: the page is as it was.
  EXPECT_EQ(drawn(s.page()), drawn(two_resistors()));
  EXPECT_EQ(anchors(s.page()), anchors(two_resistors()));
}

TEST_F(RegionTest, ACopyIsPastedAtThePointerWithItsReferencePointsAndSelected) {
  save_pair(two_resistors(), ".");
  // R1 and its label copied; the pointer moved to (45, 3) with no button down; Ctrl+V.
  auto pasted = [&](std::vector<int> then) {
    Session s;
    select(s, 21, 8, 33, 9).key(k::kCopyRegion).key(k::kEsc).mouse(0, 45, 3);
    s.key(k::kPasteRegion);
    for (int code : then) s.key(code);
    return s.run();
  };
  std::map<int, std::string> want = drawn(two_resistors());
  want[3] = "                                                R1 1k";
  want[4] = "                                             +---\\/\\/\\---+";
  Session s = pasted({});
  EXPECT_EQ(drawn(s.page()), want);
  EXPECT_TRUE(shows_page(s.display(), s.page()));
  std::map<std::pair<int, int>, int> with_copy = anchors(two_resistors());
  with_copy[{44, 4}] = 0;
  EXPECT_EQ(anchors(s.page()), with_copy);
  EXPECT_EQ(selected_cells(s.shown()).front(), std::make_pair(45, 3));
  EXPECT_EQ(selected_cells(s.shown()).size(), 13u + 13u);  // the copy's two rows

  // The copy's symbol is taken up from its reference point like any other.
  Session pick;
  select(pick, 21, 8, 33, 9).key(k::kCopyRegion).key(k::kEsc).mouse(0, 45, 3);
  pick.key(k::kPasteRegion).key(k::kEsc).click(44, 4).run();
  EXPECT_EQ(pick.page().pick, 2);
  EXPECT_EQ(pick.page().object, 0);
  EXPECT_EQ(pick.map_row(4).substr(45, 13), std::string(13, ' '));

  // One step: undone and redone.
  EXPECT_EQ(drawn(pasted({kCtrlZ}).page()), drawn(two_resistors()));
  EXPECT_EQ(anchors(pasted({kCtrlZ}).page()), anchors(two_resistors()));
  EXPECT_EQ(drawn(pasted({kCtrlZ, kCtrlY}).page()), want);
}

TEST_F(RegionTest, APasteNearTheEdgeGoesAsFarAsTheDrawingAreaLets) {
  Session& s = select(start(), 21, 8, 33, 9).key(k::kCopyRegion).mouse(0, 78, 24);
  s.key(k::kPasteRegion).run();
  EXPECT_EQ(s.map_row(23).substr(70, 5), "R1 1k");
  EXPECT_EQ(s.map_row(24).substr(67, 13), testing::kResistor);
  EXPECT_EQ(s.page().occupied[cell_position(66, 24)], 0);
}

// Delete, Backspace and Ctrl+X blank the selection and clear its reference points; Ctrl+X
// keeps a copy to paste. One step each.
TEST_F(RegionTest, DeleteBackspaceAndCutEraseTheSelection) {
  save_pair(two_resistors(), ".");
  std::map<int, std::string> want = drawn(two_resistors());
  want.erase(8);
  want[9] = "        IN-----------             ----------OUT";
  struct Erase {
    const char* name;
    std::vector<ScriptedBackend::Item> key;
  };
  for (const Erase& e : {Erase{"Delete", {testing::Key(k::kExtended), testing::Scan(k::kDelete)}},
                         Erase{"Backspace", {testing::Key(k::kBackspace)}},
                         Erase{"Ctrl+X", {testing::Key(k::kCutRegion)}}}) {
    SCOPED_TRACE(e.name);
    auto erased = [&](std::vector<int> then) {
      Session s;
      select(s, 21, 8, 33, 9).at_once(e.key);
      for (int code : then) s.key(code);
      s.run();
      EXPECT_TRUE(shows_page(s.display(), s.page()));
      return s.page();
    };
    EXPECT_EQ(drawn(erased({})), want);
    EXPECT_EQ(anchors(erased({})), (std::map<std::pair<int, int>, int>{{{41, 14}, 1}}));
    EXPECT_EQ(drawn(erased({kCtrlZ})), drawn(two_resistors()));
    EXPECT_EQ(anchors(erased({kCtrlZ})), anchors(two_resistors()));
    EXPECT_EQ(drawn(erased({kCtrlZ, kCtrlY})), want);
  }
  // What Ctrl+X cut is pasted where the pointer is.
  Session cut;
  select(cut, 21, 8, 33, 9).key(k::kCutRegion).mouse(0, 40, 12).key(k::kPasteRegion).run();
  EXPECT_EQ(cut.map_row(13).substr(40, 13), testing::kResistor);
  EXPECT_EQ(cut.page().occupied[cell_position(39, 13)], 0);
}

// Backspace and Enter go on with a run of typing outside the mode; in it they are steps of their
// own, and so is the typing that leaves the mode.
TEST_F(RegionTest, EachOperationIsAStepOfItsOwnBesideTyping) {
  save_pair(two_resistors(), ".");
  auto typed = [&](int undos) {
    Session s;
    s.click(2, 3).keys("ab");
    select(s, 21, 8, 33, 9).key(k::kBackspace).keys("cd");
    for (int i = 0; i < undos; ++i) s.key(kCtrlZ);
    return s.run().page();
  };
  std::map<int, std::string> erased = drawn(two_resistors());
  erased.erase(8);
  erased[9] = "        IN-----------             ----------OUT";
  std::map<int, std::string> all = erased;
  all[3] = "  ab";
  all[9].replace(33, 2, "cd");  // typed at the text cursor, the selection's corner
  std::map<int, std::string> ab = drawn(two_resistors());
  ab[3] = "  ab";
  erased[3] = "  ab";
  EXPECT_EQ(drawn(typed(0)), all);
  EXPECT_EQ(drawn(typed(1)), erased);  // the typing
  EXPECT_EQ(drawn(typed(2)), ab);      // the erase
  EXPECT_EQ(drawn(typed(3)), drawn(two_resistors()));
}

TEST_F(RegionTest, AnyOtherKeyOrAClickOnTheMenuBarLeavesTheModeAndActsAsUsual) {
  save_pair(two_resistors(), ".");
  // A letter is typed at the text cursor, the corner the arrows left it on.
  Session typed;
  typed.click(10, 3).key(k::kGrabRegion).ext(k::kRight).ext(k::kRight).key(k::kEnter).keys("ab");
  typed.run();
  EXPECT_EQ(typed.map_row(3).substr(10, 5), "  ab ");
  EXPECT_TRUE(selected_cells(typed.shown()).empty());

  // A click on the menu bar's R takes a resistor up, and the next click places it.
  Session placed;
  select(placed, 21, 8, 33, 9).click(3, 0).click(50, 5).run();
  EXPECT_EQ(placed.map_row(5).substr(51, 13), testing::kResistor);
  EXPECT_TRUE(selected_cells(placed.shown()).empty());

  // A page shift shifts the page, selection or not.
  Session shifted;
  select(shifted, 21, 8, 33, 9).key(testing::kCtrlR).run();
  EXPECT_EQ(shifted.page().occupied[cell_position(21, 9)], 0);
  EXPECT_TRUE(selected_cells(shifted.shown()).empty());
}

}  // namespace
}  // namespace traxelon
