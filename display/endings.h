// Every way the program ends, in one place: Quit, the signals that end, stop or resize the
// editor, the bytes and modes that give the terminal back exactly as it was found, the last
// words said on an ending the user did not choose, and holding endings back while something
// must not be cut off half-way. Everything a signal handler runs is async-signal-safe; what the
// handlers share is plain data set before the terminal is taken.
//
// The ways out: Quit, the break key, SIGINT, SIGTERM, SIGQUIT, SIGHUP (then, if the terminal is
// gone, nothing more is written to it), every other signal that ends a program, and a crash.
// SIGPIPE and SIGXFSZ are ignored, so that the write that meets them fails instead. SIGTSTP
// from outside gives the terminal back for the stop and takes it again on SIGCONT (the input
// that had arrived before the stop kept for the editor); SIGCONT and SIGWINCH wake the input
// wait through a pipe.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstddef>
#include <string_view>

#include "display/console.h"

namespace traxelon {

// Quit: hides the pointer, clears the screen and ends the process with status 1.
[[noreturn]] void quit(Console& con);

// --- The last words ---------------------------------------------------------------------------

// The last thing the program does when it ends in a way the user did not choose (a signal, the
// break key, a hang-up, a crash, a failed save): one hook, set by the program, that may keep the
// drawing somewhere and say where. It runs once, after the terminal has been given back; it may
// run inside a signal handler, so it must be async-signal-safe.
using LastWords = void (*)();

// Sets the hook (nullptr: none). Set it before the terminal is taken.
void set_last_words(LastWords hook);

// Runs the hook, the first time only. Async-signal-safe.
void say_last_words();

// Writes a message to standard error as far as it will go; never waits long for a terminal that
// has stopped reading. Async-signal-safe.
void tell(const char* text, size_t size);

// Writes to `fd` as far as it goes within `ms` milliseconds, never blocking in a write even when
// `fd` is a blocking terminal that has stopped reading: each write is made non-blocking for its
// own duration, and poll waits for room. Returns whether everything was written.
// Async-signal-safe.
bool write_within(int fd, const char* data, size_t size, int ms);

// Milliseconds by the monotonic clock. Async-signal-safe.
long now_ms();

// --- The terminal on the way out ---------------------------------------------------------------

// The terminal's descriptors and its two sets of modes (the shell's, to give back; the
// editor's, to take again after a stop).
void signals_use_terminal(int in, int out, const termios& shell, const termios& editor);

// The bytes that give the terminal back (starting with the `mouse_off` bytes that switch the
// mouse reports off) and the bytes that take it again after a stop.
void signals_set_sequences(std::string_view leave, size_t mouse_off, std::string_view enter);

// The write end of the pipe that wakes the input wait: 'W' for a resize, 'R' when the
// terminal has been taken again after a stop.
void signals_set_wake(int fd);

// Installs the handlers (keeping ignored what the editor's parent had ignored).
void signals_install();

// Whether the terminal is in the editor's modes; set once they are.
void signals_set_taken(bool taken);
bool signals_taken();

// Whether a mouse button is down, so that the give-back waits a little for its release.
void signals_set_button_down(bool down);

// Whether the terminal has hung up (nothing may be written to it any more).
bool terminal_hung_up();

// Gives the terminal back, once: the leave bytes within their time limit, then the shell's
// modes, and the input not read yet dropped; or, `for_a_stop`, kept for signals_take_kept.
void give_back(bool for_a_stop = false);

// Takes up to `room` bytes of the input kept at a stop (the oldest first), into `out`; how many.
size_t signals_take_kept(char* out, size_t room);

// Gives the terminal back, runs the last words and ends the process by `sig`, as if nothing
// had caught it.
[[noreturn]] void end_by(int sig);

// --- Holding endings back ----------------------------------------------------------------------

// Output to the terminal in progress, for the object's lifetime: a signal that ends or stops
// the editor meanwhile acts when it is done, so that the give-back never lands inside an escape
// sequence; or, should the terminal take nothing for about a second, acts then all the same.
class Writing {
 public:
  Writing();
  ~Writing();
  Writing(const Writing&) = delete;
  Writing& operator=(const Writing&) = delete;
};

// The schematic files put in place, for the object's lifetime: every signal that would end the
// program is held back, however long it takes, so that a Save or the repair of an interrupted
// one is never cut off half-way by anything that can be caught. A fault of the program's own is
// never held (the kernel would kill the process, and the fault's handler keeps the drawing).
// Held signals act as soon as the hold ends.
class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace traxelon
