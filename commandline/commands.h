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

// netlist: the SPICE netlist of the pair in inv.directory, to standard output or inv.output.
int run_netlist(const Invocation& inv);

// check: the wiring findings of the pair in inv.directory on standard output, one a line;
// 1 when one of them is an error (any, with inv.werror).
int run_check(const Invocation& inv);

// simulate: the circuit of the pair in inv.directory, checked (the findings on standard error,
// and 1 on an error), then simulated by ngspice: the operating point as a table, or the probed
// nets of an AC or transient analysis as CSV, to standard output or inv.output, and a plot.
int run_simulate(const Invocation& inv);

}  // namespace traxelon
