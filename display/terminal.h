// The real terminal under the console: output through ncursesw (terminfo, colours, only the
// changed cells sent), input read from the terminal and decoded by InputDecoder.
//
// The terminal is taken when the editor first asks for input (raw mode, the alternate screen,
// any-motion mouse reports in SGR form) and given back exactly as it was found on every way
// out: the editor ending, the break key, SIGINT, SIGTERM, SIGQUIT, SIGHUP (then, if the
// terminal is gone, nothing more is written to it), and a crash. SIGTSTP from outside gives it
// back for the stop and takes it again on SIGCONT; a resize repaints the whole screen.
#pragma once

#include <memory>
#include <string>

#include "display/console.h"

namespace traxelon {

// The terminal on standard input and output as the console's backend. Without a terminal, or
// with a terminal type that terminfo does not know, nothing is returned and `problem` holds one
// line saying what is wrong. Destroying the backend (or its end()) gives the terminal back.
std::unique_ptr<Backend> open_terminal(std::string& problem);

// Gives the terminal back and ends the process by `sig`, as an interrupted program ends.
[[noreturn]] void end_by_signal(int sig);

}  // namespace traxelon
