// The real terminal under the console: output through ncursesw, input decoded from the bytes.
#pragma once

namespace traxelon {

// Runs the editor in the terminal on standard input and output; returns the exit status.
int run_in_terminal();

}  // namespace traxelon
