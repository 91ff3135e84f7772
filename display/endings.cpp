#include "display/endings.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace traxelon {

namespace {

volatile LastWords hook_ = nullptr;
volatile sig_atomic_t said_ = 0;

// A message to standard error may wait this long for the terminal to take it.
constexpr int kTellMs = 300;

}  // namespace

long now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

void set_last_words(LastWords hook) {
  hook_ = hook;
  said_ = 0;
}

void say_last_words() {
  if (said_) return;
  said_ = 1;
  if (LastWords hook = hook_) hook();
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

}  // namespace traxelon
