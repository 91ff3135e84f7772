#include "display/console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <tuple>
#include <vector>

#include "display/scripted.h"

namespace traxelon {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() {
    con.textcolor(15);
    con.textbackground(1);
    con.clrscr();
  }
  char ch(int col, int row) const { return static_cast<char>(con.display().at(col, row) & 0xFF); }
  std::pair<int, int> cursor() const {
    return {con.display().cursor_col, con.display().cursor_row};
  }
  // Polls the mouse once: (buttons, col, row).
  std::tuple<int, int, int> poll() {
    Regs in, out;
    in.ax = 3;
    con.mouse(in, out);
    return {out.bx, out.cx / 8, out.dx / 8};
  }

  ScriptedBackend backend;
  Console con{backend};
};

TEST_F(ConsoleTest, ClearFillsWithBlanksInTheTextAttribute) {
  con.gotoxy(10, 10);
  con.clrscr();
  for (uint16_t cell : con.display().cells) ASSERT_EQ(cell, 0x1F20);
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
}

TEST_F(ConsoleTest, GotoxyOutOfRangeLeavesTheCursor) {
  con.gotoxy(5, 6);
  for (auto [col, row] : {std::pair{82, 2}, {2, 26}, {0, 1}, {1, 0}, {81, 25}}) {
    con.gotoxy(col, row);
    EXPECT_EQ(cursor(), std::make_pair(5, 6)) << col << "," << row;
  }
  con.gotoxy(80, 25);
  EXPECT_EQ(cursor(), std::make_pair(80, 25));
}

TEST_F(ConsoleTest, ControlCodesActAndOthersShowAsGlyphs) {
  con.gotoxy(5, 3);
  con.cprintf("ab\rc");  // CR back to column 1
  EXPECT_EQ(ch(0, 2), 'c');
  EXPECT_EQ(ch(1, 2), ' ');
  EXPECT_EQ(ch(4, 2), 'a');
  con.cprintf("\nd");  // LF keeps the column
  EXPECT_EQ(ch(1, 3), 'd');
  con.cprintf("\b\bx");  // BS moves left, erases nothing, stops at column 1
  EXPECT_EQ(ch(0, 3), 'x');
  EXPECT_EQ(ch(1, 3), 'd');
  con.gotoxy(1, 10);
  con.cprintf("\b\a");
  EXPECT_EQ(cursor(), std::make_pair(1, 10));
  EXPECT_EQ(backend.bells, 1);
  con.cprintf("%c%c", 27, 9);  // other control codes are glyphs
  EXPECT_EQ(con.display().at(0, 9), 0x1F1B);
  EXPECT_EQ(con.display().at(1, 9), 0x1F09);
  con.putch(0xDB);
  EXPECT_EQ(con.display().at(2, 9), 0x1FDB);
}

TEST_F(ConsoleTest, WritingColumn80WrapsAndBelowRow25Scrolls) {
  con.gotoxy(80, 3);
  con.putch('a');
  EXPECT_EQ(ch(79, 2), 'a');
  EXPECT_EQ(cursor(), std::make_pair(1, 4));

  con.display().at(0, 0) = 0x60AA;  // a marker on the top row
  con.display().at(0, 1) = 0x60BB;
  con.gotoxy(80, 25);
  con.putch('z');  // the bottom-right cell: the whole screen moves up one row at once
  EXPECT_EQ(cursor(), std::make_pair(1, 25));
  EXPECT_EQ(con.display().at(0, 0), 0x60BB);
  EXPECT_EQ(ch(79, 23), 'z');
  for (int col = 0; col < kColumns; ++col) EXPECT_EQ(con.display().at(col, 24), 0x1F20);

  con.cprintf("\n");  // a line feed on the last row scrolls too
  EXPECT_EQ(ch(79, 22), 'z');
}

TEST_F(ConsoleTest, DirectWritesLeaveTheCursor) {
  con.gotoxy(7, 8);
  con.display().at(3, 3) = 0x1E41;
  EXPECT_EQ(cursor(), std::make_pair(7, 8));
}

using Poll = std::tuple<int, int, int>;

TEST_F(ConsoleTest, EachPollTakesOneReportSoAClickInOneReadIsSeenPressed) {
  backend.batches.push_back({MouseEvent{1, 10, 5}, MouseEvent{0, 10, 5}});
  EXPECT_EQ(poll(), Poll(0, 40, 12));  // the pointer starts in the middle
  EXPECT_EQ(con.kbhit(), 0);
  EXPECT_EQ(poll(), Poll(1, 10, 5));  // waits for input, then takes the press alone
  EXPECT_EQ(poll(), Poll(1, 10, 5));  // at once: the release has not arrived yet
  EXPECT_EQ(poll(), Poll(0, 10, 5));  // the held button waits, and the release arrives
}

