// End-to-end tests in a real terminal: a private tmux server running the built program in one
// pane (80 x 25 unless told otherwise), driven by raw input bytes and read back through tmux.
//
//   TEST(Thing, Works) {
//     TMUX_REQUIRED();                         // skips only when tmux is not installed
//     Tmux t;                                  // starts TRAXELON_BINARY in a scratch directory
//     ASSERT_TRUE(t.wait_for_text(0, "Save")); // the first paint has arrived
//     t.click(10, 5);                          // SGR press and release at cell (10, 5), 0-based
//     ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{10, 5}; }));
//     PaneScreen s = t.capture();              // glyphs and colours of every cell
//     EXPECT_EQ(s.at(10, 5).bg, 4);
//     t.click(kQuitZone, 0);                   // Quit (menu_bar.h)
//     EXPECT_EQ(t.wait_exit(), 1);             // the exit status (remain-on-exit keeps the pane)
//   }
//
// Each Tmux object owns its own server (`tmux -L <unique name> -f /dev/null`, so no user
// configuration applies) and kills it and removes its socket when destroyed, so tests may run in
// parallel. Nothing needs a terminal attached. The program gets TERM=tmux-256color (tmux's
// default here) and LC_ALL=C.UTF-8 unless TmuxOptions::env says otherwise.
//
// Input: send() writes bytes to the program as one read would bring them (tmux `send-keys -l`
// for 7-bit text, a paste buffer for bytes above 0x7f). The mouse helpers send SGR reports
// (ESC [ < b ; x ; y M/m), whether or not the program has switched mouse reporting on; check
// that through format("#{mouse_all_flag}") and friends.
//
// Colours: a capture holds what was written. Blanks a terminal cleared with a background colour
// (TERM=xterm and other "bce" terminals erase that way) come back as default cells, so check
// colours with a TERM without bce, such as the default tmux-256color or screen (8 colours).
//
// Never sleep for a fixed time: wait_until() polls a condition until a timeout (a change in the
// pane shows within about 10 ms; one capture costs about 3 ms).
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "menu_bar.h"
#include "scratch_dir.h"

#ifndef TRAXELON_BINARY
#error "tests/tmux.h needs TRAXELON_BINARY, the path of the built program"
#endif

namespace traxelon::testing {

// Skips the current test when tmux is not installed; use at the top of a TEST body.
#define TMUX_REQUIRED() \
  if (!::traxelon::testing::Tmux::installed()) GTEST_SKIP() << "tmux is not installed"

// One cell of a captured pane. Colours: -1 the terminal's default, 0..255 a palette index
// (30..37 give 0..7, 90..97 give 8..15), 0x1000000 | rgb a direct colour.
struct PaneCell {
  std::string glyph = " ";  // the character as UTF-8
  int fg = -1, bg = -1;
  bool bold = false, dim = false, italic = false, underline = false, blink = false;
  bool reverse = false, hidden = false;

  // The foreground as one of the 16 basic colours, counting bold on 0..7 as the bright half
  // (how a terminal with 8 colours shows bright text); -1 for default or other colours.
  int fg16() const {
    if (fg >= 0 && fg < 8 && bold) return fg + 8;
    return fg >= 0 && fg < 16 ? fg : -1;
  }
};

// What capture() saw: `height` rows of `width` cells.
struct PaneScreen {
  int width = 0, height = 0;
  std::vector<std::vector<PaneCell>> rows;

