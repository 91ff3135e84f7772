#include "display/endings.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace traxelon {

namespace {

volatile LastWords hook_ = nullptr;
volatile sig_atomic_t said_ = 0;

}  // namespace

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
  while (size > 0) {
    ssize_t n = write(2, text, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    size -= static_cast<size_t>(n);
  }
}

}  // namespace traxelon