TEST_F(ConsoleTest, AHeldButtonWithNoMovementWaitsInsteadOfSpinning) {
  backend.batches.push_back({MouseEvent{1, 10, 5}});
  poll();
  con.kbhit();
  EXPECT_EQ(poll(), Poll(1, 10, 5));
  EXPECT_EQ(poll(), Poll(1, 10, 5));  // nothing pending, but the answer came from the last read
  EXPECT_THROW(poll(), ScriptEnded);  // the next one waits for the mouse
}

TEST_F(ConsoleTest, WhileInGetchTheMouseOnlyMovesThePointer) {
  backend.batches.push_back({MouseEvent{1, 3, 3}});
  backend.batches.push_back({MouseEvent{0, 4, 4}});
  backend.batches.push_back({static_cast<uint8_t>('x')});
  EXPECT_EQ(con.getch(), 'x');
  EXPECT_EQ(poll(), Poll(0, 4, 4));  // the click made meanwhile is not remembered
  EXPECT_EQ(con.kbhit(), 0);
}

TEST_F(ConsoleTest, ReportsPendingBeforeAGetchThatWaitsAreFoldedIntoThePointer) {
  backend.batches.push_back({MouseEvent{1, 3, 3}, MouseEvent{0, 3, 3}});
  backend.batches.push_back({static_cast<uint8_t>('x')});
  poll();
  con.kbhit();
  EXPECT_EQ(poll(), Poll(1, 3, 3));  // the release stays pending
  EXPECT_EQ(con.getch(), 'x');
  EXPECT_EQ(poll(), Poll(0, 3, 3));
}

TEST_F(ConsoleTest, AReadArrivesOneEventAtATimeAsTheConsoleWaits) {
  const uint8_t a = 'a', b = 'b';
  // getch folds the reports before its key; what came after the key has not arrived yet.
  backend.batches.push_back({MouseEvent{1, 3, 3}, MouseEvent{0, 4, 4}, a, MouseEvent{0, 5, 5}, b});
  EXPECT_EQ(con.getch(), 'a');
  EXPECT_EQ(poll(), Poll(0, 4, 4));  // at once, with nothing new
  EXPECT_EQ(con.kbhit(), 0);         // a pass that found nothing: the next poll waits
  EXPECT_EQ(poll(), Poll(0, 5, 5));  // and the next event arrives, the report
  EXPECT_EQ(con.kbhit(), 0);
  EXPECT_EQ(poll(), Poll(0, 5, 5));
  EXPECT_EQ(con.kbhit(), 0);
  EXPECT_EQ(poll(), Poll(0, 5, 5));  // waits: the key arrives, which a poll does not take
  EXPECT_EQ(con.kbhit(), 1);
  EXPECT_EQ(con.getch(), 'b');
  // While a button is held, a poll waits for the next report; keys that arrive meanwhile wait.
  backend.batches.push_back({MouseEvent{1, 8, 8}, a, b, MouseEvent{0, 8, 8}});
  EXPECT_EQ(poll(), Poll(0, 5, 5));
  EXPECT_EQ(con.kbhit(), 0);
  EXPECT_EQ(poll(), Poll(1, 8, 8));
  EXPECT_EQ(poll(), Poll(1, 8, 8));  // at once
  EXPECT_EQ(poll(), Poll(0, 8, 8));  // waits past the keys for the release
  EXPECT_EQ(con.kbhit(), 1);
  EXPECT_EQ(con.getch(), 'a');
  EXPECT_EQ(con.getch(), 'b');
}

// A script can have events arrive together, as one pass of the wait sees them: its poll takes
// the press and kbhit finds the key.
TEST_F(ConsoleTest, EventsThatArriveTogetherAreSeenByOnePass) {
  backend.batches.push_back({Together{}, MouseEvent{1, 10, 5}, static_cast<uint8_t>('q')});
  EXPECT_EQ(poll(), Poll(0, 40, 12));
  EXPECT_EQ(con.kbhit(), 0);
  EXPECT_EQ(poll(), Poll(1, 10, 5));
  EXPECT_EQ(con.kbhit(), 1);
  EXPECT_EQ(con.getch(), 'q');
}

TEST_F(ConsoleTest, AWaitPassWaitsWhicheverItAsksFirst) {
  backend.spin_limit = 100;  // a pass that never waits ends the test with ScriptSpin
  for (bool mouse_first : {true, false}) {
    SCOPED_TRACE(mouse_first ? "poll, then kbhit" : "kbhit, then poll");
    backend.batches.push_back({static_cast<uint8_t>('x')});
    int key = 0;
    std::tuple<int, int, int> pointer;
    do {
      if (mouse_first) pointer = poll();
      key = con.kbhit();
      if (!mouse_first) pointer = poll();
    } while (std::get<0>(pointer) == 0 && key == 0);
    EXPECT_EQ(con.getch(), 'x');
  }
}

TEST_F(ConsoleTest, ExtendedKeysArriveAsTwoCodes) {
  backend.batches.push_back({static_cast<uint8_t>(0), ScanCode{72}});
  EXPECT_EQ(con.getch(), 0);
  EXPECT_EQ(con.kbhit(), 1);
  EXPECT_EQ(con.getch(), 72);
}

