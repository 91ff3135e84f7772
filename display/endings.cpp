#include "display/endings.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace traxelon {

namespace {

// Time limits for the ways out, so that a terminal that has stopped reading (a frozen
// connection, flow control) never keeps the editor from ending: a signal that arrives while
// output is being written waits at most kDeferralMs for it, the bytes that give the terminal
// back get kLeaveMs, with a button down the release report gets kReleaseMs to arrive, and a
// message to standard error may wait kTellMs for the terminal to take it.
constexpr long kDeferralMs = 800;
constexpr int kLeaveMs = 400;
constexpr int kReleaseMs = 100;
constexpr int kTellMs = 300;

// What each signal does. Those that end a program unless caught, apart from the faults below and
// the real-time signals (all of which end it too): each gives the terminal back first.
constexpr int kEndSignals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,  SIGALRM,
                               SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
// The signals a fault of the program's own raises; they and SIGABRT are crashes, whose handler
// gives the terminal back and says the last words.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};
// Ignored, so that the write fails with an error its caller reports (a full pipe, a file over
// the size limit) instead of ending the editor.
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};
// Those that end nothing: they only stop, continue or tell of something.
constexpr int kHarmlessSignals[] = {SIGCHLD, SIGCONT, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH, SIGURG};

// What the signal handlers share with the rest: plain data they may read and write.
struct Shared {
  volatile LastWords last_words = nullptr;
  volatile sig_atomic_t said = 0;     // the last words have been said
  volatile sig_atomic_t taken = 0;    // the terminal is in the editor's modes
  volatile sig_atomic_t resume = 0;   // given back for a stop: take it again on SIGCONT
  volatile sig_atomic_t writing = 0;  // output is being written: a signal waits for it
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
  volatile sig_atomic_t mouse_off_len = 0;
  char enter[512] = {};  // bytes that take it again after a stop
  volatile sig_atomic_t enter_len = 0;
  // Input that had arrived when the terminal was given back for a stop, for the editor to read
  // after it: the terminal's buffer is emptied at the give-back, and the shell must not see it.
  char kept[16384] = {};
  volatile sig_atomic_t kept_len = 0;
  struct sigaction crash_previous[NSIG] = {};
};
Shared g;

