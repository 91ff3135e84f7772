// Input that arrives in one read, through the real headless loop: keys and mouse reports are
// taken in the order they came, only Ctrl+C from the terminal is the break key, and terminal
// strings and broken reports never reach the drawing.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "menu_bar.h"
#include "page_differences.h"

namespace traxelon {
namespace {

using testing::Break;
using testing::Bytes;
using testing::differences;
using testing::Fields;
using testing::Key;
using testing::kHelpZone;
using testing::kLeft;
using testing::kRight;
using testing::Mouse;
using testing::Scan;
using testing::Session;

struct Case {
  const char* what;
  std::function<void(Session&)> script;
  std::function<void(const Session&)> check;
};

void run_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    c.script(s);
    s.run();
    c.check(s);
  }
}

TEST(OneRead, KeysAndMouseReportsAreTakenInTheOrderTheyCame) {
  run_cases({
      {"a click then keys: typed at the clicked cell",
       [](Session& s) {
         s.at_once({Mouse(kLeft, 10, 5), Mouse(0, 10, 5), Key('a'), Key('b'), Key('c')});
       },
       [](const Session& s) {
         EXPECT_EQ(s.map_row(5).substr(9, 5), " abc ");
         EXPECT_EQ(s.page().x, 13);
         EXPECT_EQ(s.page().y, 5);
       }},
      {"motion then a key: the key after the motion, no stray wire",
       [](Session& s) {
         s.click(10, 5).at_once({Mouse(0, 11, 5), Mouse(0, 12, 5), Key('a')});
       },
       [](const Session& s) {
         EXPECT_EQ(s.map_row(5).substr(9, 5), " a   ");
         EXPECT_EQ(s.page().x, 11);
         EXPECT_EQ(s.page().xmouse, 12);
       }},
      {"vertical motion then a key",
       [](Session& s) {
         s.click(10, 5).at_once({Mouse(0, 10, 6), Key('a')});
       },
       [](const Session& s) {
         EXPECT_EQ(s.page().map[10][5], 'a');
         EXPECT_EQ(s.page().map[10][6], ' ');
         EXPECT_EQ(s.page().y, 5);
       }},
      // Together, the key path runs first; the press, first seen by the poll after it, is a
      // drag step from where the pointer was and gets no click-path run.
      {"a key and then a press arriving while the key path runs",
       [](Session& s) {
         s.click(10, 5).together({Key('a'), Mouse(kLeft, 20, 8)}).mouse(0, 20, 8);
       },
       [](const Session& s) {
         EXPECT_EQ(s.page().map[10][5], 'a');
         EXPECT_EQ(s.page().position, cell_position(10, 5));
         EXPECT_EQ(s.page().map[19][8], '-');
         EXPECT_EQ(s.page().x, 20);
         EXPECT_EQ(s.page().y, 8);
       }},
      // A key behind a press in one read came after it: the press gets its click-path run, and
      // the key waits for the release.
      {"a press then a key while the button is held",
       [](Session& s) {
         s.click(20, 8).at_once({Mouse(kLeft, 10, 5), Key('a')}).at_once({Mouse(0, 10, 5)});
       },
       [](const Session& s) {
         EXPECT_EQ(s.page().map[20][8], ' ');
         EXPECT_EQ(s.page().map[10][5], 'a');
         EXPECT_EQ(s.page().x, 11);
         EXPECT_EQ(s.page().y, 5);
       }},
      {"two clicks and keys between them",
       [](Session& s) {
         s.at_once({Mouse(kLeft, 10, 5), Mouse(0, 10, 5), Key('x'), Mouse(kLeft, 30, 9),
                    Mouse(0, 30, 9), Key('y')});
       },
       [](const Session& s) {
         EXPECT_EQ(s.page().map[10][5], 'x');
         EXPECT_EQ(s.page().map[30][9], 'y');
         EXPECT_EQ(s.page().x, 31);
       }},
      {"a component taken and placed, then a label, in one read",
       [](Session& s) {
         s.at_once({Mouse(kLeft, 3, 0), Mouse(0, 3, 0), Mouse(kLeft, 10, 5), Mouse(0, 10, 5),
                    Key('R'), Key('1')});
       },
       [](const Session& s) {
         EXPECT_EQ(s.page().occupied[cell_position(10, 5)], 0);
         EXPECT_EQ(s.page().pick, 0);
         EXPECT_EQ(s.page().map[10][5], 'R');
         EXPECT_EQ(s.page().map[11][5], '1');
       }},
      // Keys typed while a button is held wait until it is released, and never hold the
      // release up.
      {"keys typed during a drag",
       [](Session& s) {
         s.at_once({Mouse(kLeft, 10, 5), Mouse(kLeft, 11, 5), Key('a'), Mouse(kLeft, 12, 5),
                    Key('b'), Mouse(0, 12, 5)});
       },
       [](const Session& s) { EXPECT_EQ(s.map_row(5).substr(10, 5), "--ab "); }},
  });
}

