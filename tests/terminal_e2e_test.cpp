// The editor in a real terminal (tmux): what it shows, how it reads the mouse and the keys, and
// that every way out gives the terminal back.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "display/terminal_info.h"
#include "files_util.h"
#include "menu_bar.h"
#include "tmux.h"

namespace traxelon::testing {
namespace {

class TerminalE2e : public ::testing::Test {
 protected:
  void SetUp() override { TMUX_REQUIRED(); }

  // The editor in a fresh pane, in the test's own directory.
  std::unique_ptr<Tmux> start(TmuxOptions options = {}) {
    options.cwd = dir_;
    return std::make_unique<Tmux>(std::move(options));
  }
  // Mouse modes off, the normal screen back, and (while the pane lives: tmux hides the cursor
  // of a dead pane) the cursor shown.
  static void expect_given_back(const Tmux& t) {
    EXPECT_EQ(t.format("#{mouse_all_flag}#{mouse_sgr_flag}#{mouse_any_flag}"), "000");
    EXPECT_EQ(t.format("#{alternate_on}"), "0");
    if (!t.dead()) {
      EXPECT_EQ(t.format("#{cursor_flag}"), "1");
    }
  }
  // The editor under a shell that reports how it ended ("ended STATUS") and stays.
  static TmuxOptions under_shell() {
    return {.command = {"sh", "-c", "\"$0\"; echo \"ended $?\"; exec sleep 60", TRAXELON_BINARY}};
  }

