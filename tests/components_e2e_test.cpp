// Taking a resistor from the menu bar and placing it, in a real terminal with real mouse
// reports: the symbol appears in the picture's colours and the flag shows Place, then Pick. The
// second set of the menu bar, shown by Tab, taken from, and taken away by Esc; each of its
// symbols placed, one taken up and moved, all shifted at the page's edges and the steps undone,
// the pane showing after each step what the headless editor shows for the same input; and a
// pair that registers records 16..30 opened, its symbols moved and saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/schematic.h"
#include "files_util.h"
#include "harness.h"
#include "menu_bar.h"
#include "page/component.h"
#include "scratch_dir.h"
#include "sheet_fixture.h"
#include "tmux.h"
#include "wiring/components.h"

namespace traxelon {
namespace {

using testing::kMenuBarShown;
using testing::kQuitZone;
using testing::kResistor;
using testing::kSaveZone;
using testing::PaneScreen;
using testing::Tmux;
using testing::TmuxOptions;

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

// A step of input, given to the editor in tmux and to the headless one alike.
struct Step {
  enum { kClick, kKey } kind;
  int a, b;         // the cell of a click, or the key code
  const char* key;  // the key as tmux names it
};

Step click_at(int col, int row) {
  return {Step::kClick, col, row, ""};
}
Step key_of(int code, const char* name) {
  return {Step::kKey, code, 0, name};
}

// What the headless editor shows after `steps`, run in a scratch directory: rows 1..24 of the
// screen, then the flag of the menu bar.
std::vector<std::string> headless(const std::vector<Step>& steps) {
  testing::ScratchDir scratch;
  scratch.enter();
  testing::Session s;
  for (const Step& step : steps)
    step.kind == Step::kClick ? s.click(step.a, step.b) : s.key(step.a);
  s.run();
  std::vector<std::string> shown;
  for (int row = 1; row <= 24; ++row) shown.push_back(s.row(row));
  shown.push_back(s.row(0).substr(72, 8));
  return shown;
}

TEST(ComponentsE2e, TheSecondSetsSymbolsArePlacedMovedShiftedAndUndoneAsHeadless) {
  TMUX_REQUIRED();
  // Each symbol of the second set by its letter, placed where some of its cells reach the page's
  // edges; the N-MOSFET then moved by its reference point; the page shifted every way; three
  // steps undone.
  std::vector<Step> steps = {key_of(testing::kTab, "Tab")};
  const std::pair<int, int> places[] = {{2, 1},   {10, 1}, {18, 1},  {26, 1},  {32, 1}, {50, 2},
                                        {66, 24}, {0, 20}, {20, 14}, {35, 14}, {76, 12}};
  for (int i = 0; i < 11; ++i) {
    steps.push_back(click_at(3 * (i + 1), 0));
    steps.push_back(click_at(places[i].first, places[i].second));
  }
  steps.push_back(click_at(20, 14));
  steps.push_back(click_at(50, 14));
  for (auto [code, name] : {std::pair{testing::kCtrlL, "C-l"},
                            {testing::kCtrlD, "C-d"},
                            {testing::kCtrlR, "C-r"},
                            {testing::kCtrlU, "C-u"}})
    steps.push_back(key_of(code, name));
  for (int i = 0; i < 3; ++i) steps.push_back(key_of(testing::kCtrlZ, "C-z"));

  Tmux t;
  ASSERT_TRUE(t.ready());
  for (size_t n = 1; n <= steps.size(); ++n) {
    const Step& step = steps[n - 1];
    SCOPED_TRACE("step " + std::to_string(n));
    step.kind == Step::kClick ? t.click(step.a, step.b) : t.key(step.key);
    const std::vector<std::string> expected =
        headless(std::vector<Step>(steps.begin(), steps.begin() + static_cast<long>(n)));
    ASSERT_TRUE(t.wait_until([&] {
      std::vector<std::string> shown = drawing_shown(t);
      shown.push_back(t.capture().text(72, 0, 8));
      return shown == expected;
    })) << "row 13 shows \""
        << t.capture().text(0, 13, 80) << "\", not \"" << expected[12] << "\"";
  }
  t.click(kQuitZone, 0);
  EXPECT_EQ(t.wait_exit(), 1);
}

TEST(ComponentsE2e, APairRegisteringRecords16To30IsOpenedAndItsSymbolsMoved) {
  TMUX_REQUIRED();
  // Every symbol of the second set, and the empty records 27..30 registered on blank cells, as
  // another editor may have saved them.
  testing::ScratchDir dir;
  Page saved = testing::page_of({}, {{16, 4, 2},
                                     {17, 12, 2},
                                     {18, 20, 2},
                                     {19, 28, 2},
                                     {20, 34, 2},
                                     {21, 52, 2},
                                     {22, 56, 6},
                                     {23, 2, 14},
                                     {24, 20, 14},
                                     {25, 30, 14},
                                     {26, 40, 14}});
  for (int record = 27; record <= 30; ++record)
    saved.occupied[cell_position(60 + record - 27, 20)] = static_cast<int16_t>(record);
  testing::write_bytes(dir.path() + "/traxelon.txt", picture_bytes(saved));
  testing::write_bytes(dir.path() + "/traxelon.dat", anchor_bytes(saved));

  Tmux t(TmuxOptions{.command = {TRAXELON_BINARY, dir.path()}});
  ASSERT_TRUE(t.ready());
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(40, 15, 4) == "+  +"; }));
  // The transformer, by its reference point, to (45, 3); the empty record 28 to (70, 22).
  t.click(40, 14);
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(72, 0, 5) == "Place"; }));
  EXPECT_EQ(t.capture().text(40, 15, 4), "    ");
  t.click(45, 3);
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(45, 4, 4) == "+  +"; }));
  for (int row = 5; row <= 8; ++row) EXPECT_EQ(t.capture().text(45, row, 4), ")||(") << row;
  t.click(61, 20);
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(72, 0, 5) == "Place"; }));
  t.click(70, 22);
  ASSERT_TRUE(t.wait_until([&] { return t.capture().text(72, 0, 5) == "Pick "; }));
  t.click(kSaveZone, 0);
  EXPECT_EQ(t.wait_exit(), 1);

  Page expected = saved;
  for (int r = 0; r < kMapRows; ++r)
    for (int c = 0; c < kMapColumns; ++c)
      if (c >= 40 && c <= 43 && r >= 15 && r <= 20) expected.map[c][r] = ' ';
  expected.occupied[cell_position(40, 14)] = kNoAnchor;
  testing::stamp(expected, 26, 45, 3);
  expected.occupied[cell_position(61, 20)] = kNoAnchor;
  expected.occupied[cell_position(70, 22)] = 28;
  EXPECT_EQ(testing::read_bytes(dir.path() + "/traxelon.txt"), picture_bytes(expected));
  EXPECT_EQ(testing::read_bytes(dir.path() + "/traxelon.dat"), anchor_bytes(expected));
}

}  // namespace
}  // namespace traxelon
