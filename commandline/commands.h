// The command words of the command line, run to the end: each returns the exit status
// (0 done, 1 failed) after saying what went wrong on standard error.
#pragma once

#include "commandline/arguments.h"

namespace traxelon {

// export: the pair in inv.directory, read as Load reads it, in inv.format to standard output or
// inv.output. A missing text file is a failure here.
int run_export(const Invocation& inv);

// import: the drawing inv.file into a pair in inv.directory, saved as the editor saves.
int run_import(const Invocation& inv);

}  // namespace traxelon