// A read is the moments it is made of: one read gives the same page and screen as the same
// events sent one at a time, each waited for. The poll after a key or a click path takes no
// report that came after that key or click.
TEST(OneRead, IsReadAsTheEventsItHolds) {
  struct Batch {
    const char* what;
    std::function<void(Session&)> before;     // what happened first, event by event
    std::vector<ScriptedBackend::Item> read;  // then these, in one read
    std::function<void(const Session&)> check;
  };
  const Batch cases[] = {
      {"a key then motion: no stray wire, and the next key goes on from the first",
       [](Session& s) { s.click(10, 5); },
       {Key('a'), Mouse(0, 14, 7), Key('b')},
       [](const Session& s) {
         EXPECT_EQ(s.map_row(5).substr(9, 5), " ab  ");
         EXPECT_EQ(s.page().map[13][7], ' ');
         EXPECT_EQ(s.page().map[14][6], ' ');
         EXPECT_EQ(s.page().x, 12);
         EXPECT_EQ(s.page().y, 5);
         EXPECT_EQ(s.page().xmouse, 14);
       }},
      {"a key then a click: the click moves the text position, nothing is drawn",
       [](Session& s) { s.click(10, 5); },
       {Key('a'), Mouse(kLeft, 20, 8), Mouse(0, 20, 8), Key('b')},
       [](const Session& s) {
         EXPECT_EQ(s.page().map[10][5], 'a');
         EXPECT_EQ(s.map_row(8).substr(19, 3), " b ");
         EXPECT_EQ(s.page().map[20][7], ' ');
         EXPECT_EQ(s.page().position, cell_position(20, 8));
       }},
      {"two clicks, each followed by keys",
       [](Session&) {},
       {Mouse(kLeft, 10, 5), Mouse(0, 10, 5), Key('x'), Key('y'), Mouse(kLeft, 30, 9),
        Mouse(0, 30, 9), Key('z')},
       [](const Session& s) {
         EXPECT_EQ(s.map_row(5).substr(9, 4), " xy ");
         EXPECT_EQ(s.map_row(9).substr(29, 3), " z ");
         EXPECT_EQ(s.page().map[30][8], ' ');
         EXPECT_EQ(s.page().position, cell_position(30, 9));
       }},
      {"a click then a key",
       [](Session&) {},
       {Mouse(kLeft, 10, 5), Mouse(0, 10, 5), Key('a')},
       [](const Session& s) {
         EXPECT_EQ(s.map_row(5).substr(9, 3), " a ");
         EXPECT_EQ(s.page().x, 11);
       }},
      {"motion then a key",
       [](Session& s) { s.click(10, 5); },
       {Mouse(0, 11, 5), Mouse(0, 12, 6), Key('a')},
       [](const Session& s) {
         EXPECT_EQ(s.map_row(5).substr(9, 4), " a  ");
         EXPECT_EQ(s.page().map[12][5], ' ');
         EXPECT_EQ(s.page().x, 11);
       }},
      {"a component held, a key, then the click that places it",
       [](Session& s) { s.click(3, 0); },
       {Key('a'), Mouse(kLeft, 10, 5), Mouse(0, 10, 5)},
       [](const Session& s) {
         EXPECT_EQ(s.page().occupied[cell_position(10, 5)], 0);
         EXPECT_EQ(s.page().pick, 0);
       }},
  };
  for (const Batch& c : cases) {
    SCOPED_TRACE(c.what);
    Session batched, single;
    c.before(batched);
    batched.at_once(c.read).run();
    c.before(single);
    for (const ScriptedBackend::Item& item : c.read) single.at_once({item});
    single.run();
    c.check(batched);
    EXPECT_EQ(differences(batched.page(), single.page(), Fields::kAll), "");
    EXPECT_TRUE(batched.display() == single.display());
  }
}