  ScratchDir scratch_;
  const std::string& dir_ = scratch_.path();
};

TEST_F(TerminalE2e, StartScreenInItsColoursWithSixteenAndWithEightColours) {
  for (const char* term : {"tmux-256color", "screen"}) {
    SCOPED_TRACE(term);
    auto t = start({.env = {std::string("TERM=") + term}});
    ASSERT_TRUE(t->ready());
    PaneScreen s = t->capture();
    EXPECT_EQ(s.row(0), kMenuBarShown);
    // Black on brown, then yellow on blue to the last cell of the last row.
    for (auto [col, row] : {std::pair{0, 0}, {52, 0}, {79, 0}}) {
      EXPECT_EQ(s.at(col, row).fg16(), 0) << col;
      EXPECT_EQ(s.at(col, row).bg, 3) << col;
    }
    for (auto [col, row] : {std::pair{0, 1}, {40, 12}, {79, 24}}) {
      EXPECT_EQ(s.at(col, row).fg16(), 11) << col << "," << row;  // yellow (93)
      EXPECT_EQ(s.at(col, row).bg, 4) << col << "," << row;
      EXPECT_EQ(s.at(col, row).glyph, " ");
    }
    EXPECT_EQ(t->cursor(), std::make_pair(40, 12));
    EXPECT_EQ(t->format("#{mouse_all_flag}#{mouse_sgr_flag}#{alternate_on}"), "111");
  }
}

TEST_F(TerminalE2e, ClicksMoveTheCursorAndKeysArriveAsCodes) {
  auto t = start();
  ASSERT_TRUE(t->ready());
  t->click(10, 5);
  ASSERT_TRUE(t->wait_until([&] { return t->cursor() == std::pair{10, 5}; }));
  t->send("ab");
  ASSERT_TRUE(t->wait_until([&] { return t->capture().text(10, 5, 2) == "ab"; }));
  EXPECT_EQ(t->cursor(), std::make_pair(12, 5));
  // Ctrl+Z arrives as its code, not as a signal, and undoes the typing; Ctrl+S arrives as its
  // code, not as flow control (it saves); Ctrl+\ is a plain key; the up arrow moves on.
  t->send("\x1a\x13\x1c");
  t->send("\x1b[A");
  ASSERT_TRUE(t->wait_until([&] { return t->cursor() == std::pair{10, 4}; }));
  EXPECT_EQ(t->capture().text(10, 5, 2), "  ");
  t->send("\x1bOB");  // the same key in application mode
  ASSERT_TRUE(t->wait_until([&] { return t->cursor() == std::pair{10, 5}; }));
  // A click and its release in one read still count as a click.
  t->send(Tmux::sgr(0, 30, 8, false) + Tmux::sgr(0, 30, 8, true));
  ASSERT_TRUE(t->wait_until([&] { return t->cursor() == std::pair{30, 8}; }));
  EXPECT_FALSE(t->dead());
}

TEST_F(TerminalE2e, QuitRestoresTheTerminalExactly) {
  // A shell around the editor records the terminal settings before and after it.
  auto t = start({.command = {"sh", "-c",
                              "stty -g > before; printf 'shell line\\n'; \"$0\"; "
                              "echo \"status $?\"; stty -g > after; exec sleep 60",
                              TRAXELON_BINARY}});
  ASSERT_TRUE(t->ready());
  t->click(kQuitZone, 0);
  ASSERT_TRUE(t->wait_for_anywhere("status 1"));
  expect_given_back(*t);
  PaneScreen s = t->capture();
  EXPECT_EQ(s.row(0).substr(0, 10), "shell line");  // the shell's own screen is back
  EXPECT_FALSE(read_bytes(dir_ + "/before").empty());
  EXPECT_EQ(read_bytes(dir_ + "/before"), read_bytes(dir_ + "/after"));
}

TEST_F(TerminalE2e, QuitEndsWithStatusOne) {
  auto t = start();
  ASSERT_TRUE(t->ready());
  t->click(kQuitZone, 0);
  EXPECT_EQ(t->wait_exit(), 1);
  expect_given_back(*t);
}

TEST_F(TerminalE2e, BreakKeyAndSignalsEndTheEditorAndGiveTheTerminalBack) {
  struct Case {
    const char* what;
    int signal;  // sent from outside, or 0 for the break key typed
    const char* ended;
  } cases[] = {
      {"Ctrl+C", 0, "ended 130"},
      {"SIGINT", SIGINT, "ended 130"},
      {"SIGTERM", SIGTERM, "ended 143"},
      {"SIGHUP with the terminal still there", SIGHUP, "ended 129"},
      {"SIGQUIT", SIGQUIT, "ended 131"},
      {"SIGSEGV, as from a crash", SIGSEGV, "ended 139"},
      {"SIGABRT", SIGABRT, "ended 134"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto t = start(under_shell());
    ASSERT_TRUE(t->ready());
    if (c.signal == 0) {
      t->send("\x03");
    } else {
      int editor = -1;
      ASSERT_TRUE(Tmux::wait_until([&] { return (editor = Tmux::child_of(t->pid())) > 0; }));
      kill(editor, c.signal);
    }
    ASSERT_TRUE(t->wait_for_anywhere(c.ended));
    expect_given_back(*t);
  }
}

// The editor under a shell that records the terminal settings before and after it and how it
// ended ("ended STATUS"), then stays.
TmuxOptions recorded(int height = 25) {
  return {.command = {"sh", "-c",
                      "stty -g > before; \"$0\"; echo \"ended $?\"; stty -g > after; "
                      "exec sleep 60",
                      TRAXELON_BINARY},
          .height = height};
}

TEST_F(TerminalE2e, AClickAndKeysInOneReadTypeAtTheClickedCell) {
  auto t = start();
  ASSERT_TRUE(t->ready());
  t->send(Tmux::sgr(0, 10, 5, false) + Tmux::sgr(0, 10, 5, true) + "abc");
  ASSERT_TRUE(t->wait_until([&] { return t->capture().text(10, 5, 3) == "abc"; }));
  EXPECT_EQ(t->cursor(), std::make_pair(13, 5));
}

// Typing while the hand on the mouse drifts: the motion and the keys often come in one read.
// No wire is drawn, and the keys go on where the typing was; a click among them is a click.
TEST_F(TerminalE2e, KeysMotionAndAClickInOneReadAreTakenInTheirOrder) {
  auto t = start();
  ASSERT_TRUE(t->ready());
  t->click(10, 5);
  ASSERT_TRUE(t->wait_until([&] { return t->cursor() == std::make_pair(10, 5); }));
  t->send("a" + Tmux::sgr(35, 14, 7, false) + "b" + Tmux::sgr(0, 20, 9, false) +
          Tmux::sgr(0, 20, 9, true) + "c");
  ASSERT_TRUE(t->wait_until([&] { return t->capture().text(20, 9, 1) == "c"; }));
  const PaneScreen s = t->capture();
  EXPECT_EQ(s.text(9, 5, 4), " ab ");
  EXPECT_EQ(s.text(12, 7, 4), "    ");
  EXPECT_EQ(s.text(19, 9, 3), " c ");
  EXPECT_EQ(s.text(20, 8, 1), " ");
}

TEST_F(TerminalE2e, EveryEndingSignalGivesTheTerminalBackExactly) {
  const int signals[] = {SIGUSR1, SIGUSR2, SIGALRM,   SIGXCPU,  SIGVTALRM,    SIGPROF,
                         SIGIO,   SIGPWR,  SIGSTKFLT, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX};
  for (int sig : signals) {
    SCOPED_TRACE(sig);
    auto t = start(recorded());
    ASSERT_TRUE(t->ready());
    int editor = -1;
    ASSERT_TRUE(Tmux::wait_until([&] { return (editor = Tmux::child_of(t->pid())) > 0; }));
    kill(editor, sig);
    ASSERT_TRUE(t->wait_for_anywhere("ended " + std::to_string(128 + sig)));
    ASSERT_TRUE(t->wait_until([&] { return !read_bytes(dir_ + "/after").empty(); }));
    expect_given_back(*t);
    EXPECT_EQ(read_bytes(dir_ + "/before"), read_bytes(dir_ + "/after"));
  }
}

TEST_F(TerminalE2e, SigpipeFromOutsideIsIgnored) {
  auto t = start(recorded());
  ASSERT_TRUE(t->ready());
  int editor = -1;
  ASSERT_TRUE(Tmux::wait_until([&] { return (editor = Tmux::child_of(t->pid())) > 0; }));
  kill(editor, SIGPIPE);
  t->click(10, 5);  // still running, and answering
  ASSERT_TRUE(t->wait_until([&] { return t->cursor() == std::pair{10, 5}; }));
  t->click(kQuitZone, 0);
  ASSERT_TRUE(t->wait_for_anywhere("ended 1"));
  ASSERT_TRUE(t->wait_until([&] { return !read_bytes(dir_ + "/after").empty(); }));
  expect_given_back(*t);
  EXPECT_EQ(read_bytes(dir_ + "/before"), read_bytes(dir_ + "/after"));
}

TEST_F(TerminalE2e, SigtermWhileTheTerminalStopsReadingStillEndsTheEditor) {
  auto t = start();
  ASSERT_TRUE(t->ready());
  int editor = t->pid();
  int server = t->number("#{pid}");
  ASSERT_GT(editor, 0);
  ASSERT_GT(server, 0);
  // The tmux server stops reading the pane; every resize makes the editor send the whole
  // screen again, until its write blocks on the full terminal.
  kill(server, SIGSTOP);
  struct Resume {
    int pid;
    ~Resume() { kill(pid, SIGCONT); }
  } resume{server};
  auto blocked_in_write = [&] {
    std::ifstream syscall("/proc/" + std::to_string(editor) + "/syscall");
    std::string number;
    syscall >> number;
    return number == std::to_string(SYS_write);
  };
  // Blocked: in write(2) at every look for 20 looks in a row.
  int stable = 0;
  ASSERT_TRUE(Tmux::wait_until([&] {
    if (blocked_in_write()) return ++stable == 20;
    stable = 0;
    kill(editor, SIGWINCH);
    return false;
  })) << "the editor's output never stalled";
  kill(editor, SIGTERM);
  EXPECT_TRUE(Tmux::wait_until([&] { return Tmux::ended(editor); }));
}

TEST_F(TerminalE2e, HugeSizesAreSurvivedInLittleMemory) {
  auto t = start();
  ASSERT_TRUE(t->ready());
  int editor = t->pid();
  std::string tty = t->format("#{pane_tty}");
  auto resident_kib = [&] {
    std::ifstream status("/proc/" + std::to_string(editor) + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1L;
  };
  const struct {
    const char* size;
    int click_col;  // a cell of its own, so that the cursor there shows this round's click
    bool small;     // too few rows: the notice shows and input is dropped
  } rounds[] = {
      {"rows 65535 cols 65535", 11, false},
      {"rows 5000 cols 5000", 12, false},
      {"rows 1 cols 65535", 13, true},
  };
  for (const auto& round : rounds) {
    SCOPED_TRACE(round.size);
    // The size changes under the editor, which gets SIGWINCH.
    ASSERT_EQ(Tmux::run({"sh", "-c", std::string("stty -F '") + tty + "' " + round.size}).status,
              0);
    ASSERT_TRUE(Tmux::run({"sh", "-c", std::string("stty -F '") + tty + "' size"}).out.size() > 0);
    // Still alive and answering, at the new size: the click moves the cursor, or (one row) the
    // notice replaces the page.
    t->click(round.click_col, 5);
    if (round.small) {
      ASSERT_TRUE(t->wait_for_text(0, "traxelon needs a terminal of at least 80 x 25"));
    } else {
      ASSERT_TRUE(t->wait_until([&] { return t->cursor() == std::pair{round.click_col, 5}; }));
    }
    ASSERT_TRUE(Tmux::wait_until([&] { return Tmux::process_state(editor) == 'S'; }));
    EXPECT_EQ(t->dead(), false);
    // A guard against memory taken by the terminal's size (65535 x 65535 cells would be
    // gigabytes), not a memory target: the bound leaves room for the sanitizers and more.
    EXPECT_LT(resident_kib(), 1024 * 1024);
  }
  ASSERT_EQ(Tmux::run({"sh", "-c", std::string("stty -F '") + tty + "' rows 25 cols 80"}).status,
            0);
  ASSERT_TRUE(t->wait_for_text(0, "Save Load Quit Help"));
  t->click(kQuitZone, 0);
  EXPECT_EQ(t->wait_exit(), 1);
  expect_given_back(*t);
}

TEST_F(TerminalE2e, An80By24TerminalIsAskedToGrowAndCtrlCEndsTheEditor) {
  auto t = start(recorded(24));
  ASSERT_TRUE(t->wait_for_anywhere("press Ctrl+C to end traxelon"));
  EXPECT_TRUE(t->capture().contains("(this one is 80 x 24)"));
  t->send("abc");
  t->click(10, 5);
  t->send("\x03");
  ASSERT_TRUE(t->wait_for_anywhere("ended 130"));
  ASSERT_TRUE(t->wait_until([&] { return !read_bytes(dir_ + "/after").empty(); }));
  expect_given_back(*t);
  EXPECT_EQ(read_bytes(dir_ + "/before"), read_bytes(dir_ + "/after"));
  EXPECT_FALSE(t->capture().contains("abc"));
}

TEST_F(TerminalE2e, QuitPressedAndReleasedLeavesNothingOnTheShellsLine) {
  // cat echoes whatever reaches the terminal after the editor, as a shell's line would.
  auto t = start({.command = {"sh", "-c", "\"$0\"; echo \"ended $?\"; exec cat", TRAXELON_BINARY}});
  ASSERT_TRUE(t->ready());
  t->press(kQuitZone, 0);
  t->release(kQuitZone, 0);
  ASSERT_TRUE(t->wait_for_anywhere("ended 1"));
  t->send("z");  // cat's echo, once the line shows it, means everything before it has arrived
  ASSERT_TRUE(t->wait_for_anywhere("z"));
  std::string shown = t->scrollback();
  EXPECT_EQ(shown.find(";1m"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("[<"), std::string::npos) << shown;
}

TEST_F(TerminalE2e, HangUpEndsTheEditor) {
  auto t = start();
  ASSERT_TRUE(t->ready());
  int pid = t->pid();
  ASSERT_GT(pid, 0);
  // Closing the pane takes the terminal away: the editor must end, not spin or hang.
  t->tmux({"kill-pane", "-t", "main"});
  EXPECT_TRUE(Tmux::wait_until([pid] { return Tmux::ended(pid); }));
}

TEST_F(TerminalE2e, TerminalsWithoutAMouseGetTheMessage) {
  for (const char* term : {"vt100", "dumb", "linux"}) {
    SCOPED_TRACE(term);
    auto t = start({.env = {std::string("TERM=") + term}});
    EXPECT_EQ(t->wait_exit(), 1);
    EXPECT_TRUE(t->wait_for_anywhere("Mouse not present"));
    EXPECT_TRUE(t->wait_for_anywhere(std::string("(TERM=") + term + ") does not report the mouse"));
    EXPECT_EQ(t->format("#{mouse_any_flag}#{alternate_on}"), "00");
  }
}

TEST_F(TerminalE2e, NoUsableTerminalIsOneLineOnStandardError) {
  // Not a terminal: standard input from /dev/null; only standard error is kept.
  Tmux::Result run =
      Tmux::run({"sh", "-c", "\"$0\" </dev/null 2>&1 >/dev/null | cat", TRAXELON_BINARY});
  EXPECT_NE(run.out.find("terminal"), std::string::npos) << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  Tmux::Result status =
      Tmux::run({"sh", "-c", "\"$0\" </dev/null >/dev/null 2>&1; echo $?", TRAXELON_BINARY});
  EXPECT_EQ(status.out, "1\n");

  // A terminal type terminfo does not know.
  auto t = start({.env = {"TERM=no-such-terminal"}});
  EXPECT_EQ(t->wait_exit(), 1);
  EXPECT_TRUE(t->wait_for_anywhere("unknown terminal type \"no-such-terminal\""));
  // One from outside with a control in it: shown, not obeyed.
  auto controlled = start({.env = {"TERM=no\x1b[2Jsuch"}});
  EXPECT_EQ(controlled->wait_exit(), 1);
  EXPECT_TRUE(controlled->wait_for_anywhere("unknown terminal type \"no?[2Jsuch\""));
}

TEST_F(TerminalE2e, SmallTerminalShowsANoticeAndDropsInputUntilItIsLarger) {
  auto t = start({.width = 70, .height = 20});
  ASSERT_TRUE(t->wait_for_anywhere("80 x 25"));
  EXPECT_TRUE(t->capture().contains("70 x 20"));
  EXPECT_TRUE(t->capture().contains("press Ctrl+C to end traxelon"));
  t->click(10, 5);  // dropped, as is everything but Ctrl+C while the notice shows
  t->send("abc");
  t->resize(80, 25);
  ASSERT_TRUE(t->ready());
  EXPECT_EQ(t->capture().row(0), kMenuBarShown);
  EXPECT_EQ(t->cursor(), std::make_pair(40, 12));
  EXPECT_FALSE(t->capture().contains("abc"));
  t->click(10, 5);
  ASSERT_TRUE(t->wait_until([&] { return t->cursor() == std::pair{10, 5}; }));

  // Larger: the page stays at the top left; smaller again: the notice.
  t->resize(100, 30);
  ASSERT_TRUE(t->wait_until([&] { return t->number("#{pane_width}") == 100; }));
  ASSERT_TRUE(t->wait_for_text(0, "Save Load Quit Help"));
  PaneScreen s = t->capture();
  EXPECT_EQ(s.text(0, 0, 80), kMenuBarShown);
  EXPECT_EQ(s.at(79, 24).bg, 4);
  EXPECT_EQ(s.at(90, 10).bg, -1);
  t->resize(60, 20);
  ASSERT_TRUE(t->wait_for_anywhere("60 x 20"));
  t->resize(80, 25);
  ASSERT_TRUE(t->wait_for_text(0, "Save Load Quit Help"));
  EXPECT_EQ(t->cursor(), std::make_pair(10, 5));
}

TEST_F(TerminalE2e, WithoutUtf8TheGlyphsAreAsciiStandIns) {
  auto t = start({.env = {"LC_ALL=C"}});
  ASSERT_TRUE(t->ready());
  PaneScreen s = t->capture();
  EXPECT_EQ(s.row(0),
            "   R> Rv C> Cv D> Dv T> T^ Tv T< I> Iv L> Lv O> O< Save Load Quit Help  Pick    ");
  for (int row = 0; row < s.height; ++row)
    for (int col = 0; col < s.width; ++col)
      ASSERT_EQ(s.at(col, row).glyph.size(), 1u) << col << "," << row;
}

TEST_F(TerminalE2e, LoadedBytesShowAsGlyphsNeverAsTerminalControls) {
  // Row 1 of the file holds ESC [ 2 J, which a terminal would take as "clear the screen".
  write_bytes(dir_ + "/traxelon.txt", text_file({{1, "\x1b[2J"}}));
  auto t = start();
  ASSERT_TRUE(t->ready());
  t->click(kLoadZone, 0);
  ASSERT_TRUE(t->wait_for_text(1, "←[2J"));
  PaneScreen s = t->capture();
  EXPECT_EQ(s.row(0), kMenuBarShown);
  EXPECT_EQ(s.text(0, 1, 4), "←[2J");
  EXPECT_EQ(s.at(0, 1).bg, 4);
}

TEST_F(TerminalE2e, SuspendFromOutsideGivesTheTerminalBackAndResumeRepaints) {
  // A shell with job control, as a user has, so that the stop really stops and `fg` resumes.
  auto t = start({.command = {"bash", "--norc", "--noprofile", "-i"}, .env = {"PS1=$ "}});
  ASSERT_TRUE(t->wait_for_text(0, "$"));
  t->send(std::string("'") + TRAXELON_BINARY + "'\r");
  ASSERT_TRUE(t->ready());
  int editor = -1;
  ASSERT_TRUE(Tmux::wait_until([&] { return (editor = Tmux::child_of(t->pid())) > 0; }));
  t->click(10, 5);
  ASSERT_TRUE(t->wait_until([&] { return t->cursor() == std::pair{10, 5}; }));

  kill(editor, SIGTSTP);
  ASSERT_TRUE(t->wait_for_anywhere("Stopped"));
  expect_given_back(*t);

  t->send("fg\r");
  ASSERT_TRUE(t->ready());
  EXPECT_EQ(t->format("#{mouse_sgr_flag}#{alternate_on}"), "11");
  PaneScreen s = t->capture();
  EXPECT_EQ(s.row(0), kMenuBarShown);
  EXPECT_EQ(s.at(40, 12).bg, 4);
  ASSERT_TRUE(t->wait_until([&] { return t->cursor() == std::pair{10, 5}; }));
  t->click(kQuitZone, 0);
  ASSERT_TRUE(t->wait_for_anywhere("$ "));
  expect_given_back(*t);
}

// Stops and continues from outside, many of them, while a wire is drawn: the terminal is given
// back and taken again each time, and nothing the user did before a stop is lost to it. (Run
// straight in the pane, as here, the editor's process group has no job control, so the stop
// itself does not happen; the give-back and the take-again do, each time.)
TEST_F(TerminalE2e, AStormOfStopsAndContinuesLosesNoInput) {
  auto t = start();
  ASSERT_TRUE(t->ready());
  const int editor = t->pid();
  ASSERT_GT(editor, 0);
  std::atomic<bool> storming{true};
  std::atomic<int> stops{0};
  std::thread storm([&] {
    while (storming) {
      kill(editor, SIGTSTP);
      ++stops;
      usleep(1500);
      kill(editor, SIGCONT);
      usleep(1500);
    }
  });
  t->press(10, 5);
  for (int col = 11; col <= 20; ++col) t->move(col, 5);
  t->release(20, 5);
  t->send("\x13");  // Ctrl+S
  usleep(200000);
  storming = false;
  storm.join();
  EXPECT_GT(stops.load(), 20);
  // Every step of the drag, the release and Ctrl+S arrived: the wire is whole, and saved.
  const std::string wire = std::string(10, '-');
  auto saved_row = [&] {
    const std::string text = read_bytes(dir_ + "/traxelon.txt");
    return text.size() < 5 * 77 ? std::string(75, ' ') : text.substr(4 * 77, 75);
  };
  EXPECT_TRUE(t->wait_until([&] { return saved_row().substr(10, 10) == wire; }))
      << "saved: " << saved_row() << "\nscreen:\n"
      << t->capture().row(0) << "\n"
      << t->capture().row(5) << "\nstate " << Tmux::process_state(editor) << " "
      << read_bytes("/proc/" + std::to_string(editor) + "/wchan") << " mouse "
      << t->format("#{mouse_all_flag}#{alternate_on}");
  EXPECT_EQ(t->capture().text(10, 5, 10), wire);
  t->click(kQuitZone, 0);
  EXPECT_EQ(t->wait_exit(), 1);
}

TEST(TerminalMouse, PresentWhereTheTerminalCanReportIt) {
  struct Case {
    const char* term;
    bool terminfo_mouse;
    bool present;
  } cases[] = {
      {"xterm-256color", true, true}, {"tmux-256color", true, true}, {"screen", true, true},
      {"xterm-kitty", false, true},   {"vte-256color", false, true}, {"linux", true, false},
      {"linux-16color", true, false}, {"vt100", false, false},       {"dumb", false, false},
      {"ansi", false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(reports_mouse(c.term, c.terminfo_mouse), c.present) << c.term;
}

}  // namespace
}  // namespace traxelon::testing
