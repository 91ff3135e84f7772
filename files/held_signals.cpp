#include "files/held_signals.h"

#include <time.h>

#include <cerrno>
#include <initializer_list>

namespace traxelon {

namespace {

// Every signal but those that only stop, continue or tell of something (they end nothing), and
// those a fault of the program's own raises: the kernel kills a process that faults with its
// signal held, and the fault's handler, which keeps the drawing, would never run.
sigset_t ending_signals() {
  sigset_t set;
  sigfillset(&set);
  for (int sig : {SIGCHLD, SIGCONT, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH, SIGURG})
    sigdelset(&set, sig);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&set, sig);
  return set;
}

}  // namespace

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
  sigaddset(&own, SIGXFSZ);
  sigaddset(&own, SIGPIPE);
  const timespec now{};
  while (sigtimedwait(&own, nullptr, &now) > 0) {
  }
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
  errno = saved;
}

}  // namespace traxelon