TEST(OneRead, OnlyCtrlCFromTheTerminalIsTheBreakKey) {
  // Ctrl+Space arrives as 0, 3: on any help page it turns pages and never ends the editor.
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE("Ctrl+Space on help page " + std::to_string(page));
    Session s;
    s.click(kHelpZone, 0);
    for (int p = 1; p < page; ++p) s.key(' ');
    s.at_once({Key(keys::kExtended), Scan(3)});
    s.keys("  ");  // whatever pages are left
    s.run();
    EXPECT_FALSE(s.ended());
    EXPECT_EQ(s.row(0).substr(51, 25), "Save Load Quit Help  Pick");
  }
  {
    SCOPED_TRACE("Ctrl+Space from the terminal, then the third page's key");
    Session s;
    s.click(kHelpZone, 0).key(' ').key(' ').bytes(std::string(1, '\0')).run();
    EXPECT_FALSE(s.ended());
  }
  {
    SCOPED_TRACE("Ctrl+C on a help page turns it; in the wait it ends the editor");
    Session s;
    s.click(kHelpZone, 0).ctrl_c().key(' ').key(' ').run();
    EXPECT_FALSE(s.ended());
    s = Session();
    s.click(kHelpZone, 0).ctrl_c().key(' ').key(' ').bytes("\x03").run();
    EXPECT_EQ(s.status(), 128 + SIGINT);
    EXPECT_EQ(s.signal(), SIGINT);
  }
  {
    SCOPED_TRACE("a code 3 left over reaches the key path as an ordinary code");
    Session s;
    s.click(10, 5).at_once({Key(3), Key('a')}).run();
    EXPECT_FALSE(s.ended());
    EXPECT_EQ(s.page().map[10][5], 'a');
  }
}

TEST(OneRead, ClicksDuringTheHelpPages) {
  run_cases({
      // A component is held; the click among the keys is not remembered and places nothing.
      {"a click between keys typed ahead",
       [](Session& s) {
         s.click(3, 0).at_once({Mouse(kLeft, kHelpZone, 0), Mouse(0, kHelpZone, 0), Key(' '),
                                Mouse(kLeft, 20, 8), Mouse(0, 20, 8), Key(' '), Key(' ')});
       },
       [](const Session& s) {
         EXPECT_EQ(s.page().pick, 2);
         EXPECT_EQ(s.page().occupied[cell_position(20, 8)], kNoAnchor);
         EXPECT_EQ(s.page().map[21][8], '-');  // the pointer moved meanwhile: one drag step
       }},
      // A press made while the last page is shown is seen pressed by the first poll after
      // the help: with the right button, that step erases, and there is no click.
      {"a right-button press while the last page is shown",
       [](Session& s) {
         s.click(21, 8).keys("xy").click(kHelpZone, 0).key(' ').key(' ');
         s.mouse(kRight, 20, 8).key(' ').release();
       },
       [](const Session& s) {
         EXPECT_EQ(s.map_row(8).substr(21, 2), " y");
         EXPECT_EQ(s.page().x, 20);
         EXPECT_EQ(s.page().y, 8);
         EXPECT_EQ(s.page().position, kHelpZone);
       }},
      // A press that came after the last page's key, in the same read, came after the help had
      // closed: it is a click, and draws nothing.
      {"a right-button press just after the last key",
       [](Session& s) {
         s.click(21, 8).keys("xy").click(kHelpZone, 0).key(' ').key(' ');
         s.at_once({Key(' '), Mouse(kRight, 20, 8), Mouse(0, 20, 8)});
       },
       [](const Session& s) {
         EXPECT_EQ(s.map_row(8).substr(21, 2), "xy");
         EXPECT_EQ(s.page().x, 20);
         EXPECT_EQ(s.page().y, 8);
         EXPECT_EQ(s.page().position, cell_position(20, 8));
       }},
      {"a click after the last key gets its click as usual once the help is closed",
       [](Session& s) { s.click(kHelpZone, 0).keys("   ").click(20, 8).key('z'); },
       [](const Session& s) { EXPECT_EQ(s.page().map[20][8], 'z'); }},
  });
}

