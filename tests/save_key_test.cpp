// Ctrl+S through the real loop: the pair Save writes, and the editor goes on with the drawing,
// the held component and the text position as they were; the menu bar says how it went.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "files_util.h"
#include "harness.h"
#include "menu_bar.h"
#include "scratch_dir.h"

namespace traxelon {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::kCtrlS;
using testing::Key;
using testing::kMenuWords;
using testing::kSaveZone;
using testing::read_bytes;
using testing::ScratchDir;
using testing::Session;

// A resistor placed at (10, 5), a wire, a label, and a vertical resistor taken up and held.
Session& draw(Session& s) {
  s.click(3, 0).click(10, 5);
  s.press(24, 5).drag_to(30, 5).release();
  s.click(40, 8).keys("R1");
  return s.click(6, 0);
}

ScriptedBackend::Item later(std::chrono::milliseconds delay) {
  return After{delay};
}

std::string menu_words(const Display& d) {
  std::string text;
  for (int col = 51; col < kColumns; ++col) text += static_cast<char>(d.at(col, 0) & 0xFF);
  return text;
}

TEST(SaveKey, WritesWhatSaveWritesAndTheEditorGoesOnAsItWas) {
  ScratchDir saved_by_zone;
  saved_by_zone.enter();
  {
    Session s;
    draw(s).click(kSaveZone, 0).run();
    ASSERT_EQ(s.status(), 1);
  }
  ScratchDir here;
  here.enter();
  Session plain;
  draw(plain).run();
  Session s;
  draw(s).key(kCtrlS).run();

  EXPECT_FALSE(s.ended());
  for (const char* name : {"traxelon.txt", "traxelon.dat"})
    EXPECT_EQ(read_bytes(name), read_bytes(fs::path(saved_by_zone.path()) / name)) << name;
  // Nothing of the page changed: the picture, the anchors, the hand, the text position.
  EXPECT_EQ(s.page().map, plain.page().map);
  EXPECT_EQ(s.page().occupied, plain.page().occupied);
  EXPECT_EQ(s.page().pick, 2);
  EXPECT_EQ(s.page().object, plain.page().object);
  EXPECT_EQ(s.page().swap, plain.page().swap);
  EXPECT_EQ(std::pair(s.page().x, s.page().y), std::pair(plain.page().x, plain.page().y));
  EXPECT_EQ(s.cursor(), plain.cursor());
}

TEST(SaveKey, EditingGoesOnAndTheNextCtrlSSavesTheNewState) {
  ScratchDir here;
  here.enter();
  Session s;
  draw(s).key(kCtrlS).click(50, 10).key(kCtrlS).run();
  EXPECT_FALSE(s.ended());
  EXPECT_EQ(s.page().occupied[cell_position(50, 10)], 1);  // the held resistor, placed after
  const std::string text = read_bytes("traxelon.txt");
  ASSERT_EQ(text.size(), 1848u);
  EXPECT_EQ(text[10 * 77 + 50], '+');         // its first cell, (50, 11), on line 11
  EXPECT_FALSE(fs::exists("traxelon.txt~"));  // there was no pair before this session
}

// One backup per editing session: the first save of the session keeps the pair it replaces,
// and the later ones leave that backup alone, so that it holds the pair as it stood before the
// session first replaced it.
TEST(SaveKey, TheBackupKeepsThePairAsItWasBeforeTheSessionSavedIt) {
  ScratchDir here;
  here.enter();
  Session earlier;
  earlier.click(10, 5).keys("old").key(kCtrlS).run();
  const std::string old_text = read_bytes("traxelon.txt"), old_data = read_bytes("traxelon.dat");
  ASSERT_EQ(old_text.substr(4 * 77 + 10, 3), "old");

  Session s;
  s.click(10, 6).keys("one").key(kCtrlS).click(10, 7).keys("two").key(kCtrlS);
  s.click(kSaveZone, 0).run();
  EXPECT_EQ(s.status(), 1);
  EXPECT_EQ(read_bytes("traxelon.txt").substr(6 * 77 + 10, 3), "two");
  EXPECT_EQ(read_bytes("traxelon.txt~"), old_text);
  EXPECT_EQ(read_bytes("traxelon.dat~"), old_data);

  // A session that finds no pair keeps no backup, and leaves an older one as it is.
  fs::remove("traxelon.txt");
  fs::remove("traxelon.dat");
  Session fresh;
  fresh.click(10, 8).keys("new").key(kCtrlS).key('s').key(kCtrlS).run();
  EXPECT_EQ(read_bytes("traxelon.txt").substr(7 * 77 + 10, 4), "news");
  EXPECT_EQ(read_bytes("traxelon.txt~"), old_text);

  // The next session keeps the pair it found.
  const std::string found = read_bytes("traxelon.txt");
  Session next;
  next.click(10, 9).keys("x").key(kCtrlS).key('y').key(kCtrlS).run();
  EXPECT_EQ(read_bytes("traxelon.txt~"), found);
}

TEST(SaveKey, TheMenuBarSaysSavedForAboutTwoSecondsThenShowsAgainByItself) {
  ScratchDir here;
  here.enter();
  Session s;
  s.click(10, 5).key(kCtrlS);
  const size_t shown = s.scripted();
  s.at_once({later(1900ms)});
  s.run();
  ASSERT_GT(s.frames().size(), shown);
  const Display& during = s.frames()[shown];
  EXPECT_EQ(menu_words(during), "Saved" + std::string(24, ' '));
  for (int col = 51; col < kColumns; ++col) EXPECT_EQ(during.at(col, 0) >> 8, 0x60) << col;
  EXPECT_EQ(s.row(0).substr(51), kMenuWords);  // after two seconds, with no key or click
  EXPECT_EQ(s.cursor(), std::pair(11, 6));     // the cursor never moved
}

TEST(SaveKey, TheNextKeyOrClickTakesTheMessageAway) {
  ScratchDir here;
  here.enter();
  for (bool click : {false, true}) {
    SCOPED_TRACE(click ? "a click" : "a key");
    Session s;
    s.click(10, 5).key(kCtrlS);
    const size_t next = s.scripted();
    if (click) {
      s.click(20, 7);
    } else {
      s.key('c');
    }
    const size_t after = s.scripted();
    s.at_once({later(100ms)});
    s.run();
    ASSERT_GT(s.frames().size(), after);
    EXPECT_EQ(menu_words(s.frames()[next]).substr(0, 5), "Saved");
    EXPECT_EQ(menu_words(s.frames()[after]), kMenuWords);
    if (!click) {
      EXPECT_EQ(s.page().map[10][5], 'c');
    }
  }
}

// Columns 75..79 show on the screen but the text file keeps columns 0..74: Ctrl+S says when
// anything there was left out.
TEST(SaveKey, SaysWhenCellsOfColumns75To79AreNotKept) {
  struct Case {
    const char* what;
    std::function<void(Session&)> draw;
    const char* says;
  };
  const Case cases[] = {
      {"a label typed in column 77", [](Session& s) { s.click(77, 5).keys("ab"); },
       "Saved; columns 75-79 not kept"},
      {"a resistor placed near the right edge", [](Session& s) { s.click(3, 0).click(70, 8); },
       "Saved; columns 75-79 not kept"},
      {"a wire drawn up to column 75", [](Session& s) { s.press(70, 3).drag_to(76, 3).release(); },
       "Saved; columns 75-79 not kept"},
      {"a label up to column 74", [](Session& s) { s.click(72, 5).keys("abc"); }, "Saved"},
      {"the text position alone in column 79", [](Session& s) { s.click(79, 24); }, "Saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir here;
    here.enter();
    Session s;
    c.draw(s);
    s.key(kCtrlS);
    const size_t shown = s.scripted();
    s.at_once({later(100ms)}).run();
    ASSERT_GT(s.frames().size(), shown);
    std::string says = c.says;
    says.resize(kColumns - 51, ' ');
    EXPECT_EQ(menu_words(s.frames()[shown]), says);
  }
}

TEST(SaveKey, WorksOnTheMenuBarRowAndTypesNothing) {
  ScratchDir here;
  here.enter();
  Session s;
  s.click(70, 0).key(kCtrlS).run();
  EXPECT_TRUE(fs::exists("traxelon.txt"));
  EXPECT_EQ(s.page().x, 70);
  Session t;
  t.click(10, 5).key(kCtrlS).run();
  EXPECT_EQ(t.page().map[10][5], ' ');
  EXPECT_EQ(t.page().x, 10);
}

}  // namespace
}  // namespace traxelon
