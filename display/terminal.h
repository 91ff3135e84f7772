// The real terminal under the console: output through ncursesw (terminfo, colours, only the
// changed cells sent), input read from the terminal and decoded by InputDecoder.
//
// The terminal is taken when the editor first asks for input (raw mode, the alternate screen,
// any-motion mouse reports in SGR form) and given back exactly as it was found on every way
// out: the editor ending, the break key, SIGINT, SIGTERM, SIGQUIT, SIGHUP (then, if the
// terminal is gone, nothing more is written to it), and a crash. SIGTSTP from outside gives it
// back for the stop and takes it again on SIGCONT; a resize repaints the whole screen.
#pragma once

namespace traxelon {

// Runs the editor in the terminal on standard input and output and returns its exit status.
// When the break key ended the editor the process ends as an interrupted program does (by
// SIGINT). Without a terminal, or with a terminal type that terminfo does not know, it writes
// one line to standard error and returns 1.
int run_in_terminal();

}  // namespace traxelon
