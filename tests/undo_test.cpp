// Undo (Ctrl+Z) and redo (Ctrl+Y) through the real loop. Each run is replayed from the start, so
// the state before an action is simply the run of the script up to it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "display/screen.h"
#include "drawer.h"
#include "files/schematic.h"
#include "harness.h"
#include "menu_bar.h"
#include "page_differences.h"
#include "scratch_dir.h"

namespace traxelon {
namespace {

using testing::differences;
using testing::kCtrlD;
using testing::kCtrlL;
using testing::kCtrlR;
using testing::kCtrlU;
using testing::kCtrlY;
using testing::kCtrlZ;
using testing::Key;
using testing::kLoadZone;
using testing::kResistor;
using testing::kRight;
using testing::Mouse;
using testing::Session;

using keys::kDown, keys::kUp;
constexpr int kRightArrow = keys::kRight;  // kRight is the right button here

using Script = std::function<void(Session&)>;

// Each script runs once before s.run(), so a part can only queue input and read the counts of what
// is queued; the page it will act on does not exist yet. Results are read from the returned
// session. Because a run starts from a new Session, two plays with the same parts can be compared
// directly.
Session play(const std::vector<Script>& parts) {
  Session s;
  for (const Script& part : parts) part(s);
  s.run();
  return s;
}

// The screen `screen` paints for the page, with the console cursor put on the text position
// (where the cursor cannot go, it stays at `cursor`).
Display repaint(const Page& page, std::pair<int, int> cursor) {
  // The Console needs a backend to be constructed, but only its own display is read here, so the
  // script stays empty.
  ScriptedBackend unused;
  Console con(unused);
  con.textcolor(15);
  con.textbackground(1);
  screen(page, con);
  // gotoxy counts from 1 and the page from 0, hence the + 1. The first call sets the fallback and
  // the second moves on from it if it can. With page.x at 81 the second asks for column 82, which
  // is off the screen, and the fallback stands. `cursor` must therefore be 1-based too.
  con.gotoxy(cursor.first, cursor.second);
  con.gotoxy(page.x + 1, page.y + 1);
  return con.display();
}

::testing::AssertionResult shows(const Session& s, const Display& expected) {
  // Stops at the first cell that differs, so the message names one place even when a shift has
  // moved the whole screen. Cells are counted from 0 here, the cursor pair from 1.
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col)
      if (s.display().at(col, row) != expected.at(col, row))
        return ::testing::AssertionFailure()
               << "cell " << col << ", " << row << " shows " << std::hex << s.display().at(col, row)
               << " instead of " << expected.at(col, row);
  if (s.cursor() != std::make_pair(expected.cursor_col, expected.cursor_row))
    return ::testing::AssertionFailure()
           << "cursor at " << s.cursor().first << ", " << s.cursor().second;
  return ::testing::AssertionSuccess();
}

// Runs `before`, then `before` + `action`, + Ctrl+Z, + Ctrl+Z Ctrl+Y, and checks that the undo
// brings back the state before the action with its repaint, and the redo the state after it.
void expect_undone_and_redone(const std::vector<Script>& before, const Script& action) {
  // The runs share their leading parts, so `start` is exactly what the undo has to restore. The
  // ASSERT_NE keeps a case from passing or failing for the wrong reason: an action without effect
  // would leave Ctrl+Z to act on some earlier step. It ends this function only; the caller goes on
  // with its next case.
  const Session start = play(before);
  std::vector<Script> acted = before;
  acted.push_back(action);
  const Session after = play(acted);
  ASSERT_NE(differences(start.page(), after.page()), "") << "the action changed nothing";

  // Filled in by the script itself while play() queues it: the number of batches queued before
  // Ctrl+Z, which then picks the frame holding the cursor from just before the undo. The lambda
  // refers to this local, so `acted` must not outlive the function. It runs again in the redo run
  // and stores the same number, as the same parts come before it.
  size_t undo_batch = 0;
  acted.push_back([&](Session& s) {
    undo_batch = s.scripted();
    s.key(kCtrlZ);
  });
  // The screen is compared with a fresh repaint and not with the screen of `start`, which may
  // still show echoes of drawing and typing that a repaint replaces.
  const Session undone = play(acted);
  EXPECT_EQ(differences(undone.page(), start.page()), "") << "after the undo";
  const std::pair<int, int> cursor_then = {undone.frames()[undo_batch].cursor_col,
                                           undone.frames()[undo_batch].cursor_row};
  EXPECT_TRUE(shows(undone, repaint(start.page(), cursor_then)));

  acted.push_back([](Session& s) { s.key(kCtrlY); });
  Session redone = play(acted);
  EXPECT_EQ(differences(redone.page(), after.page()), "") << "after the redo";
  // The fallback cursor from before the undo serves here as well; it counts only where the text
  // position is beyond the cursor's reach.
  EXPECT_TRUE(shows(redone, repaint(after.page(), cursor_then)));
  EXPECT_EQ(redone.backend().bells, 0);
}

// Captures its cells by value, as the builders below do with their arguments, so one Script can be
// replayed in many sessions after the arguments are gone.
Script clicks(std::vector<std::pair<int, int>> cells) {
  return [cells](Session& s) {
    for (auto [col, row] : cells) s.click(col, row);
  };
}
Script keys(std::vector<int> codes) {
  return [codes](Session& s) {
    for (int code : codes) s.key(code);
  };
}
Script text(std::string typed) {
  return [typed](Session& s) { s.keys(typed); };
}
// The button goes down on (col, row), which is not repeated in `path`; each path cell is one drag.
// stroke(10, 5, {{14, 5}, {14, 9}}) runs right along row 5, then down column 14. Passing kRight
// for `buttons` erases instead of drawing.
Script stroke(int col, int row, std::vector<std::pair<int, int>> path, int buttons = 1) {
  return [=](Session& s) {
    s.press(col, row, buttons);
    for (auto [c, r] : path) s.drag_to(c, r);
    s.release();
  };
}
Script ext(int scan) {
  return [scan](Session& s) { s.ext(scan); };
}

// Takes the list by value, so a shared constant such as kCrowded is copied and stays as it was.
std::vector<Script> then(std::vector<Script> parts, Script more) {
  parts.push_back(std::move(more));
  return parts;
}

// A page with something on every line a shift pushes out: anchors at (0, 1), (0, 2) and
// (79, 24), a resistor on row 24 reaching into column 80, a wire up column 79, the hidden row
// written by a stroke from the menu bar row, text in columns 0 and 1.
const std::vector<Script> kCrowded = {
    clicks({{3, 0}, {0, 1}, {6, 0}, {0, 2}, {3, 0}, {70, 24}, {9, 0}, {79, 24}}),
    stroke(40, 0, {{40, 3}}),
    stroke(79, 8, {{79, 14}}),
    clicks({{1, 20}}),
    text("edge"),
};

TEST(Undo, EveryKindOfActionIsUndoneToTheStateBeforeAndRedoneToTheStateAfter) {
  // Entered before anything is written or played, because the runs below look for the schematic on
  // the disk, both at their start and on Load.
  testing::ScratchDir scratch;
  scratch.enter();
  {  // a schematic to load, which each run also opens at its start: a capacitor and a label
    Session saved;
    saved.click(9, 0).click(20, 10).click(5, 22).keys("loaded").run();
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before the first run opens them. Binary mode keeps line ends from being translated.
    std::ofstream(kTextName, std::ios::binary) << picture_bytes(saved.page());
    std::ofstream(kDataName, std::ios::binary) << anchor_bytes(saved.page());
  }
  const Script place_resistor = clicks({{3, 0}, {10, 5}});
  // `action` must amount to exactly one undo step, since a single Ctrl+Z has to lead back to the
  // end of `before`. Anything that would be a step of its own, such as taking a component before
  // placing it, belongs in `before`.
  struct Case {
    const char* what;
    std::vector<Script> before;
    Script action;
  };
  // A symbol starts one column right of its reference point: the resistor placed at (10, 5) fills
  // columns 11 to 23. Placed at (70, 5) it would run to column 83, so it is cut at 80, the last
  // column of the map and one past the last on the screen. That is how the cases for column 80 get
  // there.
  const Case cases[] = {
      {"pick-up from the menu bar", {}, clicks({{3, 0}})},
      {"pick-up from the menu bar with a component on the page",
       {place_resistor},
       clicks({{6, 0}})},
      {"pick-up from the page", {place_resistor}, clicks({{10, 5}})},
      {"pick-up from the page of a component reaching into column 80",
       {clicks({{3, 0}, {70, 5}})},
       clicks({{70, 5}})},
      {"pick-up of the tall box, which blanks its reference cell",
       {clicks({{36, 0}, {30, 8}})},
       clicks({{30, 8}})},
      {"placement", {clicks({{3, 0}})}, clicks({{10, 5}})},
      {"placement onto another reference point",
       {place_resistor, clicks({{6, 0}})},
       clicks({{10, 5}})},
      {"placement reaching into the hidden row", {clicks({{24, 0}})}, clicks({{40, 1}})},
      {"placement after a pick-up from the page",
       {place_resistor, clicks({{10, 5}})},
       clicks({{30, 8}})},
      {"a wire", {}, stroke(10, 5, {{14, 5}, {14, 9}})},
      {"an erase stroke", {place_resistor}, stroke(12, 5, {{20, 5}}, kRight)},
      {"an erase stroke begun on a reference point, which takes it up",
       {place_resistor},
       stroke(10, 5, {{10, 8}}, kRight)},
      {"a stroke from the menu bar row into the hidden row", {}, stroke(20, 0, {{20, 4}})},
      {"a stroke placing a held component where it begins",
       {clicks({{3, 0}})},
       stroke(10, 5, {{10, 9}})},
      {"a run of typing with Backspace and Enter", {clicks({{5, 3}})}, text("ab\bc\rde")},
      {"typing into the bottom-right cell, which scrolls the screen",
       {clicks({{78, 24}})},
       text("xy")},
      {"typing with a movement drawn after the key path",
       {clicks({{5, 3}})},
       [](Session& s) {
         // The key sits between two mouse reports in one batch, so the movement to (9, 6) is met
         // only after the letter is handled, and draws although no button is down. Letter and line
         // have to go with the same Ctrl+Z.
         s.together({Mouse(0, 5, 3), Key('a'), Mouse(0, 9, 6)});
       }},
      {"Ctrl+L", kCrowded, keys({kCtrlL})},
      {"Ctrl+R", kCrowded, keys({kCtrlR})},
      {"Ctrl+U", kCrowded, keys({kCtrlU})},
      {"Ctrl+D", kCrowded, keys({kCtrlD})},
      {"Ctrl+U after Ctrl+U, which loses the hidden row", then(kCrowded, keys({kCtrlU})),
       keys({kCtrlU})},
      {"a page shift with the text position in column 81",
       {place_resistor, clicks({{78, 0}}), ext(kRightArrow), ext(kRightArrow), ext(kRightArrow),
        ext(kDown)},
       keys({kCtrlR})},
      {"a page shift with a component held", {place_resistor, clicks({{6, 0}})}, keys({kCtrlD})},
      {"Load", {place_resistor, stroke(30, 12, {{40, 12}})}, clicks({{kLoadZone, 0}})},
      {"Load with a component held",
       {stroke(30, 12, {{40, 12}}), clicks({{3, 0}})},
       clicks({{kLoadZone, 0}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_undone_and_redone(c.before, c.action);
  }
}

// Guards the setups of the table above. If one of them stopped reaching its quirk, its case could
// still pass there as an ordinary undo and the quirk would go untested.
TEST(Undo, TheCasesAboveReachTheQuirksTheyName) {
  Session hidden = play({stroke(20, 0, {{20, 4}})});
  EXPECT_EQ(hidden.page().map[20][0], '|');
  Session column80 = play({clicks({{3, 0}, {70, 5}})});
  EXPECT_EQ(column80.page().map[80][5], '-');
  // From column 78 three arrows lead to 81, one past the last map column, and Down leads from row
  // 0 to row 1.
  Session column81 =
      play({clicks({{78, 0}}), ext(kRightArrow), ext(kRightArrow), ext(kRightArrow), ext(kDown)});
  EXPECT_EQ(column81.page().x, 81);
  EXPECT_EQ(column81.page().y, 1);
  Session drawn = play({clicks({{5, 3}}), [](Session& s) {
                          s.together({Mouse(0, 5, 3), Key('a'), Mouse(0, 9, 6)});
                        }});
  EXPECT_EQ(drawn.page().map[9][5], '|');  // drawn with no button down
  // x goes into column 78 and y into column 79 of the last row, which scrolls the screen up by a
  // line and takes the menu bar's "Save" with it.
  Session scrolled = play({clicks({{78, 24}}), text("xy")});
  EXPECT_NE(scrolled.row(0).substr(51, 4), "Save");  // the menu bar left the top line
  // The anchors hold 0, 1 and 2 for the components taken at menu columns 3, 6 and 9. The resistor
  // at (70, 24) alone would leave '-' in column 80, as on row 5 above; the '+' comes from the
  // component placed after it at (79, 24), whose symbol starts there.
  Session crowded = play(kCrowded);
  EXPECT_EQ(crowded.page().occupied[cell_position(0, 1)], 0);
  EXPECT_EQ(crowded.page().occupied[cell_position(0, 2)], 1);
  EXPECT_EQ(crowded.page().occupied[cell_position(79, 24)], 2);
  EXPECT_EQ(crowded.page().map[80][24], '+');
  EXPECT_EQ(crowded.page().map[40][0], '|');
}

// Fifty actions of every kind, each a step of its own: undone one by one back to the start page,
// then redone one by one to the end.
TEST(Undo, FiftyMixedActionsAreUndoneToTheStartAndRedoneToTheEnd) {
  testing::ScratchDir scratch;
  scratch.enter();
  {
    Session saved;
    saved.click(12, 0).click(60, 4).click(50, 20).keys("on disk").run();
    std::ofstream(kTextName, std::ios::binary) << picture_bytes(saved.page());
    std::ofstream(kDataName, std::ios::binary) << anchor_bytes(saved.page());
  }
  std::vector<Script> actions;
  // A round adds eight actions, or nine when it ends with a Load. Rounds 0 to 5 give 9 + 8 + 8 + 9
  // + 8 + 8 = 50, so the resize below has nothing to cut; it keeps the count at 50 if a round is
  // changed.
  for (int i = 0; actions.size() < 50; ++i) {
    // Columns stay within 5 to 54 and rows within 3 to 16, so the strokes, which reach col + 9 and
    // row + 6, remain on the page.
    const int col = 5 + (i * 7) % 50, row = 3 + (i * 5) % 14;
    if (i % 3 == 2)  // from the second set of the menu
      actions.push_back([i](Session& s) { testing::take(s, 16 + i % 11); });
    else
      actions.push_back(clicks({{3 * (1 + i % 16), 0}}));  // from the menu
    actions.push_back(clicks({{col, row}}));               // placed
    actions.push_back(stroke(col + 2, row + 2, {{col + 9, row + 2}, {col + 9, row + 4}}));
    actions.push_back(text(i % 2 ? "R" + std::to_string(i) : "ab\bc\rd"));  // typed there
    actions.push_back(keys({i % 2 ? kCtrlR : kCtrlD}));
    // The shift just before has moved the component: after Ctrl+R in odd rounds it is at (col + 1,
    // row), after Ctrl+D in even rounds at (col, row + 1). A click elsewhere would only move the
    // text position and add no step.
    actions.push_back(clicks({{col + (i % 2), row + (i % 2 ? 0 : 1)}}));  // taken up again
    actions.push_back(clicks({{col, row + 1}}));                          // and put down
    actions.push_back(stroke(col + 4, row + 2, {{col + 4, row + 6}}, kRight));
    if (i % 3 == 0) actions.push_back(clicks({{kLoadZone, 0}}));
  }
  actions.resize(50);

  // Fifty actions give 51 pages, with the start page at index 0. Neighbors must differ, as an
  // action that changed nothing would put the count of Ctrl+Z presses out of line with the index.
  std::vector<Page> states;  // states[k]: after the first k actions
  for (size_t k = 0; k <= actions.size(); ++k) {
    states.push_back(play({actions.begin(), actions.begin() + k}).page());
    if (k > 0) {
      ASSERT_NE(differences(states[k - 1], states[k]), "") << "action " << k;
    }
  }
  // Each count of undos is a run of its own over all the actions. The 51st press finds no step
  // left, and max(0, 50 - 51) expects the start page still.
  for (int undos = 1; undos <= 51; ++undos) {
    std::vector<Script> script = actions;
    script.push_back(keys(std::vector<int>(undos, kCtrlZ)));
    const Session s = play(script);
    const Page& expected = states[std::max(0, 50 - undos)];
    ASSERT_EQ(differences(s.page(), expected), "") << undos << " undos";
    ASSERT_TRUE(shows(s, repaint(expected, s.cursor()))) << undos << " undos";
  }
  // Everything is undone first, then redone one step further in each run; the 51st redo has to
  // stay on states[50].
  for (int redos = 1; redos <= 51; ++redos) {
    std::vector<Script> script = actions;
    script.push_back(keys(std::vector<int>(50, kCtrlZ)));
    script.push_back(keys(std::vector<int>(redos, kCtrlY)));
    const Session s = play(script);
    const Page& expected = states[std::min(50, redos)];
    ASSERT_EQ(differences(s.page(), expected), "") << redos << " redos";
    ASSERT_TRUE(shows(s, repaint(expected, s.cursor()))) << redos << " redos";
  }
}

TEST(Undo, WithNothingToUndoOrRedoTheKeysChangeNothing) {
  struct Case {
    const char* what;
    std::vector<Script> before;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"undo at start", {}, {kCtrlZ}},
      {"redo at start", {}, {kCtrlY}},
      {"undo after a click that only moved the text position", {clicks({{30, 9}})}, {kCtrlZ}},
      {"redo with nothing undone, echoes on the screen", {stroke(10, 5, {{14, 5}})}, {kCtrlY}},
      {"undo past the first step", {stroke(10, 5, {{14, 5}}), keys({kCtrlZ})}, {kCtrlZ}},
      {"redo past the last step", {text("ab"), keys({kCtrlZ, kCtrlY})}, {kCtrlY}},
      {"undo with the text position on the menu bar row", {clicks({{70, 0}})}, {kCtrlZ}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same script without the last key serves as the reference, so any difference in page,
    // cells or cursor is due to that key alone.
    const Session before = play(c.before);
    std::vector<Script> script = c.before;
    script.push_back(keys(c.keys));
    Session s = play(script);
    EXPECT_EQ(differences(s.page(), before.page()), "");
    // Cells are compared with the earlier screen and not with repaint(), because a needless
    // repaint would replace the echoes and show up here.
    EXPECT_TRUE(s.display().cells == before.display().cells);  // not even repainted
    EXPECT_EQ(s.cursor(), before.cursor());
    EXPECT_EQ(s.backend().bells, 0);
    EXPECT_EQ(s.out() + s.err(), "");
    EXPECT_FALSE(s.ended());
  }
}

TEST(Undo, ANewActionAfterAnUndoClearsTheStepsToRedo) {
  // Leaves the first wire on row 5 and one step to redo, the wire on row 8. Each action below must
  // drop that step, so the Ctrl+Y after it has no effect and the following Ctrl+Z takes back the
  // action itself.
  const std::vector<Script> base = {stroke(10, 5, {{20, 5}}), stroke(10, 8, {{20, 8}}),
                                    keys({kCtrlZ})};
  const Script actions[] = {stroke(10, 12, {{20, 12}}), clicks({{3, 0}}), keys({kCtrlL}),
                            [](Session& s) { s.click(30, 15).keys("x"); }};
  for (const Script& action : actions) {
    std::vector<Script> script = base;
    script.push_back(action);
    const Session acted = play(script);
    script.push_back(keys({kCtrlY}));
    const Session redone = play(script);
    EXPECT_EQ(differences(redone.page(), acted.page()), "");
    EXPECT_EQ(redone.map_row(8).substr(10, 10), std::string(10, ' '));  // gone for good
    // Undo goes on past the new action to the first wire.
    script.push_back(keys({kCtrlZ}));
    EXPECT_EQ(play(script).map_row(5).substr(10, 10), std::string(10, '-'));
  }
  // Moving the text position is no new action: the wire still comes back.
  const Session moved =
      play({base[0], base[1], base[2], clicks({{40, 20}}), ext(kUp), keys({kCtrlY})});
  EXPECT_EQ(moved.map_row(8).substr(10, 10), std::string(10, '-'));
}

TEST(Undo, ARunOfTypingEndsAtAClickAnyOtherKeyOrAShift) {
  struct Case {
    const char* what;
    Script end;
    bool one_step;
  };
  const Case cases[] = {
      {"Backspace and Enter go on with it", text("\b\r"), true},
      {"a click", clicks({{8, 3}}), false},
      {"an arrow key", ext(kRightArrow), false},
      {"Tab", keys({testing::kTab}), false},
      {"a key of 128 or more", keys({200}), false},
      {"a page shift", keys({kCtrlR}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // "ab" and "cd" are typed on either side of `end`, followed by one Ctrl+Z. If the run went on,
    // all of it goes and only the first click remains; if it was broken, only "cd" goes, and what
    // `end` did, such as the shift, stays.
    const std::vector<Script> typed = {clicks({{5, 3}}), text("ab"), c.end};
    std::vector<Script> script = typed;
    script.push_back(text("cd"));
    script.push_back(keys({kCtrlZ}));
    const Session s = play(script);
    const Page expected = c.one_step ? play({clicks({{5, 3}})}).page() : play(typed).page();
    EXPECT_EQ(differences(s.page(), expected), "");
  }
}

TEST(Undo, APressSeenOnlyAfterAKeyPathIsAStrokeOfItsOwn) {
  // The key and the press arrive together: the key path runs first, the press only drags.
  const Script typed_then_pressed = [](Session& s) {
    s.click(5, 3).together({Key('a'), Mouse(1, 20, 10)});
    s.press(20, 10).drag_to(25, 10).release();  // the same press, now known to the script
  };
  Session drawn = play({typed_then_pressed});
  ASSERT_EQ(drawn.map_row(10).substr(20, 5), "-----");
  ASSERT_EQ(drawn.page().map[5][3], 'a');
  // The stroke is the later step, so the first Ctrl+Z clears row 10 and leaves the 'a'; the second
  // takes the letter.
  Session once = play({typed_then_pressed, keys({kCtrlZ})});
  EXPECT_EQ(once.map_row(10).substr(20, 5), std::string(5, ' '));
  EXPECT_EQ(once.page().map[5][3], 'a');
  Session twice = play({typed_then_pressed, keys({kCtrlZ, kCtrlZ})});
  EXPECT_EQ(twice.page().map[5][3], ' ');
}

TEST(Undo, TheKeysActOnTheMenuBarRowAndPutTheCursorOnTheTextPosition) {
  // The last click moves the text position to the menu bar row, away from the typing. The undo
  // must bring back (5, 3), where the typing began, which the 1-based cursor shows as (6, 4);
  // after the redo the position is (8, 3), shown as (9, 4).
  const std::vector<Script> typed = {clicks({{5, 3}}), text("abc"), clicks({{70, 0}})};
  Session undone = play({typed[0], typed[1], typed[2], keys({kCtrlZ})});
  EXPECT_EQ(undone.map_row(3).substr(5, 3), "   ");
  EXPECT_EQ(undone.page().x, 5);
  EXPECT_EQ(undone.page().y, 3);
  EXPECT_EQ(undone.cursor(), std::make_pair(6, 4));
  Session redone =
      play({typed[0], typed[1], typed[2], keys({kCtrlZ}), clicks({{72, 0}}), keys({kCtrlY})});
  EXPECT_EQ(redone.map_row(3).substr(5, 3), "abc");
  EXPECT_EQ(redone.cursor(), std::make_pair(9, 4));  // behind the text again
  EXPECT_EQ(redone.row(3).substr(5, 3), "abc");
  EXPECT_EQ(redone.attr(5, 3), 0x1E);  // repainted
}

TEST(Undo, UndoingAPickUpPutsTheSymbolBackAndEmptiesTheHand) {
  // Three steps: taken from the menu, placed at (10, 5), taken up again there. One Ctrl+Z reverts
  // only the last, so the anchor is back with its value 0 and `pick` is 0, the empty hand.
  Session s = play({clicks({{3, 0}, {10, 5}, {10, 5}}), keys({kCtrlZ})});
  EXPECT_EQ(s.page().pick, 0);
  EXPECT_EQ(s.page().occupied[cell_position(10, 5)], 0);
  EXPECT_EQ(s.map_row(5).substr(11, 13), kResistor);
  EXPECT_EQ(s.row(5).substr(11, 13), kResistor);
  EXPECT_EQ(s.row(0).substr(72, 4), "Pick");
  // The next click only moves the text position: nothing is held.
  Session after = play({clicks({{3, 0}, {10, 5}, {10, 5}}), keys({kCtrlZ}), clicks({{30, 8}})});
  // A component still held would have been put down by that click. The map row is 81 characters,
  // the column beyond the screen included.
  EXPECT_EQ(after.map_row(8), std::string(81, ' '));

  // With the menu pick-up as the only step, the undo must empty the hand without placing anything
  // on the page, and must leave the menu's own anchor in place so that the component can be taken
  // again.
  Session menu = play({clicks({{6, 0}}), keys({kCtrlZ}), clicks({{30, 8}})});
  EXPECT_EQ(menu.page().pick, 0);
  EXPECT_EQ(menu.page().occupied[cell_position(30, 8)], kNoAnchor);
  EXPECT_EQ(menu.page().occupied[6], 1);  // the menu bar anchor stays
  EXPECT_EQ(menu.map_row(9), std::string(81, ' '));
}

}  // namespace
}  // namespace traxelon
