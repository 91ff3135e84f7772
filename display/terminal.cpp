#include "display/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "display/console.h"
#include "display/cp437.h"
#include "display/endings.h"
#include "display/input_decoder.h"
#include "display/terminal_info.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

namespace traxelon {

namespace {

using Clock = std::chrono::steady_clock;

// Any-motion mouse tracking in the SGR encoding; ncurses itself never asks for it.
constexpr std::string_view kMouseOn = "\x1b[?1003h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1003l\x1b[?1006l";

// Time limits for the ways out, so that a terminal that has stopped reading (a frozen
// connection, flow control) never keeps the editor from ending: a signal that arrives while
// ncurses sends waits at most kDeferralMs for it, the bytes that give the terminal back get
// kLeaveMs, and with a button down the release report gets kReleaseMs to arrive.
constexpr long kDeferralMs = 800;
constexpr int kLeaveMs = 400;
constexpr int kReleaseMs = 100;
constexpr int kMessageMs = 300;

// What the signal handlers share with the rest: plain data they may read and write.
struct Shared {
  volatile sig_atomic_t taken = 0;    // the terminal is in the editor's modes
  volatile sig_atomic_t resume = 0;   // given back for a stop: take it again on SIGCONT
  volatile sig_atomic_t writing = 0;  // ncurses is sending: a signal waits for it to finish
  volatile sig_atomic_t deferred_end = 0, deferred_stop = 0, deferred_cont = 0;
  volatile sig_atomic_t timer_armed = 0;
  volatile sig_atomic_t button_down = 0;  // the last mouse report decoded left a button down
  int in = 0, out = 1;
  int wake = -1;  // write end of the pipe that wakes the wait
  bool have_timer = false;
  timer_t timer{};  // ends a deferral that has waited too long
  termios shell{}, editor{};
  char leave[512] = {};  // bytes that give the terminal back
  volatile sig_atomic_t leave_len = 0;
  char enter[512] = {};  // bytes that take it again after a stop
  volatile sig_atomic_t enter_len = 0;
  struct sigaction crash_previous[NSIG] = {};
};
Shared g;

// Signals that end a program unless caught, apart from the crashes below and the real-time
// signals (all of which end it too): each gives the terminal back first.
constexpr int kEndSignals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,  SIGALRM,
                               SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
// Ignored, so that the write fails with an error its caller reports (a full pipe, a file over
// the size limit) instead of ending the editor.
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

// Everything below down to the handlers is async-signal-safe.

long now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

void wake(char why) {
  if (g.wake < 0) return;
  ssize_t n = write(g.wake, &why, 1);
  (void)n;  // a full pipe already holds a wake-up
}

// Whether the terminal has hung up (nothing may be written to it any more).
bool hung_up() {
  pollfd p{g.in, 0, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Waits until the terminal has taken what was written to it, at most until `deadline`.
void drain_until(long deadline) {
  for (;;) {
    int queued = 0;
    if (ioctl(g.out, TIOCOUTQ, &queued) != 0 || queued <= 0) return;
    long left = deadline - now_ms();
    if (left <= 0) return;
    poll(nullptr, 0, static_cast<int>(std::min(left, 5L)));
  }
}

// With the mouse modes just switched off, a button that is down may still send its release
// (it was on its way): waits a little for it, so that it is discarded with the rest of the
// input instead of reaching the shell as text.
void await_release() {
  long deadline = now_ms() + kReleaseMs;
  for (;;) {
    long left = deadline - now_ms();
    if (left <= 0) return;
    pollfd p{g.in, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0 || !(p.revents & POLLIN)) return;
    char bytes[256];
    ssize_t n = read(g.in, bytes, sizeof bytes);
    if (n <= 0) return;
    for (ssize_t k = 0; k < n; ++k)
      if (bytes[k] == 'm') return;  // the end of an SGR release report
  }
}

void give_back() {
  if (!g.taken) return;
  g.taken = 0;
  if (hung_up()) return;
  long deadline = now_ms() + kLeaveMs;
  const char* leave = g.leave;
  size_t size = static_cast<size_t>(g.leave_len);
  if (g.button_down) {
    size_t off = std::min(size, kMouseOff.size());  // the leave bytes start with it
    write_within(g.out, leave, off, kLeaveMs);
    drain_until(deadline);
    await_release();
    leave += off;
    size -= off;
  }
  write_within(g.out, leave, size, static_cast<int>(std::max(0L, deadline - now_ms())));
  drain_until(deadline);
  // TCSANOW: the bytes above are on their way already, and a drain could wait for ever.
  tcsetattr(g.in, TCSANOW, &g.shell);
  tcflush(g.in, TCIFLUSH);  // mouse reports not read yet would reach the shell as text
}

void take_again() {
  tcsetattr(g.in, TCSANOW, &g.editor);
  write_within(g.out, g.enter, static_cast<size_t>(g.enter_len), kLeaveMs);
  g.taken = 1;
  wake('R');
}

void unblock(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// Gives the terminal back and ends the process by `sig`, as if nothing had caught it.
[[noreturn]] void end_by(int sig) {
  give_back();
  say_last_words();
  signal(sig, SIG_DFL);
  unblock(sig);
  raise(sig);
  _exit(128 + sig);
}

void on_stop(int);
void install(int sig, void (*handler)(int));

void stop_now() {
  bool was_taken = g.taken;
  give_back();
  g.resume = was_taken;
  signal(SIGTSTP, SIG_DFL);
  unblock(SIGTSTP);
  raise(SIGTSTP);
  // Continued. SIGCONT has taken the terminal again by now, unless the stop never happened
  // (a process group without a job-control shell does not stop): then take it here.
  if (g.resume) {
    g.resume = 0;
    take_again();
  }
  install(SIGTSTP, on_stop);
}

void continued() {
  // After our own stop, or after a SIGSTOP that left the terminal as it was (or as a shell set
  // it meanwhile): set the modes again and repaint.
  if (g.resume || g.taken) {
    g.resume = 0;
    take_again();
  }
}

// A signal that must wait for ncurses to finish its output waits kDeferralMs at most.
void arm_deferral() {
  if (!g.have_timer || g.timer_armed) return;
  g.timer_armed = 1;
  itimerspec when{};
  when.it_value.tv_sec = kDeferralMs / 1000;
  when.it_value.tv_nsec = (kDeferralMs % 1000) * 1000000L;
  timer_settime(g.timer, 0, &when, nullptr);
}

void disarm_deferral() {
  if (!g.timer_armed) return;
  itimerspec never{};
  timer_settime(g.timer, 0, &never, nullptr);
  g.timer_armed = 0;
}

// The deferral has waited long enough and ncurses is still sending (to a terminal that takes
// nothing): the ending, or the stop, goes ahead now.
void deferral_expired() {
  g.timer_armed = 0;
  if (!g.writing) return;  // it finished meanwhile and acts on what waited itself
  if (int sig = g.deferred_end) end_by(sig);
  if (g.deferred_stop) {
    g.deferred_stop = 0;
    stop_now();
  }
}

void on_end(int sig, siginfo_t* info, void*) {
  int saved = errno;
  if (info != nullptr && info->si_code == SI_TIMER) {
    deferral_expired();
  } else if (g.writing) {
    g.deferred_end = sig;
    arm_deferral();
  } else {
    end_by(sig);
  }
  errno = saved;
}

void on_stop(int) {
  int saved = errno;
  if (g.writing) {
    g.deferred_stop = 1;
    arm_deferral();
  } else {
    stop_now();
  }
  errno = saved;
}

void on_continue(int) {
  int saved = errno;
  if (g.writing)
    g.deferred_cont = 1;
  else
    continued();
  errno = saved;
}

void on_resize(int) {
  int saved = errno;
  wake('W');
  errno = saved;
}

void on_crash(int sig, siginfo_t* info, void*) {
  give_back();
  say_last_words();
  if (info == nullptr || info->si_code <= 0) {
    end_by(sig);  // sent (kill, raise, abort): end by it as if nothing had caught it
  }
  // A fault: hand it to whoever had it before (the default action, or a sanitizer's report);
  // it happens again on return.
  sigaction(sig, &g.crash_previous[sig], nullptr);
}

// Marks output in progress; signals that arrive meanwhile act when it is done (or after
// kDeferralMs), so the bytes that give the terminal back never land inside an escape sequence.
class Writing {
 public:
  Writing() {
    g.writing = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
  }
  ~Writing() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g.writing = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    disarm_deferral();
    if (int sig = g.deferred_end) end_by(sig);
    if (g.deferred_stop) {
      g.deferred_stop = 0;
      stop_now();
    }
    if (g.deferred_cont) {
      g.deferred_cont = 0;
      continued();
    }
  }
  Writing(const Writing&) = delete;
  Writing& operator=(const Writing&) = delete;
};

// The signals a handler runs with held back: the other terminal signals and every ending,
// except that a stop lets SIGCONT in: its handler takes the terminal again while the stop's
// handler is still running.
void handler_mask(int sig, sigset_t& mask) {
  sigemptyset(&mask);
  for (int other : {SIGTSTP, SIGCONT, SIGWINCH})
    if (!(sig == SIGTSTP && other == SIGCONT)) sigaddset(&mask, other);
  for (int other : kEndSignals) sigaddset(&mask, other);
  for (int other = SIGRTMIN; other <= SIGRTMAX; ++other) sigaddset(&mask, other);
}

void install(int sig, void (*handler)(int)) {
  struct sigaction sa = {};
  sa.sa_handler = handler;
  handler_mask(sig, sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(sig, &sa, nullptr);
}

void install_end(int sig) {
  struct sigaction sa = {};
  sa.sa_sigaction = on_end;
  handler_mask(sig, sa.sa_mask);
  sa.sa_flags = SA_RESTART | SA_SIGINFO;
  sigaction(sig, &sa, nullptr);
}

bool ignored(int sig) {
  struct sigaction sa = {};
  return sigaction(sig, nullptr, &sa) == 0 && sa.sa_handler == SIG_IGN;
}

// A capability string without its padding ("$<5>"), or empty.
std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string text;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = std::strchr(p, '>');
      if (close != nullptr) {
        p = close;
        continue;
      }
    }
    text += *p;
  }
  return text;
}

void store(char* buffer, size_t capacity, volatile sig_atomic_t& length, const std::string& text) {
  length = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  size_t n = std::min(text.size(), capacity);
  std::memcpy(buffer, text.data(), n);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  length = static_cast<sig_atomic_t>(n);
}

// Text safe to show: printable ASCII kept, anything else as '?'.
std::string printable(std::string_view text) {
  std::string out;
  for (char ch : text.substr(0, 64)) out += ch >= 0x20 && ch < 0x7F ? ch : '?';
  return out;
}

class TerminalBackend final : public Backend {
 public:
  ~TerminalBackend() override { release(); }

