// The help pages: their layout on the screen, how keys turn them, and the return to the drawing.
#include "help/help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "display/screen.h"
#include "harness.h"
#include "help/pages.h"
#include "menu_bar.h"
#include "page_differences.h"
#include "scratch_dir.h"

namespace traxelon {
namespace {

using testing::differences;
using testing::Fields;
using testing::kCtrlR;
using testing::kHelpZone;
using testing::kResistor;
using testing::Session;

// A line at a fixed place: console row (1-based), leading blanks, text.
struct Line {
  int row;
  int indent;
  std::string_view text;
};

struct Layout {
  std::vector<Line> headings;               // the title and the section headings
  std::vector<std::pair<int, int>> bodies;  // first and last row of each section's body
  Line prompt;
};

const Layout kLayouts[] = {
    {{{3, 12, "TRAXELON Version 1.0"},
      {5, 28, "Selecting components:"},
      {12, 29, "Placing components:"}},
     {{7, 10}, {14, 20}},
     {22, 26, "Press space bar for next."}},
    {{{3, 30, "Moving components:"}, {15, 22, "Connecting and erasing components:"}},
     {{5, 13}, {17, 21}},
     {23, 26, "Press space bar for next."}},
    {{{3, 18, "File operations and exiting the program:"}},
     {{5, 15}},
     {17, 26, "Press space bar to return."}},
};

std::string text_of(const Display& d, int row) {  // console row, 1-based
  std::string text;
  for (int col = 0; col < kColumns; ++col) text += static_cast<char>(d.at(col, row - 1) & 0xFF);
  return text;
}

std::string padded(const Line& line) {
  std::string text = std::string(line.indent, ' ') + std::string(line.text);
  text.resize(kColumns, ' ');
  return text;
}

bool same(const Display& a, const Display& b) {
  return a.cells == b.cells && a.cursor_col == b.cursor_col && a.cursor_row == b.cursor_row;
}

// What the screen showed at each wait, repeats of the same picture dropped.
std::vector<Display> shown(const Session& s) {
  std::vector<Display> out;
  for (const Display& d : s.frames())
    if (out.empty() || !same(out.back(), d)) out.push_back(d);
  return out;
}

// Which help page a screen shows, by its first heading; 0 for anything else.
int page_number(const Display& d) {
  for (int i = 0; i < 3; ++i)
    if (text_of(d, 3) == padded(kLayouts[i].headings[0])) return i + 1;
  return 0;
}

std::vector<int> pages_shown(const Session& s) {
  std::vector<int> pages;
  for (const Display& d : shown(s))
    if (int n = page_number(d)) pages.push_back(n);
  return pages;
}

void expect_layout(const Display& d, const Layout& layout) {
  std::vector<char> kind(kRows + 1, ' ');
  for (const Line& line : layout.headings) kind[line.row] = 'h';
  for (auto [first, last] : layout.bodies)
    for (int row = first; row <= last; ++row) kind[row] = 'b';
  kind[layout.prompt.row] = 'p';

  for (int row = 1; row <= kRows; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    const std::string text = text_of(d, row);
    switch (kind[row]) {
      case 'h':
        for (const Line& line : layout.headings)
          if (line.row == row) {
            EXPECT_EQ(text, padded(line));
          }
        break;
      case 'p':
        EXPECT_EQ(text, padded(layout.prompt));
        break;
      case 'b':
        EXPECT_EQ(text.substr(0, 5), "     ");
        EXPECT_NE(text[5], ' ');
        EXPECT_LT(text.find_last_not_of(' '), 75u) << text;
        break;
      default:
        EXPECT_EQ(text, std::string(kColumns, ' '));
    }
    for (int col = 0; col < kColumns; ++col) {
      uint16_t cell = d.at(col, row - 1);
      ASSERT_EQ(cell >> 8, 0x1F) << "column " << col;
      ASSERT_TRUE((cell & 0xFF) >= 32 && (cell & 0xFF) < 127) << "column " << col;
    }
  }
  const int prompt_end = layout.prompt.indent + static_cast<int>(layout.prompt.text.size());
  EXPECT_EQ(d.cursor_col, prompt_end + 1);  // right behind the prompt
  EXPECT_EQ(d.cursor_row, layout.prompt.row);
}

// The screen `screen` paints for the page: the picture in yellow on blue under the menu bar.
void expect_drawing(const Session& s) {
  for (int row = 1; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col)
      ASSERT_EQ(s.display().at(col, row), 0x1E00 | s.page().map[col][row])
          << "cell " << col << ", " << row;
  for (int col = 0; col < kColumns; ++col)
    ASSERT_EQ(s.display().at(col, 0), 0x6000 | odd[2 * col + 1]) << "menu bar cell " << col;
}

TEST(HelpPages, EachPageIsLaidOutRowByRowInBrightWhiteOnBlue) {
  Session s;
  s.click(kHelpZone, 0).keys("   ").run();
  std::vector<Display> screens = shown(s);
  ASSERT_EQ(screens.size(), 5u);  // the start, three pages, the drawing again
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("page " + std::to_string(i + 1));
    expect_layout(screens[i + 1], kLayouts[i]);
  }
}

TEST(HelpPages, NameTheFilesAndTheFlagAsTheEditorDoes) {
  const std::string all = std::string(page1) + page2 + page3;
  for (std::string_view word :
       {"traxelon.txt", "traxelon.dat", "Pick", "Place", "Save", "Load", "Quit", "Ctrl"})
    EXPECT_NE(all.find(word), std::string::npos) << word;
  // File names are case-sensitive here, and the menu bar spells the flag in mixed case.
  for (std::string_view word : {".TXT", ".DAT", ".EXE", "PICK", "PLACE"})
    EXPECT_EQ(all.find(word), std::string::npos) << word;
}

TEST(HelpPages, AnyThreeKeysReturnToTheDrawingWithThePageUnchanged) {
  // A drawing with a component, typed text and a wire, then a look at the help pages.
  auto draw = [](Session& s) -> Session& {
    return s.click(3, 0).click(10, 5).click(20, 7).keys("ab").press(30, 9).drag_to(34, 9).release();
  };
  Session before;
  draw(before).run();
  Session after;
  draw(after).click(kHelpZone, 0).key(' ').key(kCtrlR).key(keys::kEnter).run();  // Ctrl+R and Enter
                                                                                 // too

  EXPECT_EQ(pages_shown(after), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(differences(after.page(), before.page(), Fields::kPicture | Fields::kKeys), "");
  expect_drawing(after);
  EXPECT_EQ(after.page().x, kHelpZone);  // the text position stays on the Help click
  EXPECT_EQ(after.page().y, 0);
  EXPECT_EQ(after.page().position, kHelpZone);
  EXPECT_EQ(after.cursor(), std::make_pair(kHelpZone + 1, 1));
}

TEST(HelpPages, AHeldComponentIsStillHeldAfterwards) {
  Session s;
  s.click(3, 0).click(10, 5);  // a horizontal resistor at (10, 5)
  s.click(6, 0);               // a vertical resistor taken up
  s.click(kHelpZone, 0).keys("xyz").click(30, 8).run();

  std::vector<Display> screens = shown(s);
  size_t last_page = 0;
  for (size_t i = 0; i < screens.size(); ++i)
    if (page_number(screens[i]) == 3) last_page = i;
  ASSERT_GT(last_page, 0u);
  ASSERT_LT(last_page + 1, screens.size());
  const Display& back = screens[last_page + 1];
  EXPECT_EQ(text_of(back, 1).substr(72, 4), "Pick");  // held, and the repaint shows Pick
  EXPECT_EQ(back.at(72, 0) >> 8, 0x60);
  EXPECT_EQ(text_of(back, 6).substr(11, 13), kResistor);

  // The click after the help places the vertical resistor that was held.
  EXPECT_EQ(s.page().pick, 0);
  EXPECT_EQ(s.page().occupied[cell_position(30, 8)], 1);
  std::string column;
  for (int row = 9; row <= 15; ++row) column += static_cast<char>(s.page().map[30][row]);
  EXPECT_EQ(column, "+|\\/\\|+");
}

TEST(HelpPages, AnExtendedKeyTurnsTwoPages) {
  struct Case {
    const char* what;
    std::vector<std::vector<ScriptedBackend::Item>> keys;
    std::vector<int> pages;
    int c;  // the key code the key path read last
  };
  using testing::Key;
  using testing::Scan;
  using namespace keys;
  const Case cases[] = {
      {"plain keys", {{Key('a')}, {Key('b')}, {Key('c')}}, {1, 2, 3}, 0},
      {"up arrow on page 1", {{Key(kExtended), Scan(kUp)}, {Key(' ')}}, {1, 3}, 0},
      {"down arrow on page 2", {{Key(' ')}, {Key(kExtended), Scan(kDown)}}, {1, 2}, 0},
      // The right arrow's scan code is left waiting and read as an ordinary key code.
      {"arrows on pages 1 and 3",
       {{Key(kExtended), Scan(kLeft)}, {Key(kExtended), Scan(kRight)}},
       {1, 3},
       kRight},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    Session s;
    s.click(kHelpZone, 0);
    for (const auto& batch : t.keys) s.at_once(batch);
    s.run();
    EXPECT_EQ(pages_shown(s), t.pages);
    EXPECT_EQ(page_number(shown(s).back()), 0);  // back at the drawing
    EXPECT_EQ(s.page().c, t.c);
    EXPECT_EQ(s.page().x, kHelpZone);  // no scan code reached the cursor keys
    EXPECT_EQ(s.page().y, 0);
  }
}

TEST(HelpPages, ASecondCodeOf18LeftAfterTheLastPageShiftsThePageRight) {
  Session s;
  s.click(3, 0).click(10, 5);                          // a horizontal resistor at (10, 5)
  s.click(kHelpZone, 0).keys("ab").ext(kCtrlR).run();  // Alt+E's scan code is 18
  EXPECT_EQ(pages_shown(s), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(s.page().c, kCtrlR);
  EXPECT_EQ(s.page().occupied[cell_position(11, 5)], 0);
  EXPECT_EQ(s.page().occupied[cell_position(10, 5)], kNoAnchor);
  EXPECT_EQ(s.map_row(5).substr(12, 13), kResistor);
  EXPECT_EQ(s.row(5).substr(12, 13), kResistor);
}

// Alt+R, Alt+P and Alt+[ send 0 and the scan code 19, 25 or 26, the codes of Ctrl+S, Ctrl+Y and
// Ctrl+Z. Left over after the last page, such a code is an ordinary key code, which changes
// nothing: no save, no redo, no undo.
TEST(HelpPages, ALeftOverScanCodeIsNoSaveUndoOrRedo) {
  struct Case {
    const char* what;
    int scan;
    bool undone_first;  // Ctrl+Z before the help, so that there is something to redo
  };
  const Case cases[] = {
      {"Alt+R, scan code 19 (Ctrl+S)", 19, false},
      {"Alt+P, scan code 25 (Ctrl+Y)", 25, true},
      {"Alt+[, scan code 26 (Ctrl+Z)", 26, false},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    testing::ScratchDir scratch;
    scratch.enter();
    Session before;
    before.click(10, 5).keys("ab");
    if (t.undone_first) before.key(testing::kCtrlZ);
    before.run();
    Session s;
    s.click(10, 5).keys("ab");
    if (t.undone_first) s.key(testing::kCtrlZ);
    s.click(kHelpZone, 0).keys("  ").ext(t.scan).run();
    EXPECT_EQ(pages_shown(s), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.page().c, t.scan);
    EXPECT_TRUE(s.page().map == before.page().map);
    EXPECT_FALSE(std::filesystem::exists("traxelon.txt"));
  }
}

TEST(HelpPages, AClickDuringThePagesIsNotRememberedButThePointerMoves) {
  Session s;
  s.click(kHelpZone, 0).click(3, 0).keys("   ").run();  // a click on the R of the menu bar
  EXPECT_EQ(pages_shown(s), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(s.page().pick, 0);  // nothing taken up
  EXPECT_EQ(s.page().position, kHelpZone);
  EXPECT_EQ(s.page().x, kHelpZone);
  EXPECT_EQ(s.page().xmouse, 3);
  EXPECT_EQ(s.page().ymouse, 0);
}

// Called on its own: the loop puts the cursor back right after, so only here does it show that
// help leaves it behind the last prompt.
TEST(HelpPages, RepaintsThePageAndLeavesTheCursorBehindTheLastPrompt) {
  ScriptedBackend backend;
  const int keys[] = {' ', 'q', 0x1B};  // any key turns a page
  for (int key : keys) backend.batches.push_back({testing::Key(key)});
  Console con(backend);
  con.textcolor(15);
  con.textbackground(1);
  Page page;
  init_page(page);
  page.map[10][5] = 'x';
  page.map[79][24] = '|';
  page.pick = 2;
  page.object = 4;
  const Page before = page;

  help(page, con);

  ASSERT_EQ(backend.frames.size(), 3u);  // each page waited for its key
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("page " + std::to_string(i + 1));
    expect_layout(backend.frames[i], kLayouts[i]);
  }
  EXPECT_EQ(differences(page, before, Fields::kPicture | Fields::kKeys), "");
  EXPECT_EQ(page.x, before.x);
  EXPECT_EQ(page.y, before.y);
  ScriptedBackend unused;
  Console painted(unused);
  screen(page, painted);
  EXPECT_TRUE(con.display().cells == painted.display().cells);
  EXPECT_EQ(con.display().cursor_col, 53);
  EXPECT_EQ(con.display().cursor_row, 17);
}

}  // namespace
}  // namespace traxelon
