/*
 * Holds the help and version messages as text fixed at compile time. Both functions return views
 * of string literals, so nothing is allocated, no state is kept, and a view stays valid for the
 * whole run of the program. Neither function prints: the caller chooses the stream, and since each
 * text already ends in a newline it needs none added. The version comes from a macro that the
 * build has to supply, and compilation stops with a message when it is absent.
 */
#include "commandline/usage.h"

#ifndef TRAXELON_VERSION
#error "the build defines TRAXELON_VERSION, the version of the program"
#endif

namespace traxelon {

// The text is written out by hand and nothing in it is computed, so a change elsewhere does not
// reach it. The screen size of 80 by 25 repeats kColumns and kRows, and the 130 a shell shows for
// Ctrl+C agrees with the 128 + SIGINT (2) that the console's interrupt throws. The defaults quoted
// for simulate, 20 points a decade, 4 digits and 10 seconds, are plain words here too. Whoever
// changes an option, a default or an exit status has to change this text as well.
std::string_view help_text() {
  // In a raw string the line breaks, indentation, quotes and backslashes count as typed. The text
  // starts right after the opening parenthesis, which keeps a blank line from coming first, and a
  // closing parenthesis followed directly by a double quote would end it early. It contains a
  // percent sign (RV1 10k 30%), so it has to be written as data and not used as a printf format.
  return R"(Usage: traxelon [--keyboard] [DIRECTORY]
  or:  traxelon export [-f FORMAT] [-t THEME] [--annotate] [-o FILE]
         [DIRECTORY...]
  or:  traxelon import [-d DIRECTORY] FILE
  or:  traxelon netlist [-o FILE] [--no-models] [DIRECTORY...]
  or:  traxelon check [--werror] [-f FORMAT] [DIRECTORY...]
  or:  traxelon simulate [--ac=START:STOP[:POINTS]] [--tran=STEP:STOP]
         [--probe=NET[,NET...]] [-o FILE] [--plot=FILE.svg] [--digits=N]
         [--time-limit=SECONDS] [DIRECTORY]
  or:  traxelon --help | --version

Draw electronic circuit schematics out of text characters, with the mouse and
the keyboard, in a terminal of at least 80 columns and 25 rows.

With no command, edit the schematic whose two files, the picture "traxelon.txt"
and the data file "traxelon.dat", are in DIRECTORY (default: the current one).
The editor opens them at start, as a click on Load reads them (a directory with
no picture starts on a blank page). Ctrl+S saves and goes on; the first save of
a session keeps the pair it replaces as traxelon.txt~ and traxelon.dat~. F5
shows each net's voltage, the DC operating point that ngspice finds for the
drawing as it stands, until the next key or click.

Commands (a directory named like one is given as ./export, ./check and so on;
export, netlist and check read each DIRECTORY given in turn, the output of each
after the one before, and -o goes with one DIRECTORY only):
  export  write the drawing of the pair in DIRECTORY, read as Load reads it
    -f, --format=FORMAT  text      UTF-8, no trailing blanks (the default)
                         unicode   the text with wires and leads in box-drawing
                         svg       an SVG picture with real schematic symbols
                         markdown  the text in a fenced code block
    -t, --theme=THEME    for svg: paper (black on white, the default) or screen
                         (yellow on blue, as the editor shows it)
    --annotate           for svg: each net's voltage beside it, the operating
                         point as F5 shows it (the circuit checked first, as
                         simulate checks it)
    -o, --output=FILE    write FILE (replaced safely) instead of standard output
  import  make the pair from a plain-text drawing FILE (UTF-8 or code page 437,
          its first 24 lines and 75 columns), registering every menu bar symbol
          found in it, so that the editor can take it up and move it
    -d, --output-dir=DIRECTORY  write the pair there (default: the current one;
                                made when missing); an old pair is replaced as
                                Save replaces it
  netlist  write the SPICE netlist (for ngspice) of the circuit that the pair in
           DIRECTORY draws, for a deck to .include that adds the analysis and
           any source the drawing lacks, with the models of the diodes,
           transistors, MOSFETs and ideal amplifiers it uses (a deck's own,
           before the .include, win); a ground symbol is node 0, a label gives
           a part its name and value (R1 10k, V1 12, V2 SIN(0 1 1k), S1 closed,
           RV1 10k 30%, T1 10:1, M1 2N7000)
    -o, --output=FILE    write FILE (replaced safely) instead of standard output
    --no-models          define no model or subcircuit: the deck defines them
  check   report what in the wiring of the pair in DIRECTORY is likely not what
          was meant, a line a finding: traxelon.txt:ROW:COLUMN: error: ... or
          traxelon.txt:ROW:COLUMN: warning: ... (with several DIRECTORY, each
          line names its directory too: DIR/traxelon.txt:ROW:COLUMN: ...)
    --werror             count the warnings as errors
    -f, --format=FORMAT  text (the lines, the default) or json (one object with
                         the file and its findings, for tools; with several
                         DIRECTORY, one a line)
  simulate  check the circuit of the pair in DIRECTORY as check does (its
            findings on standard error; none simulated after an error), then
            simulate it with ngspice's library (libngspice0); with no
            analysis, the DC operating point: a line a net and a source
    --ac=START:STOP[:POINTS]  an AC sweep from START to STOP hertz (1, 10k,
                         1MHz), POINTS a decade (20): CSV of each net's gain
                         in dB and phase in degrees
    --tran=STEP:STOP     a transient analysis from 0 to STOP seconds, a point
                         at least every STEP (10u, 1ms): CSV of the voltages
    --probe=NET[,NET...] report these nets only (the default: every one)
    -o, --output=FILE    write FILE (replaced safely) instead of standard output
    --plot=FILE.svg      with --ac or --tran, also an SVG plot of those nets
    --digits=N           significant digits of the values (4)
    --time-limit=SECONDS stop an analysis that runs longer (10)

Options:
  --keyboard     edit with the keyboard pointer on: the arrows move a pointer,
                 Ctrl+T clicks, Ctrl+W and Ctrl+E hold the left and the right
                 button (Ctrl+K switches it on and off at any time); the editor
                 starts even where the terminal reports no mouse
  -h, --help     show this help and exit
  -V, --version  show the version and exit

Exit status: the editor ends with 1 whenever it ends itself (Quit, Save, a
failed save, no mouse, no usable terminal); ended by Ctrl+C or a signal, it
ends as that signal ends a program (a shell shows 130 for Ctrl+C). The commands
end with 0 on success, 1 on failure (check: when it found an error), 2 when the
command line is wrong.
)";
}

std::string_view version_text() {
  // Adjacent literals are joined by the compiler, so the macro has to expand to a quoted string:
  // "1.2" would give "traxelon 1.2" and a newline. A bare 1.2 would pass the #ifndef test above
  // but fail to compile here, and a macro defined as empty would compile and leave the version
  // out.
  return "traxelon " TRAXELON_VERSION "\n";
}

}  // namespace traxelon