  // Checks that there is a terminal the editor can use; returns the problem, or nothing.
  std::string open();
  // Gives the terminal back (once).
  void release();

  bool mouse_present() override {
    asked_mouse_ = true;
    return mouse_;
  }
  void collect(InputSink& sink, bool wait, const Display& display) override;
  void bell() override;
  void end(const std::string& out, const std::string& err) override;

 private:
  // Counts what is handed over, so the wait knows when it may end.
  class Counting final : public InputSink {
   public:
    explicit Counting(InputSink& sink) : sink_(sink) {}
    void key_arrived(uint8_t code) override {
      ++items;
      sink_.key_arrived(code);
    }
    void break_arrived() override {
      ++items;
      sink_.break_arrived();
    }
    void mouse_arrived(MouseEvent ev) override {
      ++items;
      sink_.mouse_arrived(ev);
    }
    void break_now() override { sink_.break_now(); }
    size_t room() const override { return sink_.room(); }
    int items = 0;

   private:
    InputSink& sink_;
  };

  // While the notice shows: the break key ends the editor at once, everything else is dropped.
  class WhileSmall final : public InputSink {
   public:
    explicit WhileSmall(InputSink& sink) : sink_(sink) {}
    void key_arrived(uint8_t) override {}
    void break_arrived() override { sink_.break_now(); }
    void mouse_arrived(MouseEvent) override {}