  const PaneCell& at(int col, int row) const { return rows.at(row).at(col); }
  // The glyphs of one row, as UTF-8.
  std::string row(int r) const {
    std::string text;
    for (const PaneCell& cell : rows.at(r)) text += cell.glyph;
    return text;
  }
  // The glyphs of cells [col, col + n) of one row.
  std::string text(int col, int r, int n) const {
    std::string text;
    for (int c = col; c < col + n && c < width; ++c) text += at(c, r).glyph;
    return text;
  }
  bool contains(std::string_view needle) const {
    for (int r = 0; r < height; ++r)
      if (row(r).find(needle) != std::string::npos) return true;
    return false;
  }
};

// Turns the output of `capture-pane -p -e` into cells. tmux writes only the attribute changes,
// and they carry over from one line to the next. Every character is taken as one cell wide.
inline PaneScreen parse_capture(std::string_view text, int width, int height) {
  PaneScreen screen;
  screen.width = width;
  screen.height = height;
  screen.rows.assign(height, std::vector<PaneCell>(width));
  PaneCell pen;
  int row = 0, col = 0;
  size_t i = 0;
  auto sgr = [&pen](const std::vector<int>& p) {
    if (p.empty()) {
      pen = PaneCell{};
      return;
    }
    for (size_t k = 0; k < p.size(); ++k) {
      int v = p[k];
      auto extended = [&](int& colour) {
        if (k + 2 < p.size() && p[k + 1] == 5) {
          colour = p[k + 2];
          k += 2;
        } else if (k + 4 < p.size() && p[k + 1] == 2) {
          colour = 0x1000000 | (p[k + 2] << 16) | (p[k + 3] << 8) | p[k + 4];
          k += 4;
        }
      };
      if (v == 0) {
        pen = PaneCell{};
      } else if (v == 1) {
        pen.bold = true;
      } else if (v == 2) {
        pen.dim = true;
      } else if (v == 3) {
        pen.italic = true;
      } else if (v == 4) {
        pen.underline = true;
      } else if (v == 5 || v == 6) {
        pen.blink = true;
      } else if (v == 7) {
        pen.reverse = true;
      } else if (v == 8) {
        pen.hidden = true;
      } else if (v == 22) {
        pen.bold = pen.dim = false;
      } else if (v == 23) {
        pen.italic = false;
      } else if (v == 24) {
        pen.underline = false;
      } else if (v == 25) {
        pen.blink = false;
      } else if (v == 27) {
        pen.reverse = false;
      } else if (v == 28) {
        pen.hidden = false;
      } else if (v >= 30 && v <= 37) {
        pen.fg = v - 30;
      } else if (v == 38) {
        extended(pen.fg);
      } else if (v == 39) {
        pen.fg = -1;
      } else if (v >= 40 && v <= 47) {
        pen.bg = v - 40;
      } else if (v == 48) {
        extended(pen.bg);
      } else if (v == 49) {
        pen.bg = -1;
      } else if (v >= 90 && v <= 97) {
        pen.fg = v - 90 + 8;
      } else if (v >= 100 && v <= 107) {
        pen.bg = v - 100 + 8;
      }
    }
  };
  while (i < text.size()) {
    unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch == '\n') {
      ++row;
      col = 0;
      ++i;
      continue;
    }
    if (ch == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
      size_t j = i + 2;
      std::vector<int> params;
      int value = -1;
      while (j < text.size() &&
             ((text[j] >= '0' && text[j] <= '9') || text[j] == ';' || text[j] == ':')) {
        if (text[j] == ';' || text[j] == ':') {
          params.push_back(value < 0 ? 0 : value);
          value = -1;
        } else {
          value = (value < 0 ? 0 : value) * 10 + (text[j] - '0');
        }
        ++j;
      }
      if (value >= 0 || !params.empty()) params.push_back(value < 0 ? 0 : value);
      if (j < text.size() && text[j] == 'm') sgr(params);
      i = j + 1;
      continue;
    }
    size_t len = ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
    if (row < height && col < width) {
      PaneCell& cell = screen.rows[row][col];
      cell = pen;
      cell.glyph = std::string(text.substr(i, len));
    }
    ++col;
    i += len;
  }
  return screen;
}

struct TmuxOptions {
  // The program and its arguments; empty means the built editor.
  std::vector<std::string> command{};
  // The working directory of the program; empty means a scratch directory of its own, removed
  // with the Tmux (an editor ended by the closing server may keep a recovery copy there).
  std::string cwd{};
  // "NAME=value" settings for the program, applied after the defaults (TERM=tmux-256color,
  // LC_ALL=C.UTF-8); "NAME=" with nothing after it removes NAME.
  std::vector<std::string> env{};
  int width = 80, height = 25;
};

class Tmux {
 public:
  enum Button { kButtonLeft = 0, kButtonMiddle = 1, kButtonRight = 2 };
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kTimeout{5000};

  struct Result {
    int status = -1;
    std::string out;
  };

