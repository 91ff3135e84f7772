// Signals and the give-back: what ends the editor, stops it or resizes it, and the bytes and
// modes that give the terminal back exactly as it was found on every way out. Everything a
// handler runs is async-signal-safe; what they share is plain data set before the terminal is
// taken.
//
// The ways out: the editor ending, the break key, SIGINT, SIGTERM, SIGQUIT, SIGHUP (then, if the
// terminal is gone, nothing more is written to it), every other signal that ends a program, and
// a crash. SIGTSTP from outside gives the terminal back for the stop and takes it again on
// SIGCONT (the input that had arrived before the stop kept for the editor); SIGCONT and SIGWINCH
// wake the input wait through a pipe. A signal that arrives while
// output is being written waits until it is done (at most about a second), so the give-back
// never lands inside an escape sequence.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string_view>

namespace traxelon {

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

// Marks output in progress for its lifetime; signals that arrive meanwhile act when it ends.
class Writing {
 public:
  Writing();
  ~Writing();
  Writing(const Writing&) = delete;
  Writing& operator=(const Writing&) = delete;
};

}  // namespace traxelon