   private:
    InputSink& sink_;
  };

  void take();
  void sequences();
  void resized();
  void woken();
  void read_input(InputSink& sink);
  void expire_if_due(InputSink& sink);
  void paint(const Display& display);
  void show(const Display& display);
  bool looks_same(uint16_t a, uint16_t b) const;
  void row_to_show(const Display& display, int row, std::array<uint16_t, kColumns>& out) const;
  void notice();
  short pair(int fg, int bg);
  void send(std::string_view bytes);
  [[noreturn]] void hang_up();

  std::string term_;
  bool utf8_ = false;
  bool mouse_ = false;
  bool asked_mouse_ = false;
  bool screenless_ = false;  // a terminal type that cannot address the cursor
  std::optional<InputDecoder> decoder_;
  Clock::time_point expire_at_{};
  Clock::time_point painted_at_{};

  SCREEN* screen_ = nullptr;
  bool taken_ = false;
  bool small_ = false;
  int rows_ = 0, columns_ = 0;  // the terminal's own size, which the curses screen may not reach
  int colours_ = 0;
  std::array<short, 17 * 17> pairs_{};  // colour pair per (fg + 1, bg + 1), 0 = none yet
  short next_pair_ = 1;
  std::array<uint16_t, kColumns * kRows> shown_{};  // the cells last put into the screen
  bool shown_valid_ = false;
  int wake_[2] = {-1, -1};
};

// The curses screen never grows beyond this; a larger terminal shows the page at the top left
// all the same, and the screen's memory stays small whatever size the terminal reports.
constexpr int kMaxScreenRows = 200;
constexpr int kMaxScreenColumns = 400;
// While input keeps arriving the screen is brought up to date at least this often.
constexpr auto kRepaintEvery = std::chrono::milliseconds(50);
// Asks an xterm to make its window 80 x 25 (others ignore it).
constexpr std::string_view kResizeRequest = "\x1b[8;25;80t";

std::string TerminalBackend::open() {
  if (!isatty(g.in) || !isatty(g.out))
    return "traxelon: standard input and standard output must be a terminal";
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0')
    return "traxelon: TERM is not set; set it to the type of your terminal";
  term_ = term;
  std::optional<TerminalInfo> info = lookup_terminal(term_);
  if (!info)
    return "traxelon: unknown terminal type \"" + printable(term_) +
           "\"; set TERM to the type of your terminal";
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  utf8_ = strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0;
  screenless_ = !info->addressable;
  mouse_ = !screenless_ && reports_mouse(term_, info->mouse);
  decoder_.emplace(utf8_, std::move(info->keys));
  return {};
}

// Our own bytes to the terminal, marked as output in progress like ncurses' own.
void TerminalBackend::send(std::string_view bytes) {
  Writing writing;
  write_within(g.out, bytes.data(), bytes.size(), kLeaveMs);
}

void TerminalBackend::take() {
  bool keep_ignored[NSIG] = {};
  for (int sig : kEndSignals) keep_ignored[sig] = ignored(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) keep_ignored[sig] = ignored(sig);
  keep_ignored[SIGTSTP] = ignored(SIGTSTP);

  tcgetattr(g.in, &g.shell);
  screen_ = newterm(term_.c_str(), stdout, stdin);
  if (screen_ == nullptr) {
    std::string problem = "traxelon: cannot use the terminal \"" + printable(term_) + "\"\n";
    tell(problem.data(), problem.size());
    throw ProcessEnd{1, 0};
  }
  set_term(screen_);
  raw();  // every key arrives as a code: Ctrl+C, Ctrl+S, Ctrl+Q, Ctrl+Z, Ctrl+\ included
  noecho();
  nonl();  // Enter arrives as 13
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  typeahead(-1);  // finish every update even while input waits
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  if (has_colors()) {
    start_color();
    use_default_colors();
    colours_ = COLORS;
  }
  tcgetattr(g.in, &g.editor);

  if (pipe2(wake_, O_NONBLOCK | O_CLOEXEC) == 0) g.wake = wake_[1];
  sigevent timer_event = {};
  timer_event.sigev_notify = SIGEV_SIGNAL;
  timer_event.sigev_signo = SIGRTMAX;  // its handler tells the timer from a sent SIGRTMAX
  g.have_timer = timer_create(CLOCK_MONOTONIC, &timer_event, &g.timer) == 0;
  for (int sig : kEndSignals)
    if (!keep_ignored[sig]) install_end(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
    if (!keep_ignored[sig] || sig == SIGRTMAX) install_end(sig);
  for (int sig : kIgnoredSignals) signal(sig, SIG_IGN);
  if (!keep_ignored[SIGTSTP]) install(SIGTSTP, on_stop);
  install(SIGCONT, on_continue);
  install(SIGWINCH, on_resize);
  for (int sig : kCrashSignals) {
    struct sigaction sa = {};
    sa.sa_sigaction = on_crash;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO;
    sigaction(sig, &sa, &g.crash_previous[sig]);
  }

  send(kMouseOn);
  taken_ = true;
  g.taken = 1;
  resized();
  if (small_) send(kResizeRequest);  // once, at start
}

// The bytes the signal handlers send: leaving restores what ncurses' endwin would, entering
// what newterm and the mouse request did. Leaving starts with the mouse modes off.
void TerminalBackend::sequences() {
  std::string leave(kMouseOff);
  leave += capability("op");
  leave += capability("sgr0");
  leave += capability("cnorm");
  std::string rmcup = capability("rmcup");
  if (!rmcup.empty()) {
    leave += rmcup;
  } else if (std::string cup = capability("cup"); !cup.empty()) {
    leave += tiparm(cup.c_str(), std::min(LINES, rows_) - 1, 0);
  }
  store(g.leave, sizeof g.leave, g.leave_len, leave);
  std::string enter = capability("smcup") + capability("cnorm") + std::string(kMouseOn);
  store(g.enter, sizeof g.enter, g.enter_len, enter);
}

void TerminalBackend::resized() {
  winsize ws = {};
  if (ioctl(g.out, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows_ = ws.ws_row;
    columns_ = ws.ws_col;
  } else if (rows_ == 0) {
    rows_ = LINES;
    columns_ = COLS;
  }
  int rows = std::min(rows_, kMaxScreenRows), columns = std::min(columns_, kMaxScreenColumns);
  if (rows != LINES || columns != COLS) {
    // Should even this fail, the page's own size is enough to draw it.
    if (resize_term(rows, columns) != OK) resize_term(kRows, kColumns);
  }
  small_ = rows_ < kRows || columns_ < kColumns;
  werase(stdscr);
  clearok(curscr, TRUE);
  shown_valid_ = false;
  sequences();
}

void TerminalBackend::woken() {
  char why[64];
  bool resize = false;
  for (;;) {
    ssize_t n = read(wake_[0], why, sizeof why);
    if (n <= 0) break;
    resize = true;  // a resize, or back from a stop: either way the whole screen again
  }
  if (resize) resized();
}

// Reads no more than the sink has room for (each byte makes at most two events); the rest
// waits in the terminal's buffer. While the notice shows, only the break key counts.
void TerminalBackend::read_input(InputSink& sink) {
  size_t room = sink.room();
  if (room < 2 * 64 + 2) return;
  char buffer[4096];
  size_t want = std::min(sizeof buffer, (room - 2 * 64) / 2);
  ssize_t n = read(g.in, buffer, want);
  if (n > 0) {
    WhileSmall dropped(sink);
    InputSink& to = small_ ? static_cast<InputSink&>(dropped) : sink;
    decoder_->feed(std::string_view(buffer, static_cast<size_t>(n)), to);
    g.button_down = decoder_->buttons() != 0;
    if (decoder_->pending()) expire_at_ = Clock::now() + InputDecoder::kEscDelay;
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    hang_up();
  }
}

void TerminalBackend::expire_if_due(InputSink& sink) {
  if (!decoder_->pending() || Clock::now() < expire_at_) return;
  WhileSmall dropped(sink);
  decoder_->expire(small_ ? static_cast<InputSink&>(dropped) : sink);
}

void TerminalBackend::hang_up() {
  g.taken = 0;  // the terminal is gone: write nothing more to it
  end_by(SIGHUP);
}

void TerminalBackend::collect(InputSink& sink, bool wait, const Display& display) {
  if (screenless_) {
    if (wait) throw ProcessEnd{1, 0};  // nothing could ever be shown or read here
    return;
  }
  if (!taken_) take();
  Counting counted(sink);
  if (!wait) {
    woken();
    // Input that keeps the editor from waiting still shows as it goes.
    if (Clock::now() - painted_at_ >= kRepaintEvery) paint(display);
    pollfd p{g.in, POLLIN, 0};
    if (poll(&p, 1, 0) > 0) {
      if (p.revents & POLLIN)
        read_input(counted);
      else
        hang_up();
    }
    expire_if_due(counted);
    return;
  }
  for (;;) {
    woken();
    paint(display);
    int timeout = -1;
    if (decoder_->pending()) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(expire_at_ - Clock::now());
      timeout = static_cast<int>(std::max<long>(0, left.count()));
    }
    pollfd fds[2] = {{g.in, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    int ready = poll(fds, 2, timeout);
    if (ready < 0 && errno != EINTR) hang_up();
    if (ready > 0 && (fds[0].revents & POLLIN))
      read_input(counted);
    else if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)))
      hang_up();
    expire_if_due(counted);
    if (counted.items > 0) return;
  }
}

short TerminalBackend::pair(int fg, int bg) {
  short& slot = pairs_[(fg + 1) * 17 + (bg + 1)];
  if (slot == 0 && next_pair_ < COLOR_PAIRS && init_pair(next_pair_, fg, bg) == OK)
    slot = next_pair_++;
  return slot;
}

// Whether a cell shows as a blank: codes 0, 32 and 255 all do.
bool blank(uint16_t cell) {
  uint8_t code = cell & 0xFF;
  return code == 0 || code == 32 || code == 255;
}

// Whether two cells look the same on this terminal: the same cell, or two blanks that differ only
// in what a blank does not show (its foreground, and its boldness and blinking unless reversed).
bool TerminalBackend::looks_same(uint16_t a, uint16_t b) const {
  if (a == b) return true;
  if (!blank(a) || !blank(b)) return false;
  CellStyle sa = cell_style(static_cast<uint8_t>(a >> 8), colours_);
  CellStyle sb = cell_style(static_cast<uint8_t>(b >> 8), colours_);
  if (sa.reverse != sb.reverse) return false;
  if (sa.reverse) return sa.fg == sb.fg && sa.blink == sb.blink;  // the foreground fills it
  return sa.bg == sb.bg;
}

// The cells of one row as ncurses is to get them. A blank that looks like the one on the screen
// is left as it is there, since rewriting it would only cost bytes; but a short gap of such cells
// between two cells that change is written as well, because ncurses writes over a short gap
// rather than move the cursor, with each cell's own colours. A blank written right after another
// written cell takes that cell's foreground, so that text and the blanks among it go out in one
// colour.
void TerminalBackend::row_to_show(const Display& display, int row,
                                  std::array<uint16_t, kColumns>& out) const {
  constexpr int kShortGap = 8;
  const uint16_t* shown = &shown_[row * kColumns];
  std::array<bool, kColumns> keep{};
  for (int col = 0; col < kColumns; ++col)
    keep[col] = shown_valid_ && looks_same(shown[col], display.at(col, row));
  for (int col = 0; col < kColumns;) {
    if (!keep[col]) {
      ++col;
      continue;
    }
    int start = col;
    while (col < kColumns && keep[col]) ++col;
    if (start > 0 && col < kColumns && col - start <= kShortGap)
      std::fill(keep.begin() + start, keep.begin() + col, false);
  }
  for (int col = 0; col < kColumns; ++col) {
    uint16_t cell = display.at(col, row);
    if (keep[col]) {
      out[col] = shown[col];
      continue;
    }
    if (col > 0 && !keep[col - 1] && blank(cell)) {
      uint16_t candidate = static_cast<uint16_t>((cell & 0xF0FF) | (out[col - 1] & 0x0F00));
      if (looks_same(cell, candidate)) cell = candidate;
    }
    out[col] = cell;
  }
}

// The page, or the notice while the terminal is too small for it.
void TerminalBackend::paint(const Display& display) {
  painted_at_ = Clock::now();
  if (small_)
    notice();
  else
    show(display);
}

void TerminalBackend::notice() {
  std::string lines[] = {
      "traxelon needs a terminal of at least 80 x 25",
      "(this one is " + std::to_string(columns_) + " x " + std::to_string(rows_) + ").",
      "Make the window larger, or press Ctrl+C to end traxelon.",
  };
  werase(stdscr);
  for (int row = 0; row < 3 && row < LINES; ++row) mvaddnstr(row, 0, lines[row].c_str(), COLS);
  shown_valid_ = false;
  Writing writing;
  refresh();
}

void TerminalBackend::bell() {
  if (!taken_) return;
  Writing writing;
  beep();
}

void TerminalBackend::release() {
  if (!taken_) return;
  taken_ = false;
  {
    // The same bytes as on every other way out, sent within their time limits; ncurses'
    // endwin could wait for ever on a terminal that has stopped reading.
    Writing writing;
    if (!g.taken || hung_up()) g.taken = 0;  // gone: nothing more is written to it
    give_back();
  }
  delscreen(screen_);
  screen_ = nullptr;
}

void TerminalBackend::end(const std::string& out, const std::string& err) {
  release();
  write_within(1, out.data(), out.size(), kMessageMs);
  write_within(2, err.data(), err.size(), kMessageMs);
  if (asked_mouse_ && !mouse_) {
    std::string hint = "traxelon: the terminal (TERM=" + printable(term_) +
                       ") does not report the mouse; run traxelon in a terminal with xterm "
                       "mouse support: xterm, tmux, GNU screen, VTE terminals (GNOME Terminal "
                       "and others), kitty, ...\n";
    write_within(2, hint.data(), hint.size(), kMessageMs);
  }
}

void TerminalBackend::show(const Display& display) {
  std::array<uint16_t, kColumns> line;
  for (int row = 0; row < kRows; ++row) {
    const uint16_t* shown_row = &shown_[row * kColumns];
    if (shown_valid_ && std::equal(shown_row, shown_row + kColumns, &display.cells[row * kColumns]))
      continue;  // the common case: nothing changed in this row
    row_to_show(display, row, line);
    for (int col = 0; col < kColumns; ++col) {
      uint16_t cell = line[col];
      uint16_t& shown = shown_[row * kColumns + col];
      if (shown_valid_ && shown == cell) continue;
      shown = cell;
      uint8_t code = cell & 0xFF;
      CellStyle style = cell_style(static_cast<uint8_t>(cell >> 8), colours_);
      wchar_t text[2] = {utf8_ ? static_cast<wchar_t>(kCp437Unicode[code])
                               : static_cast<wchar_t>(kCp437Ascii[code]),
                         L'\0'};
      attr_t attrs = A_NORMAL;
      if (style.bold) attrs |= A_BOLD;
      if (style.reverse) attrs |= A_REVERSE;
      if (style.blink) attrs |= A_BLINK;
      cchar_t glyph;
      setcchar(&glyph, text, attrs, colours_ > 0 ? pair(style.fg, style.bg) : 0, nullptr);
      // The bottom-right cell reports an error (the cursor cannot move past it) but is drawn.
      mvadd_wch(row, col, &glyph);
    }
  }
  shown_valid_ = true;
  move(display.cursor_row - 1, display.cursor_col - 1);
  Writing writing;
  refresh();
}

}  // namespace

std::unique_ptr<Backend> open_terminal(std::string& problem) {
  auto terminal = std::make_unique<TerminalBackend>();
  problem = terminal->open();
  if (!problem.empty()) return nullptr;
  return terminal;
}

void end_by_signal(int sig) {
  end_by(sig);
}

}  // namespace traxelon
