// Start-up and the event loop: the whole control flow of the editor.
#pragma once

#include "display/console.h"
#include "history/history.h"
#include "page/page.h"

namespace traxelon {

// Sets up the console and the page, checks for the mouse and runs the loop. Never returns: the
// process ends inside quit or savedata (or at start-up with no mouse), through Console::exit.
[[noreturn]] void run_editor(Page& page, Console& con);

// The same with the undo history kept in `history` (which it resets first), for a test to
// watch.
[[noreturn]] void run_editor(Page& page, Console& con, History& history);

}  // namespace traxelon
