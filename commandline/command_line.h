// The program's command line: the editor in a directory, --help and --version, and the command
// words, dispatched; usage errors told before anything else happens, the terminal untouched.
#pragma once

namespace traxelon {

// How the editor is to start.
struct EditorStart {
  bool keyboard = false;  // --keyboard: with the keyboard pointer on, a mouse or not
};

// Runs what the arguments ask for and returns the exit status: whatever `edit` returns for the
// editor, started in its directory; 0, 1 or 2 (a wrong command line) for everything else.
int run_command_line(int argc, char** argv, int (*edit)(const EditorStart&));

}  // namespace traxelon