  // The state of process `pid` as /proc shows it: 'R', 'S', 'T', 't', 'Z', ..., or 0 when it
  // is gone.
  static char process_state(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    const size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? 0 : line[close + 2];
  }
  // Whether process `pid` has ended (gone, or a zombie no one has reaped yet).
  static bool ended(int pid) {
    const char state = process_state(pid);
    return state == 0 || state == 'Z';
  }
  // The process id of the editor among the children of `parent` (the shell or tracer the pane
  // runs it under), or -1 while there is none.
  static int child_of(int parent) {
    std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
    if (!proc) return -1;
    while (dirent* entry = readdir(proc.get())) {
      std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
      std::string line;
      if (!std::getline(stat, line)) continue;
      const size_t close = line.rfind(')');
      if (close == std::string::npos || line.find("(traxelon)") == std::string::npos) continue;
      std::istringstream rest(line.substr(close + 2));
      std::string state;
      int ppid = 0;
      rest >> state >> ppid;
      if (ppid == parent) return std::atoi(entry->d_name);
    }
    return -1;
  }

  // Whether the tmux program can be run.
  static bool installed() {
    static const bool found = run({"tmux", "-V"}).status == 0;
    return found;
  }

  explicit Tmux(TmuxOptions options = {}) : options_(std::move(options)) {
    static std::atomic<int> counter{0};
    name_ = "traxelon-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    std::string cwd = options_.cwd;
    if (cwd.empty()) cwd = own_dir_.emplace().path();
    // The program runs through env(1), so the settings reach it whatever tmux's own environment.
    std::vector<std::string> args = {"set-option",
                                     "-g",
                                     "remain-on-exit",
                                     "on",
                                     ";",
                                     "new-session",
                                     "-d",
                                     "-s",
                                     "main",
                                     "-x",
                                     std::to_string(options_.width),
                                     "-y",
                                     std::to_string(options_.height),
                                     "-c",
                                     cwd,
                                     "env"};
    std::vector<std::string> env = {"TERM=tmux-256color", "LC_ALL=C.UTF-8"};
    env.insert(env.end(), options_.env.begin(), options_.env.end());
    std::vector<std::string> unset, set;  // the last word on each name wins
    for (const std::string& setting : env) {
      if (setting.find('=') == std::string::npos) continue;
      std::string name = setting.substr(0, setting.find('='));
      auto named = [&](const std::string& s) { return s.substr(0, s.find('=')) == name; };
      std::erase_if(unset, named);
      std::erase_if(set, named);
      (setting.size() == name.size() + 1 ? unset : set).push_back(setting);
    }
    for (const std::string& setting : unset) {
      args.push_back("-u");
      args.push_back(setting.substr(0, setting.size() - 1));
    }
    args.insert(args.end(), set.begin(), set.end());
    std::vector<std::string> command = options_.command;
    if (command.empty()) command = {TRAXELON_BINARY};
    args.insert(args.end(), command.begin(), command.end());
    Result started = tmux(args);
    if (started.status != 0) throw std::runtime_error("tmux new-session failed: " + started.out);
    socket_ = tmux({"display-message", "-p", "#{socket_path}"}).out;
    while (!socket_.empty() && socket_.back() == '\n') socket_.pop_back();
  }

  ~Tmux() {
    const int program = pid();
    tmux({"kill-server"});
    if (!socket_.empty()) unlink(socket_.c_str());
    // Ended by the hang-up, it may still be writing into its directory.
    if (program > 0) wait_until([&] { return ended(program); });
  }

  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  const std::string& server_name() const { return name_; }

  // Runs one tmux command (or several, separated by ";" arguments) on this server; `out` holds
  // what it printed on standard output and standard error.
  Result tmux(std::vector<std::string> args, std::string_view input = {}) const {
    args.insert(args.begin(), {"tmux", "-L", name_, "-f", "/dev/null"});
    return run(args, input);
  }