TEST_F(ConsoleTest, KbhitSeeingTheBreakKeyEndsTheProcess) {
  backend.batches.push_back({BreakKey{}});
  con.out("kept\n");
  EXPECT_EQ(con.getch(), 3);  // getch delivers it as a key
  backend.batches.push_back({BreakKey{}});
  poll();
  con.kbhit();
  poll();
  try {
    con.kbhit();
    FAIL() << "kbhit returned";
  } catch (const ProcessEnd& end) {
    EXPECT_EQ(end.signal, SIGINT);
  }
  EXPECT_TRUE(backend.ended);
  EXPECT_EQ(backend.out, "kept\n");
}

TEST_F(ConsoleTest, AWaitWakesAtItsDeadlineWithoutInputAndWaitsOn) {
  using namespace std::chrono_literals;
  const auto start = backend.now();
  int woke = 0;
  // Input that comes before the deadline is taken first; the wake-up waits for its time.
  backend.batches.push_back({After{1s}, static_cast<uint8_t>('a')});
  backend.batches.push_back({After{4s}, static_cast<uint8_t>('b')});
  con.wake_at(start + 2s, [&] {
    ++woke;
    con.display().at(0, 0) = 0x1F21;  // what a message on the menu bar would do
  });
  EXPECT_EQ(con.getch(), 'a');
  EXPECT_EQ(woke, 0);
  EXPECT_EQ(backend.now(), start + 1s);
  EXPECT_EQ(con.getch(), 'b');  // the wait wakes at 2 s, runs the wake-up, and waits on
  EXPECT_EQ(woke, 1);
  EXPECT_EQ(backend.now(), start + 5s);
  EXPECT_EQ(backend.frames.back().at(0, 0), 0x1F21);  // and the next wait showed its change
  // With nothing more to come the deadline still arrives.
  con.wake_at(backend.now() + 3s, [&] { ++woke; });
  EXPECT_THROW(con.getch(), ScriptEnded);
  EXPECT_EQ(woke, 2);
  EXPECT_EQ(backend.now(), start + 8s);
}

// Records what the console shows before each wait; a wait hands over the next key, or nothing
// where a terminal's wait would end on a resize.
class ShowingBackend final : public Backend {
 public:
  struct Shown {
    const Display* display;
    uint16_t corner;  // cell (0, 0) as shown
  };
  bool mouse_present() override { return true; }
  void show(const Display& display) override {
    shows.push_back({&display, display.at(0, 0)});
    shown_since_wait = true;
  }
  void collect(InputSink& sink, bool wait) override {
    if (!wait) return;
    EXPECT_TRUE(shown_since_wait) << "a wait without a show before it";
    shown_since_wait = false;
    if (waits.empty()) throw ScriptEnded{};
    const int next = waits.front();
    waits.erase(waits.begin());
    if (next >= 0) sink.key_arrived(static_cast<uint8_t>(next));
  }
  void end(const std::string&, const std::string&) override {}

  std::vector<int> waits;  // a key code for each wait, or -1 for a wait that ends with nothing
  std::vector<Shown> shows;
  bool shown_since_wait = false;
};

class Marks final : public Overlay {
 public:
  bool wanted() const override { return on; }
  void paint(Display& shown) const override { shown.at(0, 0) = 0x7058; }
  bool on = false;
};

TEST(ConsoleShow, EachWaitShowsFirstAndOnlyAWantedOverlayCopiesTheDisplay) {
  ShowingBackend backend;
  Console con(backend);
  Marks marks;
  con.set_overlay(&marks);
  backend.waits = {'a', -1, 'b', 'c'};
  EXPECT_EQ(con.getch(), 'a');
  EXPECT_EQ(con.getch(), 'b');  // the wait that brought nothing is shown for again
  marks.on = true;
  EXPECT_EQ(con.getch(), 'c');
  ASSERT_EQ(backend.shows.size(), 4u);
  for (int i = 0; i < 3; ++i) {  // no mode on: the display itself, nothing copied
    EXPECT_EQ(backend.shows[i].display, &con.display()) << i;
    EXPECT_EQ(backend.shows[i].corner, con.display().at(0, 0)) << i;
  }
  EXPECT_NE(backend.shows[3].display, &con.display());  // painted over a copy
  EXPECT_EQ(backend.shows[3].corner, 0x7058);
  EXPECT_NE(con.display().at(0, 0), 0x7058);  // the display stays as it was
}

TEST_F(ConsoleTest, MouseResetReportsWhetherAMouseIsPresent) {
  Regs in, out;
  con.mouse(in, out);
  EXPECT_NE(out.ax, 0);
  backend.present = false;
  con.mouse(in, out);
  EXPECT_EQ(out.ax, 0);
}

}  // namespace
}  // namespace traxelon