void wake(char why) {
  if (g.wake < 0) return;
  ssize_t n = write(g.wake, &why, 1);
  (void)n;  // a full pipe already holds a wake-up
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

// Reads what the terminal has for us within `ms` milliseconds, once: kept for after a stop when
// `keep`, else dropped. How many bytes, and in `release` whether the last one ends an SGR
// release report.
ssize_t read_waiting(int ms, bool keep, bool& release) {
  char bytes[256];
  pollfd p{g.in, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0 || !(p.revents & POLLIN)) return 0;
  const ssize_t n = read(g.in, bytes, sizeof bytes);
  if (n <= 0) return 0;
  release = bytes[n - 1] == 'm';
  if (keep) {
    const size_t take =
        std::min(sizeof g.kept - static_cast<size_t>(g.kept_len), static_cast<size_t>(n));
    std::memcpy(g.kept + g.kept_len, bytes, take);
    g.kept_len = static_cast<sig_atomic_t>(static_cast<size_t>(g.kept_len) + take);
  }
  return n;
}

// Everything the terminal has sent that the editor has not read yet, kept for after a stop.
void keep_waiting_input() {
  bool release = false;
  while (static_cast<size_t>(g.kept_len) < sizeof g.kept && read_waiting(0, true, release) > 0) {
  }
}

// With the mouse modes just switched off, a button that is down may still send its release
// (it was on its way): waits a little for it, so that it is not left to reach the shell as text:
// dropped with the rest of the input on a way out, kept for the editor at a stop.
void await_release(bool keep) {
  long deadline = now_ms() + kReleaseMs;
  for (;;) {
    long left = deadline - now_ms();
    if (left <= 0) return;
    bool release = false;
    if (read_waiting(static_cast<int>(left), keep, release) == 0 || release) return;
  }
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

void on_stop(int);
void install(int sig, void (*handler)(int));

void stop_now() {
  bool was_taken = g.taken;
  give_back(/*for_a_stop=*/true);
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

// A signal that must wait for output to finish waits kDeferralMs at most.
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

// The deferral has waited long enough and the output is still being written (to a terminal
// that takes nothing): the ending, or the stop, goes ahead now.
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

void install_crash(int sig) {
  struct sigaction sa = {};
  sa.sa_sigaction = on_crash;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_SIGINFO;
  sigaction(sig, &sa, &g.crash_previous[sig]);
}

// Every signal that would end the program and can be held: all but the harmless ones and the
// faults (the kernel kills a process that faults with its signal held, and the fault's handler,
// which keeps the drawing, would never run).
sigset_t ending_signals() {
  sigset_t set;
  sigfillset(&set);
  for (int sig : kHarmlessSignals) sigdelset(&set, sig);
  for (int sig : kFaultSignals) sigdelset(&set, sig);
  return set;
}

bool ignored(int sig) {
  struct sigaction sa = {};
  return sigaction(sig, nullptr, &sa) == 0 && sa.sa_handler == SIG_IGN;
}

void store(char* buffer, size_t capacity, volatile sig_atomic_t& length, std::string_view text) {
  length = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  size_t n = std::min(text.size(), capacity);
  std::memcpy(buffer, text.data(), n);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  length = static_cast<sig_atomic_t>(n);
}

}  // namespace

void signals_use_terminal(int in, int out, const termios& shell, const termios& editor) {
  g.in = in;
  g.out = out;
  g.shell = shell;
  g.editor = editor;
}

void signals_set_sequences(std::string_view leave, size_t mouse_off, std::string_view enter) {
  store(g.leave, sizeof g.leave, g.leave_len, leave);
  g.mouse_off_len = static_cast<sig_atomic_t>(std::min(mouse_off, leave.size()));
  store(g.enter, sizeof g.enter, g.enter_len, enter);
}

void signals_set_wake(int fd) {
  g.wake = fd;
}

void signals_install() {
  bool keep_ignored[NSIG] = {};
  for (int sig : kEndSignals) keep_ignored[sig] = ignored(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) keep_ignored[sig] = ignored(sig);
  keep_ignored[SIGTSTP] = ignored(SIGTSTP);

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
  for (int sig : kFaultSignals) install_crash(sig);
  install_crash(SIGABRT);
}

void signals_set_taken(bool taken) {
  g.taken = taken ? 1 : 0;
}

bool signals_taken() {
  return g.taken != 0;
}

void signals_set_button_down(bool down) {
  g.button_down = down ? 1 : 0;
}

bool terminal_hung_up() {
  pollfd p{g.in, 0, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void give_back(bool for_a_stop) {
  if (!g.taken) return;
  g.taken = 0;
  if (terminal_hung_up()) return;
  // At a stop, what the user did before it is the editor's, after it.
  if (for_a_stop) keep_waiting_input();
  long deadline = now_ms() + kLeaveMs;
  const char* leave = g.leave;
  size_t size = static_cast<size_t>(g.leave_len);
  if (g.button_down) {
    size_t off = static_cast<size_t>(g.mouse_off_len);
    write_within(g.out, leave, off, kLeaveMs);
    drain_until(deadline);
    await_release(for_a_stop);
    leave += off;
    size -= off;
  }
  write_within(g.out, leave, size, static_cast<int>(std::max(0L, deadline - now_ms())));
  drain_until(deadline);
  // TCSANOW: the bytes above are on their way already, and a drain could wait for ever.
  if (for_a_stop) {
    // The mouse reports are off by now: what the terminal holds is the user's, and is kept.
    keep_waiting_input();
    tcsetattr(g.in, TCSANOW, &g.shell);
    return;
  }
  tcsetattr(g.in, TCSANOW, &g.shell);
  tcflush(g.in, TCIFLUSH);  // mouse reports not read yet would reach the shell as text
}

size_t signals_take_kept(char* out, size_t room) {
  // Mostly there is none. A stop that keeps some after this look wakes the wait when it takes
  // the terminal again, and the next look finds it.
  if (g.kept_len == 0) return 0;
  sigset_t all, previous;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &previous);
  const size_t n = std::min(room, static_cast<size_t>(g.kept_len));
  std::memcpy(out, g.kept, n);
  std::memmove(g.kept, g.kept + n, static_cast<size_t>(g.kept_len) - n);
  g.kept_len = static_cast<sig_atomic_t>(g.kept_len - static_cast<sig_atomic_t>(n));
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return n;
}

[[noreturn]] void end_by(int sig) {
  give_back();
  say_last_words();
  signal(sig, SIG_DFL);
  unblock(sig);
  raise(sig);
  _exit(128 + sig);
}

Writing::Writing() {
  g.writing = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

Writing::~Writing() {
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

long now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

void set_last_words(LastWords hook) {
  g.last_words = hook;
  g.said = 0;
}

void say_last_words() {
  if (g.said) return;
  g.said = 1;
  if (LastWords hook = g.last_words) hook();
}

void tell(const char* text, size_t size) {
  write_within(2, text, size, kTellMs);
}

bool write_within(int fd, const char* data, size_t size, int ms) {
  const long deadline = now_ms() + ms;
  int flags = fcntl(fd, F_GETFL);
  while (size > 0) {
    // Non-blocking only for the write itself: the descriptor is shared with the shell, which
    // expects it blocking.
    if (flags >= 0 && !(flags & O_NONBLOCK)) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    ssize_t n = write(fd, data, size);
    int error = errno;
    if (flags >= 0 && !(flags & O_NONBLOCK)) fcntl(fd, F_SETFL, flags);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && error == EINTR) continue;
    if (n == 0 || (error != EAGAIN && error != EWOULDBLOCK)) return false;
    long left = deadline - now_ms();
    if (left <= 0) return false;
    pollfd p{fd, POLLOUT, 0};
    if (poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
  }
  return true;
}

HeldSignals::HeldSignals() {
  const sigset_t set = ending_signals();
  sigprocmask(SIG_BLOCK, &set, &previous_);
}

HeldSignals::~HeldSignals() {
  // A full disk or a closed pipe raised by our own writes has been reported by the write that
  // failed; it must not end the editor before the failure is told.
  const int saved = errno;
  sigset_t own;
  sigemptyset(&own);
  for (int sig : kIgnoredSignals) sigaddset(&own, sig);
  const timespec now{};
  while (sigtimedwait(&own, nullptr, &now) > 0) {
  }
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
  errno = saved;
}

void quit(Console& con) {
  Regs inregs, outregs;
  inregs.ax = 2;  // hide the pointer
  con.mouse(inregs, outregs);
  con.clrscr();
  con.exit(1, /*deliberate=*/true);
}

}  // namespace traxelon