TEST(OneRead, TerminalStringsAndBrokenReportsNeverReachTheDrawing) {
  struct Reply {
    const char* what;
    const char* bytes;
  } replies[] = {
      {"OSC colour report ended by BEL", "\x1b]11;rgb:0000/0000/aaaa\x07"},
      {"OSC title report ended by ST", "\x1b]lsome title\x1b\\"},
      {"DCS answer to DECRQSS", "\x1bP1$r0;1m\x1b\\"},
      {"APC graphics reply", "\x1b_Gi=31;OK\x1b\\"},
      {"PM string", "\x1b^private\x1b\\"},
      {"SOS string", "\x1bXstart of string\x1b\\"},
      {"SGR report with a negative number", "\x1b[<0;-5;3M"},
      {"SGR report with a blank inside", "\x1b[<0; 5;3M"},
      {"CSI with an intermediate byte among the parameters", "\x1b[1 2;3A"},
  };
  for (const Reply& r : replies) {
    SCOPED_TRACE(r.what);
    Session s;
    s.click(10, 5).at_once({Key('a'), Bytes(r.bytes), Key('b')}).run();
    EXPECT_EQ(s.map_row(5).substr(9, 5), " ab  ");
    EXPECT_EQ(s.page().x, 12);
    EXPECT_EQ(s.page().y, 5);
  }
}

TEST(OneRead, ALongPasteIsTakenInBoundedPartsAndWhatFollowsItStillCounts) {
  const int kPaste = 3 * static_cast<int>(Console::kCapacity);
  {
    SCOPED_TRACE("a click behind the paste");
    Session s;
    std::vector<ScriptedBackend::Item> read(kPaste, Key('a'));
    read.push_back(Mouse(kLeft, 30, 9));
    read.push_back(Mouse(0, 30, 9));
    read.push_back(Key('z'));
    s.click(1, 1).at_once(read).run();
    EXPECT_EQ(s.page().map[30][9], 'z');
    EXPECT_LE(s.backend().most_queued, Console::kCapacity);
  }
  {
    SCOPED_TRACE("Ctrl+C behind the paste");
    Session s;
    std::vector<ScriptedBackend::Item> read(kPaste, Key('a'));
    read.push_back(Break());
    s.click(1, 1).at_once(read).run();
    EXPECT_EQ(s.status(), 128 + SIGINT);
  }
  {
    SCOPED_TRACE("a release behind a flood of keys typed during a drag");
    Session s;
    std::vector<ScriptedBackend::Item> read(kPaste, Key('a'));
    read.push_back(Mouse(kLeft, 11, 5));
    read.push_back(Mouse(0, 11, 5));
    s.press(10, 5).at_once(read).run();
    EXPECT_FALSE(s.ended());
    EXPECT_EQ(s.map_row(5).substr(10, 2), "-a");  // the drag step, then the keys
  }
}

}  // namespace
}  // namespace traxelon
