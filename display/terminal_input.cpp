#include "display/terminal_input.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "display/endings.h"

namespace traxelon {

namespace {

constexpr size_t kHeld = 64;  // the longest sequence the decoder holds between reads

// A descriptor of its own for the terminal `fd` is, non-blocking (the shell's stays as it is),
// or -1.
int own_descriptor(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return -1;
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  const char* name = ttyname(fd);
  for (const char* path : {proc.c_str(), name}) {
    if (path == nullptr) continue;
    const int own = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat same {};
    if (own >= 0 && fstat(own, &same) == 0 && same.st_rdev == st.st_rdev) return own;
    if (own >= 0) close(own);
  }
  return -1;
}

}  // namespace

TerminalInput::TerminalInput(int fd, bool utf8, std::vector<KeyString> keys)
    : fd_(fd), decoder_(utf8, std::move(keys)) {
  if (pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
  if (const int own = own_descriptor(fd); own >= 0) fd_ = own_ = own;
}

TerminalInput::~TerminalInput() {
  for (int fd : wake_)
    if (fd >= 0) close(fd);
  if (own_ >= 0) close(own_);
}

bool TerminalInput::take_wake() {
  if (!signalled_) return false;
  signalled_ = false;
  char why[64];
  bool woken = false;
  while (wake_[0] >= 0 && read(wake_[0], why, sizeof why) > 0) woken = true;
  return woken;
}

// Reads no more than the sink has room for (each byte makes at most two events, and a sequence
// held from the last read at most kHeld more); the rest waits in the terminal's buffer. Whether
// the terminal is still there.
bool TerminalInput::read_input(InputSink& sink) {
  size_t room = sink.room();
  if (room < 2 * kHeld + 2) return true;
  char buffer[4096];
  size_t want = std::min(sizeof buffer, (room - 2 * kHeld) / 2);
  ssize_t n = read(fd_, buffer, want);
  if (n > 0) {
    decoder_.feed(std::string_view(buffer, static_cast<size_t>(n)), sink);
    if (decoder_.pending()) expire_at_ = Clock::now() + InputDecoder::kEscDelay;
    return true;
  }
  return n < 0 && (errno == EINTR || errno == EAGAIN);
}

TerminalInput::Woken TerminalInput::wait(InputSink& sink,
                                         std::optional<Clock::time_point> deadline) {
  // A stop takes the input that has arrived, to keep it for after. Should it come between the
  // wait seeing input and reading it, the read must not wait for more (and read what came after
  // the stop before what came before it): it does not on a descriptor of our own, which does
  // not block; on the shell's, a stop may come only while the wait waits.
  sigset_t previous;
  const bool guarded = own_ < 0;
  if (guarded) {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTSTP);
    sigprocmask(SIG_BLOCK, &stops, &previous);
  }
  struct Unblock {
    bool guarded;
    const sigset_t& mask;
    ~Unblock() {
      if (guarded) sigprocmask(SIG_SETMASK, &mask, nullptr);
    }
  } unblock{guarded, previous};
  // What had arrived before a stop comes first, before anything read since.
  if (const size_t room = sink.room(); room >= 2 * kHeld + 2) {
    char kept[4096];
    const size_t n = signals_take_kept(kept, std::min(sizeof kept, (room - 2 * kHeld) / 2));
    if (n > 0) {
      decoder_.feed(std::string_view(kept, n), sink);
      if (decoder_.pending()) expire_at_ = Clock::now() + InputDecoder::kEscDelay;
      return Woken::kInput;
    }
  }
  std::optional<Clock::time_point> until = deadline;
  bool expiring = decoder_.pending();
  if (expiring && (!until || expire_at_ < *until)) until = expire_at_;
  timespec timeout{};
  if (until) {
    const auto left = std::max(*until - Clock::now(), Clock::duration::zero());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    timeout = {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  }
  pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  int ready =
      ppoll(fds, wake_[0] >= 0 ? 2 : 1, until ? &timeout : nullptr, guarded ? &previous : nullptr);
  signalled_ = (ready < 0 && errno == EINTR) || (ready > 0 && (fds[1].revents & POLLIN));
  if (ready < 0) return errno == EINTR ? Woken::kSignal : Woken::kHangUp;
  if (ready > 0 && (fds[0].revents & POLLIN))
    return read_input(sink) ? Woken::kInput : Woken::kHangUp;
  if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) return Woken::kHangUp;
  if (ready > 0 && (fds[1].revents & POLLIN)) return Woken::kSignal;
  // Timed out: a sequence cut off ends here, or the caller's deadline has come.
  if (expiring && Clock::now() >= expire_at_) {
    decoder_.expire(sink);
    return Woken::kInput;
  }
  return deadline && Clock::now() >= *deadline ? Woken::kDeadline : Woken::kInput;
}

}  // namespace traxelon