  // A format of the pane, e.g. "#{cursor_x}", "#{mouse_all_flag}", "#{alternate_on}".
  std::string format(const std::string& fmt) const {
    std::string out = tmux({"display-message", "-p", "-t", "main", fmt}).out;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  // A numeric format, or -1 when it is empty or not a number.
  int number(const std::string& fmt) const {
    std::string text = format(fmt);
    if (text.empty() || text.find_first_not_of("-0123456789") != std::string::npos) return -1;
    return std::atoi(text.c_str());
  }

  // The terminal cursor as a 0-based (column, row).
  std::pair<int, int> cursor() const {
    std::string xy = format("#{cursor_x},#{cursor_y}");
    size_t comma = xy.find(',');
    if (comma == std::string::npos) return {-1, -1};
    return {std::atoi(xy.c_str()), std::atoi(xy.c_str() + comma + 1)};
  }

  // The process id of the program in the pane.
  int pid() const { return number("#{pane_pid}"); }
  // Sends `sig` to the program.
  void signal(int sig) const {
    int p = pid();
    if (p > 0) ::kill(p, sig);
  }

  // Bytes for the program, arriving together as one read. Bytes above 0x7f go through a paste
  // buffer, because send-keys can take the tmux server down with some of them.
  void send(std::string_view bytes) const {
    if (bytes.empty()) return;
    bool seven_bit = true;
    for (unsigned char ch : bytes) seven_bit = seven_bit && ch < 0x80;
    if (seven_bit) {
      tmux({"send-keys", "-t", "main", "-l", std::string(bytes)});
    } else {
      tmux({"load-buffer", "-b", "traxelon-input", "-"}, bytes);
      tmux({"paste-buffer", "-d", "-r", "-b", "traxelon-input", "-t", "main"});
    }
  }
  // A key by its tmux name: "Enter", "Escape", "C-c", "Up", "F1", "M-a".
  void key(const std::string& name) const { tmux({"send-keys", "-t", "main", name}); }

  // SGR mouse reports for cell (col, row), 0-based. `button`: kButtonLeft/Middle/Right.
  static std::string sgr(int code, int col, int row, bool release) {
    return "\x1b[<" + std::to_string(code) + ";" + std::to_string(col + 1) + ";" +
           std::to_string(row + 1) + (release ? "m" : "M");
  }
  void press(int col, int row, Button button = kButtonLeft) const {
    send(sgr(button, col, row, false));
  }
  void release(int col, int row, Button button = kButtonLeft) const {
    send(sgr(button, col, row, true));
  }
  // Motion with `button` held, or with no button (code 35) when `held` is false.
  void move(int col, int row, Button button = kButtonLeft, bool held = true) const {
    send(sgr(held ? 32 + button : 35, col, row, false));
  }
  // Press and release, each its own read.
  void click(int col, int row, Button button = kButtonLeft) const {
    press(col, row, button);
    release(col, row, button);
  }
  // Press at the start, motion one cell at a time (along the row first, then the column), each
  // its own read, and the release at the end.
  void drag(int col, int row, int to_col, int to_row, Button button = kButtonLeft) const {
    press(col, row, button);
    while (col != to_col) {
      col += to_col > col ? 1 : -1;
      move(col, row, button);
    }
    while (row != to_row) {
      row += to_row > row ? 1 : -1;
      move(col, row, button);
    }
    release(col, row, button);
  }

  void resize(int width, int height) const {
    tmux(
        {"resize-window", "-t", "main", "-x", std::to_string(width), "-y", std::to_string(height)});
  }

  // The pane as it shows now: glyphs and colours.
  PaneScreen capture() const {
    int width = number("#{pane_width}"), height = number("#{pane_height}");
    if (width <= 0 || height <= 0) return {};
    std::string text = tmux({"capture-pane", "-p", "-e", "-N", "-t", "main"}).out;
    return parse_capture(text, width, height);
  }

  // Polls `done` until it holds or `timeout` passes; returns whether it held.
  static bool wait_until(const std::function<bool()>& done,
                         std::chrono::milliseconds timeout = kTimeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
      if (done()) return true;
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Everything the pane has shown that is still kept, history included, as plain text. (When
  // the program ends, the pane scrolls up one line for tmux's "Pane is dead" notice.)
  std::string scrollback() const {
    return tmux({"capture-pane", "-p", "-J", "-S", "-", "-t", "main"}).out;
  }

  // Waits until row `row` of the pane contains `needle`.
  bool wait_for_text(int row, std::string_view needle,
                     std::chrono::milliseconds timeout = kTimeout) const {
    return wait_until(
        [&] {
          PaneScreen s = capture();
          return row < s.height && s.row(row).find(needle) != std::string::npos;
        },
        timeout);
  }
  // Waits until the pane shows `needle` anywhere, the history included.
  bool wait_for_anywhere(std::string_view needle,
                         std::chrono::milliseconds timeout = kTimeout) const {
    return wait_until([&] { return scrollback().find(needle) != std::string::npos; }, timeout);
  }

  // Whether the program has ended (the pane stays, dead, thanks to remain-on-exit). A dead
  // pane always reports #{cursor_flag} 0; run the program under a shell that stays (see
  // TmuxOptions::command) to see the cursor it left.
  bool dead() const { return format("#{pane_dead}") == "1"; }
  // Waits until the editor is ready for input: the first paint has arrived and the mouse is
  // switched on.
  bool ready() const {
    return wait_for_text(0, "Save Load Quit Help") &&
           wait_until([&] { return number("#{mouse_all_flag}") == 1; });
  }
  // Waits for the program to end and returns its exit status, or -1 when it did not end in
  // time or was ended by a signal (see exit_signal()).
  int wait_exit(std::chrono::milliseconds timeout = kTimeout) const {
    int status = -1;
    wait_until(
        [&] {
          std::string s = format("#{pane_dead}:#{pane_dead_status}:#{pane_dead_signal}");
          if (s.rfind("1:", 0) != 0) return false;
          std::string code = s.substr(2, s.find(':', 2) - 2);
          std::string sig = s.substr(s.find(':', 2) + 1);
          if (!code.empty()) {
            status = std::atoi(code.c_str());
            return true;
          }
          if (!sig.empty()) return true;
          // The server records the status when it reaps the child; a short-lived command of
          // its own makes it look again.
          tmux({"run-shell", "true"});
          return false;
        },
        timeout);
    return status;
  }
  // The signal that ended the program, or 0 (call after wait_exit).
  int exit_signal() const {
    std::string sig = format("#{pane_dead_signal}");
    return sig.empty() ? 0 : std::atoi(sig.c_str());
  }

  // Runs a program with `input` on its standard input; `out` collects standard output and
  // standard error.
  static Result run(const std::vector<std::string>& args, std::string_view input = {}) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return {};
    if (pipe2(out, O_CLOEXEC) != 0) {
      close(in[0]);
      close(in[1]);
      return {};
    }
    pid_t child = fork();
    if (child == 0) {
      ::signal(SIGPIPE, SIG_DFL);
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(out[1], 2);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    Result result;
    if (child < 0) {
      close(in[1]);
      close(out[0]);
      return result;
    }
    // Feed the input and collect the output together, so neither pipe can fill up and stall.
    size_t written = 0;
    int to_child = in[1];
    if (input.empty()) {
      close(to_child);
      to_child = -1;
    }
    ::signal(SIGPIPE, SIG_IGN);
    char buf[4096];
    for (;;) {
      pollfd fds[2] = {{out[0], POLLIN, 0}, {to_child, POLLOUT, 0}};
      if (poll(fds, to_child >= 0 ? 2 : 1, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (to_child >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
        ssize_t n = write(to_child, input.data() + written, input.size() - written);
        if (n > 0) written += static_cast<size_t>(n);
        if (n < 0 || written == input.size()) {
          close(to_child);
          to_child = -1;
        }
      }
      if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n > 0) {
          result.out.append(buf, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
          break;
        }
      }
    }
    if (to_child >= 0) close(to_child);
    close(out[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }

 private:
  TmuxOptions options_;
  std::optional<ScratchDir> own_dir_;
  std::string name_;
  std::string socket_;
};

// Rows 1..24 of the pane, the drawing as it shows.
inline std::vector<std::string> drawing_shown(const Tmux& t) {
  const PaneScreen s = t.capture();
  std::vector<std::string> rows;
  for (int row = 1; row <= 24; ++row) rows.push_back(s.text(0, row, 80));
  return rows;
}

// Takes the horizontal resistor from the menu bar and places it with its reference point at
// (col, row); returns whether it showed there in time.
inline bool place_resistor(const Tmux& t, int col, int row) {
  t.click(3, 0);
  if (!t.wait_until([&] { return t.capture().text(72, 0, 5) == "Place"; })) return false;
  t.click(col, row);
  return t.wait_until([&] { return t.capture().text(col + 1, row, 13) == kResistor; });
}

}  // namespace traxelon::testing
