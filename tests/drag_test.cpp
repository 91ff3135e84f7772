// Drawing and erasing by dragging, run through the real loop with scripted mouse states.
#include "interaction/drag.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "display/screen.h"
#include "harness.h"

namespace traxelon {
namespace {

using testing::kCtrlU;
using testing::Key;
using testing::kLeft;
using testing::kMiddle;
using testing::kRight;
using testing::Mouse;
using testing::Scan;
using testing::Session;

// `n` picture cells from (col, row), going right or down.
std::string picture(const Session& s, int col, int row, int n, bool down = false) {
  std::string text;
  for (int i = 0; i < n; ++i)
    text += static_cast<char>(s.page().map[down ? col : col + i][down ? row + i : row]);
  return text;
}

// The same for the screen.
std::string shown(const Display& d, int col, int row, int n, bool down = false) {
  std::string text;
  for (int i = 0; i < n; ++i)
    text += static_cast<char>(d.at(down ? col : col + i, down ? row + i : row) & 0xFF);
  return text;
}
std::string shown(const Session& s, int col, int row, int n, bool down = false) {
  return shown(s.display(), col, row, n, down);
}

// Types `text` from (col, row) on, along the row or one letter per row downwards.
void letters(Session& s, int col, int row, std::string_view text, bool down = false) {
  if (!down) {
    s.click(col, row).keys(text);
    return;
  }
  for (size_t i = 0; i < text.size(); ++i)
    s.click(col, row + static_cast<int>(i)).keys(text.substr(i, 1));
}

// Index of the next batch to be scripted: frames()[n] is what the screen showed just before
// batch n arrived.
size_t next_batch(Session& s) {
  return s.backend().batches.size();
}

std::pair<int, int> text_position(const Session& s) {
  return {s.page().x, s.page().y};
}

// A stroke along row 5 (columns 10..14) or column 10 (rows 5..9), over the letters "abcde"
// typed there first, one cell per poll. The window read back starts one cell before the line
// and ends one after it.
struct Stroke {
  const char* name;
  int buttons;
  bool down;
  bool backwards;
  std::string picture;
};

TEST(Drag, StrokesOneCellAtATimeDrawOrEraseTheCellsLeft) {
  const Stroke strokes[] = {
      {"left, rightwards", kLeft, false, false, " ----e "},
      {"left, leftwards", kLeft, false, true, " a---- "},
      {"left, downwards", kLeft, true, false, " ||||e "},
      {"left, upwards", kLeft, true, true, " a|||| "},
      {"right erases, rightwards", kRight, false, false, "     e "},
      {"right erases, leftwards", kRight, false, true, " a     "},
      {"right erases, downwards", kRight, true, false, "     e "},
      {"right erases, upwards", kRight, true, true, " a     "},
      {"both buttons draw", kLeft | kRight, false, false, " ----e "},
      {"middle button draws", kMiddle, true, false, " ||||e "},
  };
  for (const Stroke& st : strokes) {
    SCOPED_TRACE(st.name);
    Session s;
    letters(s, 10, 5, "abcde", st.down);
    std::pair<int, int> from{10, 5}, to{st.down ? 10 : 14, st.down ? 9 : 5};
    if (st.backwards) std::swap(from, to);
    s.press(from.first, from.second, st.buttons).drag_to(to.first, to.second).release().run();

    EXPECT_EQ(picture(s, st.down ? 10 : 9, st.down ? 4 : 5, 7, st.down), st.picture);
    // Each echo lands on the cell the mouse just left, so the screen agrees with the picture.
    EXPECT_EQ(shown(s, st.down ? 10 : 9, st.down ? 4 : 5, 7, st.down), st.picture);
    EXPECT_EQ(text_position(s), to);
    EXPECT_EQ(s.cursor(), std::make_pair(to.first + 1, to.second + 1));
  }
}

TEST(Drag, AJumpWritesOnlyTheCellBesideTheNewMouseCell) {
  struct Jump {
    const char* name;
    bool down;
    std::pair<int, int> from, to;
    std::string picture, screen;  // along the line of "abcde"
  };
  const Jump jumps[] = {
      // The echo falls on the press cell, where the click left the cursor.
      {"three right", false, {10, 5}, {13, 5}, "ab-de", "-bcde"},
      {"three left", false, {14, 5}, {11, 5}, "ab-de", "abcd-"},
      {"three down", true, {10, 5}, {10, 8}, "ab|de", "|bcde"},
  };
  for (const Jump& j : jumps) {
    SCOPED_TRACE(j.name);
    Session s;
    letters(s, 10, 5, "abcde", j.down);
    s.press(j.from.first, j.from.second).move(j.to.first, j.to.second).release().run();
    EXPECT_EQ(picture(s, 10, 5, 5, j.down), j.picture);
    EXPECT_EQ(shown(s, 10, 5, 5, j.down), j.screen);
    EXPECT_EQ(text_position(s), j.to);
  }
}

TEST(Drag, ADiagonalStepDrawsAcrossThenDownWithTheEchoesBesideThePicture) {
  struct Diagonal {
    const char* name;
    std::pair<int, int> to;
    std::pair<int, int> dash, bar;            // picture cells written
    std::pair<int, int> dash_echo, bar_echo;  // where the screen shows them
  };
  const Diagonal diagonals[] = {
      {"down right", {11, 6}, {10, 6}, {11, 5}, {10, 5}, {11, 6}},
      {"up left", {9, 4}, {10, 4}, {9, 5}, {10, 5}, {9, 4}},
  };
  for (const Diagonal& d : diagonals) {
    SCOPED_TRACE(d.name);
    Session s;
    s.press(10, 5).move(d.to.first, d.to.second).release().run();
    const Page& p = s.page();
    EXPECT_EQ(p.map[d.dash.first][d.dash.second], '-');
    EXPECT_EQ(p.map[d.bar.first][d.bar.second], '|');
    EXPECT_EQ(p.map[d.dash_echo.first][d.dash_echo.second], ' ');
    EXPECT_EQ(p.map[d.bar_echo.first][d.bar_echo.second], ' ');
    // Echoes in the console colours; the picture cells they missed still show the old blank.
    EXPECT_EQ(s.display().at(d.dash_echo.first, d.dash_echo.second), 0x1F2D);
    EXPECT_EQ(s.display().at(d.bar_echo.first, d.bar_echo.second), 0x1F7C);
    EXPECT_EQ(s.display().at(d.dash.first, d.dash.second), 0x1E20);
    EXPECT_EQ(s.display().at(d.bar.first, d.bar.second), 0x1E20);
    EXPECT_EQ(text_position(s), d.to);
    EXPECT_EQ(s.cursor(), std::make_pair(d.to.first + 1, d.to.second + 1));
  }
}

TEST(Drag, EnteringRow1FromTheMenuBarRowWritesTheHiddenRow) {
  Session s;
  s.press(20, 0).move(20, 1).release().run();
  EXPECT_EQ(s.page().map[20][0], '|');
  EXPECT_EQ(s.map_row(1), std::string(81, ' '));
  // The echo lands on the menu bar, where the press left the cursor, and stays there.
  EXPECT_EQ(s.display().at(20, 0), 0x1F7C);
  EXPECT_EQ(s.display().at(20, 1), 0x1E20);
  EXPECT_EQ(text_position(s), std::make_pair(20, 1));
}

TEST(Drag, OnTheMenuBarRowNothingIsDrawnAndTheTextPositionStaysBehind) {
  const std::string menu = Session().run().row(0);
  Session s;
  s.press(20, 2).move(20, 1).move(20, 0).move(25, 0).run();
  EXPECT_EQ(text_position(s), std::make_pair(20, 1));
  EXPECT_EQ(s.map_row(0), std::string(81, ' '));
  EXPECT_EQ(s.row(0), menu);
  EXPECT_EQ(s.cursor(), std::make_pair(21, 2));

  // Coming back down sets it again; the echo falls where the last step below left the cursor.
  Session back;
  back.press(20, 2).move(20, 1).move(20, 0).move(25, 0).move(25, 1).run();
  EXPECT_EQ(back.page().map[25][0], '|');
  EXPECT_EQ(back.page().map[20][2], '|');
  EXPECT_EQ(shown(back, 20, 1, 2, true), "||");
  EXPECT_EQ(back.row(0), menu);
  EXPECT_EQ(text_position(back), std::make_pair(25, 1));
}

TEST(Drag, TheMovementSeenByTheReleasePollIsDrawnNotErased) {
  struct Case {
    const char* name;
    bool down;
    std::pair<int, int> step, released_at;
    std::string picture;
  };
  const Case cases[] = {
      {"across", false, {11, 5}, {12, 5}, " -cde"},
      {"down", true, {10, 6}, {10, 7}, " |cde"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    letters(s, 10, 5, "abcde", c.down);
    s.press(10, 5, kRight).move(c.step.first, c.step.second);
    s.mouse(0, c.released_at.first, c.released_at.second).run();
    EXPECT_EQ(picture(s, 10, 5, 5, c.down), c.picture);
    EXPECT_EQ(text_position(s), c.released_at);
  }
}

TEST(Drag, AMovementDuringAKeyPathIsOneStepFromWhereTheKeyLeftTheCursor) {
  struct Placed {
    int col, row;
    char ch;
  };
  struct Case {
    const char* name;
    std::pair<int, int> clicked;
    std::vector<ScriptedBackend::Item> key;
    std::pair<int, int> moved_to;
    std::vector<Placed> picture, echoes;
  };
  const Case cases[] = {
      // 'a' is typed at (5, 3) and leaves the cursor on (6, 3).
      {"typed on the page",
       {5, 3},
       {Key('a')},
       {9, 6},
       {{5, 3, 'a'}, {8, 6, '-'}, {9, 5, '|'}},
       {{5, 3, 'a'}, {6, 3, '-'}, {9, 6, '|'}}},
      // The down arrow moved the text position off the row the mouse moves along.
      {"after the down arrow",
       {5, 3},
       {Key(keys::kExtended), Scan(keys::kDown)},
       {8, 3},
       {{7, 3, '-'}},
       {{5, 4, '-'}}},
      // The key does nothing on the menu bar row and leaves the cursor on the clicked cell.
      {"on the menu bar row",
       {10, 0},
       {Key('a')},
       {12, 2},
       {{11, 2, '-'}, {12, 1, '|'}},
       {{10, 0, '-'}, {12, 2, '|'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    auto [col, row] = c.clicked;
    // All there at once: the wait's poll takes the first report and finds the key; the second
    // report, a movement made while the key path ran, is left for the poll after it. No button
    // is down.
    std::vector<ScriptedBackend::Item> moment{Mouse(0, col, row)};
    moment.insert(moment.end(), c.key.begin(), c.key.end());
    moment.push_back(Mouse(0, c.moved_to.first, c.moved_to.second));
    s.click(col, row).together(moment).run();
    int written = 0;
    for (int x = 0; x < kMapColumns; ++x)
      for (int y = 0; y < kMapRows; ++y) written += s.page().map[x][y] != ' ';
    EXPECT_EQ(written, static_cast<int>(c.picture.size()));
    for (const Placed& at : c.picture)
      EXPECT_EQ(s.page().map[at.col][at.row], at.ch) << at.col << ", " << at.row;
    for (const Placed& at : c.echoes)
      EXPECT_EQ(s.display().at(at.col, at.row), 0x1F00 | at.ch) << at.col << ", " << at.row;
    EXPECT_EQ(text_position(s), c.moved_to);
  }
}

// Needs the help pages: they read three keys while the pointer moves with no button down.
TEST(Drag, PointerMovedWhileTheHelpPagesShowIsDrawnWhenTheyClose) {
  Session s;
  s.click(67, 0).move(30, 8).keys("   ").run();
  EXPECT_EQ(s.page().map[31][8], '-');
  EXPECT_EQ(s.page().map[30][7], '|');
  EXPECT_EQ(text_position(s), std::make_pair(30, 8));
  EXPECT_EQ(s.cursor(), std::make_pair(31, 9));
}

// An echo into the bottom-right cell scrolls the whole screen up one row, menu bar included;
// the picture does not move.
struct Scroll {
  const char* name;
  void (*before)(Session&);  // up to the batch that scrolls
  void (*scrolls)(Session&);
  int16_t echoed;
  std::pair<int, int> text;
};

const Scroll kScrolls[] = {
    {"a drag leaving (79, 24) leftwards",
     [](Session& s) { s.press(79, 24); },
     [](Session& s) { s.move(78, 24); },
     '-',
     {78, 24}},
    {"a drag leaving (79, 24) upwards",
     [](Session& s) { s.press(79, 24); },
     [](Session& s) { s.move(79, 23); },
     '|',
     {79, 23}},
    {"typing at (79, 24)",
     [](Session& s) { s.click(79, 24); },
     [](Session& s) { s.key('x'); },
     'x',
     {1, 24}},
};

TEST(EchoScroll, AnEchoIntoTheLastCellScrollsTheWholeScreenButNotThePicture) {
  for (const Scroll& sc : kScrolls) {
    SCOPED_TRACE(sc.name);
    Session s;
    sc.before(s);
    const size_t n = next_batch(s);
    sc.scrolls(s);
    s.run();
    ASSERT_GT(s.frames().size(), n);
    const Display& before = s.frames()[n];
    for (int row = 0; row < kRows - 2; ++row)
      EXPECT_EQ(s.row(row), shown(before, 0, row + 1, kColumns)) << "row " << row;
    EXPECT_EQ(s.row(kRows - 2).substr(0, 79), shown(before, 0, kRows - 1, 79));
    EXPECT_EQ(s.display().at(79, kRows - 2), 0x1F00 | sc.echoed);

    std::string bottom(81, ' ');
    bottom[79] = static_cast<char>(sc.echoed);
    EXPECT_EQ(s.map_row(24), bottom);
    for (int row = 0; row < 24; ++row) EXPECT_EQ(s.map_row(row), std::string(81, ' '));
    EXPECT_EQ(text_position(s), sc.text);
  }
}

// What a full repaint of `page` shows.
Display repainted(const Page& page) {
  ScriptedBackend backend;
  Console con(backend);
  con.textcolor(15);
  con.textbackground(1);
  screen(page, con);
  return con.display();
}

// Needs page shifting: Ctrl+U is the repaint that follows the scroll here.
TEST(EchoScroll, TheNextRepaintShowsThePageAgain) {
  for (const Scroll& sc : kScrolls) {
    SCOPED_TRACE(sc.name);
    Session s;
    sc.before(s);
    sc.scrolls(s);
    s.release();
    const size_t n = next_batch(s);
    s.key(kCtrlU).run();
    ASSERT_GT(s.frames().size(), n);
    EXPECT_NE(shown(s.frames()[n], 51, 0, 4), "Save");  // still scrolled before the key
    const Display want = repainted(s.page());
    for (int row = 0; row < kRows; ++row) {
      EXPECT_EQ(s.row(row), shown(want, 0, row, kColumns)) << "row " << row;
      for (int col = 0; col < kColumns; ++col)
        ASSERT_EQ(s.display().at(col, row), want.at(col, row)) << col << ", " << row;
    }
  }
}

}  // namespace
}  // namespace traxelon
