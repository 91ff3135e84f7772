#include "display/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "display/endings.h"
#include "display/painter.h"
#include "display/printable.h"
#include "display/terminal_info.h"
#include "display/terminal_input.h"

namespace traxelon {

namespace {

// Any-motion mouse tracking in the SGR encoding; terminfo has no capability for either.
constexpr std::string_view kMouseOn = "\x1b[?1003h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1003l\x1b[?1006l";
// Asks an xterm to make its window 80 x 25 (others ignore it).
constexpr std::string_view kResizeRequest = "\x1b[8;25;80t";
constexpr int kMessageMs = 300;
constexpr int kIn = 0, kOut = 1;

// The terminal type as a message shows it: its first 64 bytes, without controls.
std::string shown_term(std::string_view term) {
  return without_controls(term.substr(0, 64));
}

// The editor's modes: every key arrives as a code at once (Ctrl+C, Ctrl+S, Ctrl+Q, Ctrl+Z and
// Ctrl+\ included, Enter as 13), nothing is echoed, and the output goes out as it is written.
termios editor_modes(termios modes) {
  modes.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  modes.c_oflag &= ~OPOST;
  modes.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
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
  void show(const Display& display) override;
  void collect(InputSink& sink, bool wait) override;
  void collect_until(InputSink& sink, Clock::time_point deadline) override;
  void bell() override;
  void end(const std::string& out, const std::string& err) override;

 private:
  // While the notice shows: the break key ends the editor at once, everything else is dropped.
  class WhileSmall final : public InputSink {
   public:
    explicit WhileSmall(InputSink& sink) : sink_(sink) {}
    void key_arrived(uint8_t) override {}
    void scan_code_arrived(uint8_t) override {}
    void break_arrived() override { sink_.break_now(); }
    void mouse_arrived(MouseEvent) override {}
    size_t room() const override { return sink_.room(); }

   private:
    InputSink& sink_;
  };

  void take();
  void sequences();
  void resized();
  void wait(InputSink& sink, std::optional<Clock::time_point> deadline);
  void send(std::string_view bytes);
  [[noreturn]] void hang_up();

  std::string term_;
  bool utf8_ = false;
  bool mouse_ = false;
  bool asked_mouse_ = false;
  bool screenless_ = false;  // a terminal type that cannot address the cursor
  Capabilities caps_;
  std::optional<TerminalInput> input_;

  bool taken_ = false;
  bool small_ = false;
  bool notice_shown_ = false;
  int rows_ = 0, columns_ = 0;  // the terminal's own size
  Shown shown_;                 // what the terminal shows
};

std::string TerminalBackend::open() {
  if (!isatty(kIn) || !isatty(kOut))
    return "traxelon: standard input and standard output must be a terminal";
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0')
    return "traxelon: TERM is not set; set it to the type of your terminal";
  term_ = term;
  std::optional<TerminalInfo> info = lookup_terminal(term_);
  if (!info)
    return "traxelon: unknown terminal type \"" + shown_term(term_) +
           "\"; set TERM to the type of your terminal";
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  utf8_ = strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0;
  screenless_ = !info->addressable;
  mouse_ = !screenless_ && reports_mouse(term_, info->mouse);
  caps_ = std::move(info->caps);
  shown_.utf8 = utf8_;
  input_.emplace(kIn, utf8_, std::move(info->keys));
  return {};
}

// Bytes to the terminal, marked as output in progress. A terminal that stops reading holds the
// write up, as it holds up any program's output; a signal that ends the editor meanwhile goes
// ahead after the deferral. Should a write fail, nothing of what the terminal shows is known.
void TerminalBackend::send(std::string_view bytes) {
  if (bytes.empty()) return;
  Writing writing;
  while (!bytes.empty()) {
    ssize_t n = write(kOut, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{kOut, POLLOUT, 0};
      poll(&p, 1, -1);
      continue;
    }
    shown_.forget();
    return;
  }
}

void TerminalBackend::take() {
  termios shell{};
  tcgetattr(kIn, &shell);
  termios editor = editor_modes(shell);
  signals_use_terminal(kIn, kOut, shell, editor);
  signals_set_wake(input_->wake_fd());
  resized();
  signals_install();
  // From the change of modes on, every way out gives them back.
  tcsetattr(kIn, TCSANOW, &editor);
  taken_ = true;
  signals_set_taken(true);
  send(caps_.smcup + caps_.cnorm + std::string(kMouseOn));
  if (small_) send(kResizeRequest);  // once, at start
}

// The bytes the signal handlers send: leaving switches the mouse reports off, resets the
// attributes and the colours, shows the cursor and brings the shell's screen back; entering
// again after a stop is what taking did.
void TerminalBackend::sequences() {
  std::string leave(kMouseOff);
  leave += caps_.op;
  leave += caps_.sgr0;
  leave += caps_.cnorm;
  if (!caps_.rmcup.empty())
    leave += caps_.rmcup;
  else if (!caps_.cup.empty())
    leave += caps_.at(std::max(rows_, 1) - 1, 0);
  std::string enter = caps_.smcup + caps_.cnorm + std::string(kMouseOn);
  signals_set_sequences(leave, kMouseOff.size(), enter);
}

// The size again, and everything painted again from scratch: after a resize, or a stop, the
// terminal may show anything.
void TerminalBackend::resized() {
  winsize ws = {};
  if (ioctl(kOut, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows_ = ws.ws_row;
    columns_ = ws.ws_col;
  } else if (rows_ == 0) {
    rows_ = kRows;
    columns_ = kColumns;
  }
  small_ = rows_ < kRows || columns_ < kColumns;
  shown_.rows = rows_;
  shown_.columns = columns_;
  shown_.forget();
  notice_shown_ = false;
  sequences();
}

void TerminalBackend::hang_up() {
  signals_set_taken(false);  // the terminal is gone: write nothing more to it
  end_by(SIGHUP);
}

// The page, or the notice while the terminal is too small for it; nothing when the terminal
// shows it already. A resize, or the return from a stop, seen by the last wait has the whole
// screen painted again. The terminal is taken first, if it is not yet.
void TerminalBackend::show(const Display& display) {
  if (screenless_) return;
  if (!taken_) take();
  if (input_->take_wake()) resized();
  if (!small_) {
    send(paint(caps_, shown_, display));
    return;
  }
  if (notice_shown_) return;
  notice_shown_ = true;
  send(paint_lines(
      caps_, shown_,
      {"traxelon needs a terminal of at least 80 x 25",
       "(this one is " + std::to_string(columns_) + " x " + std::to_string(rows_) + ").",
       "Make the window larger, or press Ctrl+C to end traxelon."}));
}

// One wait: it ends with input read and handed over, the deadline, or a signal's wake-up (a
// resize, the return from a stop), which the next show paints for. Input that made no event yet
// (a lone Esc waiting for the rest of its sequence) ends it too.
void TerminalBackend::wait(InputSink& sink, std::optional<Clock::time_point> deadline) {
  WhileSmall dropped(sink);
  InputSink& to = small_ ? static_cast<InputSink&>(dropped) : sink;
  const TerminalInput::Woken woken = input_->wait(to, deadline);
  signals_set_button_down(input_->buttons() != 0);
  if (woken == TerminalInput::Woken::kHangUp) hang_up();
}

// Only a wait reads: what arrives meanwhile is read, all at once, when the console has taken
// everything it holds and waits.
void TerminalBackend::collect(InputSink& sink, bool wait_for_input) {
  if (screenless_) {
    if (wait_for_input) throw ProcessEnd{1, 0};  // nothing could ever be shown or read here
    return;
  }
  if (!taken_) take();
  if (wait_for_input) wait(sink, std::nullopt);
}

void TerminalBackend::collect_until(InputSink& sink, Clock::time_point deadline) {
  if (screenless_) throw ProcessEnd{1, 0};
  if (!taken_) take();
  wait(sink, deadline);
}

void TerminalBackend::bell() {
  if (taken_) send(caps_.bel);
}

void TerminalBackend::release() {
  if (!taken_) return;
  taken_ = false;
  // The same bytes as on every other way out, sent within their time limits.
  Writing writing;
  if (!signals_taken() || terminal_hung_up()) signals_set_taken(false);
  give_back();
}

void TerminalBackend::end(const std::string& out, const std::string& err) {
  release();
  write_within(1, out.data(), out.size(), kMessageMs);
  write_within(2, err.data(), err.size(), kMessageMs);
  if (asked_mouse_ && !mouse_) {
    std::string hint = "traxelon: the terminal (TERM=" + shown_term(term_) +
                       ") does not report the mouse; run traxelon in a terminal with xterm "
                       "mouse support: xterm, tmux, GNU screen, VTE terminals (GNOME Terminal "
                       "and others), kitty, ...\n";
    write_within(2, hint.data(), hint.size(), kMessageMs);
  }
}

}  // namespace

std::unique_ptr<Backend> open_terminal(std::string& problem) {
  auto terminal = std::make_unique<TerminalBackend>();
  problem = terminal->open();
  if (!problem.empty()) return nullptr;
  return terminal;
}

}  // namespace traxelon
