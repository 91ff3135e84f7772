// The real terminal under the console: show sends the display through the painter (every
// sequence from terminfo, only what changed sent, the colours kept between updates); collect
// waits, reads and decodes the input through TerminalInput and paints nothing; signals and the
// give-back are in endings.
//
// The terminal is taken when the editor first asks for input (raw modes, the alternate screen,
// any-motion mouse reports in SGR form) and given back exactly as it was found on every way
// out (see endings.h). A resize, or the return from a stop, repaints the whole screen.
#pragma once

#include <memory>
#include <string>

#include "display/console.h"

namespace traxelon {

// The terminal on standard input and output as the console's backend. Without a terminal, or
// with a terminal type that terminfo does not know, nothing is returned and `problem` holds one
// line saying what is wrong. Destroying the backend (or its end()) gives the terminal back.
std::unique_ptr<Backend> open_terminal(std::string& problem);

}  // namespace traxelon
